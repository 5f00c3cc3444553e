#include "stage/media/JpegCodec.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>

namespace stage {

namespace {
constexpr char Format[] = "jpeg";
}

QByteArray JpegCodec::encode(const QImage& image, int quality)
{
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, Format);
    writer.setQuality(std::clamp(quality, 0, 100));
    if (!writer.write(image))
        return {};
    return bytes;
}

QImage JpegCodec::decode(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The format is fixed so that a PNG or anything else handed in fails rather than decodes.
    QImageReader reader(&buffer, Format);
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace stage
