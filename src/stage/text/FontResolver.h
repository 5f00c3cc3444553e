#pragma once

#include "stage/text/TextFormat.h"

#include <QFont>
#include <QStringList>
#include <vector>

namespace stage {

// Turns text formats into Qt fonts. Family names go to fontconfig, which
// substitutes metric-compatible faces ("Arial" is drawn with Liberation Sans);
// the device-generic names "_sans", "_serif" and "_typewriter" become the
// system's sans-serif, serif and monospace families.
class FontResolver {
public:
    // The families to try, in order, for a family name or a comma-separated list of them.
    static QStringList families(const QString& name);
    // Qt sizes fonts in whole pixels only, so a layout that needs fractions is
    // made at layoutScale times the size and drawn scaled down by the same factor.
    static QFont font(const TextFormat& format, int layoutScale, QFont::HintingPreference hinting);
    // The smallest factor that makes every size a whole number of pixels, to
    // a twentieth of a pixel at most (type over 100 pixels gets a coarser step).
    static int layoutScale(const std::vector<double>& sizes);
    // Sizes outside what a phone screen can show are clamped so no font engine gets absurd.
    static double usableSize(double size);

    static constexpr int finestScale = 20;
};

} // namespace stage
