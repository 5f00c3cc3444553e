#include "stage/platform/XmlReader.h"

#include <cstring>
#include <string>

namespace stage {

namespace {

bool xmlCanHold(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Reads the reference whose name runs from `name` to `end` (the ';').
// Returns false when it is not a reference (then it stays text as written).
bool resolve(const char* name, const char* end, std::string& out)
{
    const std::string_view text(name, static_cast<size_t>(end - name));
    static const std::pair<std::string_view, char> kNamed[] = { { "lt", '<' }, { "gt", '>' }, { "amp", '&' }, { "apos", '\'' }, { "quot", '"' } };
    for (const auto& [entity, c] : kNamed) {
        if (text == entity) {
            out += c;
            return true;
        }
    }
    if (text.size() < 2 || text[0] != '#')
        return false;
    const bool hex = text[1] == 'x';
    const std::string_view digits = text.substr(hex ? 2 : 1);
    if (digits.empty())
        return false;
    char32_t code = 0;
    bool outOfRange = false;
    for (const char d : digits) {
        int value;
        if (d >= '0' && d <= '9')
            value = d - '0';
        else if (hex && d >= 'a' && d <= 'f')
            value = d - 'a' + 10;
        else if (hex && d >= 'A' && d <= 'F')
            value = d - 'A' + 10;
        else
            return false;
        if (!outOfRange)
            code = code * (hex ? 16 : 10) + static_cast<char32_t>(value);
        outOfRange = outOfRange || code > 0x10FFFF;
    }
    // A reference to a character XML cannot hold stands for nothing.
    if (!outOfRange && xmlCanHold(code))
        appendUtf8(out, code);
    return true;
}

// The longest reference worth looking at: "&#x10FFFF;" with leading zeros to spare.
constexpr std::ptrdiff_t kMaxReference = 16;

// Returns true and fills out when the text has references to resolve.
bool resolveReferences(const char* text, std::string& out)
{
    if (!std::strchr(text, '&'))
        return false;
    out.clear();
    for (const char* p = text; *p;) {
        if (*p == '&') {
            const char* end = p + 1;
            while (*end && *end != ';' && *end != '&' && end - p < kMaxReference)
                ++end;
            if (*end == ';' && resolve(p + 1, end, out)) {
                p = end + 1;
                continue;
            }
        }
        out += *p++;
    }
    return true;
}

class Resolver : public pugi::xml_tree_walker {
public:
    bool tooDeep = false;

    bool for_each(pugi::xml_node& node) override
    {
        const pugi::xml_node_type type = node.type();
        if (type == pugi::node_element) {
            // depth() counts from 0 for the root element.
            if (depth() + 1 > XmlReader::kMaxDepth) {
                tooDeep = true;
                return false;
            }
            for (pugi::xml_attribute attribute = node.first_attribute(); attribute; attribute = attribute.next_attribute())
                if (resolveReferences(attribute.value(), m_resolved))
                    attribute.set_value(m_resolved.c_str());
        } else if (type == pugi::node_pcdata && resolveReferences(node.value(), m_resolved)) {
            node.set_value(m_resolved.c_str());
        }
        return true;
    }

private:
    std::string m_resolved;
};

} // namespace

namespace {

// Parses with load (pugixml's load_buffer or load_buffer_inplace over the bytes), then checks
// the depth and resolves the references.
template<class Load>
bool parseWith(qsizetype size, pugi::xml_document& doc, QString* problem, Load load)
{
    doc.reset();
    if (size > XmlReader::kMaxBytes) {
        if (problem)
            *problem = QStringLiteral("larger than %1 bytes").arg(XmlReader::kMaxBytes);
        return false;
    }
    const pugi::xml_parse_result result = load(pugi::parse_default & ~pugi::parse_escapes);
    if (!result) {
        if (problem)
            *problem = QStringLiteral("not well-formed: %1 at offset %2").arg(QString::fromUtf8(result.description())).arg(result.offset);
        doc.reset();
        return false;
    }
    Resolver resolver;
    doc.traverse(resolver);
    if (resolver.tooDeep) {
        if (problem)
            *problem = QStringLiteral("elements nest deeper than %1 levels").arg(XmlReader::kMaxDepth);
        doc.reset();
        return false;
    }
    return true;
}

} // namespace

bool XmlReader::parse(const QByteArray& bytes, pugi::xml_document& doc, QString* problem)
{
    return parseWith(bytes.size(), doc, problem,
        [&](unsigned options) { return doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()), options); });
}

bool XmlReader::parseInPlace(QByteArray& bytes, pugi::xml_document& doc, QString* problem)
{
    return parseWith(bytes.size(), doc, problem,
        [&](unsigned options) { return doc.load_buffer_inplace(bytes.data(), static_cast<size_t>(bytes.size()), options); });
}

std::optional<XmlReader::Run> XmlReader::textAsWritten(const QByteArray& parsed, const QByteArray& source, const pugi::xml_node& element)
{
    const pugi::xml_node text = element.first_child();
    if (text.type() != pugi::node_pcdata || text.next_sibling())
        return std::nullopt;
    // A text set after the parse, or a document converted from another
    // encoding, lives outside the parsed bytes.
    const char* value = text.value();
    if (value < parsed.constData() || value >= parsed.constData() + parsed.size())
        return std::nullopt;
    const Run run { value - parsed.constData(), static_cast<qsizetype>(std::strlen(value)) };
    // As written, the text runs up to the element's end tag, the only markup starting with "</".
    const QByteArrayView written = QByteArrayView(source).sliced(std::min(run.offset, source.size()));
    if (!written.startsWith(QByteArrayView(value, run.size)) || !written.sliced(std::min(run.size, written.size())).startsWith("</"))
        return std::nullopt;
    return run;
}

} // namespace stage
