#pragma once

#include "stage/text/Forward.h"
#include "stage/text/TextDocument.h"

#include <QStringView>

namespace stage {

// What markup is resolved against.
struct MarkupContext {
    TextFormat base;                    // every field set
    const StyleSheet* sheet = nullptr;  // borrowed; may be null
    int hoveredLink = -1;               // the link drawn in its a:hover style
    bool lineBreaks = true;             // false for a single-line field: breaks in markup are dropped
};

// The HTML subset of text fields: p and span (with class), br, a href, b, i, u,
// font (face, size, color), numeric character references and the five XML
// entities. Raw "\r" and "\n" break paragraphs. Unknown elements are ignored
// but keep their text; anything that is not a well-formed tag (a lone "<", a
// tag that never closes) is kept as text. Parsing never fails.
class Markup {
public:
    static TextDocument parse(QStringView markup, const MarkupContext& context);
    // Plain text in one format: "\r", "\n" and "\r\n" break paragraphs.
    static TextDocument plain(QStringView text, const TextFormat& format);
    // Text as markup that shows it unchanged.
    static QString escape(QStringView text);
    // "&amp;", "&#174;", "&#x2019;" ... replaced by their characters; anything else kept.
    static QString decodeEntities(QStringView text);
};

} // namespace stage
