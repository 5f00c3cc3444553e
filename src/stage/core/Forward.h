#pragma once

// Declarations of the run loop, clocks, timers, subscriptions and the log, for headers that only name them.
namespace stage {

class Clock;
class Log;
class ManualClock;
class RunLoop;
class SteadyClock;
class Subscription;
class Timer;

} // namespace stage
