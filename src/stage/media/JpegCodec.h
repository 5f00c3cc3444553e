#pragma once

#include <QByteArray>
#include <QImage>

namespace stage {

// JPEG encoding and decoding with Qt's image I/O (libjpeg-turbo underneath).
class JpegCodec {
public:
    // 85: photos of a baby show no blocking on skin and soft gradients, where
    // libjpeg's own default of 75 starts to, at a little over half the bytes
    // of 95. Photos and thumbnails are written once and kept, so the few
    // milliseconds more than 75 costs do not matter.
    static constexpr int DefaultQuality = 85;

    // The JPEG bytes of image at quality 0..100 (clamped); empty when the image
    // is null or cannot be encoded. JPEG has no alpha: transparent pixels come
    // out as their premultiplied colour over black.
    static QByteArray encode(const QImage& image, int quality = DefaultQuality);
    // The decoded picture, or a null image when bytes are not a readable JPEG.
    // A stream cut short after its first scan data decodes as far as it goes,
    // the rest filled in grey by libjpeg.
    static QImage decode(const QByteArray& bytes);
};

} // namespace stage
