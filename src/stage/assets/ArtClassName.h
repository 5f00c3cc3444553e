#pragma once

#include <QString>
#include <QStringView>
#include <optional>

namespace stage {

// Art class names are paths inside the art folder without ".svg": "MenuAsset"
// for <folder>/MenuAsset.svg, "activityList/PlayTimeAsset" for a member of the
// activityList family in its sub-folder. Every segment is a plain word of
// letters, digits, '_' or '-', so no name can reach outside the art folder.
namespace ArtClassName {

bool isValid(QStringView name);

// The class that <use href="..."> in the file of class `from` names. The href is
// relative to that file's folder, as a browser reads it ("../X.svg" climbs one
// family up); none when it is not an .svg file inside the art folder.
std::optional<QString> fromHref(QStringView from, QStringView href);

} // namespace ArtClassName

} // namespace stage
