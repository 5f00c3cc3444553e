#pragma once

// Declarations of tweens, timelines and delayed calls, for headers that only name them.
namespace stage {

class Animation;
class Ease;
struct KillAllOptions;
class Timeline;
struct TimelineOptions;
class Tween;
class TweenEngine;
struct TweenOptions;
struct TweenProperty;
class TweenTarget;

} // namespace stage
