#include "stage/render/PictureCoverage.h"

#include <QPainter>
#include <algorithm>

namespace stage {

namespace {

// Rows per band: small enough that a curved edge leaves little blending to do,
// large enough that a tall picture takes few draws.
constexpr int kBandRows = 32;

struct Extent {
    int left = -1, right = -1, top = -1, bottom = -1;
    bool empty() const { return left < 0; }
};

Extent drawnPart(const QImage& picture, int firstRow, int endRow)
{
    Extent extent;
    for (int y = firstRow; y < endRow; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        int left = 0;
        while (left < picture.width() && row[left] == 0)
            ++left;
        if (left == picture.width())
            continue;
        int right = picture.width() - 1;
        while (row[right] == 0)
            --right;
        if (extent.empty()) {
            extent = { left, right, y, y };
        } else {
            extent.left = std::min(extent.left, left);
            extent.right = std::max(extent.right, right);
            extent.bottom = y;
        }
    }
    return extent;
}

bool allOpaque(const QImage& picture, const QRect& part)
{
    QRgb alpha = 0xff000000u;
    for (int y = part.top(); y <= part.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = part.left(); x <= part.right(); ++x)
            alpha &= row[x];
    }
    return alpha >> 24 == 0xff;
}

} // namespace

PictureCoverage::PictureCoverage(const QImage& picture)
{
    for (int top = 0; top < picture.height(); top += kBandRows) {
        const Extent extent = drawnPart(picture, top, std::min(picture.height(), top + kBandRows));
        if (extent.empty())
            continue;
        const QRect rect(QPoint(extent.left, extent.top), QPoint(extent.right, extent.bottom));
        const bool opaque = allOpaque(picture, rect);
        // Neighbours alike are drawn as one.
        if (!m_bands.empty()) {
            Band& last = m_bands.back();
            if (last.opaque == opaque && last.rect.left() == rect.left() && last.rect.right() == rect.right()
                && last.rect.bottom() + 1 == rect.top()) {
                last.rect.setBottom(rect.bottom());
                continue;
            }
        }
        m_bands.push_back({ rect, opaque });
    }
}

void PictureCoverage::draw(QPainter& painter, const QImage& picture, const QRect& source) const
{
    // Opaque bands drawn in full are the same pixels seen as having no alpha
    // channel, which Qt copies. (Faded, they blend either way.)
    const QImage solid(picture.constBits(), picture.width(), picture.height(), picture.bytesPerLine(), QImage::Format_RGB32);
    const bool copies = painter.opacity() >= 1;
    for (const Band& band : m_bands) {
        const QRect part = band.rect & source;
        if (!part.isEmpty())
            painter.drawImage(QRectF(part), band.opaque && copies ? solid : picture, QRectF(part));
    }
}

bool PictureCoverage::isOpaque(const QRect& part) const
{
    // The bands are in order from the top and do not overlap.
    int covered = part.top();
    for (const Band& band : m_bands) {
        if (band.rect.bottom() < covered || band.rect.top() > part.bottom())
            continue;
        if (band.rect.top() > covered || !band.opaque || band.rect.left() > part.left() || band.rect.right() < part.right())
            return false;
        covered = band.rect.bottom() + 1;
        if (covered > part.bottom())
            return true;
    }
    return part.isEmpty();
}

} // namespace stage
