/*
 * Reads a colour by its first characters: a # leads to parseHex, rgb( or rgba( to parseFunction,
 * and the rest is looked up as a keyword. Text that fits none of these gives nullopt, so callers
 * can tell a bad colour from a black one.
 */
#include "stage/assets/SvgColor.h"

#include "stage/assets/SvgNumberReader.h"

#include <algorithm>
#include <cmath>

namespace stage {

namespace {

std::optional<QColor> parseHex(QStringView digits)
{
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    // Spreads one hex digit over 0..255, counting from the left: #f80 gives 15 * 17 = 255, 8 * 17
    // = 136 and 0.
    auto nibble = [&](int index) { return int((value >> (4 * (digits.size() - 1 - index))) & 0xF) * 17; };
    // Picks a pair of digits from the left: in #ff8000, index 1 shifts by 8 bits and gives 0x80 =
    // 128.
    auto byte = [&](int index) { return int((value >> (8 * (digits.size() / 2 - 1 - index))) & 0xFF); };
    switch (digits.size()) {
    case 3:
        return QColor(nibble(0), nibble(1), nibble(2));
    case 4:
        return QColor(nibble(0), nibble(1), nibble(2), nibble(3));
    case 6:
        return QColor(byte(0), byte(1), byte(2));
    case 8:
        return QColor(byte(0), byte(1), byte(2), byte(3));
    default:
        return std::nullopt;
    }
}

// rgb(...) and rgba(...): channels 0..255 or percentages, alpha 0..1 or a percentage.
std::optional<QColor> parseFunction(QStringView arguments)
{
    SvgNumberReader reader(arguments);
    // Alpha starts at 1, so three numbers alone make an opaque colour.
    double channels[4] = { 0, 0, 0, 1 };
    int count = 0;
    while (count < 4) {
        double value = 0;
        if (!reader.readNumber(value))
            break;
        // readNumber() has already passed the separators after the number, so the percent sign
        // must be taken here and the separators after it skipped again.
        const bool percent = reader.peek() == u'%';
        if (percent) {
            reader.take();
            reader.skipSeparators();
        }
        // Lets alpha follow a slash, as in "255 0 0 / 50%".
        if (reader.peek() == u'/') {
            reader.take();
            reader.skipSpaces();
        }
        // Colour channels end up on 0..255 and alpha on 0..1: 50% becomes 127.5 for a channel,
        // later rounded to 128, but 0.5 for alpha.
        if (count < 3)
            value = percent ? value * 255 / 100 : value;
        else
            value = percent ? value / 100 : value;
        channels[count++] = value;
    }
    // Fewer than three channels, or text left after the fourth number, spoils the whole colour.
    if (count < 3 || !reader.atEnd())
        return std::nullopt;
    auto channel = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0))); };
    return QColor(channel(channels[0]), channel(channels[1]), channel(channels[2]),
        static_cast<int>(std::lround(std::clamp(channels[3], 0.0, 1.0) * 255)));
}

} // namespace

std::optional<QColor> SvgColor::parse(QStringView text)
{
    text = text.trimmed();
    if (text.startsWith(u'#'))
        return parseHex(text.mid(1));
    for (QStringView function : { QStringView(u"rgba("), QStringView(u"rgb(") }) {
        if (text.startsWith(function, Qt::CaseInsensitive)) {
            if (!text.endsWith(u')'))
                return std::nullopt;
            return parseFunction(text.mid(function.size(), text.size() - function.size() - 1));
        }
    }
    if (text.compare(u"transparent", Qt::CaseInsensitive) == 0)
        return QColor(0, 0, 0, 0);
    // Qt knows the SVG keyword colours by name.
    const QColor named = QColor::fromString(text.toString().toLower());
    if (!named.isValid())
        return std::nullopt;
    return named;
}

} // namespace stage
