#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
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

    // Where an element's text stands in the file: `parsed` holds the bytes a
    // document was parsed in place in, `source` those bytes as read. None
    // unless the element's only content is one piece of character data the
    // parse left as written (no reference, CDATA section or line end it
    // changed), so that replacing that run of source changes that text alone.
    struct Run {
        qsizetype offset = 0;
        qsizetype size = 0;
    };
    static std::optional<Run> textAsWritten(const QByteArray& parsed, const QByteArray& source, const pugi::xml_node& element);
};

} // namespace stage
