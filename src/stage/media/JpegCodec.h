#pragma once

#include "stage/media/Camera.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace stage {

// JPEG encoding and decoding with Qt's image I/O (libjpeg-turbo underneath).
class JpegCodec {
public:
    // 85: photos of a baby show no blocking on skin and soft gradients, where
    // libjpeg's own default of 75 starts to, at a little over half the bytes
    // of 95. Photos and thumbnails are written once and kept, so the few
    // milliseconds more than 75 costs do not matter.
    static constexpr int DefaultQuality = 85;
    // The largest picture decode reads: the largest frame a camera gives, so
    // every photo the app takes (64 MiB decoded). A stored file can be damaged
    // or replaced, and its header may claim any size up to libjpeg's 65500 x
    // 65500: a larger one than this is refused before a pixel is allocated.
    static constexpr qint64 MaxPixels = qint64(Camera::MaxSide) * Camera::MaxSide;
    // libjpeg decodes each scan of a progressive file over the whole picture,
    // so a small file of many tiny scans keeps it busy for minutes. Encoders
    // write 1 scan (baseline) to about 10; decode refuses more than this.
    static constexpr int MaxScans = 100;

    // The JPEG bytes of image at quality 0..100 (clamped); empty when the image
    // is null or cannot be encoded. JPEG has no alpha: transparent pixels come
    // out as their premultiplied colour over black.
    static QByteArray encode(const QImage& image, int quality = DefaultQuality);
    // The decoded picture, or a null image with the reason in *error when bytes
    // are not a readable JPEG or go beyond the limits above. A stream cut short
    // after its first scan data decodes as far as it goes, the rest filled in
    // grey by libjpeg.
    static QImage decode(const QByteArray& bytes, QString* error = nullptr);
};

} // namespace stage
