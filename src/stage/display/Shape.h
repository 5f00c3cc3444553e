/*
 * Makes a display object out of one Graphics, which answers for its bounds, hits and painting.
 */
#pragma once

#include "stage/display/DisplayObject.h"
#include "stage/display/Graphics.h"

namespace stage {

// A vector drawing without children; not an event target itself.
class Shape : public DisplayObject {
public:
    Shape();
    Graphics& graphics() { return m_graphics; }
    const Graphics& graphics() const { return m_graphics; }

    QRectF contentBounds() const override { return m_graphics.bounds(); }
    bool hitTestLocal(QPointF local, HitTestMode mode) const override;
    void paintContent(QPainter& painter) const override { m_graphics.paint(painter); }
    bool drawsContent() const override { return !m_graphics.isEmpty(); }

private:
    // Its change callback holds a pointer to this shape, so the drawing has to stay with the
    // object that built it.
    Graphics m_graphics;
};

} // namespace stage
