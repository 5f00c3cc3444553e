#pragma once

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <pugixml.hpp>

// Small helpers between pugixml's UTF-8 and QString.
namespace XmlText {

// Text as the file keeps it: characters XML 1.0 cannot hold at all (control
// characters, lone surrogates, U+FFFE, U+FFFF) are dropped, so free text typed
// by the user never makes the file unreadable, and line ends are "\n", as a
// reader turns a stored "\r" into one. Text read from a file goes through it
// too, so that what is read is what a rewrite keeps.
inline QString storable(const QString& text)
{
    const QChar* in = text.constData();
    const qsizetype size = text.size();
    const auto pairAt = [&](qsizetype i) { return in[i].isHighSurrogate() && i + 1 < size && in[i + 1].isLowSurrogate(); };
    const auto kept = [](ushort u) { return !(u >= 0xD800 && u <= 0xDFFF) && u != 0xFFFE && u != 0xFFFF && (u >= 0x20 || u == 0x09 || u == 0x0A); };
    // Nearly every text is clean already: it is handed back shared, not copied.
    qsizetype i = 0;
    while (i < size) {
        const ushort u = in[i].unicode();
        if (u >= 0x20 && u < 0xD800)
            ++i;
        else if (pairAt(i))
            i += 2;
        else if (kept(u))
            ++i;
        else
            break;
    }
    if (i == size)
        return text;
    QString clean(size, Qt::Uninitialized);
    QChar* out = std::copy(in, in + i, clean.data());
    for (; i < size; ++i) {
        const ushort u = in[i].unicode();
        if (pairAt(i)) {
            *out++ = in[i];
            *out++ = in[++i];
        } else if (u == 0x0D) {
            if (i + 1 < size && in[i + 1].unicode() == 0x0A)
                ++i;
            *out++ = QLatin1Char('\n');
        } else if (kept(u)) {
            *out++ = in[i];
        }
    }
    clean.truncate(out - clean.constData());
    return clean;
}

inline QByteArray utf8(const QString& text)
{
    return storable(text).toUtf8();
}

// UTF-8 text from a file, as the file keeps it (see storable).
inline QString fromUtf8(const char* bytes)
{
    const auto size = static_cast<qsizetype>(std::strlen(bytes));
    // Printable ASCII, tabs and line ends, as nearly every text is: nothing to drop.
    // Every byte is looked at, without a branch, so that the compiler can take many at a time.
    unsigned other = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const unsigned c = static_cast<unsigned char>(bytes[i]);
        other |= static_cast<unsigned>(c - 0x20 > 0x7F - 0x20) & static_cast<unsigned>(c != '\t') & static_cast<unsigned>(c != '\n');
    }
    return other ? storable(QString::fromUtf8(bytes, size)) : QString::fromLatin1(bytes, size);
}

// The element's text content: its character data and CDATA sections joined.
inline QString text(const pugi::xml_node& node)
{
    const auto isText = [](const pugi::xml_node& child) { return child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata; };
    const pugi::xml_node first = node.first_child();
    if (!first)
        return {};
    // The usual element holds one piece of text: it needs no joining.
    if (!first.next_sibling())
        return isText(first) ? fromUtf8(first.value()) : QString();
    QByteArray joined;
    for (pugi::xml_node child = first; child; child = child.next_sibling())
        if (isText(child))
            joined.append(child.value());
    return fromUtf8(joined.constData());
}

inline QString childText(const pugi::xml_node& node, const char* name)
{
    return text(node.child(name));
}

inline QString attribute(const pugi::xml_node& node, const char* name)
{
    return fromUtf8(node.attribute(name).value());
}

// A date in the file: milliseconds since the epoch, written as a whole
// number. Anything else is read as a real number, as it always was ("12.5",
// " 12", a number beyond 64 bits); what is no number at all reads as 0.
inline double dateValue(const pugi::xml_node& node, const char* name)
{
    const char* text = node.attribute(name).value();
    const char* end = text + std::strlen(text);
    qint64 whole = 0;
    const auto [stop, error] = std::from_chars(text, end, whole);
    if (error == std::errc() && stop == end)
        return static_cast<double>(whole);
    return attribute(node, name).toDouble();
}

// Replaces the child's whole content by the text (creating the child if
// missing): elements mixed into it in the file go too, so it reads back as set.
inline void setChildText(pugi::xml_node& node, const char* name, const QString& value)
{
    pugi::xml_node child = node.child(name);
    if (!child)
        child = node.append_child(name);
    while (child.first_child())
        child.remove_child(child.first_child());
    child.text().set(utf8(value).constData());
}

// Whole numbers without exponent or fraction ("1356912000000"), others as needed.
inline QString formatNumber(double value)
{
    // 2^63: the first whole number a 64-bit integer cannot hold.
    constexpr double kBeyondInt64 = 9223372036854775808.0;
    if (std::trunc(value) == value && value >= -kBeyondInt64 && value < kBeyondInt64)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'f', 3);
}

// A count in the file: a 64-bit whole number; anything else reads as 0.
inline qint64 countValue(const QString& text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

inline QString countText(qint64 value)
{
    return QString::number(value);
}

// A count kept as a real number in memory, held to the 64-bit range (not a number: 0).
inline QString countText(double value)
{
    constexpr double kBeyondInt64 = 9223372036854775808.0;
    if (std::isnan(value))
        return countText(qint64 { 0 });
    if (value >= kBeyondInt64)
        return countText(std::numeric_limits<qint64>::max());
    if (value < -kBeyondInt64)
        return countText(std::numeric_limits<qint64>::min());
    return countText(static_cast<qint64>(value));
}

}
