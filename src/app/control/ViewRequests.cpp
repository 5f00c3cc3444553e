/*
 * Wraps the bus for views: showScreen packs an id and its data into a ScreenEventData, and send
 * dispatches it as a ViewEvent.
 */
#include "app/control/ViewRequests.h"

#include "app/control/EventController.h"
#include "app/events/ViewEvent.h"
#include "app/model/data/events/ScreenEventData.h"

void ViewRequests::send(const QString& type, std::any data)
{
    ViewEvent event(type, std::move(data));
    EventController::getInstance().dispatchEvent(event);
}

void ViewRequests::showScreen(const QString& id, std::any data)
{
    send(ViewEvent::SHOW_NEXT_SCREEN, ScreenEventData(id, std::move(data)));
}
