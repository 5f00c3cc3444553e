/*
 * Stores styles by selector and converts them to text formats. Lookups and changes share one
 * normalised key, so selectors differing only in case or outer spaces name the same style.
 * Changing or clearing the sheet raises m_revision.
 */
#include "stage/text/StyleSheet.h"

namespace stage {

namespace {
// An absent or unrecognised word gives nullopt rather than false, so the format's field stays
// unset: a fontWeight of "600" is neither bold nor normal.
std::optional<bool> flagFromWord(const std::optional<QString>& word, QStringView on, QStringView off)
{
    if (!word)
        return std::nullopt;
    const QString w = word->trimmed();
    if (w.compare(on, Qt::CaseInsensitive) == 0)
        return true;
    if (w.compare(off, Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

QString key(const QString& selector)
{
    return selector.trimmed().toLower();
}
}

TextFormat Style::toTextFormat() const
{
    TextFormat format;
    format.font = fontFamily;
    format.size = fontSize;
    if (color)
        format.color = TextFormat::parseColor(*color);
    format.bold = flagFromWord(fontWeight, u"bold", u"normal");
    format.italic = flagFromWord(fontStyle, u"italic", u"normal");
    format.align = textAlign;
    format.leading = leading;
    format.underline = flagFromWord(textDecoration, u"underline", u"none");
    format.letterSpacing = letterSpacing;
    return format;
}

void StyleSheet::setStyle(const QString& selector, const Style& style)
{
    const QString k = key(selector);
    // Setting a style again replaces it but keeps its first place and spelling in m_order.
    if (!m_styles.contains(k))
        m_order.append(selector.trimmed());
    m_styles.insert(k, style);
    ++m_revision;
}

const Style* StyleSheet::getStyle(const QString& selector) const
{
    const auto it = m_styles.constFind(key(selector));
    return it == m_styles.constEnd() ? nullptr : &it.value();
}

void StyleSheet::clear()
{
    m_styles.clear();
    m_order.clear();
    ++m_revision;
}

} // namespace stage
