#pragma once

// Declarations of painting the display tree, for headers that only name them.
namespace stage {

class DropShadow;
class FocusRing;
class NineSlice;
class PicturePainter;
class Renderer;
class TreePainter;

} // namespace stage
