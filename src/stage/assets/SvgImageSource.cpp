/*
 * Loads a picture either from the bytes inside a data: URI or from a file, resolved against the
 * art folder after percent-decoding.
 */
#include "stage/assets/SvgImageSource.h"

#include <QByteArray>
#include <QDir>
#include <QUrl>

namespace stage {

QImage SvgImageSource::load(const QString& href, const QString& artFolder)
{
    if (href.startsWith(QStringLiteral("data:"))) {
        const qsizetype comma = href.indexOf(u',');
        if (comma < 0)
            return {};
        // Skips the five characters of "data:", leaving for example "image/png;base64".
        const QStringView header = QStringView(href).mid(5, comma - 5);
        const QByteArray payload = QStringView(href).mid(comma + 1).toLatin1();
        const QByteArray bytes = header.endsWith(u";base64") ? QByteArray::fromBase64(payload) : QByteArray::fromPercentEncoding(payload);
        return QImage::fromData(bytes);
    }
    // References with "://" are not fetched; they give a null image.
    if (href.isEmpty() || href.contains(QStringLiteral("://")))
        return {};
    return QImage(QDir(artFolder).filePath(QUrl::fromPercentEncoding(href.toUtf8())));
}

} // namespace stage
