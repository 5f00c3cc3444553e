#pragma once

#include <QByteArray>
#include <QString>
#include <cmath>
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
    QString clean;
    clean.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const ushort u = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            clean.append(c);
            clean.append(text.at(++i));
            continue;
        }
        if (u == 0x0D) {
            if (i + 1 < text.size() && text.at(i + 1).unicode() == 0x0A)
                ++i;
            clean.append(QLatin1Char('\n'));
            continue;
        }
        if (c.isSurrogate() || u == 0xFFFE || u == 0xFFFF || (u < 0x20 && u != 0x09 && u != 0x0A))
            continue;
        clean.append(c);
    }
    return clean;
}

inline QByteArray utf8(const QString& text)
{
    return storable(text).toUtf8();
}

// The element's text content: its character data and CDATA sections joined.
inline QString text(const pugi::xml_node& node)
{
    QByteArray joined;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            joined.append(child.value());
    return storable(QString::fromUtf8(joined));
}

inline QString childText(const pugi::xml_node& node, const char* name)
{
    return text(node.child(name));
}

inline QString attribute(const pugi::xml_node& node, const char* name)
{
    return storable(QString::fromUtf8(node.attribute(name).value()));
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
