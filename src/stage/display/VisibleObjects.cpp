/*
 * Works out what of the display tree is drawn, by walking it in two directions. isShown,
 * effectiveAlpha and visibleBounds climb from one object through its parents, while forEachShown
 * and topMost descend from the stage. The rule in showsItself decides both for isShown and for the
 * descent; visibleBounds is geometry only and tests neither visibility nor alpha.
 */
#include "stage/display/VisibleObjects.h"

#include "stage/display/Stage.h"

namespace stage {

namespace {

void visitShown(const DisplayObject& object, const VisibleObjects::Visitor& visit)
{
    // Returning here skips the whole subtree, so a child of a hidden parent is never visited.
    if (!VisibleObjects::showsItself(object))
        return;
    visit(object);
    if (const auto* container = dynamic_cast<const Container*>(&object)) {
        for (const auto& child : container->children())
            visitShown(*child, visit);
    }
}

} // namespace

bool VisibleObjects::showsItself(const DisplayObject& object)
{
    return object.visible() && object.alpha() > 0 && !object.isMask();
}

bool VisibleObjects::isShown(const DisplayObject& object, const Stage& stage)
{
    const DisplayObject* node = &object;
    for (; node; node = node->parent()) {
        if (!VisibleObjects::showsItself(*node))
            return false;
        // Tested after showsItself, so a hidden stage hides everything on it. An object whose
        // parents end elsewhere falls out of the loop and isn't shown.
        if (node == &stage)
            return true;
    }
    return false;
}

double VisibleObjects::effectiveAlpha(const DisplayObject& object)
{
    // An object at 0.5 in a parent at 0.5 gives 0.25.
    double alpha = 1;
    for (const DisplayObject* node = &object; node; node = node->parent())
        alpha *= node->alpha();
    return alpha;
}

QRectF VisibleObjects::visibleBounds(const DisplayObject& object, const Stage& stage)
{
    QRectF bounds = object.getBounds(nullptr);
    for (const DisplayObject* node = &object; node; node = node->parent()) {
        // With a scroll window, an object's bounds are the window itself.
        if (node->scrollRect())
            bounds &= node->getBounds(nullptr);
        if (node->mask())
            bounds &= node->mask()->getBounds(nullptr);
    }
    return bounds & QRectF(QPointF(0, 0), stage.fullScreenSize());
}

void VisibleObjects::forEachShown(const Stage& stage, const Visitor& visit)
{
    visitShown(stage, visit);
}

const DisplayObject* VisibleObjects::topMost(const Stage& stage,
    const std::function<bool(const DisplayObject&)>& matches)
{
    const DisplayObject* found = nullptr;
    // Later visits are drawn over earlier ones, so the last match overwrites the others and the
    // walk can't stop early.
    forEachShown(stage, [&](const DisplayObject& object) {
        if (matches(object))
            found = &object;
    });
    return found;
}

} // namespace stage
