#pragma once

#include "stage/events/Event.h"

#include <QPointF>

namespace stage {

// "press", "move", "release", "tap" and "pressCancel"; positions in stage (screen) pixels.
class PointerEvent : public Event {
public:
    PointerEvent(QString type, QPointF stagePosition, bool bubbles = true)
        : Event(std::move(type), bubbles, false)
        , m_stagePosition(stagePosition)
    {
    }
    QPointF stagePosition() const { return m_stagePosition; }
    double stageX() const { return m_stagePosition.x(); }
    double stageY() const { return m_stagePosition.y(); }

private:
    QPointF m_stagePosition;
};

} // namespace stage
