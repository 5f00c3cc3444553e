#pragma once

#include "stage/text/TextFormat.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

namespace stage {

// One selector's style: the properties markup can take from a sheet.
struct Style {
    std::optional<QString> fontFamily;
    std::optional<double> fontSize;       // pixels, fractions kept
    std::optional<QString> color;         // "#RRGGBB"
    std::optional<QString> fontWeight;    // "bold" or "normal"
    std::optional<QString> fontStyle;     // "italic" or "normal"
    std::optional<TextAlign> textAlign;
    std::optional<double> leading;        // pixels
    std::optional<QString> textDecoration; // "underline" or "none"
    std::optional<double> letterSpacing;

    TextFormat toTextFormat() const;
    bool operator==(const Style&) const = default;
};

// A map from selector (".className", a tag name such as "p", "a:link", "a:hover")
// to style. Markup names a class by its name without the dot. Selectors match
// in any case, as tag and class names do in the markup.
class StyleSheet {
public:
    virtual ~StyleSheet() = default;
    // Replaces the selector's style; a new selector goes to the end of styleNames().
    void setStyle(const QString& selector, const Style& style);
    // The style of a selector, or nullptr.
    const Style* getStyle(const QString& selector) const;
    QStringList styleNames() const { return m_order; }
    void clear();
    // Changes so fields using the sheet can tell when to lay out again.
    std::uint64_t revision() const { return m_revision; }

private:
    QHash<QString, Style> m_styles;
    QStringList m_order;
    std::uint64_t m_revision = 0;
};

} // namespace stage
