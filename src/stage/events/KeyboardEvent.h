#pragma once

#include "stage/events/Event.h"

namespace stage {

// Key codes are Qt::Key values; the device's Back key is Qt::Key_Back.
class KeyboardEvent : public Event {
public:
    KeyboardEvent(QString type, int keyCode, QString text = {})
        : Event(std::move(type), true, true)
        , m_keyCode(keyCode)
        , m_text(std::move(text))
    {
    }
    int keyCode() const { return m_keyCode; }
    const QString& text() const { return m_text; }

private:
    int m_keyCode;
    QString m_text;
};

} // namespace stage
