/*
 * Reports the start or end of a swipe along one axis, told apart by the event type, with an
 * optional direction and an index that is 0 unless the sender gives one.
 */
#pragma once

#include "stage/events/Event.h"

#include <cstdint>
#include <optional>

class SwipeEvent : public stage::Event {
public:
    explicit SwipeEvent(QString type, bool bubbles = false, bool cancelable = false, std::optional<QString> direction = std::nullopt,
        std::int32_t index = 0)
        : stage::Event(std::move(type), bubbles, cancelable)
        , direction(std::move(direction))
        , index(index)
    {
    }

    /* Empty when the sender named no direction, so test it before reading. */
    std::optional<QString> direction;
    std::int32_t index;

    static inline const QString HORIZONTAL_SWIPE_START = QStringLiteral("horizontalSwipeStart");
    static inline const QString HORIZONTAL_SWIPE_END = QStringLiteral("horizontalSwipeEnd");
    static inline const QString VERTICAL_SWIPE_START = QStringLiteral("verticalSwipeStart");
    static inline const QString VERTICAL_SWIPE_END = QStringLiteral("verticalSwipeEnd");
};
