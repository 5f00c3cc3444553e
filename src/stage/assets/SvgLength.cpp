/*
 * Reads one number and converts it to pixels by the unit after it; a text without a number, or
 * with an unknown unit, gives nullopt.
 */
#include "stage/assets/SvgLength.h"

#include "stage/assets/SvgNumberReader.h"

namespace stage {

std::optional<double> SvgLength::parse(QStringView text, double percentBase, double fontSize)
{
    text = text.trimmed();
    SvgNumberReader reader(text);
    double value = 0;
    if (!reader.readNumber(value))
        return std::nullopt;
    const QStringView unit = text.mid(reader.position()).trimmed();
    if (unit.isEmpty() || unit == u"px")
        return value;
    if (unit == u"%")
        return value / 100 * percentBase;
    // At 96 pixels and 72 points to the inch, 12pt is 16 pixels.
    if (unit == u"pt")
        return value * 4 / 3;
    if (unit == u"pc")
        return value * 16;
    if (unit == u"in")
        return value * 96;
    if (unit == u"cm")
        return value * 96 / 2.54;
    if (unit == u"mm")
        return value * 96 / 25.4;
    if (unit == u"em")
        return value * fontSize;
    return std::nullopt;
}

} // namespace stage
