/*
 * Turns markup or plain text into paragraphs of formatted runs, and converts between characters
 * and entities. For markup, Parser walks the input from one "<" to the next: the text between is
 * decoded and appended as runs, while tags push and pop a stack whose top holds the format and
 * link for new text. Paragraph breaks after a closing p stay pending until content or another
 * break needs them. A last pass copies alignment and leading from each paragraph's first run.
 * Input that does not scan as a tag or comment falls back to literal text, so there is no error
 * path.
 */
#include "stage/text/Markup.h"

#include "stage/text/StyleSheet.h"

#include <cmath>
#include <optional>

namespace stage {

namespace {
// Deeper nesting than this keeps its text but not its formatting.
constexpr std::size_t maxDepth = 100;
// The longest entity worth looking for a ";" for: "&#x10FFFF;" and a little slack.
constexpr qsizetype maxEntityLength = 12;

bool isNameStart(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

bool isNameChar(QChar c)
{
    const char16_t u = c.unicode();
    return isNameStart(c) || (u >= '0' && u <= '9') || u == '-' || u == '_' || u == ':' || u == '.';
}

bool isSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\n' || u == '\r' || u == '\f';
}

// Gives nullopt for no digits, a foreign digit, zero, a surrogate or a value above 0x10FFFF. The
// range is checked after each digit, so the value is at most 0x10FFFF before the next
// multiplication and cannot overflow 32 bits, however long the input.
std::optional<char32_t> codePoint(QStringView digits, int base)
{
    if (digits.isEmpty())
        return std::nullopt;
    char32_t value = 0;
    for (QChar c : digits) {
        const char16_t u = c.unicode();
        int d = -1;
        if (u >= '0' && u <= '9')
            d = u - '0';
        else if (base == 16 && u >= 'a' && u <= 'f')
            d = u - 'a' + 10;
        else if (base == 16 && u >= 'A' && u <= 'F')
            d = u - 'A' + 10;
        if (d < 0)
            return std::nullopt;
        value = value * static_cast<char32_t>(base) + static_cast<char32_t>(d);
        if (value > 0x10FFFF)
            return std::nullopt;
    }
    if (value == 0 || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    return value;
}

std::optional<QString> entityText(QStringView name)
{
    if (name == u"amp")
        return QStringLiteral("&");
    if (name == u"lt")
        return QStringLiteral("<");
    if (name == u"gt")
        return QStringLiteral(">");
    if (name == u"quot")
        return QStringLiteral("\"");
    if (name == u"apos")
        return QStringLiteral("'");
    if (name == u"nbsp")
        return QString(QChar(0x00A0));
    if (!name.startsWith(u'#'))
        return std::nullopt;
    // "#x2019" passes "2019" in base 16 and "#174" passes "174" in base 10. A bare "#" or "#x"
    // leaves no digits, which codePoint rejects.
    const bool hex = name.size() > 1 && (name[1] == u'x' || name[1] == u'X');
    const auto value = codePoint(name.mid(hex ? 2 : 1), hex ? 16 : 10);
    if (!value)
        return std::nullopt;
    return QString::fromUcs4(&*value, 1);
}

struct Tag {
    struct Attribute {
        QString name;
        QString value;
    };
    QString name; // lower case
    bool closing = false;
    bool selfClosing = false;
    std::vector<Attribute> attributes;
    qsizetype end = 0; // just after the '>'

    // The first of duplicate attributes wins. A missing one gives a null string, which isEmpty
    // treats like an empty value. Names are stored in lower case, so ask in lower case.
    QString attribute(QStringView attributeName) const
    {
        for (const Attribute& a : attributes)
            if (a.name == attributeName)
                return a.value;
        return {};
    }
};

qsizetype skipSpace(QStringView in, qsizetype i)
{
    while (i < in.size() && isSpace(in[i]))
        ++i;
    return i;
}

qsizetype skipName(QStringView in, qsizetype i)
{
    while (i < in.size() && isNameChar(in[i]))
        ++i;
    return i;
}

// The well-formed tag whose "<" is at pos, or nullopt.
std::optional<Tag> scanTag(QStringView in, qsizetype pos)
{
    Tag tag;
    qsizetype i = pos + 1;
    if (i < in.size() && in[i] == u'/') {
        tag.closing = true;
        ++i;
    }
    if (i >= in.size() || !isNameStart(in[i]))
        return std::nullopt;
    qsizetype start = i;
    i = skipName(in, i);
    tag.name = in.mid(start, i - start).toString().toLower();
    // Each pass either ends the tag or consumes one attribute, whose name has at least one
    // character, so the loop always advances. A closing tag may hold only spaces after its name;
    // anything else makes it text.
    for (;;) {
        i = skipSpace(in, i);
        if (i >= in.size())
            return std::nullopt;
        if (in[i] == u'>') {
            tag.end = i + 1;
            return tag;
        }
        if (in[i] == u'/' && i + 1 < in.size() && in[i + 1] == u'>' && !tag.closing) {
            tag.selfClosing = true;
            tag.end = i + 2;
            return tag;
        }
        if (tag.closing || !isNameStart(in[i]))
            return std::nullopt;
        Tag::Attribute attribute;
        start = i;
        i = skipName(in, i);
        attribute.name = in.mid(start, i - start).toString().toLower();
        i = skipSpace(in, i);
        if (i < in.size() && in[i] == u'=') {
            i = skipSpace(in, i + 1);
            if (i >= in.size())
                return std::nullopt;
            if (in[i] == u'"' || in[i] == u'\'') {
                // The search is for the same quote character, so a ">" or the other kind of quote
                // can stand inside the value. Without a closing quote the whole tag is rejected.
                const qsizetype close = in.indexOf(in[i], i + 1);
                if (close < 0)
                    return std::nullopt;
                attribute.value = Markup::decodeEntities(in.mid(i + 1, close - i - 1));
                i = close + 1;
            } else {
                start = i;
                // An unquoted value ends only at a space or ">", so in "<a href=x/>" the slash
                // belongs to the value and the tag is not self-closing.
                while (i < in.size() && !isSpace(in[i]) && in[i] != u'>')
                    ++i;
                attribute.value = Markup::decodeEntities(in.mid(start, i - start));
            }
        }
        tag.attributes.push_back(std::move(attribute));
    }
}

// Serves one run, which moves the document out. The input is a view and the context a reference,
// so both must outlive the parser.
class Parser {
public:
    Parser(QStringView input, const MarkupContext& context)
        : m_in(input)
        , m_context(context)
    {
        // The first paragraph exists before any input is read, so paragraphs.back() is valid
        // everywhere below and empty markup yields one empty paragraph.
        m_document.paragraphs.push_back({ context.base, {} });
    }

    TextDocument run()
    {
        qsizetype i = 0;
        while (i < m_in.size()) {
            const qsizetype lt = m_in.indexOf(u'<', i);
            const qsizetype textEnd = lt < 0 ? m_in.size() : lt;
            // Decoding happens after the split at "<", so "&lt;b&gt;" becomes visible text and is
            // never scanned as a tag. A decoded "&#10;" does break the paragraph, since addText
            // sees the result.
            if (textEnd > i)
                addText(Markup::decodeEntities(m_in.mid(i, textEnd - i)));
            if (lt < 0)
                break;
            i = readMarkup(lt);
        }
        finish();
        return std::move(m_document);
    }

private:
    // The format is complete, with everything inherited already in it, so popping an element
    // restores the enclosing format with nothing to undo. The link is an index into the document's
    // links, or -1 outside a link.
    struct Element {
        QString name;
        TextFormat format;
        int link;
    };

    // Handles what starts with the "<" at pos; returns where the text goes on.
    qsizetype readMarkup(qsizetype pos)
    {
        // The search starts past the opening four characters, so "<!-->" does not close itself. A
        // comment that never ends falls through to the literal "<" below.
        if (m_in.mid(pos).startsWith(u"<!--")) {
            const qsizetype end = m_in.indexOf(u"-->", pos + 4);
            if (end >= 0)
                return end + 3;
        } else if (const auto tag = scanTag(m_in, pos)) {
            if (tag->closing)
                closeElement(tag->name);
            else
                openElement(*tag);
            return tag->end;
        }
        // Only the "<" is consumed, so what follows is scanned afresh: in "<<b>" the second "<"
        // still opens a tag.
        addText(QStringLiteral("<"));
        return pos + 1;
    }

    const TextFormat& currentFormat() const { return m_stack.empty() ? m_context.base : m_stack.back().format; }
    int currentLink() const { return m_stack.empty() ? -1 : m_stack.back().link; }

    TextFormat sheetFormat(const QString& selector) const
    {
        const Style* style = m_context.sheet ? m_context.sheet->getStyle(selector) : nullptr;
        return style ? style->toTextFormat() : TextFormat {};
    }

    // Layers are merged in a fixed order: enclosing format, the element's own effect, the sheet's
    // style for the tag name, a:link, the class, then a:hover. An element inside a link gets the
    // link's styles through the enclosing format, not by being a link itself. A link's index is
    // never negative, so a hoveredLink of -1 matches none.
    TextFormat elementFormat(const Tag& tag, bool isLink, int link) const
    {
        TextFormat format = currentFormat();
        const QString& name = tag.name;
        if (name == u"b")
            format.bold = true;
        else if (name == u"i")
            format.italic = true;
        else if (name == u"u")
            format.underline = true;
        else if (name == u"font")
            applyFontAttributes(tag, format);
        else if (name == u"p")
            if (const auto align = TextFormat::parseAlign(tag.attribute(u"align")))
                format.align = align;
        format = format.mergedWith(sheetFormat(name));
        if (isLink)
            format = format.mergedWith(sheetFormat(QStringLiteral("a:link")));
        const QString className = tag.attribute(u"class").trimmed();
        if (!className.isEmpty())
            format = format.mergedWith(sheetFormat(QLatin1Char('.') + className));
        if (isLink && link == m_context.hoveredLink)
            format = format.mergedWith(sheetFormat(QStringLiteral("a:hover")));
        return format;
    }

    static void applyFontAttributes(const Tag& tag, TextFormat& format)
    {
        const QString face = tag.attribute(u"face").trimmed();
        if (!face.isEmpty())
            format.font = face;
        const QString size = tag.attribute(u"size").trimmed();
        bool ok = false;
        const double value = size.toDouble(&ok);
        if (ok && std::isfinite(value)) {
            // "+2" and "-2" are relative to the enclosing size.
            const bool relative = size.startsWith(u'+') || size.startsWith(u'-');
            format.size = relative ? format.size.value_or(12) + value : value;
        }
        if (const auto color = TextFormat::parseColor(tag.attribute(u"color")))
            format.color = color;
    }

    void openElement(const Tag& tag)
    {
        if (tag.name == u"br") {
            lineBreak();
            return;
        }
        if (m_stack.size() >= maxDepth)
            return;
        const QString href = tag.name == u"a" ? tag.attribute(u"href") : QString();
        const bool isLink = !href.isEmpty();
        // The index is taken before the href is appended, so the first link is 0. An a element
        // without an href keeps the enclosing link.
        const int link = isLink ? static_cast<int>(m_document.links.size()) : currentLink();
        if (isLink)
            m_document.links.push_back(href);
        // elementFormat reads the enclosing element from the top of the stack, so it has to run
        // before the push. beginParagraphElement reads the new top, so it has to run after it.
        m_stack.push_back({ tag.name, elementFormat(tag, isLink, link), link });
        if (tag.name == u"p")
            beginParagraphElement();
        if (tag.selfClosing)
            closeElement(tag.name);
    }

    // Closes the innermost element of that name and everything opened inside it: after
    // "<b><i>x</b>" neither bold nor italic remains. A closing tag with no match is ignored.
    void closeElement(const QString& name)
    {
        for (auto it = m_stack.rbegin(); it != m_stack.rend(); ++it) {
            if (it->name != name)
                continue;
            // base() of a reverse iterator points one element past it, so std::next is needed to
            // include the matched element in the erased range.
            m_stack.erase(std::next(it).base(), m_stack.end());
            // The break after a paragraph only counts when something follows it.
            if (name == u"p" && m_context.lineBreaks)
                m_breakPending = true;
            return;
        }
    }

    // Like the classic runtime, an opening p breaks only after an earlier
    // paragraph's end ("a<p>b</p>" is one paragraph).
    void beginParagraphElement()
    {
        if (!m_context.lineBreaks)
            return;
        // In "<p>a</p><p>b</p>" the first p takes over the empty initial paragraph and gives it
        // its format. Its end leaves a break pending, which the second p turns into a new
        // paragraph.
        if (m_breakPending)
            startParagraph();
        else if (m_document.paragraphs.back().runs.empty())
            m_document.paragraphs.back().format = currentFormat();
    }

    void startParagraph()
    {
        m_document.paragraphs.push_back({ currentFormat(), {} });
        m_breakPending = false;
    }

    // Makes a pending break real just before content arrives: "<p>a</p>b" has two paragraphs,
    // while "<p>a</p>" alone has one. Code that adds runs must get its paragraph here.
    TextParagraph& contentParagraph()
    {
        if (m_breakPending)
            startParagraph();
        return m_document.paragraphs.back();
    }

    void lineBreak()
    {
        if (!m_context.lineBreaks)
            return;
        // Called for its effect: it settles a pending break first, so "<p>a</p><br>b" gives three
        // paragraphs with an empty one between. startParagraph alone would clear the pending flag
        // and give only two.
        contentParagraph();
        startParagraph();
    }

    // Each "\r" and "\n" is a break of its own here, whereas plain takes "\r\n" as one. When the
    // context has no line breaks the characters are dropped and the text around them joins, so
    // "a\nb" reads "ab".
    void addText(const QString& text)
    {
        qsizetype start = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] != u'\r' && text[i] != u'\n')
                continue;
            appendRun(QStringView(text).mid(start, i - start));
            lineBreak();
            start = i + 1;
        }
        appendRun(QStringView(text).mid(start));
    }

