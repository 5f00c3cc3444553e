#pragma once

#include "stage/text/TextFormat.h"

#include <QString>
#include <vector>

namespace stage {

// A stretch of characters in one format; link indexes TextDocument::links (-1: none).
struct TextRun {
    QString text;
    TextFormat format;
    int link = -1;
};

// One paragraph: its own alignment and leading (from format) and its runs.
struct TextParagraph {
    TextFormat format;
    std::vector<TextRun> runs;

    QString text() const;
};

// Text resolved into paragraphs of formatted runs, ready to be laid out.
// Every format in it has all of its fields set.
struct TextDocument {
    std::vector<TextParagraph> paragraphs;
    std::vector<QString> links; // hrefs

    // The characters with paragraphs joined by "\r".
    QString plainText() const;
    bool isEmpty() const;
    // Every run in this colour (0xRRGGBB).
    void setColor(std::uint32_t rgb);
};

} // namespace stage
