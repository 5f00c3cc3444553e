/*
 * Merges partly set formats and reads colour and alignment words. Both parsers trim surrounding
 * space, ignore case and return nullopt for input they don't know, so a caller can tell a bad
 * value from black or left.
 */
#include "stage/text/TextFormat.h"

namespace stage {

namespace {
int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

template<class T>
void takeIfSet(std::optional<T>& into, const std::optional<T>& from)
{
    // Tests presence, not value: a bold of false or a size of 0 still overrides.
    if (from)
        into = from;
}
}

TextFormat TextFormat::mergedWith(const TextFormat& other) const
{
    TextFormat merged = *this;
    takeIfSet(merged.font, other.font);
    takeIfSet(merged.size, other.size);
    takeIfSet(merged.color, other.color);
    takeIfSet(merged.bold, other.bold);
    takeIfSet(merged.italic, other.italic);
    takeIfSet(merged.underline, other.underline);
    takeIfSet(merged.align, other.align);
    takeIfSet(merged.leading, other.leading);
    takeIfSet(merged.letterSpacing, other.letterSpacing);
    return merged;
}

std::optional<std::uint32_t> TextFormat::parseColor(QStringView text)
{
    QStringView digits = text.trimmed();
    if (digits.startsWith(u'#'))
        digits = digits.mid(1);
    else if (digits.startsWith(u"0x", Qt::CaseInsensitive))
        digits = digits.mid(2);
    else
        return std::nullopt;
    // The length is checked before the digits, so value holds at most 24 bits and the shifts below
    // cannot overflow.
    if (digits.size() != 6 && digits.size() != 3)
        return std::nullopt;
    std::uint32_t value = 0;
    for (QChar c : digits) {
        const int nibble = hexDigitValue(c);
        // One bad character rejects the whole colour; "#12x456" gives nullopt, not a partial
        // value.
        if (nibble < 0)
            return std::nullopt;
        value = value << 4 | static_cast<std::uint32_t>(nibble);
    }
    if (digits.size() == 6)
        return value;
    // "#abc" is "#aabbcc".
    const std::uint32_t r = (value >> 8) & 0xf, g = (value >> 4) & 0xf, b = value & 0xf;
    // Multiplying by 0x11 repeats a digit: 0xa becomes 0xaa, so 0xabc ends as 0xaabbcc.
    return (r * 0x11) << 16 | (g * 0x11) << 8 | (b * 0x11);
}

std::optional<TextAlign> TextFormat::parseAlign(QStringView text)
{
    const QStringView word = text.trimmed();
    if (word.compare(u"left", Qt::CaseInsensitive) == 0)
        return TextAlign::Left;
    if (word.compare(u"center", Qt::CaseInsensitive) == 0)
        return TextAlign::Center;
    if (word.compare(u"right", Qt::CaseInsensitive) == 0)
        return TextAlign::Right;
    if (word.compare(u"justify", Qt::CaseInsensitive) == 0)
        return TextAlign::Justify;
    return std::nullopt;
}

} // namespace stage
