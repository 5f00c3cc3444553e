#pragma once

#include "stage/display/DisplayObject.h"
#include "stage/render/Forward.h"

#include <QPainter>
#include <QRectF>
#include <QTransform>
#include <functional>

namespace stage {

// One paint of a display tree onto a painter. It keeps the device rectangle
// that can still be drawn on, so that what falls outside it is skipped; cached
// and filtered objects go through PicturePainter.
class TreePainter {
public:
    // A paint of the stage clears the dirty marks of what it paints; any other
    // paint (BitmapData::draw) leaves them for the stage's next paint.
    enum class Marks { Clear, Keep };

    // deviceClip: the part of the painter's device to draw on. backdrop: what
    // the device is to be filled with before the first drawing, if anything (borrowed).
    TreePainter(QPainter& painter, const QRectF& deviceClip, Marks marks, Backdrop* backdrop = nullptr);

    // Paints a child as its parent sees it: skips it when hidden, transparent or
    // used as a mask; the parent is drawn through parentToDevice with parentAlpha.
    void paintChild(DisplayObject& child, const QTransform& parentToDevice, double parentAlpha);
    // Paints an object through toDevice (its own transform already applied) with
    // the alpha it is drawn with, whatever its visibility.
    void paintObject(DisplayObject& object, const QTransform& toDevice, const QTransform& parentToDevice, double alpha);
    // Own content and children, leaving out mask, filters and caching; clipped
    // to the scroll window when clipToWindow.
    void paintBody(DisplayObject& object, const QTransform& toDevice, double alpha, bool clipToWindow);

private:
    // A child shape of a sliced sprite, drawn through its slices; false for any
    // other child (or a shape with a mask, window, filter or picture of its own).
    bool paintSlicedShape(DisplayObject& child, const NineSlice& slice, double parentAlpha);
    void paintUnmasked(DisplayObject& object, const QTransform& toDevice, const QTransform& parentToDevice, double alpha);
    void paintMasked(DisplayObject& object, const QTransform& toDevice, const QTransform& parentToDevice, double alpha);
    void paintMaskLayer(DisplayObject& object, DisplayObject& mask, const QTransform& toDevice, const QTransform& maskToDevice,
        const QTransform& parentToDevice, double alpha);
    // A transparent image of the device rectangle area with what paint draws on it.
    QImage paintLayer(const QRect& area, const std::function<void(TreePainter&, const QTransform& shift)>& paint) const;
    // Where the object can draw on the device (filters included), or the whole
    // clip when a perspective makes the bounds unreliable.
    QRectF deviceBounds(const DisplayObject& object, const QTransform& toDevice, const QTransform& parentToDevice) const;
    bool outsideClip(const QRectF& ownRect, const QTransform& toDevice) const;
    void fillBackdrop();

    QPainter& m_painter;
    QRectF m_clip;
    Marks m_marks;
    Backdrop* m_backdrop;
};

} // namespace stage
