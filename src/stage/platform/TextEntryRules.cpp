/*
 * Turns a restrict pattern into a list of character ranges, each allowing or refusing, and filters
 * typed text by it. The pattern is parsed once, in the constructor; admit() then asks allows()
 * about each UTF-16 code unit and cuts the rest to the room left.
 */
#include "stage/platform/TextEntryRules.h"

#include <algorithm>

namespace stage {

TextEntryRules::TextEntryRules(const std::optional<QString>& restrict, int maxChars)
    : m_restricted(restrict.has_value())
    , m_maxChars(maxChars)
{
    if (restrict)
        parse(*restrict);
}

void TextEntryRules::parse(const QString& pattern)
{
    // The loop meets a leading caret too and switches to refusing, so "^0-9" gives a default of
    // allowed and one refused range.
    m_allowedByDefault = pattern.startsWith(QLatin1Char('^'));
    bool allowing = true;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        QChar first = pattern[i];
        if (first == QLatin1Char('^')) {
            allowing = !allowing;
            continue;
        }
        if (first == QLatin1Char('\\') && i + 1 < pattern.size())
            first = pattern[++i];
        QChar last = first;
        // "a-z" is a range; a hyphen with nothing after it stands for itself.
        if (i + 2 < pattern.size() && pattern[i + 1] == QLatin1Char('-')) {
            // In "A-Z" this jumps from A to Z, and the loop's own step then passes Z.
            i += 2;
            last = pattern[i];
            if (last == QLatin1Char('\\') && i + 1 < pattern.size())
                last = pattern[++i];
        }
        // Ordering the ends makes "z-a" the same as "a-z".
        m_ranges.push_back({ std::min(first, last), std::max(first, last), allowing });
    }
}

bool TextEntryRules::allows(QChar character) const
{
    if (!m_restricted)
        return true;
    // There is no early exit because the last matching range decides: with "A-Z^Q", Q is first
    // allowed, then refused.
    bool allowed = m_allowedByDefault;
    for (const Range& range : m_ranges) {
        if (character >= range.first && character <= range.last)
            allowed = range.allowed;
    }
    return allowed;
}

QString TextEntryRules::admit(const QString& typed, qsizetype keptLength) const
{
    QString result;
    result.reserve(typed.size());
    for (QChar c : typed) {
        if (allows(c))
            result.append(c);
    }
    if (m_maxChars > 0) {
        // A limit of 10 with 8 kept leaves room for 2; kept text already over the limit leaves 0,
        // not a negative length.
        const qsizetype room = std::max<qsizetype>(0, m_maxChars - keptLength);
        if (result.size() > room) {
            result.truncate(room);
            // Never leave half of a character that takes two code units.
            if (!result.isEmpty() && result.back().isHighSurrogate())
                result.chop(1);
        }
    }
    return result;
}

} // namespace stage
