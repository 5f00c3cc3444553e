#include "stage/access/AccessibleTree.h"

#include "stage/access/AccessibilityTable.h"
#include "stage/access/KeyboardFocus.h"
#include "stage/display/Stage.h"
#include "stage/display/VisibleObjects.h"
#include "stage/platform/NativeTextInput.h"
#include "stage/platform/NativeViews.h"
#include "stage/text/TextField.h"

#include <QRegularExpression>
#include <algorithm>
#include <utility>

namespace stage {

namespace {

// Does something above the object hear the taps of its parts for them?
bool tapsHeardAbove(const DisplayObject& object)
{
    for (const DisplayObject* node = object.parent(); node; node = node->parent())
        if (const AccessibleRule* rule = AccessibilityTable::ruleFor(*node); rule && rule->tapsOfParts)
            return node->listensForTaps();
    return false;
}

bool listensForTaps(const DisplayObject& object, const AccessibleRule* rule)
{
    if (!object.mouseEnabled() || (rule && rule->tapsOfParts))
        return false;
    if (object.listensForTaps())
        return true;
    // What reacts at the press (a back button), or is told apart by a listener
    // above it, is one where the app says so.
    return rule && takesTaps(rule->role) && (object.hasEventListener(Events::Press) || tapsHeardAbove(object));
}

bool listensForTaps(const DisplayObject& object)
{
    return listensForTaps(object, AccessibilityTable::ruleFor(object));
}

std::shared_ptr<DisplayObject> held(const DisplayObject& object)
{
    return const_cast<DisplayObject&>(object).sharedFromThis();
}

// Orders things by rows from the top, each row from the left: a thing joins the
// row of the first thing above it when its middle lies within that one's height.
template<class T, class Bounds>
void sortInReadingOrder(std::vector<T>& items, Bounds bounds)
{
    std::stable_sort(items.begin(), items.end(), [&](const T& a, const T& b) {
        const QRectF ra = bounds(a), rb = bounds(b);
        return ra.top() != rb.top() ? ra.top() < rb.top() : ra.left() < rb.left();
    });
    for (auto row = items.begin(); row != items.end();) {
        const QRectF first = bounds(*row);
        auto end = std::next(row);
        while (end != items.end() && bounds(*end).center().y() <= first.bottom())
            ++end;
        std::stable_sort(row, end, [&](const T& a, const T& b) { return bounds(a).left() < bounds(b).left(); });
        row = end;
    }
}

void sortNodes(std::vector<AccessibleNode>& nodes)
{
    sortInReadingOrder(nodes, [](const AccessibleNode& node) { return node.bounds; });
}

// A bit of a button's label: a text field's text or the text a piece of art stands for.
struct LabelPiece {
    QString text;
    QRectF bounds;
    // The parent of a piece of art: art pieces side by side in one parent (the
    // digits of a number) are read as one word.
    const DisplayObject* artParent = nullptr;
};

class Builder {
public:
    explicit Builder(Stage& stage)
        : m_stage(stage)
        , m_focus(stage.keyboardFocus().focusedObject())
    {
    }

    std::vector<AccessibleNode> build()
    {
        std::vector<AccessibleNode> nodes;
        visitChildren(m_stage, nodes);
        if (!m_scopes.empty())
            nodes = { std::move(m_scopes.back()) };
        else
            addNativeViews(nodes);
        dropBesideLabels(nodes);
        sortNodes(nodes);
        nameInputs(nodes);
        return nodes;
    }

private:
    void visitChildren(const DisplayObject& object, std::vector<AccessibleNode>& into)
    {
        if (const auto* container = dynamic_cast<const Container*>(&object))
            for (const auto& child : container->children())
                visit(*child, into);
    }

