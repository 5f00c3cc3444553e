#pragma once

#include "stage/text/TextField.h"

#include <memory>

// How a factory-made field is set up; the defaults are what every screen uses.
struct HtmlTextFieldOptions {
    // Whole pixels: a computed fractional width is cut toward zero. Word wrapping keeps the width.
    double width = 100;
    // The starting height; the field's height then fits its text.
    double height = 20;
    // The edge that stays put while the first text is set (None: neither);
    // afterwards every field grows and shrinks from its left edge.
    stage::AutoSize txtAlign = stage::AutoSize::Left;
    // Multi-line, wrapped at the width.
    bool wordWrap = true;
    // Takes pointer input (links in it can be pressed).
    bool mouseEnabled = true;
};

// Read-only styled text fields with the same settings everywhere.
class TextfieldFactory {
public:
    static std::shared_ptr<stage::TextField> createHtmlTextField(const QString& text = {},
        std::shared_ptr<const stage::StyleSheet> styleSheet = nullptr, const HtmlTextFieldOptions& options = {});
};
