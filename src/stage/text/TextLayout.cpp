/*
 * Breaks each paragraph into lines with its own QTextLayout, measures them, and later positions,
 * paints and hit-tests them. A paragraph is laid out in units enlarged by a whole-number scale;
 * metrics are divided by it, while positions and hit points are multiplied by it. The constructor
 * fixes line breaks and sizes, and place() then sets where the lines stand. It must run before
 * painting or hit testing, and may run again for another width without breaking lines anew.
 */
#include "stage/text/TextLayout.h"

#include "stage/display/PainterStateGuard.h"
#include "stage/text/FontResolver.h"

#include <QPainter>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <limits>

namespace stage {

namespace {
// Tab stops every 48 pixels whatever scale a layout is made at.
constexpr double tabStopDistance = 48;
constexpr double leadingLimit = 1000;

// A half-open range of positions in the paragraph's joined text: end is the first character after
// the link.
struct LinkSpan {
    int start;
    int end;
    int link;
};

double usableLeading(const TextFormat& format)
{
    const double leading = format.leading.value_or(0);
    // std::clamp would let NaN through, so non-finite leading is replaced by 0; the rest stays
    // within 1000 pixels either way.
    return std::isfinite(leading) ? std::clamp(leading, -leadingLimit, leadingLimit) : 0;
}

QTextCharFormat charFormat(const TextFormat& format, int scale, QFont::HintingPreference hinting)
{
    QTextCharFormat chars;
    chars.setFont(FontResolver::font(format, scale, hinting), QTextCharFormat::FontPropertiesAll);
    chars.setForeground(QColor::fromRgb(format.color.value_or(0)));
    return chars;
}
}

// Everything inside layout is in scaled units; the Line entries outside it are in field pixels.
struct TextLayout::Paragraph {
    QTextLayout layout;
    int scale = 1;
    TextAlign align = TextAlign::Left;
    std::vector<LinkSpan> links;
};

TextLayout::TextLayout(const TextDocument& document, std::optional<double> wrapWidth, QFont::HintingPreference hinting)
{
    for (const TextParagraph& paragraph : document.paragraphs)
        addParagraph(paragraph, wrapWidth, hinting);

    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const LineMetrics& m = m_lines[i].metrics;
        m_textWidth = std::max(m_textWidth, m.width);
        // Two lines with ascent 10, descent 3 and leading 2 measure 15 + 13 = 28, as the last one
        // adds no leading.
        m_textHeight += m.ascent + m.descent + (i + 1 < m_lines.size() ? m.leading : 0);
    }
    // An empty field measures nothing, though its one line still has the font's metrics.
    if (document.isEmpty()) {
        m_textWidth = 0;
        m_textHeight = 0;
    }
}

TextLayout::~TextLayout() = default;

