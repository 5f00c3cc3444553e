/*
 * Gives a container its own drawing and nine-slice grid, reporting changes of either as changed
 * content.
 */
#include "stage/display/Sprite.h"

namespace stage {

Sprite::Sprite()
    : m_graphics([this] { contentChanged(); })
{
    setClassName(QStringLiteral("Sprite"));
}

void Sprite::setScale9Grid(std::optional<QRectF> grid)
{
    // Setting an equal grid reports no change.
    if (grid == m_scale9Grid)
        return;
    m_scale9Grid = grid;
    contentChanged();
}

bool Sprite::hitTestOwnContent(QPointF local, HitTestMode mode) const
{
    return mode == HitTestMode::Shape ? m_graphics.hitTest(local) : m_graphics.bounds().contains(local);
}

} // namespace stage
