#pragma once

#include <QByteArray>
#include <QString>
#include <pugixml.hpp>

namespace stage {

// Parses XML that may come from anywhere (the user data file, the catalogue,
// art) within limits far above anything the app writes or ships, so that a
// hostile file costs bounded time and memory.
class XmlReader {
public:
    static constexpr qint64 kMaxBytes = 16 * 1024 * 1024;
    // Elements inside elements, the root element being level 1.
    static constexpr int kMaxDepth = 64;

    // False, with the reason in problem, for a document that is larger or
    // deeper than the limits or not well-formed. Character references are
    // resolved here rather than by pugixml, so that one naming a character XML
    // cannot hold (&#0;) is dropped instead of ending the text it sits in.
    static bool parse(const QByteArray& bytes, pugi::xml_document& doc, QString* problem = nullptr);
    // The same without a copy of a large file's text: the document is built
    // in the bytes themselves, which it points into, so they must outlive it
    // and not change meanwhile.
    static bool parseInPlace(QByteArray& bytes, pugi::xml_document& doc, QString* problem = nullptr);
};

} // namespace stage
