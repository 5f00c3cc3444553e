#pragma once

#include "stage/core/Subscription.h"
#include "stage/display/Forward.h"

#include <QImage>
#include <QTransform>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace stage {

// A raster image (premultiplied ARGB32): opaque or transparent.
class BitmapData {
public:
    BitmapData(int width, int height, bool transparent = true, std::uint32_t fillArgb = 0xFFFFFFFF);
    explicit BitmapData(QImage image);
    BitmapData(const BitmapData&) = delete;
    BitmapData& operator=(const BitmapData&) = delete;

    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }
    bool transparent() const { return m_transparent; }
    const QImage& image() const { return m_image; }
    QImage& image() { return m_image; }

    // Writes through image() must be followed by this, so that what shows the pixels repaints.
    void markChanged();
    // Called after every change of the pixels.
    [[nodiscard]] Subscription onChanged(std::function<void()> listener);

    // Draws a display object (and its children) through matrix, like a render of
    // it alone (its own transform and alpha left out); smoothing smooths the bitmaps in it.
    void draw(const DisplayObject& source, const QTransform& matrix = {}, bool smoothing = false);
    void draw(const BitmapData& source, const QTransform& matrix = {}, bool smoothing = false);
    void fillRect(const QRect& rect, std::uint32_t argb);
    // Unpremultiplied 0xAARRGGBB; outside the image: 0 and nothing.
    std::uint32_t getPixel32(int x, int y) const;
    void setPixel32(int x, int y, std::uint32_t argb);
    void dispose();
    bool disposed() const { return m_image.isNull(); }

private:
    struct Listeners {
        std::uint64_t nextId = 1;
        std::vector<std::pair<std::uint64_t, std::function<void()>>> entries;
    };

    QImage m_image;
    bool m_transparent;
    std::shared_ptr<Listeners> m_listeners = std::make_shared<Listeners>();
};

} // namespace stage
