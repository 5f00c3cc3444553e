/*
 * Keeps an ordered list of shared children in step with their plain parent pointers, and derives
 * lookups, bounds and hits from that list. Additions go through addChildAtImpl and removals
 * through removeChildAt; both dispatch events and, when this container has a stage, walk the
 * child's subtree with notifyStage. An added child is linked before its events, while a removed
 * one is unlinked after them, so listeners start with the child attached either way. Since
 * listeners may change the tree, both paths check the child's place again after dispatching.
 */
#include "stage/display/Container.h"

#include "stage/display/Stage.h"

#include <algorithm>
#include <stdexcept>

namespace stage {

Container::Container()
{
    setClassName(QStringLiteral("Container"));
}

// Children may outlive the container through other shared pointers, so their plain parent pointers
// are cleared here. No removal events are sent.
Container::~Container()
{
    for (auto& c : m_children)
        c->m_parent = nullptr;
}

// Goes from the parent down: each object's hook runs, then its listeners, then its children.
void Container::notifyStage(DisplayObject& object, const QString& type)
{
    if (type == Events::AddedToStage)
        object.runAddedToStageHooks();
    else
        object.runRemovedFromStageHooks();
    Event e(type);
    object.dispatchEvent(e);
    if (auto* container = dynamic_cast<Container*>(&object)) {
        // The copy holds shared pointers, so a listener that adds or removes children neither
        // breaks the loop nor destroys one still to be visited.
        const auto snapshot = container->m_children;
        for (auto& c : snapshot)
            notifyStage(*c, type);
    }
}

void Container::addChildAtImpl(const std::shared_ptr<DisplayObject>& child, int index)
{
    if (!child)
        throw std::invalid_argument("addChild: no child");
    // Holding an ancestor would close a loop of parent pointers, and walks up to the root would
    // never end.
    if (child.get() == this || (dynamic_cast<Container*>(child.get()) && static_cast<Container*>(child.get())->contains(this)))
        throw std::invalid_argument("addChild: a container cannot hold itself or an ancestor");
    // A child already here is only reordered, without events. With three children, addChild passes
    // 3, which is cut to 2, so the child moves to the top.
    if (child->m_parent == this) {
        setChildIndex(child.get(), std::min(index, numChildren() - 1));
        return;
    }
    if (child->m_parent)
        child->m_parent->removeChild(child.get());
    // Clamped only after the old parent let go, as listeners there may have changed this list.
    // With two children, 5 becomes 2 and -1 becomes 0.
    index = std::clamp(index, 0, numChildren());
    m_children.insert(m_children.begin() + index, child);
    child->m_parent = this;
    contentChanged();

    Event added(Events::Added, true);
    child->dispatchEvent(added);
    // A listener of the added event may have taken the child away again; it is then not announced
    // as on this stage.
    if (stage() && child->m_parent == this)
        notifyStage(*child, Events::AddedToStage);
}

std::shared_ptr<DisplayObject> Container::removeChild(const DisplayObject* child)
{
    const int index = childIndex(child);
    if (index < 0)
        return nullptr;
    return removeChildAt(index);
}

std::shared_ptr<DisplayObject> Container::removeChildAt(int index)
{
    if (index < 0 || index >= numChildren())
        return nullptr;
    // This copy keeps the child alive after the erase and is what the caller receives.
    std::shared_ptr<DisplayObject> child = m_children[index];
    Event removed(Events::Removed, true);
    child->dispatchEvent(removed);
    if (stage())
        notifyStage(*child, Events::RemovedFromStage);
    // A listener may have moved the child already.
    const int now = childIndex(child.get());
    // Listeners may also have shifted the siblings, so erasing at the old index could drop the
    // wrong child.
    if (now >= 0) {
        m_children.erase(m_children.begin() + now);
        child->m_parent = nullptr;
        contentChanged();
    }
    return child;
}

void Container::removeChildren()
{
    // Testing the list each time round also removes children that listeners add meanwhile.
    while (!m_children.empty())
        removeChildAt(numChildren() - 1);
}

std::shared_ptr<DisplayObject> Container::childAt(int index) const
{
    if (index < 0 || index >= numChildren())
        return nullptr;
    return m_children[index];
}

std::shared_ptr<DisplayObject> Container::childByName(QStringView name) const
{
    for (const auto& c : m_children)
        if (c->name() == name)
            return c;
    return nullptr;
}

std::shared_ptr<DisplayObject> Container::findByName(QStringView name) const
{
    for (const auto& c : m_children) {
        if (c->name() == name)
            return c;
        if (auto* container = dynamic_cast<Container*>(c.get()))
            if (auto found = container->findByName(name))
                return found;
    }
    return nullptr;
}

int Container::childIndex(const DisplayObject* child) const
{
    for (int i = 0; i < numChildren(); ++i)
        if (m_children[i].get() == child)
            return i;
    return -1;
}

void Container::setChildIndex(const DisplayObject* child, int index)
{
    const int from = childIndex(child);
    if (from < 0)
        return;
    // The child was found, so the list is not empty and the clamp's upper limit is at least 0.
    index = std::clamp(index, 0, numChildren() - 1);
    if (from == index)
        return;
    auto held = m_children[from];
    // The index means the place in the finished list: moving A to 2 in A B C D leaves B C D, then
    // gives B C A D.
    m_children.erase(m_children.begin() + from);
    m_children.insert(m_children.begin() + index, held);
    contentChanged();
}

void Container::swapChildren(const DisplayObject* a, const DisplayObject* b)
{
    const int ia = childIndex(a), ib = childIndex(b);
    if (ia < 0 || ib < 0 || ia == ib)
        return;
    std::swap(m_children[ia], m_children[ib]);
    contentChanged();
}

// Climbs from the object to the root instead of searching the subtree; null gives false.
bool Container::contains(const DisplayObject* object) const
{
    for (const DisplayObject* node = object; node; node = node->parent())
        if (node == this)
            return true;
    return false;
}

// Invisible children count here, though hitTestLocal skips them.
QRectF Container::contentBounds() const
{
    QRectF bounds = ownContentBounds();
    bool any = !bounds.isNull();
    for (const auto& c : m_children) {
        if (c->isMask())
            continue;
        // The child's own transform, not a round trip through both transforms to the stage.
        QRectF r = c->localTransform().mapRect(c->scrollRect() ? *c->scrollRect() : c->contentBounds());
        // What a child's mask hides is not part of what the container shows.
        if (c->mask()) {
            // The mask may sit elsewhere in the tree, so its bounds are fetched in this
            // container's coordinates. Only its box clips, not its drawn shape.
            r &= c->mask()->getBounds(this);
            if (r.isEmpty())
                continue;
        }
        if (!any) {
            bounds = r;
            any = true;
        } else {
            bounds = bounds.united(r);
        }
    }
    return bounds;
}

bool Container::hitTestLocal(QPointF local, HitTestMode mode) const
{
    if (hitTestOwnContent(local, mode))
        return true;
    for (const auto& c : m_children) {
        if (!c->visible() || c->isMask())
            continue;
        const QPointF childLocal = c->localTransform().inverted().map(local);
        if (c->scrollRect() && !c->scrollRect()->contains(childLocal))
            continue;
        // Shape mode descends into the child, while bounds mode accepts any point in the child's
        // upright box, empty corners of a rotated child included.
        if (mode == HitTestMode::Shape ? c->hitTestLocal(childLocal, HitTestMode::Shape) : c->getBounds(this).contains(local))
            return true;
    }
    return false;
}

} // namespace stage
