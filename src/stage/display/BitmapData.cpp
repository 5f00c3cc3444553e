/*
 * Holds an image in premultiplied form while colours come in and go out unpremultiplied, converted
 * at each fill, write and read. Operations that alter pixels end in markChanged(), which calls the
 * listeners registered through onChanged(). Drawing on a disposed bitmap, or writing outside the
 * image, returns early without news.
 */
#include "stage/display/BitmapData.h"

#include "stage/render/Renderer.h"

#include <QPainter>
#include <algorithm>

namespace stage {

BitmapData::BitmapData(int width, int height, bool transparent, std::uint32_t fillArgb)
    : m_image(std::max(width, 0), std::max(height, 0), QImage::Format_ARGB32_Premultiplied)
    , m_transparent(transparent)
{
    // An opaque bitmap forces alpha to 255, whatever is passed: 0x80FF0000 becomes 0xFFFF0000.
    if (!transparent)
        fillArgb |= 0xFF000000u;
    m_image.fill(qPremultiply(fillArgb));
}

BitmapData::BitmapData(QImage image)
    : m_image(image.convertToFormat(QImage::Format_ARGB32_Premultiplied))
    , m_transparent(image.hasAlphaChannel())
{
}

void BitmapData::markChanged()
{
    // The copy keeps the iteration valid when a listener subscribes or unsubscribes; one added
    // meanwhile first hears of the next change.
    const auto snapshot = m_listeners->entries;
    for (const auto& entry : snapshot)
        entry.second();
}

Subscription BitmapData::onChanged(std::function<void()> listener)
{
    const std::uint64_t id = m_listeners->nextId++;
    m_listeners->entries.emplace_back(id, std::move(listener));
    // Weak, so a subscription may outlive the bitmap, and its release then does nothing.
    std::weak_ptr<Listeners> weak = m_listeners;
    return Subscription([weak, id] {
        if (auto listeners = weak.lock())
            std::erase_if(listeners->entries, [id](const auto& entry) { return entry.first == id; });
    });
}

void BitmapData::draw(const DisplayObject& source, const QTransform& matrix, bool smoothing)
{
    if (disposed())
        return;
    {
        // The painter ends with this block, before the listeners run, since they may read or paint
        // the image.
        QPainter painter(&m_image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smoothing);
        Renderer::drawObject(source, painter, matrix);
    }
    markChanged();
}

void BitmapData::draw(const BitmapData& source, const QTransform& matrix, bool smoothing)
{
    if (disposed() || source.disposed())
        return;
    {
        QPainter painter(&m_image);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, smoothing);
        painter.setTransform(matrix);
        painter.drawImage(0, 0, source.image());
    }
    markChanged();
}

void BitmapData::fillRect(const QRect& rect, std::uint32_t argb)
{
    const QRect area = rect & m_image.rect();
    if (area.isEmpty())
        return;
    if (!m_transparent)
        argb |= 0xFF000000u;
    const QRgb pixel = qPremultiply(argb);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(m_image.scanLine(y));
        // right() is the last column inside, hence the + 1: columns 8 to 12 on a bitmap 10 wide
        // are clipped to 8 and 9, and the fill stops before 10.
        std::fill(line + area.left(), line + area.right() + 1, pixel);
    }
    markChanged();
}

std::uint32_t BitmapData::getPixel32(int x, int y) const
{
    if (!m_image.valid(x, y))
        return 0;
    // Premultiplying rounds, so a translucent colour may come back slightly different from the one
    // set, and a pixel of alpha 0 comes back as 0.
    return qUnpremultiply(reinterpret_cast<const QRgb*>(m_image.constScanLine(y))[x]);
}

void BitmapData::setPixel32(int x, int y, std::uint32_t argb)
{
    if (!m_image.valid(x, y))
        return;
    if (!m_transparent)
        argb |= 0xFF000000u;
    reinterpret_cast<QRgb*>(m_image.scanLine(y))[x] = qPremultiply(argb);
    markChanged();
}

void BitmapData::dispose()
{
    if (disposed())
        return;
    m_image = QImage();
    markChanged();
}

} // namespace stage
