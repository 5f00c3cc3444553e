#pragma once

#include <QImage>
#include <QTransform>
#include <cstdint>
#include <memory>

namespace stage {

class DisplayObject;

// A raster image (premultiplied ARGB32): opaque or transparent.
class BitmapData {
public:
    BitmapData(int width, int height, bool transparent = true, std::uint32_t fillArgb = 0xFFFFFFFF);
    explicit BitmapData(QImage image);

    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    bool transparent() const { return m_transparent; }
    const QImage& image() const { return m_image; }
    QImage& image() { return m_image; }

    // Draws a display object (and its children) through matrix, like a render of it alone.
    void draw(const DisplayObject& source, const QTransform& matrix = {}, bool smoothing = false);
    void draw(const BitmapData& source, const QTransform& matrix = {}, bool smoothing = false);
    void fillRect(const QRect& rect, std::uint32_t argb);
    std::uint32_t getPixel32(int x, int y) const;
    void setPixel32(int x, int y, std::uint32_t argb);
    void dispose();
    bool disposed() const { return m_image.isNull(); }

private:
    QImage m_image;
    bool m_transparent;
};

} // namespace stage
