#pragma once

// Declarations of text fields, formats and layout, for headers that only name them.
namespace stage {

class FontResolver;
struct LineMetrics;
class LinkEvent;
class Markup;
struct MarkupContext;
struct Style;
class StyleSheet;
struct TextDocument;
class TextField;
struct TextFormat;
class TextLayout;
struct TextParagraph;
struct TextRun;

} // namespace stage
