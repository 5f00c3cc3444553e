#include "stage/display/Sprite.h"

namespace stage {

Sprite::Sprite()
    : m_graphics([this] { contentChanged(); })
{
    setClassName(QStringLiteral("Sprite"));
}

bool Sprite::hitTestOwnContent(QPointF local, bool shapeFlag) const
{
    return shapeFlag ? m_graphics.hitTest(local) : m_graphics.bounds().contains(local);
}

} // namespace stage
