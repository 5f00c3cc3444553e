/*
 * Answers what of the display tree can be seen, by walking it in two directions. Questions about
 * one object climb its parents, gathering visibility, alpha or clipping; questions about the whole
 * stage descend from it in child order. Both directions share one test of an object's own state,
 * which says nothing about its ancestors.
 */
#include "shell/headless/VisibleObjects.h"

#include "stage/display/Stage.h"

namespace headless {

namespace {

// An object that fails the test ends the descent, so its children are not visited even if they
// would pass themselves.
void visitShown(const stage::DisplayObject& object, const VisibleObjects::Visitor& visit)
{
    if (!VisibleObjects::showsItself(object))
        return;
    visit(object);
    if (const auto* container = dynamic_cast<const stage::Container*>(&object)) {
        for (const auto& child : container->children())
            visitShown(*child, visit);
    }
}

} // namespace

bool VisibleObjects::showsItself(const stage::DisplayObject& object)
{
    return object.visible() && object.alpha() > 0 && !object.isMask();
}

// Climbing past the root without meeting the stage returns false, so a detached object is not
// shown.
bool VisibleObjects::isShown(const stage::DisplayObject& object, const stage::Stage& stage)
{
    const stage::DisplayObject* node = &object;
    for (; node; node = node->parent()) {
        if (!VisibleObjects::showsItself(*node))
            return false;
        if (node == &stage)
            return true;
    }
    return false;
}

// Multiplies alpha up to the root: 0.5 inside a parent of 0.5 gives 0.25. Visible flags play no
// part.
double VisibleObjects::effectiveAlpha(const stage::DisplayObject& object)
{
    double alpha = 1;
    for (const stage::DisplayObject* node = &object; node; node = node->parent())
        alpha *= node->alpha();
    return alpha;
}

QRectF VisibleObjects::visibleBounds(const stage::DisplayObject& object, const stage::Stage& stage)
{
    QRectF bounds = object.getBounds(nullptr);
    // Starts at the object itself, so its own mask and scroll window clip too.
    for (const stage::DisplayObject* node = &object; node; node = node->parent()) {
        // With a scroll window, an object's bounds are the window itself.
        if (node->scrollRect())
            bounds &= node->getBounds(nullptr);
        if (node->mask())
            bounds &= node->mask()->getBounds(nullptr);
    }
    return bounds & QRectF(QPointF(0, 0), stage.fullScreenSize());
}

void VisibleObjects::forEachShown(const stage::Stage& stage, const Visitor& visit)
{
    visitShown(stage, visit);
}

const stage::DisplayObject* VisibleObjects::topMost(const stage::Stage& stage,
    const std::function<bool(const stage::DisplayObject&)>& matches)
{
    const stage::DisplayObject* found = nullptr;
    // Later visits overwrite earlier ones, so the last match in drawing order wins.
    forEachShown(stage, [&](const stage::DisplayObject& object) {
        if (matches(object))
            found = &object;
    });
    return found;
}

} // namespace headless
