#pragma once

#include "stage/display/DisplayObject.h"
#include "stage/events/Forward.h"
#include "stage/text/Forward.h"
#include "stage/text/LineMetrics.h"
#include "stage/text/StyleSheet.h"
#include "stage/text/TextFormat.h"

#include <memory>

namespace stage {

enum class AutoSize { None, Left, Center, Right };
enum class AntiAliasType { Normal, Advanced };

// Raised on the field when a link of its markup is pressed; text is the href.
class LinkEvent : public Event {
public:
    explicit LinkEvent(QString href)
        : Event(Events::Link, true, false)
        , m_href(std::move(href))
    {
    }
    const QString& text() const { return m_href; }

private:
    QString m_href;
};

// Plain or marked-up text in a box. The box has a 2-pixel gutter on every side:
// an auto-sized field is textWidth + 4 wide and textHeight + 4 high. Writing
// width or height sets the box, not the scale. The layout is kept until the
// text, a format, the style sheet (or its revision) or the box's width changes.
class TextField : public DisplayObject {
public:
    TextField();
    ~TextField() override;

    // The room between the box and the text on every side.
    static constexpr double GUTTER = 2;

    QString text() const;                 // plain text (markup stripped, entities decoded; paragraphs joined by \r)
    void setText(const QString& text);    // plain text in the default format
    QString htmlText() const;             // the markup as set (plain text comes back escaped)
    void setHtmlText(const QString& markup);

    // Fields left unset in format keep their present value; the default starts
    // as Times New Roman, 12 pixels, black, left-aligned.
    const TextFormat& defaultTextFormat() const;
    void setDefaultTextFormat(const TextFormat& format);
    // The sheet must outlive the field or be replaced; the field keeps a shared hold.
    std::shared_ptr<const StyleSheet> styleSheet() const;
    void setStyleSheet(std::shared_ptr<const StyleSheet> sheet);

    // With word wrap on, auto-sizing keeps the width and fits the height; with
    // it off, the box fits the text and the mode says which edge stays put.
    // An empty field keeps its width.
    AutoSize autoSize() const;
    void setAutoSize(AutoSize mode);
    bool wordWrap() const;
    void setWordWrap(bool v);
    // Off (the default), the line breaks of markup (p, br, raw newlines) are
    // dropped and the field shows one line per plain-text line.
    bool multiline() const;
    void setMultiline(bool v);
    // Whether a reader may select the text; this runtime has no selection of its own to show.
    bool selectable() const;
    void setSelectable(bool v);
    // Overrides every run's colour (0xRRGGBB).
    void setTextColor(std::uint32_t rgb);
    // The override, else the default format's colour.
    std::uint32_t textColor() const;
    // Advanced draws unhinted outlines (smooth at any scale); normal snaps
    // stems to the pixel grid vertically. Both are anti-aliased and measure the same.
    AntiAliasType antiAliasType() const;
    void setAntiAliasType(AntiAliasType type);
    // Kept for art that asks for embedded outlines: every font here is drawn
    // from outlines, so text turns, fades and scales alike either way.
    bool embedFonts() const;
    void setEmbedFonts(bool v);

    // The box.
    double boxWidth() const;
    double boxHeight() const;
    void setWidth(double w) override;
    void setHeight(double h) override;

    double textWidth() const;
    double textHeight() const;
    int numLines() const;
    // Lines count from 0; a line that does not exist has all-zero metrics.
    LineMetrics lineMetrics(int line) const;

    bool isInteractive() const override { return true; }
    // Its own tap listener follows links; a control made of text has the app's as well.
    bool listensForTaps() const override { return listenerCount(Events::Tap) > 1; }
    QRectF contentBounds() const override;
    bool hitTestLocal(QPointF local, HitTestMode mode) const override;
    void paintContent(QPainter& painter) const override;

    // The link under a point in field coordinates, or empty.
    QString linkAt(QPointF local) const;
    // How many times the text was laid out (for tests and benchmarks of the cache).
    std::uint64_t layoutCount() const;

private:
    struct Impl;
    const TextLayout& layout() const;
    void refresh();
    void invalidate();
    void fitBox();
    bool wraps() const;
    int linkIndexAt(QPointF local) const;
    void trackHover(const PointerEvent& event);
    void setHoveredLink(int link);
    void followLink(const PointerEvent& event);

    std::unique_ptr<Impl> m_impl;
};

} // namespace stage
