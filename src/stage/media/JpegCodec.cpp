#include "stage/media/JpegCodec.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <algorithm>

namespace stage {

namespace {
constexpr char Format[] = "jpeg";

QImage fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return {};
}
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

QImage JpegCodec::decode(const QByteArray& bytes, QString* error)
{
    // Every JPEG starts with this marker; anything else is refused here, before
    // Qt's reader warns of it.
    if (!bytes.startsWith("\xFF\xD8"))
        return fail(error, QStringLiteral("not a JPEG file"));
    // Every scan libjpeg reads starts with this marker in the bytes, so their
    // count is an upper bound (the marker may also sit inside other data).
    if (bytes.count("\xFF\xDA") > MaxScans)
        return fail(error, QStringLiteral("more than %1 scans").arg(MaxScans));
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The format is fixed so that a PNG or anything else handed in fails rather than decodes.
    QImageReader reader(&buffer, Format);
    reader.setAutoDetectImageFormat(false);
    // Reads the header only.
    const QSize size = reader.size();
    if (!size.isValid())
        return fail(error, QStringLiteral("no readable JPEG header"));
    if (qint64(size.width()) * size.height() > MaxPixels)
        return fail(error, QStringLiteral("%1 x %2 pixels is larger than %3").arg(size.width()).arg(size.height()).arg(MaxPixels));
    QImage image = reader.read();
    if (image.isNull())
        return fail(error, reader.errorString());
    return image;
}

} // namespace stage
