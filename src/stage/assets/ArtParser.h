#pragma once

#include "stage/assets/ArtNode.h"

#include <QByteArray>
#include <QString>

namespace stage {

// Turns one SVG art file into the description every create() builds from.
// Throws std::runtime_error naming the file and the problem for a file that
// is not XML (or beyond XmlReader's limits) or not SVG; writes what it leaves
// out as debug lines.
class ArtParser {
public:
    // fileName names the file in messages; artFolder resolves image file names.
    static ArtDocument parse(const QByteArray& data, const QString& fileName, const QString& artFolder);
};

} // namespace stage
