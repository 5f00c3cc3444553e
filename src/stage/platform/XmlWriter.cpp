/*
 * Turns a pugixml tree into bytes by walking the upper levels itself and leaving the rest to
 * pugixml. writeNode() recurses while an element holds only elements and its level is below the
 * limit; otherwise pugixml prints the whole subtree on one line. Everything is appended, in
 * document order, to one byte array through ByteArrayWriter.
 */
#include "stage/platform/XmlWriter.h"

#include <cstring>

namespace stage {

namespace {

constexpr unsigned kFlat = pugi::format_raw | pugi::format_no_declaration;

// pugixml's output straight into the bytes that are written to the file.
class ByteArrayWriter : public pugi::xml_writer {
public:
    explicit ByteArrayWriter(QByteArray& bytes)
        : m_bytes(bytes)
    {
    }
    void write(const void* data, size_t size) override { m_bytes.append(static_cast<const char*>(data), static_cast<qsizetype>(size)); }
    ByteArrayWriter& operator<<(QByteArrayView text)
    {
        m_bytes.append(text);
        return *this;
    }

private:
    QByteArray& m_bytes;
};

// Line breaks may go only between such children, since beside text they would become content. A
// childless element gives false and is left to pugixml too.
bool hasOnlyElementChildren(const pugi::xml_node& node)
{
    if (!node.first_child())
        return false;
    for (const pugi::xml_node& child : node.children())
        if (child.type() != pugi::node_element)
            return false;
    return true;
}

// The element's start tag with its attributes, escaped as pugixml escapes them.
QByteArray startTag(const pugi::xml_node& element)
{
    pugi::xml_document shell;
    pugi::xml_node copy = shell.append_child(element.name());
    for (const pugi::xml_attribute& attribute : element.attributes())
        copy.append_copy(attribute);
    QByteArray tag;
    ByteArrayWriter out(tag);
    copy.print(out, "", kFlat | pugi::format_no_empty_element_tags, pugi::encoding_utf8);
    // The childless copy prints as a start tag and an end tag, so the name's length plus 3 is cut:
    // 7 bytes for "item".
    tag.chop(static_cast<qsizetype>(std::strlen(element.name())) + 3); // <name ...></name>
    return tag;
}

void writeNode(ByteArrayWriter& out, const pugi::xml_node& node, int level, int indentedLevels)
{
    const QByteArray indent(2 * (level - 1), ' ');
    // With indentedLevels 2 the root is opened up (1 < 2) and its children, at level 2, are
    // printed flat.
    if (level < indentedLevels && node.type() == pugi::node_element && hasOnlyElementChildren(node)) {
        out << indent << startTag(node) << "\n";
        for (const pugi::xml_node& child : node.children())
            writeNode(out, child, level + 1, indentedLevels);
        out << indent << "</" << node.name() << ">\n";
        return;
    }
    out << indent;
    node.print(out, "", kFlat, pugi::encoding_utf8);
    out << "\n";
}

} // namespace

QByteArray XmlWriter::write(const pugi::xml_document& doc, int indentedLevels)
{
    QByteArray bytes;
    ByteArrayWriter out(bytes);
    for (const pugi::xml_node& child : doc.children())
        writeNode(out, child, 1, indentedLevels);
    return bytes;
}

} // namespace stage
