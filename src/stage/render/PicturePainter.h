#pragma once

#include "stage/display/RenderCache.h"
#include "stage/render/TreePainter.h"

#include <memory>

namespace stage {

// Paints the objects that are drawn once into a picture and then reused while
// nothing inside them changes. A cached object (cacheAsBitmap) is drawn in its
// own coordinates, so moving, turning, fading or scrolling it reuses the
// picture. A filtered object is drawn in device space, so that its shadow
// falls the same way on the screen whatever the object's turn; moving it
// reuses the picture, turning or scaling it draws it again.
class PicturePainter {
public:
    // backdrop: the frame's fill still to come before the first drawing, if any (borrowed).
    PicturePainter(QPainter& painter, const QRectF& deviceClip, TreePainter::Marks marks, Backdrop* backdrop);

    // False when the picture would be too large: the object is then painted directly.
    bool paint(DisplayObject& object, const QTransform& toDevice, const QTransform& parentToDevice, double alpha);
    // How far the object's filters reach beyond it, in its parent's units.
    static double filtersExtent(const DisplayObject& object);
    // The scale of the filters' distances on the device: that of the parent.
    static double filterScale(const QTransform& parentToDevice);

private:
    bool paintCached(DisplayObject& object, const QTransform& toDevice, const QTransform& parentToDevice, double alpha);
    bool paintFiltered(DisplayObject& object, const QTransform& toDevice, const QTransform& parentToDevice, double alpha);
    void drawCached(const DisplayObject::RenderCache& picture, const QTransform& toDevice, double alpha, const std::optional<QRectF>& window);
    void drawFiltered(const DisplayObject::RenderCache& picture, const QTransform& toDevice, double alpha);
    // Under a turn about the vertical axis, through a table per device column.
    void drawTurned(const QImage& image, const QTransform& fromImage, double alpha, const QRectF& visible);
    // Moved only (the painter's transform a translation): only the parts that show anything,
    // the opaque ones copied.
    void drawMoved(const DisplayObject::RenderCache& picture, const QRect& source, double alpha);
    // Paints the object's body into the picture through toImage.
    void paintInto(DisplayObject::RenderCache& picture, DisplayObject& object, const QTransform& toImage, bool clipToWindow) const;
    // A transparent picture of that many pixels, or nullptr when it would be too large.
    static std::unique_ptr<DisplayObject::RenderCache> blankPicture(const QRect& pixels);
    void keep(DisplayObject& object, std::unique_ptr<DisplayObject::RenderCache> picture) const;

    QPainter& m_painter;
    QRectF m_clip;
    TreePainter::Marks m_marks;
    Backdrop* m_backdrop;
};

} // namespace stage
