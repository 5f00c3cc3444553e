/*
 * Answers Qt's questions about one part from a copy of its node, which update() replaces at each
 * refresh. Parent and children are held as keys and looked up through the bridge on every call, so
 * no pointer to another interface is kept that could outlive it. Presses go back to the bridge,
 * which finds the live object behind the copy.
 */
#include "shell/qt/StageNodeAccessible.h"

#include "shell/qt/AccessibleChildren.h"
#include "shell/qt/StageAccessibility.h"

namespace {

// Keeps each interface from holding a copy of its whole subtree.
stage::AccessibleNode withoutChildren(const stage::AccessibleNode& node)
{
    stage::AccessibleNode own = node;
    own.children.clear();
    return own;
}

} // namespace

StageNodeAccessible::StageNodeAccessible(
    StageAccessibility& bridge, const stage::AccessibleNode& node, const void* parent, std::vector<const void*> children)
    : m_bridge(bridge)
    , m_node(withoutChildren(node))
    , m_parent(parent)
    , m_children(std::move(children))
{
}

void StageNodeAccessible::update(const stage::AccessibleNode& node, const void* parent, std::vector<const void*> children)
{
    m_node = withoutChildren(node);
    m_parent = parent;
    m_children = std::move(children);
}

QWindow* StageNodeAccessible::window() const
{
    return m_bridge.windowHandle();
}

QAccessibleInterface* StageNodeAccessible::parent() const
{
    // The window is the parent of top-level parts, and also stands in when the parent's key has no
    // interface.
    QAccessibleInterface* parent = m_parent ? m_bridge.interfaceFor(m_parent) : nullptr;
    return parent ? parent : m_bridge.windowInterface();
}

QAccessibleInterface* StageNodeAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // Can be null even for a valid index, when a native view has no widget.
    return m_bridge.interfaceFor(m_children[static_cast<std::size_t>(index)]);
}

int StageNodeAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    return AccessibleChildren::indexOf(*this, child);
}

QAccessibleInterface* StageNodeAccessible::childAt(int x, int y) const
{
    return AccessibleChildren::at(*this, x, y);
}

QString StageNodeAccessible::text(QAccessible::Text type) const
{
    switch (type) {
    case QAccessible::Name:
        return m_node.name;
    case QAccessible::Description:
        return m_node.description;
    default:
        return {};
    }
}

QRect StageNodeAccessible::rect() const
{
    return m_bridge.screenRect(m_node.bounds);
}

QAccessible::Role StageNodeAccessible::role() const
{
    using R = stage::AccessibleRole;
    switch (m_node.role) {
    case R::Button:
        return QAccessible::Button;
    case R::RadioButton:
        return QAccessible::RadioButton;
    case R::CheckBox:
        return QAccessible::CheckBox;
    case R::Tab:
        return QAccessible::PageTab;
    case R::ListItem:
        return QAccessible::ListItem;
    case R::Heading:
        return QAccessible::Heading;
    case R::Image:
        return QAccessible::Graphic;
    case R::Dialog:
        return QAccessible::Dialog;
    case R::List:
        return QAccessible::List;
    case R::TextInput:
        return QAccessible::EditableText;
    case R::WebPage:
        return QAccessible::WebDocument;
    case R::StaticText:
    case R::Unset:
        break;
    }
    // A role without a case above is also read as static text.
    return QAccessible::StaticText;
}

QAccessible::State StageNodeAccessible::state() const
{
    QAccessible::State state;
    // Other roles never report the focus, even if their node has it.
    if (stage::takesTaps(m_node.role)) {
        state.focusable = true;
        state.focused = m_node.focused;
    }
    // No value means the part cannot be checked, while false means it can but is not. A checked
    // tab is also selected; a checked check box is not.
    if (m_node.checked) {
        state.checkable = true;
        state.checked = *m_node.checked;
        state.selected = m_node.role == stage::AccessibleRole::Tab && *m_node.checked;
    }
    state.modal = m_node.role == stage::AccessibleRole::Dialog;
    state.offscreen = !m_node.inView;
    return state;
}

void* StageNodeAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The cast matters: the action interface is the second base, so its address within the object
    // differs from that of this.
    if (type == QAccessible::ActionInterface && stage::takesTaps(m_node.role))
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList StageNodeAccessible::actionNames() const
{
    if (m_node.checked)
        return { toggleAction(), pressAction() };
    return { pressAction() };
}

void StageNodeAccessible::doAction(const QString& actionName)
{
    // Both names lead to the same tap, and other names do nothing.
    if (actionName == pressAction() || actionName == toggleAction())
        m_bridge.press(m_node);
}
