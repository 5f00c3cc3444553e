#pragma once

#include "stage/events/Forward.h"

#include <QString>

namespace stage {

enum class EventPhase { None = 0, Capturing = 1, AtTarget = 2, Bubbling = 3 };

// What a listener hears of an event that travels along the display parents:
// the event at its own target and bubbling up from below, or on its way down.
enum class ListenerPhase { TargetAndBubbling, Capturing };

// An event travelling through a dispatcher (and, for display objects, along
// the display parents: capture down, target, bubble up).
class Event {
public:
    explicit Event(QString type, bool bubbles = false, bool cancelable = false);
    virtual ~Event() = default;
    Event(const Event&) = default;
    Event& operator=(const Event&) = default;

    const QString& type() const { return m_type; }
    bool bubbles() const { return m_bubbles; }
    bool cancelable() const { return m_cancelable; }
    EventDispatcher* target() const { return m_target; }
    EventDispatcher* currentTarget() const { return m_currentTarget; }
    EventPhase eventPhase() const { return m_phase; }

    void stopPropagation() { m_stopPropagation = true; }
    void stopImmediatePropagation()
    {
        m_stopPropagation = true;
        m_stopImmediate = true;
    }
    bool propagationStopped() const { return m_stopPropagation; }
    bool immediatePropagationStopped() const { return m_stopImmediate; }

    // Only a cancelable event can have its default prevented.
    void preventDefault()
    {
        if (m_cancelable)
            m_defaultPrevented = true;
    }
    bool isDefaultPrevented() const { return m_defaultPrevented; }

    // Set by the dispatcher while the event travels.
    void beginDispatch(EventDispatcher* target);
    void setCurrent(EventDispatcher* current, EventPhase phase)
    {
        m_currentTarget = current;
        m_phase = phase;
    }
    void clearImmediateStop() { m_stopImmediate = false; }

private:
    QString m_type;
    bool m_bubbles;
    bool m_cancelable;
    EventDispatcher* m_target = nullptr;
    EventDispatcher* m_currentTarget = nullptr;
    EventPhase m_phase = EventPhase::None;
    bool m_stopPropagation = false;
    bool m_stopImmediate = false;
    bool m_defaultPrevented = false;
};

// Type strings the runtime itself raises.
namespace Events {
inline const QString Press = QStringLiteral("press");
inline const QString Move = QStringLiteral("move");
inline const QString Release = QStringLiteral("release");
inline const QString Tap = QStringLiteral("tap");
inline const QString PressCancel = QStringLiteral("pressCancel");
inline const QString KeyDown = QStringLiteral("keyDown");
inline const QString KeyUp = QStringLiteral("keyUp");
inline const QString Added = QStringLiteral("added");
inline const QString Removed = QStringLiteral("removed");
inline const QString AddedToStage = QStringLiteral("addedToStage");
inline const QString RemovedFromStage = QStringLiteral("removedFromStage");
inline const QString EnterFrame = QStringLiteral("enterFrame");
inline const QString OrientationChanging = QStringLiteral("orientationChanging");
inline const QString Activate = QStringLiteral("activate");
inline const QString Deactivate = QStringLiteral("deactivate");
inline const QString Link = QStringLiteral("link");
inline const QString Change = QStringLiteral("change");
inline const QString Complete = QStringLiteral("complete");
inline const QString TimerTick = QStringLiteral("timer");
inline const QString TimerComplete = QStringLiteral("timerComplete");
inline const QString FocusIn = QStringLiteral("focusIn");
inline const QString FocusOut = QStringLiteral("focusOut");
// Bubbles from a part that the keyboard or a screen reader goes to while a
// scroll window hides some of it: what scrolls that window brings the part into it.
inline const QString ShowInView = QStringLiteral("showInView");
}

} // namespace stage
