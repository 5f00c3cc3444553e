#pragma once

#include "stage/text/LineMetrics.h"
#include "stage/text/TextDocument.h"

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace stage {

// The lines of a text document: one QTextLayout per paragraph, so each
// paragraph keeps its own alignment. Line heights are ascent + descent plus
// the paragraph's leading; the last line's leading is not part of the text height.
class TextLayout {
public:
    // Without a wrap width every paragraph is one line.
    TextLayout(const TextDocument& document, std::optional<double> wrapWidth, QFont::HintingPreference hinting);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    int lineCount() const { return static_cast<int>(m_lines.size()); }
    double textWidth() const { return m_textWidth; }
    double textHeight() const { return m_textHeight; }

    // Puts the lines into a text area with top-left origin and the given width,
    // each line aligned as its paragraph says.
    void place(QPointF origin, double areaWidth);
    LineMetrics lineMetrics(int line) const;
    // Draws the placed lines, inside clip when one is given.
    void paint(QPainter& painter, std::optional<QRectF> clip) const;
    // The link (index into the document's links) under a point, or -1.
    int linkAt(QPointF point) const;

private:
    struct Paragraph;
    struct Line {
        int paragraph = 0;
        int index = 0; // in its paragraph
        LineMetrics metrics;
        double top = 0;
    };
    void addParagraph(const TextParagraph& paragraph, std::optional<double> wrapWidth, QFont::HintingPreference hinting);

    std::vector<std::unique_ptr<Paragraph>> m_paragraphs;
    std::vector<Line> m_lines;
    double m_textWidth = 0;
    double m_textHeight = 0;
};

} // namespace stage
