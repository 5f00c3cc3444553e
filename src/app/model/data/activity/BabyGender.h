#pragma once

#include <QString>

// The stored gender: "male", "female", or "" before one is chosen.
struct BabyGender {
    static inline const QString MALE = QStringLiteral("male");
    static inline const QString FEMALE = QStringLiteral("female");
};
