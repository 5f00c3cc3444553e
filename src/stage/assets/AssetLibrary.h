#pragma once

#include "stage/assets/Forward.h"
#include "stage/display/MovieClip.h"

#include <QString>
#include <memory>

namespace stage {

// The app's drawn art: one SVG file per art class in the art folder
// (<folder>/<ClassName>.svg, or <folder>/<family>/<ClassName>.svg for a family
// member, created as "family/ClassName"; see ArtClassName). Each file is parsed
// once; every create() builds a new, independent display tree from that description.
class AssetLibrary {
public:
    // Setting the folder forgets what was parsed from the previous one.
    static void setArtFolder(const QString& folder);
    static const QString& artFolder();

    // A fresh tree whose root is a clip with className() == className. Throws
    // std::runtime_error for a missing class ("art class not found: X") and for
    // a malformed file (naming the file and the problem); both are logged too.
    static std::shared_ptr<MovieClip> create(const QString& className);

    // The size the class was drawn at (its root's width and height, or view box).
    static QSizeF designSize(const QString& className);

private:
    static std::shared_ptr<const ArtDocument> document(const QString& className);
};

} // namespace stage