    void appendRun(QStringView text)
    {
        if (text.isEmpty())
            return;
        TextParagraph& paragraph = contentParagraph();
        const TextFormat& format = currentFormat();
        const int link = currentLink();
        // Joins text that arrived in pieces: "a < b" comes as three calls but stays one run.
        // Comparing the link as well keeps neighbouring links apart when their formats are equal.
        if (!paragraph.runs.empty() && paragraph.runs.back().link == link && paragraph.runs.back().format == format)
            paragraph.runs.back().text += text;
        else
            paragraph.runs.push_back({ text.toString(), format, link });
    }

    // Paragraph settings (alignment, leading) also come from a span that starts the paragraph.
    void finish()
    {
        // A paragraph without runs keeps the alignment and leading it was started with.
        for (TextParagraph& paragraph : m_document.paragraphs) {
            if (paragraph.runs.empty())
                continue;
            paragraph.format.align = paragraph.runs.front().format.align;
            paragraph.format.leading = paragraph.runs.front().format.leading;
        }
    }

    QStringView m_in;
    const MarkupContext& m_context;
    std::vector<Element> m_stack;
    TextDocument m_document;
    bool m_breakPending = false;
};
}

TextDocument Markup::parse(QStringView markup, const MarkupContext& context)
{
    return Parser(markup, context).run();
}