    void visit(const DisplayObject& object, std::vector<AccessibleNode>& into)
    {
        if (!VisibleObjects::showsItself(object))
            return;
        const AccessibleRule* rule = AccessibilityTable::ruleFor(object);
        if (rule && rule->hidden)
            return;
        const auto* field = dynamic_cast<const TextField*>(&object);
        const bool taps = listensForTaps(object, rule);
        const bool image = rule && rule->role == AccessibleRole::Image;
        const bool covers = rule && isScope(rule->role);
        if (!field && !taps && !image && !covers) {
            // Only a holder of parts: each part tells where it is (a long list's
            // bounds would cost more than the few parts of it that show).
            visitParts(object, into);
            return;
        }
        const QRectF visible = VisibleObjects::visibleBounds(object, m_stage);
        // In a scrolling list, a part out of the window is there where scrolling brings it.
        const QRectF shown = visible.isEmpty() && m_scroller ? boundsInScroller(object) : visible;
        if (shown.isEmpty())
            return;
        if (image) {
            into.push_back(picture(object, *rule, shown));
            return;
        }
        if (field && !taps) {
            addText(*field, rule, shown, into);
            return;
        }
        if (taps) {
            // Where no tap reaches it (something covers it), neither it nor its label is there,
            // unless the list's window cuts it: scrolling brings it.
            if (const auto point = visible.isEmpty() ? std::nullopt : AccessibleTree::tapPoint(m_stage, object)) {
                into.push_back(tapTarget(object, rule, visible, *point));
            } else if (const QRectF whole = m_scroller ? boundsInScroller(object) : QRectF(); whole.height() > visible.height() + 0.5) {
                into.push_back(tapTarget(object, rule, whole, QPointF()));
                into.back().inView = false;
            }
            visitNested(object, into);
            return;
        }
        m_scopes.push_back(scope(object, *rule, shown));
    }

    void visitParts(const DisplayObject& object, std::vector<AccessibleNode>& into)
    {
        if (!object.hasEventListener(Events::ShowInView)) {
            visitChildren(object, into);
            return;
        }
        const DisplayObject* outer = std::exchange(m_scroller, &object);
        const QRectF outerWindow = std::exchange(m_scrollerWindow, VisibleObjects::visibleBounds(object, m_stage));
        visitChildren(object, into);
        m_scroller = outer;
        m_scrollerWindow = outerWindow;
    }

    // The global bounds cut by every scroll window and mask on the way up to the
    // scrolling list but its own window (the list's or its content layer's), and
    // across by the list's part on the screen; empty when that leaves nothing.
    QRectF boundsInScroller(const DisplayObject& object) const
    {
        QRectF bounds = object.getBounds(nullptr);
        for (const DisplayObject* node = &object; node && node != m_scroller; node = node->parent()) {
            if (node->scrollRect() && node->parent() != m_scroller)
                bounds &= node->getBounds(nullptr);
            if (node->mask())
                bounds &= node->mask()->getBounds(nullptr);
        }
        bounds.setLeft(std::max(bounds.left(), m_scrollerWindow.left()));
        bounds.setRight(std::min(bounds.right(), m_scrollerWindow.right()));
        return bounds.isValid() ? bounds : QRectF();
    }

    // What takes taps of its own inside something that takes taps.
    void visitNested(const DisplayObject& object, std::vector<AccessibleNode>& into)
    {
        const auto* container = dynamic_cast<const Container*>(&object);
        if (!container)
            return;
        for (const auto& child : container->children()) {
            if (!VisibleObjects::showsItself(*child))
                continue;
            if (listensForTaps(*child))
                visit(*child, into);
            else
                visitNested(*child, into);
        }
    }

    void addText(const TextField& field, const AccessibleRule* rule, const QRectF& shown, std::vector<AccessibleNode>& into)
    {
        const QString text = AccessibleTree::spoken(field.text());
        if (text.isEmpty())
            return;
        AccessibleNode node;
        node.role = rule && rule->role == AccessibleRole::Heading ? AccessibleRole::Heading : AccessibleRole::StaticText;
        node.name = text;
        node.bounds = shown;
        node.object = held(field);
        into.push_back(std::move(node));
    }

    static AccessibleNode picture(const DisplayObject& object, const AccessibleRule& rule, const QRectF& shown)
    {
        AccessibleNode node;
        node.role = AccessibleRole::Image;
        node.name = rule.name;
        node.description = rule.description;
        node.bounds = shown;
        node.object = held(object);
        return node;
    }

