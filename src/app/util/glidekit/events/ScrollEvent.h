#pragma once

#include "stage/events/Event.h"

#include <optional>

class ScrollEvent : public stage::Event {
public:
    explicit ScrollEvent(QString type, bool bubbles = false, bool cancelable = false, std::optional<QString> direction = std::nullopt)
        : stage::Event(std::move(type), bubbles, cancelable)
        , direction(std::move(direction))
    {
    }

    std::optional<QString> direction;

    static inline const QString START_SCROLL = QStringLiteral("startScroll");
    static inline const QString END_SCROLL = QStringLiteral("endScroll");
    // The window over the content has moved (a drag, a glide or a set scroll position).
    static inline const QString SCROLL = QStringLiteral("scroll");
    // "directionUp": the scroll position grows (content and finger move up).
    static inline const QString DIRECTION_DOWN = QStringLiteral("directionDown");
    static inline const QString DIRECTION_UP = QStringLiteral("directionUp");
    static inline const QString DIRECTION_RIGHT = QStringLiteral("directionRight");
    static inline const QString DIRECTION_LEFT = QStringLiteral("directionLeft");
};