TextDocument Markup::plain(QStringView text, const TextFormat& format)
{
    TextDocument document;
    qsizetype start = 0;
    // Runs one step past the last character so that the final line is flushed too. Empty text
    // gives one empty paragraph, and "a\n" gives "a" and an empty one.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        if (!end && text[i] != u'\r' && text[i] != u'\n')
            continue;
        TextParagraph paragraph { format, {} };
        if (i > start)
            paragraph.runs.push_back({ text.mid(start, i - start).toString(), format, -1 });
        document.paragraphs.push_back(std::move(paragraph));
        if (!end && text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    return document;
}

// Every "&" is escaped, even one that already begins an entity: "&amp;" becomes "&amp;amp;", which
// decodes back to "&amp;". Quotes are left as they are.
QString Markup::escape(QStringView text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (QChar c : text) {
        if (c == u'&')
            escaped += QLatin1String("&amp;");
        else if (c == u'<')
            escaped += QLatin1String("&lt;");
        else if (c == u'>')
            escaped += QLatin1String("&gt;");
        else
            escaped += c;
    }
    return escaped;
}

// Makes a single pass and does not look at its own output again, so "&amp;lt;" gives "&lt;" and
// not "<". An "&" that starts no known entity is copied as it is.
QString Markup::decodeEntities(QStringView text)
{
    if (!text.contains(u'&'))
        return text.toString();
    QString decoded;
    decoded.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] == u'&') {
            const qsizetype semicolon = text.mid(i + 1, maxEntityLength).indexOf(u';');
            if (semicolon >= 0) {
                if (const auto entity = entityText(text.mid(i + 1, semicolon))) {
                    decoded += *entity;
                    // The semicolon's position counts from just after the "&", so two more
                    // characters are skipped: for "&lt;" it is 2 and i moves on by 4.
                    i += semicolon + 2;
                    continue;
                }
            }
        }
        decoded += text[i];
        ++i;
    }
    return decoded;
}

} // namespace stage
