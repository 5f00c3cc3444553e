/*
 * Passes changes of the drawing on as changed content and tests hits against its outline or its
 * bounds.
 */
#include "stage/display/Shape.h"

namespace stage {

Shape::Shape()
    : m_graphics([this] { contentChanged(); })
{
    setClassName(QStringLiteral("Shape"));
}

bool Shape::hitTestLocal(QPointF local, HitTestMode mode) const
{
    return mode == HitTestMode::Shape ? m_graphics.hitTest(local) : contentBounds().contains(local);
}

} // namespace stage
