#pragma once

#include "stage/display/Container.h"
#include "stage/display/Graphics.h"

#include <QRectF>
#include <optional>

namespace stage {

// A container with a drawing of its own under its children.
class Sprite : public Container {
public:
    Sprite();
    Graphics& graphics() { return m_graphics; }
    const Graphics& graphics() const { return m_graphics; }

    void paintContent(QPainter& painter) const override { m_graphics.paint(painter); }
    bool drawsContent() const override { return !m_graphics.isEmpty(); }

    // A nine-slice grid in the sprite's own coordinates: stretched, its drawing and
    // that of its child shapes keep their corners (see NineSlice). None: plain scaling.
    const std::optional<QRectF>& scale9Grid() const { return m_scale9Grid; }
    void setScale9Grid(std::optional<QRectF> grid);

protected:
    QRectF ownContentBounds() const override { return m_graphics.bounds(); }
    bool hitTestOwnContent(QPointF local, HitTestMode mode) const override;

private:
    Graphics m_graphics;
    std::optional<QRectF> m_scale9Grid;
};

} // namespace stage
