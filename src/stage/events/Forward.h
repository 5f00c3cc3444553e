#pragma once

// Declarations of events and their dispatch, for headers that only name them.
namespace stage {

class Event;
class EventDispatcher;
class KeyboardEvent;
class PointerEvent;

} // namespace stage
