#pragma once

#include "stage/display/Forward.h"
#include "stage/render/PaintThread.h"

#include <QImage>

namespace stage {

// Paints a display tree with QPainter into a premultiplied ARGB32 image.
class Renderer {
public:
    // Paints the stage if anything changed since its last paint and returns true;
    // otherwise draws nothing and returns false. The image is resized to the stage.
    bool renderIfDirty(Stage& stage, QImage& target);
    // Paints unconditionally (the stage's background is white).
    void render(Stage& stage, QImage& target);
    // Paints one object and its children through a matrix onto an image, as a
    // render of it alone (BitmapData::draw uses this).
    static void drawObject(const DisplayObject& object, QPainter& painter, const QTransform& matrix);

    // How many paints this renderer did (frames with no change do none).
    std::uint64_t paintCount() const { return m_paints; }

private:
    std::uint64_t m_paints = 0;
    PaintThread m_paintThread;
};

} // namespace stage
