/*
 * Checks how markup becomes a TextDocument of paragraphs, each holding runs of text with one
 * format. The tables compare plain text alone, covering entities, paragraph breaks and malformed
 * tags. The later tests look into the runs to see how style sheet rules, inline tags and link
 * states combine over a base format. Plain text and escaping are checked last, as the routes for
 * text that is not markup.
 */
#include "stage/text/Markup.h"
#include "stage/text/StyleSheet.h"

#include <gtest/gtest.h>

using namespace stage;

namespace {
// Gives each property used here a definite value, so a run that no style touches can still be
// compared, such as the left alignment of an unstyled paragraph.
TextFormat baseFormat()
{
    TextFormat f;
    f.font = QStringLiteral("Arial");
    f.size = 12;
    f.color = 0x000000;
    f.bold = false;
    f.italic = false;
    f.underline = false;
    f.align = TextAlign::Left;
    f.leading = 0;
    f.letterSpacing = 0;
    return f;
}

// The hovered argument is an index into the document's links, and -1 means that none is hovered.
// Passing false for lineBreaks parses as a single-line field does.
TextDocument parse(const QString& markup, const StyleSheet* sheet = nullptr, int hovered = -1, bool lineBreaks = true)
{
    return Markup::parse(markup, MarkupContext { baseFormat(), sheet, hovered, lineBreaks });
}

// Arguments left empty stay unset in the style, so those properties come from the enclosing
// format. The font family is set on each style made here, so it cannot be used to test
// inheritance.
Style style(std::optional<double> size, std::optional<QString> color, std::optional<QString> weight = {}, std::optional<TextAlign> align = {})
{
    Style s;
    s.fontFamily = QStringLiteral("Arial");
    s.fontSize = size;
    s.color = color;
    s.fontWeight = weight;
    s.textAlign = align;
    return s;
}
}

struct TextCase {
    const char* markup;
    const char* shown; // plain text, paragraphs joined by '|'
};

class MarkupText : public ::testing::TestWithParam<TextCase> { };

TEST_P(MarkupText, ShowsTheExpectedCharactersAndParagraphs)
{
    QString expected = QString::fromUtf8(GetParam().shown);
    // plainText() separates paragraphs with a carriage return. The bar stands for it in the
    // tables, so no case can use a literal bar in its expected text.
    expected.replace(QLatin1Char('|'), QLatin1Char('\r'));
    EXPECT_EQ(parse(QString::fromUtf8(GetParam().markup)).plainText(), expected);
}

// A reference that names no valid character stays as typed: zero, the surrogate 0xD800, and
// 1114112, which is 0x110000, one past the last code point. 0x1F600 is valid but lies above
// 0xFFFF, so it takes two QChars in the result.
INSTANTIATE_TEST_SUITE_P(Entities, MarkupText,
    ::testing::Values(
        TextCase { "Club&#174;", "Club\u00AE" },
        TextCase { "0&#8211;3 months", "0\u20133 months" },
        TextCase { "baby&#x2019;s", "baby\u2019s" },
        TextCase { "&amp; &lt; &gt; &quot; &apos;", "& < > \" '" },
        TextCase { "<p class=\"x\">Nurtola&#174; &amp; you</p>", "Nurtola\u00AE & you" },
        TextCase { "a &#0; b", "a &#0; b" },
        TextCase { "&#xD800; &#1114112; &#12a; &bogus; & alone", "&#xD800; &#1114112; &#12a; &bogus; & alone" },
        TextCase { "&#x1F600;", "\U0001F600" }));

