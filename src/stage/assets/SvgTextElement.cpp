/*
 * Turns a text element into an ArtText and the position of its field. read fills the format from
 * the style, gathers the lines, settles the line count and sizing mode, then applies a copy to a
 * real TextField to measure the first line's ascent and height. Measuring has to come after the
 * format, text and sizing are set, since the box height and the top-left corner are derived from
 * it. Features it detects but can't reproduce go to the report, and the rest is still read.
 */
#include "stage/assets/SvgTextElement.h"

#include "stage/assets/ArtReport.h"
#include "stage/assets/SvgLength.h"
#include "stage/assets/SvgNumberReader.h"

#include <QStringList>
#include <cstring>

namespace stage {

namespace {

// The first of an x or y list: the text starts there, the other glyphs follow on.
std::optional<double> firstCoordinate(const pugi::xml_node& e, const char* name, double percentBase, ArtReport& report)
{
    // Trimmed first, so that stopping short of the size means more values follow: "10 20" stops at
    // 2, is reported and yields 10.
    const QString list = QString::fromUtf8(e.attribute(name).value()).trimmed();
    qsizetype end = 0;
    while (end < list.size() && !list[end].isSpace() && list[end] != u',')
        ++end;
    if (end < list.size())
        report.unsupported(QStringLiteral("per-glyph positions in <text>"));
    return SvgLength::parse(QStringView(list).left(end), percentBase);
}

QString collapsed(const pugi::xml_node& e)
{
    return QString::fromUtf8(e.text().get()).simplified();
}

// The lines of the element: its own text and one line per <tspan>.
QStringList readLines(const pugi::xml_node& e, ArtReport& report)
{
    QStringList lines;
    for (const pugi::xml_node& child : e.children()) {
        // Whitespace between tspans collapses to nothing and is dropped, or indentation would add
        // lines; an empty tspan does keep its line.
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            const QString text = QString::fromUtf8(child.value()).simplified();
            if (!text.isEmpty())
                lines.append(text);
        } else if (child.type() == pugi::node_element && std::strcmp(child.name(), "tspan") == 0) {
            if (!SvgStyle::declarations(child).empty())
                report.unsupported(QStringLiteral("styling of <tspan> (drawn in its <text>'s format)"));
            lines.append(collapsed(child));
        } else if (child.type() == pugi::node_element) {
            report.unsupported(QStringLiteral("<%1> in <text>").arg(QString::fromUtf8(child.name())));
        }
    }
    return lines;
}

TextAlign alignment(const QString& anchor)
{
    if (anchor == u"middle")
        return TextAlign::Center;
    if (anchor == u"end")
        return TextAlign::Right;
    return TextAlign::Left;
}

} // namespace

SvgTextElement::Result SvgTextElement::read(const pugi::xml_node& e, const SvgStyle& style, QSizeF viewport, ArtReport& report)
{
    Result result;
    ArtText& text = result.text;
    text.format.font = style.fontFamily;
    text.format.size = style.fontSize;
    text.format.bold = style.bold;
    text.format.italic = style.italic;
    text.format.align = alignment(style.textAnchor);
    // The mask drops the alpha byte, leaving 0xRRGGBB.
    if (style.fill.kind == SvgPaint::Kind::Color)
        text.format.color = style.fill.color.rgb() & 0xFFFFFF;
    else if (style.fill.kind == SvgPaint::Kind::Gradient)
        report.unsupported(QStringLiteral("gradient fill on <text> (drawn black)"));

    const QStringList lines = readLines(e, report);
    text.text = lines.join(u'\n');
    bool ok = false;
    const int declaredLines = QString::fromUtf8(e.attribute("data-lines").value()).toInt(&ok);
    // A positive data-lines wins, capped at 1000; otherwise the lines found count, and at least 1,
    // so that an empty field still gets the height of a line.
    const int lineCount = ok && declaredLines > 0 ? std::min(declaredLines, 1000) : std::max<int>(1, static_cast<int>(lines.size()));
    text.multiline = lineCount > 1;

    const auto width = SvgLength::parse(QString::fromUtf8(e.attribute("data-width").value()), viewport.width());
    if (width && *width > 0) {
        text.wordWrap = text.multiline;
    } else {
        text.autoSize = text.format.align == TextAlign::Center ? AutoSize::Center
            : text.format.align == TextAlign::Right         ? AutoSize::Right
                                                            : AutoSize::Left;
    }

    // A field made as every create makes it tells where its first baseline and its edges fall.
    TextField field;
    // A copy, so that the trial box and the letter X below don't end up in the result.
    ArtText probe = text;
    probe.box = QSizeF(width.value_or(100), 100);
    probe.applyTo(field);
    LineMetrics firstLine = field.lineMetrics(0);
    if (text.text.isEmpty()) {
        // An empty field has no line to measure: a letter in its format gives the font's.
        TextField letter;
        probe.text = QStringLiteral("X");
        probe.applyTo(letter);
        firstLine = letter.lineMetrics(0);
    }
    // Three lines of height 18 need 3 * 18 + 2 * 2 = 58.
    if (width && *width > 0)
        text.box = QSizeF(*width, lineCount * firstLine.height + 2 * kGutter);
    // An empty field that sizes itself keeps the width it has until it gets text.
    const double boxWidth = text.autoSize == AutoSize::None ? text.box.width() : field.boxWidth();

    // Without a tspan this is a null node, whose attributes pugixml reads as missing. The
    // element's own x and y come first, then those of the first tspan, then 0.
    const pugi::xml_node firstSpan = e.child("tspan");
    const double x = firstCoordinate(e, "x", viewport.width(), report).value_or(firstCoordinate(firstSpan, "x", viewport.width(), report).value_or(0));
    const double y = firstCoordinate(e, "y", viewport.height(), report).value_or(firstCoordinate(firstSpan, "y", viewport.height(), report).value_or(0));
    for (const char* glyphwise : { "dx", "dy", "rotate", "textLength" })
        if (e.attribute(glyphwise))
            report.unsupported(QStringLiteral("attribute %1 on <text>").arg(QString::fromUtf8(glyphwise)));
    // Shifts the box so that the text, not the box edge, meets x. For x=50 and a box 100 wide,
    // left is 48 for left alignment, 0 for centre and -48 for right, where the box ends at 52 and
    // its text at 50.
    double left = x - kGutter;
    if (text.format.align == TextAlign::Center)
        left = x - boxWidth / 2;
    else if (text.format.align == TextAlign::Right)
        left = x - boxWidth + kGutter;
    // With y=40 and an ascent of 15 the top is 23, and 23 + 2 + 15 lands back on 40.
    result.topLeft = QPointF(left, y - kGutter - firstLine.ascent);
    return result;
}

} // namespace stage
