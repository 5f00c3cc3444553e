#include "stage/render/PicturePainter.h"

#include "stage/render/Backdrop.h"
#include "stage/render/DropShadow.h"
#include "stage/render/TurnedPicture.h"
#include "stage/display/PainterStateGuard.h"

#include <algorithm>
#include <cmath>
#include <optional>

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
    return std::clamp(std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22())) / w, 1.0 / 16, 16.0);
}

// Of content reaching past the clip on both sides of an axis, only the part
// across the clip can ever show while the object stays where it is: the rest is
// left out along that axis (a background with margins for every screen shape).
QRectF partThatCanShow(const QRectF& content, const QRectF& clipInContent)
{
    QRectF part = content;
    if (content.left() < clipInContent.left() && content.right() > clipInContent.right()) {
        part.setLeft(clipInContent.left());
        part.setRight(clipInContent.right());
    }
    if (content.top() < clipInContent.top() && content.bottom() > clipInContent.bottom()) {
        part.setTop(clipInContent.top());
        part.setBottom(clipInContent.bottom());
    }
    return part;
}

// Equal but for where they put the origin.
bool sameTurnAndScale(const QTransform& a, const QTransform& b)
{
    constexpr double e = 1e-9;
    return a.isAffine() && b.isAffine() && std::abs(a.m11() - b.m11()) < e && std::abs(a.m12() - b.m12()) < e
        && std::abs(a.m21() - b.m21()) < e && std::abs(a.m22() - b.m22()) < e;
}

} // namespace

PicturePainter::PicturePainter(QPainter& painter, const QRectF& deviceClip, TreePainter::Marks marks, Backdrop* backdrop)
    : m_painter(painter)
    , m_clip(deviceClip)
    , m_marks(marks)
    , m_backdrop(backdrop)
{
}

bool PicturePainter::paint(DisplayObject& object, const QTransform& toDevice, const QTransform& parentToDevice, double alpha)
{
    if (object.filters().empty())
        return paintCached(object, toDevice, parentToDevice, alpha);
    return paintFiltered(object, toDevice, parentToDevice, alpha);
}

double PicturePainter::filtersExtent(const DisplayObject& object)
{
    double extent = 0;
    for (const DropShadowFilter& filter : object.filters())
        extent += DropShadow::extent(filter);
    return extent;
}

double PicturePainter::filterScale(const QTransform& parentToDevice)
{
    return deviceScale(parentToDevice);
}

bool PicturePainter::paintCached(DisplayObject& object, const QTransform& toDevice, const QTransform& parentToDevice, double alpha)
{
    // Drawn at no less than the parent's scale, so that growing from a small
    // scale (a pop-in) does not draw the picture again at every step.
    const double pixelScale = std::max(deviceScale(toDevice), deviceScale(parentToDevice));
    auto* picture = object.renderCache();
    // All of the content, not only what the scroll window shows, so that moving the window reuses it.
    const QRectF area = object.contentBounds();
    const std::optional<QRectF> clipInContent = toDevice.isAffine() ? std::optional(toDevice.inverted().mapRect(m_clip)) : std::nullopt;
    bool current = picture && !object.subtreeDirty() && !picture->deviceTransform && pixelScale <= picture->pixelScale * kMaxMagnification;
    const QRectF shown = clipInContent ? area & *clipInContent : QRectF();
    if (current && !shown.isEmpty() && !picture->held.contains(shown)) {
        // Moved to show what the picture left out: it holds everything from now on.
        object.setPicturesWhole();
        current = false;
    }
    if (!current) {
        if (area.isNull()) {
            object.setRenderCache(nullptr);
            return true;
        }
        // Out of sight it stays dirty and is drawn when it comes into view.
        if (toDevice.isAffine() && !toDevice.mapRect(area).adjusted(-1, -1, 1, 1).intersects(m_clip))
            return true;
        const QRectF held = clipInContent && !object.picturesWhole() ? partThatCanShow(area, *clipInContent) : area;
        const QRect pixels = QRectF(held.topLeft() * pixelScale, held.size() * pixelScale).toAlignedRect().adjusted(-1, -1, 1, 1);
        auto built = blankPicture(pixels);
        if (!built) {
            object.setRenderCache(nullptr);
            return false;
        }
        built->origin = QPointF(pixels.topLeft()) / pixelScale;
        built->pixelScale = pixelScale;
        built->held = held;
        paintInto(*built, object, QTransform::fromScale(pixelScale, pixelScale) * QTransform::fromTranslate(-pixels.left(), -pixels.top()), false);
        built->coverage = PictureCoverage(built->image);
        keep(object, std::move(built));
        picture = object.renderCache();
    }
    drawCached(*picture, toDevice, alpha, object.scrollRect());
    return true;
}

bool PicturePainter::paintFiltered(DisplayObject& object, const QTransform& toDevice, const QTransform& parentToDevice, double alpha)
{
    const double scale = filterScale(parentToDevice);
    const std::optional<QRectF>& window = object.scrollRect();
    auto* picture = object.renderCache();
    const bool current = picture && !object.subtreeDirty() && picture->deviceTransform
        && sameTurnAndScale(*picture->deviceTransform, toDevice) && picture->pixelScale == scale && picture->window == window;
    if (!current) {
        QRectF area = object.contentBounds();
        if (window)
            area &= *window;
        if (area.isNull()) {
            object.setRenderCache(nullptr);
            return true;
        }
        const double reach = filtersExtent(object) * scale;
        const QRectF device = toDevice.mapRect(area).adjusted(-reach, -reach, reach, reach);
        if (toDevice.isAffine() && !device.intersects(m_clip))
            return true;
        const QRect pixels = device.toAlignedRect();
        auto built = blankPicture(pixels);
        if (!built) {
            object.setRenderCache(nullptr);
            return false;
        }
        built->origin = pixels.topLeft();
        built->pixelScale = scale;
        built->deviceTransform = toDevice;
        built->window = window;
        paintInto(*built, object, toDevice * QTransform::fromTranslate(-pixels.left(), -pixels.top()), true);
        for (const DropShadowFilter& filter : object.filters())
            DropShadow::apply(built->image, filter, scale);
        built->coverage = PictureCoverage(built->image);
        keep(object, std::move(built));
        picture = object.renderCache();
    }
    drawFiltered(*picture, toDevice, alpha);
    return true;
}

