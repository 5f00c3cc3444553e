/*
 * String values for swipe directions, shared so that senders and listeners of swipe events compare
 * equal text.
 */
#pragma once

#include <QString>

// The way the finger moved.
struct SwipeDirections {
    static inline const QString LEFT = QStringLiteral("left");
    static inline const QString RIGHT = QStringLiteral("right");
    static inline const QString UP = QStringLiteral("up");
    static inline const QString DOWN = QStringLiteral("down");
};
