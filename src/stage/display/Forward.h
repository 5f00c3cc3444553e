#pragma once

// Declarations of the display tree, for headers that only name them.
namespace stage {

class Bitmap;
class BitmapData;
class Container;
class DisplayObject;
struct DropShadowFilter;
class EnterFrameBroadcaster;
class Graphics;
class MovieClip;
class OrientationEvent;
class PainterStateGuard;
class Shape;
class Sprite;
class Stage;
class Video;
class VisibleObjects;

} // namespace stage
