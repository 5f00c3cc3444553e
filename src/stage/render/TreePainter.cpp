#include "stage/render/TreePainter.h"

#include "stage/display/Container.h"
#include "stage/display/Shape.h"
#include "stage/render/DropShadow.h"
#include "stage/render/PainterStateGuard.h"

#include <algorithm>
#include <cmath>

namespace stage {

namespace {

// A cached picture is drawn again when it is shown this much larger than it was drawn.
constexpr double kMaxMagnification = 1.25;
// Pictures larger than this cost more memory than they save time: such objects are painted directly.
constexpr int kMaxPictureSide = 16384;
constexpr qint64 kMaxPicturePixels = 16LL * 1024 * 1024;

double deviceScale(const QTransform& t)
{
    const double w = std::abs(t.m33()) > 1e-12 ? std::abs(t.m33()) : 1.0;
    return std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22())) / w;
}

QRectF ownBounds(const DisplayObject& object)
{
    return object.scrollRect() ? *object.scrollRect() : object.contentBounds();
}

double filtersExtent(const DisplayObject& object)
{
    double extent = 0;
    for (const DropShadowFilter& filter : object.filters())
        extent += DropShadow::extent(filter);
    return extent;
}

// The outline of a mask that is one opaque solid fill, which can clip directly
// instead of going through layers.
std::optional<QPainterPath> plainFillOutline(const DisplayObject& mask)
{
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
    if (path.elementCount() != 5)
        return false;
    QPainterPath rect;
    rect.addRect(path.boundingRect());
    return path == rect;
}

} // namespace

TreePainter::TreePainter(QPainter& painter, const QRectF& deviceClip, Marks marks)
    : m_painter(painter)
    , m_clip(deviceClip)
    , m_marks(marks)
{
}

void TreePainter::paintChild(DisplayObject& child, const QTransform& parentToDevice, double parentAlpha)
{
    if (!child.visible() || child.alpha() <= 0 || child.isMask())
        return;
    paintObject(child, child.localTransform() * parentToDevice, parentToDevice, parentAlpha * child.alpha());
}

void TreePainter::paintObject(DisplayObject& object, const QTransform& toDevice, const QTransform& parentToDevice, double alpha)
{
    if (!toDevice.isInvertible() || m_clip.isEmpty())
        return;
    if (object.mask() && object.mask().get() != &object)
        paintMasked(object, toDevice, parentToDevice, alpha);
    else
        paintUnmasked(object, toDevice, parentToDevice, alpha);
}

void TreePainter::paintUnmasked(DisplayObject& object, const QTransform& toDevice, const QTransform& parentToDevice, double alpha)
{
    const bool picture = object.cacheAsBitmap() || !object.filters().empty();
    if (picture && paintPicture(object, toDevice, parentToDevice, alpha))
        return;
    // A picture left from filters that were taken away.
    if (!picture && object.renderCache())
        object.setRenderCache(nullptr);
    paintDirect(object, toDevice, alpha, true);
}

void TreePainter::paintDirect(DisplayObject& object, const QTransform& toDevice, double alpha, bool clipToWindow)
{
    const QRectF outerClip = m_clip;
    std::optional<PainterStateGuard> windowGuard;
    const auto& window = object.scrollRect();
    if (clipToWindow && window) {
        if (outsideClip(*window, toDevice))
            return;
        if (toDevice.isAffine())
            m_clip &= toDevice.mapRect(*window);
        windowGuard.emplace(m_painter);
        m_painter.setTransform(toDevice);
        m_painter.setClipRect(*window, Qt::IntersectClip);
    }

    auto* container = dynamic_cast<Container*>(&object);
    if (container || !outsideClip(object.contentBounds(), toDevice)) {
        PainterStateGuard contentGuard(m_painter);
        m_painter.setTransform(toDevice);
        m_painter.setOpacity(alpha);
        object.paintContent(m_painter);
    }
    if (container)
        for (const auto& child : container->children())
            paintChild(*child, toDevice, alpha);

    m_clip = outerClip;
    if (m_marks == Marks::Clear)
        object.clearSubtreeDirty();
}

bool TreePainter::paintPicture(DisplayObject& object, const QTransform& toDevice, const QTransform& parentToDevice, double alpha)
{
    const bool filtered = !object.filters().empty();
    // Filters work on what the window shows; a plain cached picture holds all
    // of the content, so that moving the window reuses it.
    const std::optional<QRectF> window = filtered ? object.scrollRect() : std::nullopt;
    // Drawn at no less than the parent's scale, so that growing from a small
    // scale (a pop-in) does not draw the picture again at every step.
    const double pixelScale = std::clamp(std::max(deviceScale(toDevice), deviceScale(parentToDevice)), 1.0 / 16, 16.0);

    auto* picture = object.renderCache();
    const bool current = picture && !object.subtreeDirty() && pixelScale <= picture->pixelScale * kMaxMagnification
        && picture->window == window;
    if (!current) {
        QRectF area = object.contentBounds();
        if (window)
            area &= *window;
        if (area.isNull()) {
            object.setRenderCache(nullptr);
            return true;
        }
        const double extent = filtersExtent(object);
        area.adjust(-extent, -extent, extent, extent);
        // Out of sight it stays dirty and is drawn when it comes into view.
        if (outsideClip(area, toDevice))
            return true;
        auto built = buildPicture(object, area, pixelScale, window);
        if (!built) {
            object.setRenderCache(nullptr);
            return false;
        }
        object.setRenderCache(std::move(built));
        picture = object.renderCache();
        if (m_marks == Marks::Clear)
            object.clearSubtreeDirty();
    }
    drawPicture(*picture, toDevice, alpha, filtered ? std::nullopt : object.scrollRect());
    return true;
}

