#include "stage/access/KeyboardFocus.h"

#include "stage/access/AccessibleTree.h"
#include "stage/display/Stage.h"
#include "stage/display/VisibleObjects.h"
#include "stage/platform/NativeTextInput.h"
#include "stage/platform/NativeViews.h"

#include <algorithm>

namespace stage {

namespace {

std::vector<const AccessibleNode*> focusableIn(const std::vector<AccessibleNode>& tree)
{
    std::vector<const AccessibleNode*> nodes = AccessibleTree::flatten(tree);
    std::erase_if(nodes, [](const AccessibleNode* node) { return !node->focusable(); });
    return nodes;
}

NativeTextInput* inputOf(const AccessibleNode& node)
{
    return dynamic_cast<NativeTextInput*>(node.view.lock().get());
}

NativeTextInput* focusedInput()
{
    for (const auto& view : NativeViews::shown())
        if (auto* input = dynamic_cast<NativeTextInput*>(view.get()); input && input->hasFocus())
            return input;
    return nullptr;
}

// Do the two lie mostly on one another (half of the smaller one or more)?
bool samePlace(const QRectF& a, const QRectF& b)
{
    const QRectF both = a & b;
    const double smaller = std::min(a.width() * a.height(), b.width() * b.height());
    return !both.isEmpty() && both.width() * both.height() >= smaller / 2;
}

// The single dialog or list the tree holds while one covers the screen.
const AccessibleNode* scopeOf(const std::vector<AccessibleNode>& tree)
{
    return tree.size() == 1 && isScope(tree.front().role) ? &tree.front() : nullptr;
}

} // namespace

KeyboardFocus::KeyboardFocus(Stage& stage)
    : m_stage(stage)
{
}

bool KeyboardFocus::keyPressed(int keyCode)
{
    switch (keyCode) {
    case Qt::Key_Tab:
        move(Direction::Forward);
        return true;
    case Qt::Key_Backtab:
        move(Direction::Backward);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        return activate();
    case Qt::Key_Back:
        return goBack();
    default:
        return false;
    }
}

void KeyboardFocus::move(Direction direction)
{
    const std::vector<AccessibleNode> tree = AccessibleTree::build(m_stage);
    const std::vector<const AccessibleNode*> nodes = focusableIn(tree);
    if (!m_ringShown) {
        m_ringShown = true;
        m_stage.markDirty();
    }
    if (nodes.empty()) {
        focus(nullptr);
        return;
    }
    const auto count = static_cast<std::ptrdiff_t>(nodes.size());
    const auto at = std::find(nodes.begin(), nodes.end(), current(nodes));
    std::ptrdiff_t next = direction == Direction::Forward ? 0 : count - 1;
    if (at != nodes.end())
        next = ((at - nodes.begin()) + (direction == Direction::Forward ? 1 : -1) + count) % count;
    focus(nodes[static_cast<std::size_t>(next)]);
}

const AccessibleNode* KeyboardFocus::current(const std::vector<const AccessibleNode*>& focusable) const
{
    const auto found = std::find_if(focusable.begin(), focusable.end(), [](const AccessibleNode* node) { return node->focused; });
    return found == focusable.end() ? nullptr : *found;
}

bool KeyboardFocus::activate()
{
    const auto object = m_focused.lock();
    if (!object || object->stage() != &m_stage)
        return false;
    auto point = AccessibleTree::tapPoint(m_stage, *object);
    if (!point) {
        // Scrolled away since it took the focus: it comes back first.
        AccessibleTree::bringIntoView(*object);
        point = AccessibleTree::tapPoint(m_stage, *object);
    }
    if (!point)
        return false;
    m_stage.tapAt(*point);
    return true;
}

bool KeyboardFocus::goBack()
{
    const std::vector<AccessibleNode> tree = AccessibleTree::build(m_stage);
    for (const AccessibleNode* node : AccessibleTree::flatten(tree)) {
        if (node->back && takesTaps(node->role) && node->inView) {
            m_stage.tapAt(node->tapPoint);
            return true;
        }
    }
    return false;
}

void KeyboardFocus::pointerUsed()
{
    if (!m_ringShown)
        return;
    m_ringShown = false;
    m_stage.markDirty();
}

const DisplayObject* KeyboardFocus::focusedObject() const
{
    return m_focused.lock().get();
}

std::optional<QRectF> KeyboardFocus::ringBounds() const
{
    if (!m_ringShown)
        return std::nullopt;
    if (const auto object = m_focused.lock(); object && VisibleObjects::isShown(*object, m_stage)) {
        const QRectF shown = VisibleObjects::visibleBounds(*object, m_stage);
        if (!shown.isEmpty())
            return shown;
    }
    if (const NativeTextInput* input = focusedInput()) {
        const QRectF shown = QRectF(input->viewPort()) & QRectF(QPointF(0, 0), m_stage.fullScreenSize());
        if (!shown.isEmpty())
            return shown;
    }
    return std::nullopt;
}

void KeyboardFocus::settle()
{
    settle(AccessibleTree::build(m_stage));
}

void KeyboardFocus::settle(const std::vector<AccessibleNode>& tree)
{
    const std::vector<const AccessibleNode*> nodes = focusableIn(tree);
    const AccessibleNode* scope = scopeOf(tree);
    const auto scopeObject = scope ? scope->object.lock() : nullptr;
    if (scopeObject && scopeObject != m_scope.lock()) {
        // A dialog came (over the screen or in place of another one): it takes the focus.
        if (!m_inScope)
            m_beforeScope = m_focused;
        m_inScope = true;
        m_scope = scopeObject;
        focus(nodes.empty() ? nullptr : nodes.front());
        return;
    }
    if (!scopeObject && m_inScope) {
        // The dialog went: the focus goes back where it was, if that is still there.
        m_inScope = false;
        m_scope.reset();
        const auto before = m_beforeScope.lock();
        const auto found = std::find_if(nodes.begin(), nodes.end(), [&](const AccessibleNode* node) {
            return before && node->object.lock() == before;
        });
        focus(found == nodes.end() ? nullptr : *found);
        return;
    }
    if (const AccessibleNode* focused = current(nodes)) {
        m_place = focused->bounds;
        return;
    }
    if (!m_place) {
        // A dialog whose buttons could not be reached yet as it opened takes the focus once they can.
        if (m_inScope && !nodes.empty())
            focus(nodes.front());
        return;
    }
    // What had the focus is not on the screen: the focus goes to what took its
    // place there (the back of a card that turned), else it waits for it to come back.
    const auto took = std::find_if(nodes.begin(), nodes.end(), [this](const AccessibleNode* node) { return samePlace(node->bounds, *m_place); });
    if (took != nodes.end())
        focus(*took);
    else if (m_focused.expired())
        focus(nullptr);
}

void KeyboardFocus::focus(const AccessibleNode* node)
{
    const auto before = m_focused.lock();
    NativeTextInput* input = node ? inputOf(*node) : nullptr;
    if (input) {
        m_focused.reset();
        input->assignFocus();
    } else {
        // The keys come back from a native input to the stage.
        if (NativeTextInput* editing = focusedInput())
            editing->releaseFocus();
        m_focused = node ? node->object : std::weak_ptr<DisplayObject>();
        if (const auto object = m_focused.lock())
            AccessibleTree::bringIntoView(*object);
    }
    m_place = node ? std::optional<QRectF>(node->bounds) : std::nullopt;
    m_stage.markDirty();
    if (m_focused.lock() != before || input)
        m_changed.notify();
}

} // namespace stage
