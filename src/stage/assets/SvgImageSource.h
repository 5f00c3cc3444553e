#pragma once

#include <QImage>
#include <QString>

namespace stage {

// The picture an <image> element names: a data: URI (base64 PNG or JPEG) or a
// file name relative to the art folder. A null image when it cannot be read.
class SvgImageSource {
public:
    static QImage load(const QString& href, const QString& artFolder);
};

} // namespace stage