// Closing a paragraph does not by itself add an empty one after it, so "<p>only</p>" gives one
// paragraph, while a final <br> does leave an empty last one. Raw newlines count as breaks too:
// the one between two <p> elements yields an empty paragraph, and \r\n yields two breaks.
INSTANTIATE_TEST_SUITE_P(Paragraphs, MarkupText,
    ::testing::Values(
        TextCase { "<p>one</p><p>two</p>", "one|two" },
        TextCase { "<p>only</p>", "only" },
        TextCase { "one<br/>two<br>three", "one|two|three" },
        TextCase { "trailing<br>", "trailing|" },
        TextCase { "raw\nnew\rlines", "raw|new|lines" },
        TextCase { "crlf\r\ncounts twice", "crlf||counts twice" },
        TextCase { "<span>Skills: </span><p>crawling</p>after", "Skills: crawling|after" },
        TextCase { "<p>a</p><p></p><p>b</p>", "a||b" },
        TextCase { "<p>a</p>\n<p>b</p>", "a||b" }));

// A tag or comment that never ends is kept as text, as is a '<' that starts no tag name. A
// well-formed tag that is unknown or has no partner vanishes and leaves its content, and stray
// </p> tags create no paragraphs.
INSTANTIATE_TEST_SUITE_P(BadMarkupShownAsText, MarkupText,
    ::testing::Values(
        TextCase { "1 < 2", "1 < 2" },
        TextCase { "<", "<" },
        TextCase { "ends with <p class=\"x\"", "ends with <p class=\"x\"" },
        TextCase { "<a href='unclosed>text", "<a href='unclosed>text" },
        TextCase { "<b>never closed", "never closed" },
        TextCase { "closing </b>nothing", "closing nothing" },
        TextCase { "<3 <<>> </ >", "<3 <<>> </ >" },
        TextCase { "<!-- note -->kept<!-- open", "kept<!-- open" },
        TextCase { "<blink>unknown</blink> tags", "unknown tags" },
        TextCase { "</p></p>x", "x" }));

// The accent style sets no size or weight, so the second run shows 37.5 and bold from the
// enclosing title class while its colour is replaced.
TEST(Markup, ClassStylesApplyToTheirRunsAndInherit)
{
    StyleSheet sheet;
    sheet.setStyle(QStringLiteral(".title"), style(37.5, QStringLiteral("#005691"), QStringLiteral("bold")));
    sheet.setStyle(QStringLiteral(".accent"), style({}, QStringLiteral("#a5c54c")));
    const TextDocument doc = parse(QStringLiteral("<p class=\"title\">Bath <span class=\"accent\">time</span></p>"), &sheet);
    ASSERT_EQ(doc.paragraphs.size(), 1u);
    const auto& runs = doc.paragraphs[0].runs;
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, QStringLiteral("Bath "));
    EXPECT_EQ(runs[0].format.size, 37.5);
    EXPECT_EQ(runs[0].format.color, 0x005691u);
    EXPECT_EQ(runs[0].format.bold, true);
    EXPECT_EQ(runs[1].format.size, 37.5);
    EXPECT_EQ(runs[1].format.color, 0xa5c54cu);
    EXPECT_EQ(runs[1].format.bold, true);
}

// Alignment may come from a class or from the align attribute. The middle paragraph has neither
// and must return to the base format's left, which shows that the centring before it does not
// carry over.
TEST(Markup, ParagraphsKeepTheirOwnAlignment)
{
    StyleSheet sheet;
    sheet.setStyle(QStringLiteral(".centred"), style({}, {}, {}, TextAlign::Center));
    const TextDocument doc = parse(QStringLiteral("<p class=\"centred\">head</p><p>body</p><p align=\"right\">end</p>"), &sheet);
    ASSERT_EQ(doc.paragraphs.size(), 3u);
    EXPECT_EQ(doc.paragraphs[0].format.align, TextAlign::Center);
    EXPECT_EQ(doc.paragraphs[1].format.align, TextAlign::Left);
    EXPECT_EQ(doc.paragraphs[2].format.align, TextAlign::Right);
}