void TextLayout::addParagraph(const TextParagraph& source, std::optional<double> wrapWidth, QFont::HintingPreference hinting)
{
    auto paragraph = std::make_unique<Paragraph>();
    // The paragraph's own size comes first, so the list is never empty even without runs.
    std::vector<double> sizes { source.format.size.value_or(12) };
    for (const TextRun& run : source.runs)
        sizes.push_back(run.format.size.value_or(12));
    // One scale serves all runs of the paragraph, because they share one QTextLayout.
    const int scale = FontResolver::layoutScale(sizes);
    paragraph->scale = scale;
    paragraph->align = source.format.align.value_or(TextAlign::Left);

    QList<QTextLayout::FormatRange> ranges;
    QString text;
    for (const TextRun& run : source.runs) {
        // Offsets are taken from the growing text, so formats and link spans match the string
        // given to the layout.
        const int start = static_cast<int>(text.size());
        text += run.text;
        const int end = static_cast<int>(text.size());
        ranges.append({ start, end - start, charFormat(run.format, scale, hinting) });
        if (run.link >= 0)
            paragraph->links.push_back({ start, end, run.link });
    }

    QTextLayout& layout = paragraph->layout;
    layout.setText(text);
    layout.setFont(FontResolver::font(source.format, scale, hinting));
    layout.setFormats(ranges);
    QTextOption option;
    option.setWrapMode(wrapWidth ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    // Justifying needs a line width to fill, so unwrapped text is left-aligned here. Center and
    // Right are left to place(), which moves whole lines.
    option.setAlignment(wrapWidth && paragraph->align == TextAlign::Justify ? Qt::AlignJustify : Qt::AlignLeft);
    option.setTabStopDistance(tabStopDistance * scale);
    layout.setTextOption(option);
    // Keeps the shaped text after endLayout(), so repeated paints need not shape it again.
    layout.setCacheEnabled(true);

    // A box narrower than its gutters gives a negative wrap width: 0 - 4 = -4 is raised to 1 pixel
    // before scaling.
    const double lineWidth = wrapWidth ? std::max(1.0, *wrapWidth) * scale : std::numeric_limits<double>::max();
    const double leading = usableLeading(source.format);
    // The paragraph is appended only after its lines are made, so the present size is the index it
    // will get.
    const int paragraphIndex = static_cast<int>(m_paragraphs.size());
    layout.beginLayout();
    for (int index = 0;; ++index) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // createLine() takes no text until a width is set; the metrics below depend on this call.
        line.setLineWidth(lineWidth);
        Line placed;
        placed.paragraph = paragraphIndex;
        placed.index = index;
        placed.metrics.width = line.naturalTextWidth() / scale;
        placed.metrics.ascent = line.ascent() / scale;
        placed.metrics.descent = line.descent() / scale;
        placed.metrics.leading = leading;
        placed.metrics.height = placed.metrics.ascent + placed.metrics.descent + leading;
        m_lines.push_back(placed);
    }
    layout.endLayout();
    m_paragraphs.push_back(std::move(paragraph));
}

void TextLayout::place(QPointF origin, double areaWidth)
{
    double top = origin.y();
    for (Line& line : m_lines) {
        Paragraph& paragraph = *m_paragraphs[line.paragraph];
        // In an area of 96 a line of 40 leaves 56: Center shifts it by 28, Right by 56. A line
        // wider than the area starts at the left edge in every alignment.
        const double room = std::max(0.0, areaWidth - line.metrics.width);
        double offset = 0;
        if (paragraph.align == TextAlign::Center)
            offset = room / 2;
        else if (paragraph.align == TextAlign::Right)
            offset = room;
        line.metrics.x = origin.x() + offset;
        line.top = top;
        // height includes the leading, so negative leading pulls the next line up.
        top += line.metrics.height;
        paragraph.layout.lineAt(line.index).setPosition(QPointF(line.metrics.x, line.top) * paragraph.scale);
    }
}

LineMetrics TextLayout::lineMetrics(int line) const
{
    if (line < 0 || line >= lineCount())
        return {};
    return m_lines[line].metrics;
}

void TextLayout::paint(QPainter& painter, std::optional<QRectF> clip) const
{
    PainterStateGuard outer(painter);
    if (clip)
        painter.setClipRect(*clip, Qt::IntersectClip);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const auto& paragraph : m_paragraphs) {
        PainterStateGuard saver(painter);
        // Undoes the enlarged layout units; the inner guard keeps this from adding up over
        // paragraphs.
        painter.scale(1.0 / paragraph->scale, 1.0 / paragraph->scale);
        paragraph->layout.draw(&painter, QPointF());
    }
}

int TextLayout::linkAt(QPointF point) const
{
    for (const Line& line : m_lines) {
        const LineMetrics& m = line.metrics;
        // The lower edge is excluded, so a point on the border of two lines belongs to the lower
        // one.
        if (point.y() < line.top || point.y() >= line.top + m.height || point.x() < m.x || point.x() > m.x + m.width)
            continue;
        const Paragraph& paragraph = *m_paragraphs[line.paragraph];
        if (paragraph.links.empty())
            return -1;
        // CursorOnCharacter gives the character under the point. The nearest gap between
        // characters could fall just past a link's last letter and miss it.
        const int cursor = paragraph.layout.lineAt(line.index).xToCursor(point.x() * paragraph.scale, QTextLine::CursorOnCharacter);
        for (const LinkSpan& span : paragraph.links)
            if (cursor >= span.start && cursor < span.end)
                return span.link;
        return -1;
    }
    return -1;
}

} // namespace stage
