/*
 * Turns text formats into QFonts whose sizes are whole pixels. layoutScale picks one integer
 * factor for a set of sizes, and font multiplies both pixel size and letter spacing by the factor
 * it is given. Both run sizes through usableSize, so the factor is chosen for the same values that
 * font sets. families supplies the names in order of preference, and the first one decides the
 * style hint.
 */
#include "stage/text/FontResolver.h"

#include <algorithm>
#include <cmath>

namespace stage {

namespace {
constexpr double smallestSize = 1;
constexpr double largestSize = 500;
constexpr double largestEngineSize = 2000;

QString genericFamily(const QString& name)
{
    if (name == QLatin1String("_sans"))
        return QStringLiteral("sans-serif");
    if (name == QLatin1String("_serif"))
        return QStringLiteral("serif");
    if (name == QLatin1String("_typewriter"))
        return QStringLiteral("monospace");
    return name;
}

bool isWhole(double value)
{
    return std::abs(value - std::round(value)) < 1e-6;
}
}

QStringList FontResolver::families(const QString& name)
{
    QStringList result;
    for (const QString& part : name.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QString family = part.trimmed();
        if (family.size() >= 2 && (family.front() == QLatin1Char('"') || family.front() == QLatin1Char('\''))
            && family.back() == family.front())
            family = family.mid(1, family.size() - 2);
        if (!family.isEmpty())
            result.append(genericFamily(family));
    }
    return result;
}

double FontResolver::usableSize(double size)
{
    // std::clamp would let a NaN through, so non-finite sizes become 12, which is also what font
    // uses when the format has no size.
    if (!std::isfinite(size))
        return 12;
    return std::clamp(size, smallestSize, largestSize);
}

// Tries factors upward and returns the first that fits every size: 12.5 and 13.2 give 10, for 125
// and 132 pixels. If none below the limit fits, the limit itself is returned and font rounds. For
// size 500 the limit is 2000 / 500 = 4.
int FontResolver::layoutScale(const std::vector<double>& sizes)
{
    double largest = smallestSize;
    for (double s : sizes)
        largest = std::max(largest, usableSize(s));
    // Huge type is kept to a coarser step so no font engine grows beyond largestEngineSize.
    const int coarsest = std::clamp(static_cast<int>(largestEngineSize / largest), 1, finestScale);
    for (int scale = 1; scale < coarsest; ++scale) {
        if (std::all_of(sizes.begin(), sizes.end(), [scale](double s) { return isWhole(usableSize(s) * scale); }))
            return scale;
    }
    return coarsest;
}

QFont FontResolver::font(const TextFormat& format, int layoutScale, QFont::HintingPreference hinting)
{
    QFont font;
    const QStringList names = families(format.font.value_or(QString()));
    if (!names.isEmpty())
        font.setFamilies(names);
    // value(0) is an empty string for an empty list, so a format without names gets the sans-serif
    // hint.
    if (names.value(0) == QLatin1String("monospace"))
        font.setStyleHint(QFont::Monospace);
    else if (names.value(0) == QLatin1String("serif"))
        font.setStyleHint(QFont::Serif);
    else
        font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(usableSize(format.size.value_or(12)) * layoutScale))));
    font.setBold(format.bold.value_or(false));
    font.setItalic(format.italic.value_or(false));
    font.setUnderline(format.underline.value_or(false));
    const double requested = format.letterSpacing.value_or(0);
    const double spacing = std::isfinite(requested) ? std::clamp(requested, -100.0, 100.0) : 0;
    if (spacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, spacing * layoutScale);
    // The classic text fields set type without pair kerning; the layouts were drawn that way.
    font.setKerning(false);
    font.setHintingPreference(hinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

} // namespace stage
