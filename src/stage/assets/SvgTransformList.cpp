/*
 * Parses a transform list into one QTransform, passing each name and its arguments to function and
 * multiplying the step in front of the result. For "translate(10) scale(2)", x=1 is scaled to 2
 * and then moved to 12. One bad entry rejects the whole list, while an empty list gives the
 * identity.
 */
#include "stage/assets/SvgTransformList.h"

#include "stage/assets/SvgNumberReader.h"

#include <cmath>
#include <vector>

namespace stage {

namespace {

// The transform an SVG function stands for, or nullopt for a wrong name or argument count.
std::optional<QTransform> function(QStringView name, const std::vector<double>& a)
{
    const std::size_t n = a.size();
    QTransform t;
    if (name == u"matrix" && n == 6)
        return QTransform(a[0], a[1], a[2], a[3], a[4], a[5]);
    if (name == u"translate" && (n == 1 || n == 2))
        return t.translate(a[0], n == 2 ? a[1] : 0);
    if (name == u"scale" && (n == 1 || n == 2))
        return t.scale(a[0], n == 2 ? a[1] : a[0]);
    if (name == u"rotate" && n == 1)
        return t.rotate(a[0]);
    // The last call acts on a point first: for rotate(90 10 10), (20,10) moves to (10,0), turns to
    // (0,10) and moves back to (10,20).
    if (name == u"rotate" && n == 3)
        return t.translate(a[1], a[2]).rotate(a[0]).translate(-a[1], -a[2]);
    // Adds tan(angle) times y to x, so 45 degrees takes (0,10) to (10,10).
    if (name == u"skewX" && n == 1)
        return QTransform(1, 0, std::tan(a[0] * M_PI / 180), 1, 0, 0);
    if (name == u"skewY" && n == 1)
        return QTransform(1, std::tan(a[0] * M_PI / 180), 0, 1, 0, 0);
    return std::nullopt;
}

} // namespace

std::optional<QTransform> SvgTransformList::parse(QStringView text)
{
    QTransform result;
    SvgNumberReader reader(text);
    reader.skipSeparators();
    while (!reader.atEnd()) {
        const qsizetype nameStart = reader.position();
        while (reader.peek().isLetter())
            reader.take();
        const QStringView name = text.mid(nameStart, reader.position() - nameStart);
        reader.skipSpaces();
        // Refusing an empty name also ends the loop at a character that is no letter.
        if (name.isEmpty() || reader.take() != u'(')
            return std::nullopt;
        std::vector<double> arguments;
        double value = 0;
        while (reader.readNumber(value))
            arguments.push_back(value);
        reader.skipSpaces();
        if (reader.take() != u')')
            return std::nullopt;
        const auto step = function(name, arguments);
        if (!step)
            return std::nullopt;
        // Each function applies to coordinates before the ones listed before it.
        result = *step * result;
        reader.skipSeparators();
    }
    return result;
}

} // namespace stage
