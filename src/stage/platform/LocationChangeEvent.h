#pragma once

#include "stage/events/Event.h"

#include <QUrl>

namespace stage {

namespace Events {
// An address a web view is about to go to; preventing its default keeps the view where it is.
inline const QString LocationChanging = QStringLiteral("locationChanging");
// A page the web view now shows.
inline const QString LocationChange = QStringLiteral("locationChange");
}

// What a web view raises about the address of its page.
class LocationChangeEvent : public Event {
public:
    LocationChangeEvent(QString type, QUrl location)
        : Event(type, false, type == Events::LocationChanging)
        , m_location(std::move(location))
    {
    }

    const QUrl& location() const { return m_location; }

private:
    QUrl m_location;
};

} // namespace stage
