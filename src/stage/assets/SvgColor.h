#pragma once

#include <QColor>
#include <QStringView>
#include <optional>

namespace stage {

// CSS colours as SVG art writes them: #rgb, #rgba, #rrggbb, #rrggbbaa,
// rgb()/rgba() with numbers or percentages, and the SVG colour keywords.
class SvgColor {
public:
    static std::optional<QColor> parse(QStringView text);
};

} // namespace stage
