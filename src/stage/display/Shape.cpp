#include "stage/display/Shape.h"

namespace stage {

Shape::Shape()
    : m_graphics([this] { contentChanged(); })
{
    setClassName(QStringLiteral("Shape"));
}

bool Shape::hitTestLocal(QPointF local, bool shapeFlag) const
{
    return shapeFlag ? m_graphics.hitTest(local) : contentBounds().contains(local);
}

} // namespace stage
