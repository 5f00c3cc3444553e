/*
 * Checks art class names segment by segment and resolves an href against the folder of the class
 * that holds it, passing the result through the same check.
 */
#include "stage/assets/ArtClassName.h"

#include <QStringList>

namespace stage::ArtClassName {

namespace {

bool isSegment(QStringView segment)
{
    if (segment.isEmpty())
        return false;
    for (const QChar c : segment) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
        if (!plain)
            return false;
    }
    return true;
}

} // namespace

bool isValid(QStringView name)
{
    for (const QStringView segment : name.split(u'/'))
        if (!isSegment(segment))
            return false;
    return true;
}

std::optional<QString> fromHref(QStringView from, QStringView href)
{
    const QStringView suffix = u".svg";
    if (!href.endsWith(suffix))
        return std::nullopt;
    // Dropping the last segment leaves the folder: from "a/B", "../X.svg" starts at "a", climbs to
    // the top and gives "X".
    QStringList path = from.toString().split(u'/');
    path.removeLast();
    for (const QStringView segment : href.chopped(suffix.size()).split(u'/')) {
        if (segment == u"..") {
            if (path.isEmpty())
                return std::nullopt;
            path.removeLast();
        } else if (segment != u".") {
            path.append(segment.toString());
        }
    }
    // The check on the joined name also refuses empty segments, so "/X.svg" and "a//X.svg" name no
    // class.
    const QString name = path.join(u'/');
    if (!isValid(name))
        return std::nullopt;
    return name;
}

} // namespace stage::ArtClassName
