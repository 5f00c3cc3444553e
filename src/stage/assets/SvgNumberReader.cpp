/*
 * Scans numbers and arc flags out of a text, moving one position forward past each value and its
 * separators, so callers can read value after value. readNumber() finds the extent of a number by
 * hand and leaves the conversion to from_chars.
 */
#include "stage/assets/SvgNumberReader.h"

#include <charconv>
#include <cmath>
#include <string>

namespace stage {

namespace {
bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}
}

void SvgNumberReader::skipSpaces()
{
    while (!atEnd() && isSpace(m_text[m_pos]))
        ++m_pos;
}

void SvgNumberReader::skipSeparators()
{
    skipSpaces();
    if (!atEnd() && m_text[m_pos] == u',') {
        ++m_pos;
        skipSpaces();
    }
}

bool SvgNumberReader::readNumber(double& value)
{
    skipSpaces();
    qsizetype p = m_pos;
    // Past the end this gives a null character, which matches none of the tests below, so the
    // scans stop there by themselves.
    auto at = [&](qsizetype i) { return i < m_text.size() ? m_text[i] : QChar(); };
    if (at(p) == u'+' || at(p) == u'-')
        ++p;
    const qsizetype digitsStart = p;
    while (isDigit(at(p)))
        ++p;
    // Digits on either side of the point are enough: ".5" and "5." are numbers, "." and "-" are
    // not.
    bool anyDigits = p > digitsStart;
    if (at(p) == u'.') {
        const qsizetype fractionStart = ++p;
        while (isDigit(at(p)))
            ++p;
        anyDigits = anyDigits || p > fractionStart;
    }
    if (!anyDigits)
        return false;
    // The exponent is taken only if digits follow; in "2em" the number ends before the e, which
    // leaves "em" for SvgLength to read as the unit.
    if (at(p) == u'e' || at(p) == u'E') {
        qsizetype e = p + 1;
        if (at(e) == u'+' || at(e) == u'-')
            ++e;
        if (isDigit(at(e))) {
            while (isDigit(at(e)))
                ++e;
            p = e;
        }
    }
    // The characters are ASCII by construction, so a narrow copy is exact;
    // from_chars ignores the C locale, which Qt sets from the environment.
    std::string ascii;
    ascii.reserve(static_cast<std::size_t>(p - m_pos));
    for (qsizetype i = m_pos; i < p; ++i)
        ascii.push_back(static_cast<char>(m_text[i].unicode()));
    const char* first = ascii.data();
    // from_chars does not accept a leading plus sign.
    if (*first == '+')
        ++first;
    double parsed = 0;
    const auto result = std::from_chars(first, ascii.data() + ascii.size(), parsed);
    // A number out of range, such as 1e999, is refused; value keeps its old content and the
    // position has moved past leading spaces at most.
    if (result.ec != std::errc() || !std::isfinite(parsed))
        return false;
    value = parsed;
    m_pos = p;
    skipSeparators();
    return true;
}

// Takes one character, so "0110" yields the flags 0 and 1 and leaves 10 for the next number, where
// readNumber() would swallow all four digits.
bool SvgNumberReader::readFlag(bool& value)
{
    skipSpaces();
    if (atEnd() || (m_text[m_pos] != u'0' && m_text[m_pos] != u'1'))
        return false;
    value = m_text[m_pos] == u'1';
    ++m_pos;
    skipSeparators();
    return true;
}

} // namespace stage
