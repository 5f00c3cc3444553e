#pragma once

#include <QByteArray>
#include <pugixml.hpp>

namespace stage {

// Writes a document as UTF-8 without a declaration, one element a line down
// to a given element level; anything deeper stays on its ancestor's line,
// unindented, so the text grows with the content and never with its depth.
class XmlWriter {
public:
    // indentedLevels: how many element levels get lines of their own (the
    // root element is level 1), each level indented two spaces more.
    static QByteArray write(const pugi::xml_document& doc, int indentedLevels);
};

} // namespace stage
