/*
 * Labels for three age ranges; neighbours share their boundary month, such as 3.
 */
#pragma once

#include <QString>

struct AgeGroup {
    static inline const QString ZERO_TO_THREE_MONTHS = QStringLiteral("0-3 months");
    static inline const QString THREE_TO_SIX_MONTHS = QStringLiteral("3-6 months");
    static inline const QString SIX_TO_TWELVE_MONTHS = QStringLiteral("6-12 months");
};
