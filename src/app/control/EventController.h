#pragma once

#include "stage/events/EventDispatcher.h"

class SingletonEnforcer;

// The one application-wide event bus. Delivery is synchronous, in registration order.
class EventController : public stage::EventDispatcher {
public:
    static EventController& getInstance();
    // Only getInstance holds the token; any other construction throws
    // std::logic_error("You cannot instantiate this class.").
    explicit EventController(const SingletonEnforcer* token);
};
