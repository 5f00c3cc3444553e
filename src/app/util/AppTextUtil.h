#pragma once

#include <QString>

// Resolves the catalogue's slash forms ("she/he", ...) by the baby's gender.
class AppTextUtil {
public:
    static inline const QString HE_HER_SELF = QStringLiteral("herself/himself");
    static inline const QString HE_HER = QStringLiteral("her/his");
    static inline const QString HIM_HER = QStringLiteral("her/him");
    static inline const QString HE_SHE = QStringLiteral("she/he");
    static inline const QString HE_SHE_WILL = QStringLiteral("she/he\u2019ll");

    // Uses the gender of the loaded user data; unchanged for an unset gender.
    static QString filterGenderCopy(const QString& input);
    static QString filterGenderCopy(const QString& input, const QString& gender);
};
