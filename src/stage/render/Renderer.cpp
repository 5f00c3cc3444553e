#include "stage/render/Renderer.h"

#include "stage/access/KeyboardFocus.h"
#include "stage/display/Stage.h"
#include "stage/display/PainterStateGuard.h"
#include "stage/render/Backdrop.h"
#include "stage/render/FocusRing.h"
#include "stage/render/TreePainter.h"

#include <QPainter>

namespace stage {

bool Renderer::renderIfDirty(Stage& stage, QImage& target)
{
    const bool fits = target.size() == stage.fullScreenSize() && target.format() == QImage::Format_ARGB32_Premultiplied;
    if (fits && !stage.needsRender())
        return false;
    render(stage, target);
    return true;
}

void Renderer::render(Stage& stage, QImage& target)
{
    const QSize size = stage.fullScreenSize();
    if (target.size() != size || target.format() != QImage::Format_ARGB32_Premultiplied)
        target = QImage(size, QImage::Format_ARGB32_Premultiplied);
    if (!target.isNull()) {
        const std::optional<QRectF> ring = stage.keyboardFocus().ringBounds();
        auto paint = [&stage, &target, &ring] {
            QPainter painter(&target);
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
            // The stage is white where nothing covers it.
            Backdrop white(painter, Qt::white);
            TreePainter tree(painter, QRectF(target.rect()), TreePainter::Marks::Clear, &white);
            tree.paintChild(stage, QTransform(), 1.0);
            white.fill();
            if (ring)
                FocusRing::paint(painter, *ring, stage.pixelsPerDp());
        };
        // Qt's raster engine hands every large fill to the global thread pool
        // and waits for it, unless it already runs on one of the pool's threads.
        // Those hand-offs cost more than they save (about twice the time on one
        // core), so the whole paint goes to one pool thread while this thread
        // waits: the tree is still only ever touched by one thread at a time.
        m_paintThread.run(paint);
    }
    stage.clearDirty();
    ++m_paints;
}

void Renderer::drawObject(const DisplayObject& object, QPainter& painter, const QTransform& matrix)
{
    // Cached pictures are the renderer's state kept on the objects, not part of their value.
    auto& source = const_cast<DisplayObject&>(object);
    PainterStateGuard guard(painter);
    // The object's own transform gives way to the matrix; its scroll window still starts at the origin.
    QTransform toDevice = matrix * painter.transform();
    if (const auto& window = object.scrollRect())
        toDevice = QTransform::fromTranslate(-window->x(), -window->y()) * toDevice;
    QRectF clip(0, 0, painter.device()->width(), painter.device()->height());
    if (painter.hasClipping())
        clip &= painter.transform().mapRect(painter.clipBoundingRect());
    painter.setRenderHint(QPainter::Antialiasing);
    TreePainter tree(painter, clip, TreePainter::Marks::Keep);
    tree.paintObject(source, toDevice, toDevice, 1.0);
}

} // namespace stage
