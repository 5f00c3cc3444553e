#pragma once

#include <QString>
#include <cstdint>
#include <optional>

namespace stage {

enum class TextAlign { Left, Center, Right, Justify };

// Character and paragraph formatting. Unset fields inherit (from the field's
// default format, then from the enclosing markup).
struct TextFormat {
    std::optional<QString> font;          // family name; "_sans", "_serif", "_typewriter" name the device's generic families
    std::optional<double> size;           // pixels, fractions kept
    std::optional<std::uint32_t> color;   // 0xRRGGBB
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<TextAlign> align;
    std::optional<double> leading;        // extra pixels between lines
    std::optional<double> letterSpacing;

    // Fields of other override this one's where set.
    TextFormat mergedWith(const TextFormat& other) const;
    bool operator==(const TextFormat&) const = default;

    // "#RRGGBB" (also "#RGB" and "0xRRGGBB"); nullopt for anything else.
    static std::optional<std::uint32_t> parseColor(QStringView text);
    // "left", "center", "right" or "justify" in any case; nullopt for anything else.
    static std::optional<TextAlign> parseAlign(QStringView text);
};

} // namespace stage