std::unique_ptr<DisplayObject::RenderCache> TreePainter::buildPicture(
    DisplayObject& object, const QRectF& ownArea, double pixelScale, const std::optional<QRectF>& window)
{
    const QRect pixels = QRectF(ownArea.topLeft() * pixelScale, ownArea.size() * pixelScale).toAlignedRect().adjusted(-1, -1, 1, 1);
    if (pixels.width() > kMaxPictureSide || pixels.height() > kMaxPictureSide
        || qint64(pixels.width()) * pixels.height() > kMaxPicturePixels)
        return nullptr;
    auto picture = std::make_unique<DisplayObject::RenderCache>();
    picture->image = QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    if (picture->image.isNull())
        return nullptr;
    picture->image.fill(Qt::transparent);
    picture->origin = QPointF(pixels.topLeft()) / pixelScale;
    picture->pixelScale = pixelScale;
    picture->window = window;

    const QTransform toImage = QTransform::fromScale(pixelScale, pixelScale) * QTransform::fromTranslate(-pixels.left(), -pixels.top());
    {
        QPainter painter(&picture->image);
        painter.setRenderHints(m_painter.renderHints());
        TreePainter inner(painter, QRectF(picture->image.rect()), m_marks);
        inner.paintDirect(object, toImage, 1.0, window.has_value());
    }
    for (const DropShadowFilter& filter : object.filters())
        DropShadow::apply(picture->image, filter, pixelScale);
    return picture;
}

void TreePainter::drawPicture(const DisplayObject::RenderCache& picture, const QTransform& toDevice, double alpha, const std::optional<QRectF>& window)
{
    const double s = picture.pixelScale;
    const QTransform fromImage = QTransform(1 / s, 0, 0, 1 / s, picture.origin.x(), picture.origin.y()) * toDevice;
    PainterStateGuard guard(m_painter);
    QRectF visible = m_clip;
    if (window) {
        if (outsideClip(*window, toDevice))
            return;
        if (toDevice.isAffine())
            visible &= toDevice.mapRect(*window);
        m_painter.setTransform(toDevice);
        m_painter.setClipRect(*window, Qt::IntersectClip);
    }
    // Only the part of a tall picture that can show is handed to the painter.
    QRectF source = picture.image.rect();
    if (fromImage.isAffine())
        source &= QRectF(fromImage.inverted().mapRect(visible).toAlignedRect());
    if (source.isEmpty())
        return;
    m_painter.setTransform(fromImage);
    m_painter.setOpacity(alpha);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, fromImage.type() > QTransform::TxTranslate);
    m_painter.drawImage(source, picture.image, source);
}

void TreePainter::paintMasked(DisplayObject& object, const QTransform& toDevice, const QTransform& parentToDevice, double alpha)
{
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
        m_painter.setTransform(maskToDevice);
        if (isRectangle(*outline))
            m_painter.setClipRect(outline->boundingRect(), Qt::IntersectClip);
        else
            m_painter.setClipPath(*outline, Qt::IntersectClip);
        paintUnmasked(object, toDevice, parentToDevice, alpha);
    }
    m_clip = outerClip;
}

void TreePainter::paintMaskLayer(DisplayObject& object, DisplayObject& mask, const QTransform& toDevice, const QTransform& maskToDevice,
    const QTransform& parentToDevice, double alpha)
{
    const QRect area = (deviceBounds(object, toDevice) & deviceBounds(mask, maskToDevice) & m_clip).toAlignedRect();
    if (area.isEmpty())
        return;
    QImage layer = paintLayer(area, [&](TreePainter& painter, const QTransform& shift) {
        painter.paintUnmasked(object, toDevice * shift, parentToDevice * shift, 1.0);
    });
    const QImage maskLayer = paintLayer(area, [&](TreePainter& painter, const QTransform& shift) {
        painter.paintUnmasked(mask, maskToDevice * shift, maskToDevice * shift, 1.0);
    });
    {
        QPainter keep(&layer);
        keep.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        keep.drawImage(0, 0, maskLayer);
    }
    PainterStateGuard guard(m_painter);
    m_painter.resetTransform();
    m_painter.setOpacity(alpha);
    m_painter.drawImage(area.topLeft(), layer);
}

QImage TreePainter::paintLayer(const QRect& area, const std::function<void(TreePainter&, const QTransform& shift)>& paint) const
{
    QImage layer(area.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter painter(&layer);
        painter.setRenderHints(m_painter.renderHints());
        TreePainter inner(painter, QRectF(layer.rect()), m_marks);
        paint(inner, QTransform::fromTranslate(-area.left(), -area.top()));
    }
    return layer;
}

QRectF TreePainter::deviceBounds(const DisplayObject& object, const QTransform& toDevice) const
{
    if (!toDevice.isAffine())
        return m_clip;
    const double extent = filtersExtent(object);
    return toDevice.mapRect(ownBounds(object).adjusted(-extent, -extent, extent, extent)).adjusted(-1, -1, 1, 1);
}

bool TreePainter::outsideClip(const QRectF& ownRect, const QTransform& toDevice) const
{
    return toDevice.isAffine() && !toDevice.mapRect(ownRect).adjusted(-1, -1, 1, 1).intersects(m_clip);
}

} // namespace stage