void PicturePainter::drawCached(const DisplayObject::RenderCache& picture, const QTransform& toDevice, double alpha, const std::optional<QRectF>& window)
{
    const double s = picture.pixelScale;
    const QTransform fromImage = QTransform(1 / s, 0, 0, 1 / s, picture.origin.x(), picture.origin.y()) * toDevice;
    PainterStateGuard guard(m_painter);
    QRectF visible = m_clip;
    if (window) {
        if (toDevice.isAffine())
            visible &= toDevice.mapRect(*window);
        m_painter.setTransform(toDevice);
        m_painter.setClipRect(*window, Qt::IntersectClip);
    }
    if (!fromImage.isAffine()) {
        drawTurned(picture.image, fromImage, alpha, visible);
        return;
    }
    // Only the part of a tall picture that can show is handed to the painter.
    QRectF source = picture.image.rect();
    source &= QRectF(fromImage.inverted().mapRect(visible).toAlignedRect());
    if (source.isEmpty())
        return;
    m_painter.setTransform(fromImage);
    if (fromImage.type() <= QTransform::TxTranslate) {
        drawMoved(picture, source.toRect(), alpha);
        return;
    }
    if (m_backdrop)
        m_backdrop->fill();
    m_painter.setOpacity(alpha);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform);
    m_painter.drawImage(source, picture.image, source);
}

void PicturePainter::drawMoved(const DisplayObject::RenderCache& picture, const QRect& source, double alpha)
{
    // Qt would round where the source part lands to a whole pixel: the picture is moved by
    // that much once, so that its parts drawn one by one stay together.
    const QPoint at(qRound(source.left() + m_painter.transform().dx()), qRound(source.top() + m_painter.transform().dy()));
    m_painter.setTransform(QTransform::fromTranslate(at.x() - source.left(), at.y() - source.top()));
    if (m_backdrop) {
        // Over the whole frame and opaque, the picture hides whatever the frame started from.
        const QRect frame(0, 0, m_painter.device()->width(), m_painter.device()->height());
        if (alpha >= 1 && !m_painter.hasClipping() && QRect(at, source.size()).contains(frame) && picture.coverage.isOpaque(source))
            m_backdrop->cover();
        else
            m_backdrop->fill();
    }
    m_painter.setOpacity(alpha);
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    picture.coverage.draw(m_painter, picture.image, source);
}

void PicturePainter::drawTurned(const QImage& image, const QTransform& fromImage, double alpha, const QRectF& visible)
{
    const QRect area = fromImage.mapRect(QRectF(image.rect())).toAlignedRect() & visible.toAlignedRect();
    if (area.isEmpty())
        return;
    const QImage layer = TurnedPicture::paint(image, fromImage, area);
    if (m_backdrop)
        m_backdrop->fill();
    m_painter.resetTransform();
    m_painter.setOpacity(alpha);
    m_painter.drawImage(area.topLeft(), layer);
}

void PicturePainter::drawFiltered(const DisplayObject::RenderCache& picture, const QTransform& toDevice, double alpha)
{
    // Moved since it was drawn: the same pixels, shifted to the nearest whole pixel.
    const QTransform& drawn = *picture.deviceTransform;
    const QPoint at = (picture.origin + QPointF(toDevice.dx() - drawn.dx(), toDevice.dy() - drawn.dy())).toPoint();
    if (!QRectF(at, picture.image.size()).intersects(m_clip))
        return;
    PainterStateGuard guard(m_painter);
    m_painter.setTransform(QTransform::fromTranslate(at.x(), at.y()));
    drawMoved(picture, picture.image.rect(), alpha);
}

void PicturePainter::paintInto(DisplayObject::RenderCache& picture, DisplayObject& object, const QTransform& toImage, bool clipToWindow) const
{
    QPainter painter(&picture.image);
    painter.setRenderHints(m_painter.renderHints());
    TreePainter inner(painter, QRectF(picture.image.rect()), m_marks);
    inner.paintBody(object, toImage, 1.0, clipToWindow);
}

std::unique_ptr<DisplayObject::RenderCache> PicturePainter::blankPicture(const QRect& pixels)
{
    if (pixels.isEmpty() || pixels.width() > kMaxPictureSide || pixels.height() > kMaxPictureSide
        || qint64(pixels.width()) * pixels.height() > kMaxPicturePixels)
        return nullptr;
    auto picture = std::make_unique<DisplayObject::RenderCache>();
    picture->image = QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    if (picture->image.isNull())
        return nullptr;
    picture->image.fill(Qt::transparent);
    return picture;
}

void PicturePainter::keep(DisplayObject& object, std::unique_ptr<DisplayObject::RenderCache> picture) const
{
    object.setRenderCache(std::move(picture));
    if (m_marks == TreePainter::Marks::Clear)
        object.clearSubtreeDirty();
}

} // namespace stage
