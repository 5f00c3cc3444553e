#pragma once

#include "stage/display/Container.h"
#include "stage/display/Graphics.h"

namespace stage {

// A container with a drawing of its own under its children.
class Sprite : public Container {
public:
    Sprite();
    Graphics& graphics() { return m_graphics; }
    const Graphics& graphics() const { return m_graphics; }

    void paintContent(QPainter& painter) const override { m_graphics.paint(painter); }

protected:
    QRectF ownContentBounds() const override { return m_graphics.bounds(); }
    bool hitTestOwnContent(QPointF local, bool shapeFlag) const override;

private:
    Graphics m_graphics;
};

} // namespace stage
