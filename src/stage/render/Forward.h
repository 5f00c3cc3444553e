#pragma once

// Declarations of painting the display tree, for headers that only name them.
namespace stage {

class Backdrop;
class DropShadow;
class FocusRing;
class NineSlice;
class PaintThread;
class PictureCoverage;
class PicturePainter;
class Renderer;
class TreePainter;
class TurnedPicture;

} // namespace stage