    AccessibleNode tapTarget(const DisplayObject& object, const AccessibleRule* rule, const QRectF& shown, QPointF point)
    {
        AccessibleNode node;
        node.role = rule && takesTaps(rule->role) ? rule->role : AccessibleRole::Button;
        node.bounds = shown;
        node.tapPoint = point;
        node.object = held(object);
        node.focused = &object == m_focus;
        node.back = rule && rule->back;
        if (rule)
            node.description = rule->description;
        if (rule && !rule->name.isEmpty()) {
            node.name = rule->name;
        } else if (rule && !rule->labelledBy.isEmpty()) {
            node.name = labelBeside(object, rule->labelledBy);
        } else if (const auto* field = dynamic_cast<const TextField*>(&object)) {
            node.name = AccessibleTree::spoken(field->text());
        } else {
            std::vector<LabelPiece> pieces;
            collectLabel(object, pieces, node.back);
            node.name = joined(pieces);
        }
        if (rule && !rule->checkedWhenShown.isEmpty())
            node.checked = partShows(object, rule->checkedWhenShown);
        else if (rule && !rule->checkedWhenHidden.isEmpty())
            node.checked = !partShows(object, rule->checkedWhenHidden);
        return node;
    }

    AccessibleNode scope(const DisplayObject& object, const AccessibleRule& rule, const QRectF& shown)
    {
        AccessibleNode node;
        node.role = rule.role;
        node.bounds = shown;
        node.object = held(object);
        node.description = rule.description;
        visitChildren(object, node.children);
        dropBesideLabels(node.children);
        sortNodes(node.children);
        node.name = rule.name;
        // A dialog is called by its header, its first text.
        for (const AccessibleNode& part : node.children) {
            if (!node.name.isEmpty())
                break;
            if (part.role == AccessibleRole::StaticText || part.role == AccessibleRole::Heading)
                node.name = part.name;
        }
        return node;
    }

    void collectLabel(const DisplayObject& object, std::vector<LabelPiece>& pieces, bool& back) const
    {
        const auto* container = dynamic_cast<const Container*>(&object);
        if (!container)
            return;
        for (const auto& child : container->children()) {
            if (!VisibleObjects::showsItself(*child) || listensForTaps(*child))
                continue;
            const AccessibleRule* rule = AccessibilityTable::ruleFor(*child);
            if (rule && rule->hidden)
                continue;
            back = back || (rule && rule->back);
            if (const auto* field = dynamic_cast<const TextField*>(child.get())) {
                const QString text = AccessibleTree::spoken(field->text());
                if (!text.isEmpty())
                    pieces.push_back({ text, field->getBounds(nullptr) });
            } else if (rule && !rule->name.isEmpty()) {
                pieces.push_back({ rule->name, child->getBounds(nullptr), child->parent() });
            } else {
                collectLabel(*child, pieces, back);
            }
        }
    }

    static QString joined(std::vector<LabelPiece>& pieces)
    {
        sortInReadingOrder(pieces, [](const LabelPiece& piece) { return piece.bounds; });
        QString label;
        const LabelPiece* previous = nullptr;
        for (const LabelPiece& piece : pieces) {
            const bool sameWord = previous && piece.artParent && piece.artParent == previous->artParent;
            if (previous && !sameWord)
                label += QLatin1Char(' ');
            label += piece.text;
            previous = &piece;
        }
        return label;
    }

    QString labelBeside(const DisplayObject& object, const QString& labelName)
    {
        const Container* parent = object.parent();
        const auto label = parent ? std::dynamic_pointer_cast<TextField>(parent->findByName(labelName)) : nullptr;
        if (!label)
            return {};
        m_besideLabels.push_back(label.get());
        return AccessibleTree::spoken(label->text());
    }

    static bool partShows(const DisplayObject& object, const QString& partName)
    {
        const auto* container = dynamic_cast<const Container*>(&object);
        const auto part = container ? container->findByName(partName) : nullptr;
        if (!part)
            return false;
        for (const DisplayObject* node = part.get(); node && node != &object; node = node->parent())
            if (!VisibleObjects::showsItself(*node))
                return false;
        return true;
    }

    // A label that names a button beside it is read with the button, not again on its own.
    void dropBesideLabels(std::vector<AccessibleNode>& nodes) const
    {
        std::erase_if(nodes, [this](const AccessibleNode& node) {
            const auto object = node.object.lock();
            return object && std::find(m_besideLabels.begin(), m_besideLabels.end(), object.get()) != m_besideLabels.end();
        });
    }

