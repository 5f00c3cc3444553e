/*
 * Marks the start or completion of a tween; it adds no data, so the type string alone tells which.
 */
#pragma once

#include "stage/events/Event.h"

class TweenEvent : public stage::Event {
public:
    explicit TweenEvent(QString type, bool bubbles = false, bool cancelable = false)
        : stage::Event(std::move(type), bubbles, cancelable)
    {
    }

    static inline const QString TWEEN_START = QStringLiteral("tweenStart");
    static inline const QString TWEEN_COMPLETE = QStringLiteral("tweenComplete");
};
