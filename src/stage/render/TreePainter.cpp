/*
 * Walks a display tree and paints it, turning each object's transform and alpha into device terms
 * on the way down. Each object goes from paintObject through an optional mask step to
 * paintUnmasked, which hands cached or filtered objects to PicturePainter and otherwise paints own
 * content, then children, in paintBody. The clip rectangle m_clip narrows at scroll windows and
 * plain masks and is put back afterwards, so siblings see the outer one. Masks that cannot serve
 * as a clip path are applied through two offscreen layers, each painted by a nested TreePainter.
 */
#include "stage/render/TreePainter.h"

#include "stage/display/Container.h"
#include "stage/display/Shape.h"
#include "stage/display/PainterStateGuard.h"
#include "stage/display/Sprite.h"
#include "stage/render/Backdrop.h"
#include "stage/render/NineSlice.h"
#include "stage/render/PicturePainter.h"
#include "stage/render/TurnedPicture.h"

#include <algorithm>
#include <cmath>

namespace stage {

namespace {

// A scroll window replaces the content bounds outright, even where it is larger than the content.
QRectF ownBounds(const DisplayObject& object)
{
    return object.scrollRect() ? *object.scrollRect() : object.contentBounds();
}

// The outline of a mask that is one opaque solid fill, which can clip directly
// instead of going through layers.
std::optional<QPainterPath> plainFillOutline(const DisplayObject& mask)
{
    // A clip only knows inside and outside, so whatever could make the mask's coverage partial or
    // change its shape sends it to the layers: a fill alpha of 254 already does.
    const auto* shape = dynamic_cast<const Shape*>(&mask);
    if (!shape || mask.mask() || mask.scrollRect() || !mask.filters().empty())
        return std::nullopt;
    const auto& items = shape->graphics().items();
    if (items.size() != 1)
        return std::nullopt;
    const Graphics::Item& item = items.front();
    if (item.stroke || !item.fill || item.fill->style() != Qt::SolidPattern || item.fill->color().alpha() != 255)
        return std::nullopt;
    return item.path;
}

bool isRectangle(const QPainterPath& path)
{
    // addRect produces one move and four lines, hence five elements. A rectangle drawn from
    // another corner compares unequal and is merely clipped as a path, with the same result.
    if (path.elementCount() != 5)
        return false;
    QPainterPath rect;
    rect.addRect(path.boundingRect());
    return path == rect;
}

} // namespace

TreePainter::TreePainter(QPainter& painter, const QRectF& deviceClip, Marks marks, Backdrop* backdrop)
    : m_painter(painter)
    , m_clip(deviceClip)
    , m_marks(marks)
    , m_backdrop(backdrop)
{
}

void TreePainter::paintChild(DisplayObject& child, const QTransform& parentToDevice, double parentAlpha)
{
    if (!child.visible() || child.alpha() <= 0 || child.isMask())
        return;
    // The child's transform applies first, then the parent's. Alphas multiply down the tree: 0.5
    // inside 0.5 is drawn at 0.25.
    paintObject(child, child.localTransform() * parentToDevice, parentToDevice, parentAlpha * child.alpha());
}

void TreePainter::paintObject(DisplayObject& object, const QTransform& toDevice, const QTransform& parentToDevice, double alpha)
{
    if (!toDevice.isInvertible() || m_clip.isEmpty())
        return;
    // An object that is its own mask is painted as if it had none.
    if (object.mask() && object.mask().get() != &object)
        paintMasked(object, toDevice, parentToDevice, alpha);
    else
        paintUnmasked(object, toDevice, parentToDevice, alpha);
}

void TreePainter::paintUnmasked(DisplayObject& object, const QTransform& toDevice, const QTransform& parentToDevice, double alpha)
{
    // Under any other perspective than a turn about the vertical axis a picture would go
    // through a projective image fill, which costs more than projecting the vectors: the
    // object is painted directly, and its picture kept for when it is flat again.
    const bool cached = object.cacheAsBitmap() && (toDevice.isAffine() || TurnedPicture::fits(toDevice));
    const bool picture = cached || !object.filters().empty();
    // When the picture is refused, control falls through to paintBody, which draws the object
    // without its filters.
    if (picture && PicturePainter(m_painter, m_clip, m_marks, m_backdrop).paint(object, toDevice, parentToDevice, alpha))
        return;
    // A picture left from filters that were taken away, or made stale by a change while turned.
    if (!picture && object.renderCache() && (!object.cacheAsBitmap() || object.subtreeDirty()))
        object.setRenderCache(nullptr);
    paintBody(object, toDevice, alpha, true);
}

void TreePainter::paintBody(DisplayObject& object, const QTransform& toDevice, double alpha, bool clipToWindow)
{
    // The early return below comes before m_clip is changed, so only the end of the method has to
    // restore it.
    const QRectF outerClip = m_clip;
    std::optional<PainterStateGuard> windowGuard;
    const auto& window = object.scrollRect();
    if (clipToWindow && window) {
        if (outsideClip(*window, toDevice))
            return;
        if (toDevice.isAffine())
            m_clip &= toDevice.mapRect(*window);
        // Held in the optional so that it lasts until the method returns: the window clip has to
        // cover the children as well as the own content.
        windowGuard.emplace(m_painter);
        m_painter.setTransform(toDevice);
        m_painter.setClipRect(*window, Qt::IntersectClip);
    }

    auto* container = dynamic_cast<Container*>(&object);
    const auto* sprite = dynamic_cast<const Sprite*>(&object);
    const std::optional<NineSlice> slice = sprite && sprite->scale9Grid() ? NineSlice::make(*sprite->scale9Grid(), object.contentBounds(), toDevice) : std::nullopt;
    // Only objects without children are skipped by their bounds here; a container's children are
    // each tested on their own.
    if (object.drawsContent() && (container || !outsideClip(object.contentBounds(), toDevice))) {
        fillBackdrop();
        PainterStateGuard contentGuard(m_painter);
        m_painter.setTransform(toDevice);
        m_painter.setOpacity(alpha);
        if (slice)
            slice->paint(sprite->graphics(), m_painter);
        else
            object.paintContent(m_painter);
    }
    // Children come after the own content and so lie on top of it. This object's toDevice is their
    // parentToDevice.
    if (container)
        for (const auto& child : container->children())
            if (!slice || !paintSlicedShape(*child, *slice, alpha))
                paintChild(*child, toDevice, alpha);

    m_clip = outerClip;
    if (m_marks == Marks::Clear)
        object.clearSubtreeDirty();
}

bool TreePainter::paintSlicedShape(DisplayObject& child, const NineSlice& slice, double parentAlpha)
{
    auto* shape = dynamic_cast<Shape*>(&child);
    if (!shape || child.mask() || child.scrollRect() || !child.filters().empty() || child.cacheAsBitmap())
        return false;
    if (child.visible() && child.alpha() > 0 && !child.isMask()) {
        fillBackdrop();
        PainterStateGuard guard(m_painter);
        m_painter.setOpacity(parentAlpha * child.alpha());
        slice.paint(shape->graphics(), m_painter, child.localTransform());
    }
    // Reached for a hidden shape too: returning true tells paintBody that the child is dealt with,
    // so nothing else would clear its mark.
    if (m_marks == Marks::Clear)
        child.clearSubtreeDirty();
    return true;
}

void TreePainter::paintMasked(DisplayObject& object, const QTransform& toDevice, const QTransform& parentToDevice, double alpha)
{
    // Goes from the mask's coordinates up the tree, back down into the object's, then to the
    // device. With the mask at x = 30, the object at 10 and toDevice moving by 100, the mask's
    // origin lands at 120.
    DisplayObject& mask = *object.mask();
    // The mask sits where it is in the tree, seen from the masked object.
    const QTransform maskToDevice = mask.concatenatedTransform() * object.concatenatedTransform().inverted() * toDevice;
    if (!maskToDevice.isInvertible())
        return;

    const auto outline = plainFillOutline(mask);
    if (!outline) {
        paintMaskLayer(object, mask, toDevice, maskToDevice, parentToDevice, alpha);
        return;
    }
    if (outsideClip(outline->boundingRect(), maskToDevice))
        return;
    const QRectF outerClip = m_clip;
    {
        PainterStateGuard guard(m_painter);
        if (maskToDevice.isAffine())
            m_clip &= maskToDevice.mapRect(outline->boundingRect());
        // The clip is set in the mask's coordinates; Qt keeps it in place on the device when the
        // transform changes later.
        m_painter.setTransform(maskToDevice);
        if (isRectangle(*outline))
            m_painter.setClipRect(outline->boundingRect(), Qt::IntersectClip);
        else
            m_painter.setClipPath(*outline, Qt::IntersectClip);
        // Not paintObject, which would find the mask again and recurse without end.
        paintUnmasked(object, toDevice, parentToDevice, alpha);
    }
    m_clip = outerClip;
}

void TreePainter::paintMaskLayer(DisplayObject& object, DisplayObject& mask, const QTransform& toDevice, const QTransform& maskToDevice,
    const QTransform& parentToDevice, double alpha)
{
    // Rounded outwards to whole pixels: 10.2 to 20.7 becomes 10 to 21, so partly covered edge
    // pixels are kept.
    const QRect area = (deviceBounds(object, toDevice, parentToDevice) & deviceBounds(mask, maskToDevice, maskToDevice) & m_clip).toAlignedRect();
    if (area.isEmpty())
        return;
    // Painted at full alpha, since the object's alpha is applied once when the finished layer is
    // drawn.
    QImage layer = paintLayer(area, [&](TreePainter& painter, const QTransform& shift) {
        painter.paintUnmasked(object, toDevice * shift, parentToDevice * shift, 1.0);
    });
    const QImage maskLayer = paintLayer(area, [&](TreePainter& painter, const QTransform& shift) {
        painter.paintUnmasked(mask, maskToDevice * shift, maskToDevice * shift, 1.0);
    });
    {
        QPainter keep(&layer);
        // Scales the layer by the mask's alpha alone, ignoring its colours: alpha 200 under a mask
        // alpha of 128 becomes about 100.
        keep.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        keep.drawImage(0, 0, maskLayer);
    }
    fillBackdrop();
    PainterStateGuard guard(m_painter);
    // The layer is already in device pixels, so a transform left on the painter would move it
    // twice.
    m_painter.resetTransform();
    m_painter.setOpacity(alpha);
    m_painter.drawImage(area.topLeft(), layer);
}

QImage TreePainter::paintLayer(const QRect& area, const std::function<void(TreePainter&, const QTransform& shift)>& paint) const
{
    QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels until it is filled.
    layer.fill(Qt::transparent);
    {
        QPainter painter(&layer);
        painter.setRenderHints(m_painter.renderHints());
        // Given no backdrop, because a filled layer would cover what lies beneath the masked
        // object.
        TreePainter inner(painter, QRectF(layer.rect()), m_marks);
        // Moves the area's corner to the layer's origin: with the area at (40, 25), device point
        // (50, 30) is drawn at (10, 5).
        paint(inner, QTransform::fromTranslate(-area.left(), -area.top()));
    }
    return layer;
}

QRectF TreePainter::deviceBounds(const DisplayObject& object, const QTransform& toDevice, const QTransform& parentToDevice) const
{
    if (!toDevice.isAffine())
        return m_clip;
    // Filter reach is in the parent's units, so it is scaled before the pixel of margin is added:
    // 8 units at scale 1.5 give 13.
    const double reach = PicturePainter::filtersExtent(object) * PicturePainter::filterScale(parentToDevice) + 1;
    return toDevice.mapRect(ownBounds(object)).adjusted(-reach, -reach, reach, reach);
}

void TreePainter::fillBackdrop()
{
    if (m_backdrop)
        m_backdrop->fill();
}

bool TreePainter::outsideClip(const QRectF& ownRect, const QTransform& toDevice) const
{
    // Under a perspective nothing is ruled out. The margin also gives a rectangle of zero width or
    // height some area, without which intersects would report false for it.
    return toDevice.isAffine() && !toDevice.mapRect(ownRect).adjusted(-1, -1, 1, 1).intersects(m_clip);
}

} // namespace stage
