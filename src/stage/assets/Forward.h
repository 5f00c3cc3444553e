#pragma once

// Declarations of drawn art, for headers that only name them.
namespace stage {

class ArtBuilder;
struct ArtDocument;
struct ArtDrawing;
struct ArtFrame;
struct ArtGroup;
struct ArtImage;
struct ArtNode;
class ArtParser;
struct ArtPlacement;
class ArtReport;
struct ArtText;
struct ArtUse;
class AssetLibrary;
class SvgColor;
class SvgDrawing;
class SvgGradient;
class SvgImageSource;
class SvgLength;
class SvgNumberReader;
struct SvgPaint;
class SvgPathData;
class SvgShape;
struct SvgStyle;
class SvgTextElement;
class SvgTransformList;

} // namespace stage