    void addNativeViews(std::vector<AccessibleNode>& nodes) const
    {
        const QRectF screen(QPointF(0, 0), m_stage.fullScreenSize());
        for (const auto& view : NativeViews::shown()) {
            const QRectF shown = QRectF(view->viewPort()) & screen;
            if (shown.isEmpty())
                continue;
            AccessibleNode node;
            const auto* input = dynamic_cast<const NativeTextInput*>(view.get());
            node.role = input ? AccessibleRole::TextInput : AccessibleRole::WebPage;
            node.focused = input && input->hasFocus();
            node.bounds = shown;
            node.tapPoint = shown.center();
            node.view = view;
            const auto holder = view->holder();
            if (const AccessibleRule* rule = holder ? AccessibilityTable::ruleFor(*holder) : nullptr) {
                node.name = rule->name;
                node.description = rule->description;
            }
            nodes.push_back(std::move(node));
        }
    }

    // An input is called by the text just above it, as a form's labels stand over their boxes.
    static void nameInputs(std::vector<AccessibleNode>& nodes)
    {
        for (AccessibleNode& input : nodes) {
            if (input.role != AccessibleRole::TextInput || !input.name.isEmpty())
                continue;
            const AccessibleNode* label = nullptr;
            for (const AccessibleNode& text : nodes) {
                if (text.role != AccessibleRole::StaticText && text.role != AccessibleRole::Heading)
                    continue;
                const bool above = text.bounds.center().y() < input.bounds.top()
                    && input.bounds.top() - text.bounds.bottom() < input.bounds.height();
                const bool overlaps = text.bounds.left() < input.bounds.right() && input.bounds.left() < text.bounds.right();
                if (above && overlaps && (!label || text.bounds.bottom() > label->bounds.bottom()))
                    label = &text;
            }
            if (label)
                input.name = label->name;
        }
    }

    Stage& m_stage;
    const DisplayObject* m_focus;
    // The scrolling list being visited, if any, and its part of the screen.
    const DisplayObject* m_scroller = nullptr;
    QRectF m_scrollerWindow;
    std::vector<AccessibleNode> m_scopes;
    std::vector<const DisplayObject*> m_besideLabels;
};

void flattenInto(const std::vector<AccessibleNode>& nodes, std::vector<const AccessibleNode*>& out)
{
    for (const AccessibleNode& node : nodes) {
        out.push_back(&node);
        flattenInto(node.children, out);
    }
}

// Would a tap that lands on the target be the object's tap, and no other's inside it?
bool reaches(const DisplayObject* target, const DisplayObject& object)
{
    for (const DisplayObject* node = target; node; node = node->parent()) {
        if (node == &object)
            return true;
        if (listensForTaps(*node))
            return false;
    }
    return false;
}

} // namespace

std::vector<AccessibleNode> AccessibleTree::build(Stage& stage)
{
    return Builder(stage).build();
}

std::vector<const AccessibleNode*> AccessibleTree::flatten(const std::vector<AccessibleNode>& nodes)
{
    std::vector<const AccessibleNode*> out;
    flattenInto(nodes, out);
    return out;
}

std::optional<QPointF> AccessibleTree::tapPoint(Stage& stage, const DisplayObject& object)
{
    const QRectF shown = VisibleObjects::visibleBounds(object, stage);
    if (shown.isEmpty() || !VisibleObjects::isShown(object, stage))
        return std::nullopt;
    // The middle first, then across the object: a part of it may be covered.
    static constexpr double kAcross[] = { 0.5, 0.2, 0.8 };
    for (const double fy : kAcross) {
        for (const double fx : kAcross) {
            const QPointF at(shown.left() + fx * shown.width(), shown.top() + fy * shown.height());
            if (reaches(stage.hitTarget(at), object))
                return at;
        }
    }
    return std::nullopt;
}

void AccessibleTree::bringIntoView(DisplayObject& object)
{
    Event show(Events::ShowInView, true);
    object.dispatchEvent(show);
}

QString AccessibleTree::spoken(const QString& text)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    return QString(text).replace(space, QStringLiteral(" ")).trimmed();
}

} // namespace stage
