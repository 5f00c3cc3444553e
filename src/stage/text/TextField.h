#pragma once

#include "stage/display/DisplayObject.h"
#include "stage/text/StyleSheet.h"
#include "stage/text/TextFormat.h"

#include <memory>

namespace stage {

enum class AutoSize { None, Left, Center, Right };
enum class AntiAliasType { Normal, Advanced };

struct LineMetrics {
    double x = 0;       // left of the line's text, field coordinates (gutter included)
    double width = 0;
    double height = 0;  // ascent + descent + leading
    double ascent = 0;
    double descent = 0;
    double leading = 0;
};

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
// width or height sets the box, not the scale.
class TextField : public DisplayObject {
public:
    TextField();
    ~TextField() override;

    QString text() const;                 // plain text (markup stripped, entities decoded; paragraphs joined by \r)
    void setText(const QString& text);    // plain text in the default format
    QString htmlText() const;
    void setHtmlText(const QString& markup);

    const TextFormat& defaultTextFormat() const;
    void setDefaultTextFormat(const TextFormat& format);
    // The sheet must outlive the field or be replaced; the field keeps a shared hold.
    std::shared_ptr<const StyleSheet> styleSheet() const;
    void setStyleSheet(std::shared_ptr<const StyleSheet> sheet);

    AutoSize autoSize() const;
    void setAutoSize(AutoSize mode);
    bool wordWrap() const;
    void setWordWrap(bool v);
    bool multiline() const;
    void setMultiline(bool v);
    bool selectable() const;
    void setSelectable(bool v);
    // Overrides every run's colour (0xRRGGBB).
    void setTextColor(std::uint32_t rgb);
    AntiAliasType antiAliasType() const;
    void setAntiAliasType(AntiAliasType type);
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
    LineMetrics lineMetrics(int line) const;

    bool isInteractive() const override { return true; }
    QRectF contentBounds() const override;
    bool hitTestLocal(QPointF local, bool shapeFlag) const override;
    void paintContent(QPainter& painter) const override;

    // The link under a point in field coordinates, or empty.
    QString linkAt(QPointF local) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace stage
