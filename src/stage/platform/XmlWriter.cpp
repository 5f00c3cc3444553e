#include "stage/platform/XmlWriter.h"

#include <cstring>
#include <sstream>
#include <string>

namespace stage {

namespace {

constexpr unsigned kFlat = pugi::format_raw | pugi::format_no_declaration;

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
std::string startTag(const pugi::xml_node& element)
{
    pugi::xml_document shell;
    pugi::xml_node copy = shell.append_child(element.name());
    for (const pugi::xml_attribute& attribute : element.attributes())
        copy.append_copy(attribute);
    std::ostringstream out;
    copy.print(out, "", kFlat | pugi::format_no_empty_element_tags, pugi::encoding_utf8);
    std::string tag = out.str(); // <name ...></name>
    tag.resize(tag.size() - std::strlen(element.name()) - 3);
    return tag;
}

void writeNode(std::ostringstream& out, const pugi::xml_node& node, int level, int indentedLevels)
{
    const std::string indent(static_cast<size_t>(2 * (level - 1)), ' ');
    if (level < indentedLevels && node.type() == pugi::node_element && hasOnlyElementChildren(node)) {
        out << indent << startTag(node) << '\n';
        for (const pugi::xml_node& child : node.children())
            writeNode(out, child, level + 1, indentedLevels);
        out << indent << "</" << node.name() << ">\n";
        return;
    }
    out << indent;
    node.print(out, "", kFlat, pugi::encoding_utf8);
    out << '\n';
}

} // namespace

QByteArray XmlWriter::write(const pugi::xml_document& doc, int indentedLevels)
{
    std::ostringstream out;
    for (const pugi::xml_node& child : doc.children())
        writeNode(out, child, 1, indentedLevels);
    return QByteArray::fromStdString(out.str());
}

} // namespace stage
