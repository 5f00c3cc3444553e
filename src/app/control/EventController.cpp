/*
 * Builds the single event bus on the first getInstance call, and the constructor throws for any
 * token but the file-local one.
 */
#include "app/control/EventController.h"

#include <memory>
#include <stdexcept>

class SingletonEnforcer { };

namespace {
const SingletonEnforcer g_token;
}

EventController::EventController(const SingletonEnforcer* token)
{
    if (token != &g_token)
        throw std::logic_error("You cannot instantiate this class.");
}

EventController& EventController::getInstance()
{
    static EventController instance(&g_token);
    return instance;
}