TEST(Markup, TagSelectorsAndInlineTagsFormat)
{
    StyleSheet sheet;
    sheet.setStyle(QStringLiteral("p"), style(20, QStringLiteral("#666666")));
    const TextDocument doc = parse(QStringLiteral("<p><b>B</b><i>I</i><u>U</u><font face=\"_sans\" size=\"+4\" color=\"#ff0000\">F</font></p>"), &sheet);
    const auto& runs = doc.paragraphs.at(0).runs;
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].format.bold, true);
    EXPECT_EQ(runs[1].format.italic, true);
    EXPECT_EQ(runs[2].format.underline, true);
    EXPECT_EQ(runs[3].format.font, QStringLiteral("_sans"));
    // A size with a sign is relative to the inherited one: 20 from the p rule plus 4 gives 24.
    EXPECT_EQ(runs[3].format.size, 24.0);
    EXPECT_EQ(runs[3].format.color, 0xff0000u);
    // The fourth run is left out because its font tag overrides both colour and size.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(runs[i].format.color, 0x666666u) << i;
        EXPECT_EQ(runs[i].format.size, 20.0) << i;
    }
}

TEST(Markup, LinksTakeLinkStylesAndTheHoveredOneItsHoverStyle)
{
    StyleSheet sheet;
    Style link;
    link.color = QStringLiteral("#0087cc");
    link.textDecoration = QStringLiteral("none");
    sheet.setStyle(QStringLiteral("a:link"), link);
    Style hover = link;
    hover.textDecoration = QStringLiteral("underline");
    sheet.setStyle(QStringLiteral("a:hover"), hover);
    // This splits into four runs, "see ", "one", " or " and "two", so the links are runs 1 and 3.
    // Both quote styles around href are covered.
    const QString markup = QStringLiteral("see <a href=\"event:one\">one</a> or <a href='http://two'>two</a>");

    const TextDocument idle = parse(markup, &sheet);
    ASSERT_EQ(idle.links, (std::vector<QString> { QStringLiteral("event:one"), QStringLiteral("http://two") }));
    const auto& runs = idle.paragraphs.at(0).runs;
    ASSERT_EQ(runs.size(), 4u);
    // A run's link is its index in the document's links, in order of appearance, or -1 for
    // ordinary text.
    EXPECT_EQ(runs[0].link, -1);
    EXPECT_EQ(runs[1].link, 0);
    EXPECT_EQ(runs[1].format.color, 0x0087ccu);
    EXPECT_EQ(runs[1].format.underline, false);
    EXPECT_EQ(runs[3].link, 1);

    // Hovering is an input to parsing, so the same markup is parsed again with link 1 hovered.
    // Link 0 must keep the idle style.
    const TextDocument hovered = parse(markup, &sheet, 1);
    EXPECT_EQ(hovered.paragraphs.at(0).runs[1].format.underline, false);
    EXPECT_EQ(hovered.paragraphs.at(0).runs[3].format.underline, true);
}

// Breaks are removed without a space in their place, so neighbouring words run together.
TEST(Markup, SingleLineFieldsDropMarkupBreaks)
{
    EXPECT_EQ(parse(QStringLiteral("<p>one</p><p>two</p>three<br>four\nfive"), nullptr, -1, false).plainText(),
        QStringLiteral("onetwothreefourfive"));
}

// Here \r\n is a single break, whereas the markup parser counts it as two. Empty text still gives
// one paragraph, so there is a first paragraph to read.
TEST(Markup, PlainTextBreaksOnEveryKindOfNewline)
{
    EXPECT_EQ(Markup::plain(u"a\nb\r\nc\rd", baseFormat()).plainText(), QStringLiteral("a\rb\rc\rd"));
    EXPECT_EQ(Markup::plain(u"", baseFormat()).paragraphs.size(), 1u);
}

TEST(Markup, EscapedTextReadsBackUnchanged)
{
    // The text already contains "&amp;", so escaping must also cover the ampersand; otherwise it
    // would read back as a bare "&".
    const QString text = QStringLiteral("1 < 2 & 3 > 2 &amp; <b>");
    EXPECT_EQ(parse(Markup::escape(text)).plainText(), text);
}
