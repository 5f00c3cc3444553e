#pragma once

#include <QString>
#include <QStringList>

struct MomentType {
    static inline const QString PLAY_TIME = QStringLiteral("play time");
    static inline const QString FRESH_AIR = QStringLiteral("fresh air");
    static inline const QString BATH_TIME = QStringLiteral("bath time");
    static inline const QString QUIET_TIME = QStringLiteral("quiet time");
    // The fifth home bubble, which opens every activity; no catalogue activity carries it.
    static inline const QString ANY_TIME = QStringLiteral("all activities");

    // The catalogue's moments in the order the activity groups hold them.
    static const QStringList& groupOrder()
    {
        static const QStringList order { PLAY_TIME, FRESH_AIR, BATH_TIME, QUIET_TIME };
        return order;
    }
    // The home screen's pages before the hour reorders them: the moments, then every activity.
    static const QStringList& pageOrder()
    {
        static const QStringList order = groupOrder() + QStringList { ANY_TIME };
        return order;
    }
};
