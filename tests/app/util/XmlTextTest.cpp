/*
 * Checks how XmlText cleans text for storing in XML and reads it back from pugixml nodes. The
 * tests walk tables of cases or a small parsed document; SCOPED_TRACE names the case in a failure
 * message, and EXPECT checks let later cases run after one fails. The last test ties two functions
 * together: fromUtf8 must give what storable gives for the decoded bytes, so a new rule in one
 * must reach the other.
 */
#include "app/util/XmlText.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace {
// Returns the whole document, because pugixml nodes only point into it: a caller must keep the
// result in a variable while it uses a node.
pugi::xml_document parsed(const char* xml)
{
    pugi::xml_document doc;
    // EXPECT and not ASSERT, because ASSERT returns without a value and so compiles only in
    // functions returning void.
    EXPECT_TRUE(doc.load_string(xml)) << xml;
    return doc;
}
} // namespace

TEST(XmlTextStorable, KeepsWhatXmlCanHoldAndDropsOrMendsTheRest)
{
    const QChar high(0xD83D), low(0xDE00); // one emoji as a surrogate pair
    // A text with a zero character is joined from pieces, since a C string would end there. Of two
    // highs before a low, only the one next to the low forms a pair.
    const struct {
        const char* what;
        QString text;
        QString stored;
    } cases[] = {
        { "plain text", "Looks at faces", "Looks at faces" },
        { "tabs and line ends", "a\tb\nc", "a\tb\nc" },
        { "a pair", QString("smile ") + high + low, QString("smile ") + high + low },
        { "control characters", QString("fe") + QChar(0x03) + "ma" + QChar(0x00) + "le", "female" },
        { "a carriage return", "Le\ro", "Le\no" },
        { "a carriage return and line feed", "Le\r\no", "Le\no" },
        { "a lone high surrogate at the end", QString("ab") + high, "ab" },
        { "a lone low surrogate", QString("a") + low + "b", "ab" },
        { "two highs then a low", QString("a") + high + high + low, QString("a") + high + low },
        { "non-characters", QString("x") + QChar(0xFFFE) + QChar(0xFFFF) + "y", "xy" },
        { "a pair after something mended", QString("\x01") + high + low + "\r", QString(high) + low + "\n" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(XmlText::storable(c.text), c.stored);
    }
}

TEST(XmlTextText, JoinsTheElementsTextAndCdataLeavingOutInnerElements)
{
    const auto doc = parsed("<r><one>Leo</one><cdata><![CDATA[<p>Hi</p>]]></cdata><mixed>fe<b>x</b>ma<![CDATA[le]]></mixed>"
                            "<inner><b>x</b></inner><empty/></r>");
    const pugi::xml_node root = doc.child("r");
    EXPECT_EQ(XmlText::childText(root, "one"), "Leo");
    EXPECT_EQ(XmlText::childText(root, "cdata"), "<p>Hi</p>");
    // The pieces fe, ma and le are joined across the inner element, whose own x is skipped.
    EXPECT_EQ(XmlText::childText(root, "mixed"), "female");
    EXPECT_EQ(XmlText::childText(root, "inner"), "");
    EXPECT_EQ(XmlText::childText(root, "empty"), "");
    // A missing child reads like an empty one, so the result cannot tell them apart.
    EXPECT_EQ(XmlText::childText(root, "missing"), "");
}

// Dates are whole milliseconds; any other text reads as the real-number parse reads it.
TEST(XmlTextDateValue, ReadsWholeNumbersExactlyAndEverythingElseAsARealNumber)
{
    const struct {
        const char* attribute;
        // Compared exactly: doubles hold whole numbers up to 2^53, about 9.0e15, so 1767000000123
        // must come back to the last digit. 9223372036854775807 lies above that and is expected as
        // the nearest double, 2^63.
        double date;
    } cases[] = {
        { R"(date="1767000000123")", 1767000000123.0 },
        { R"(date="-86400000")", -86400000.0 },
        { R"(date="007")", 7.0 },
        { R"(date="1767000000123.5")", 1767000000123.5 },
        { R"(date=" 1767000000123 ")", 1767000000123.0 },
        { R"(date="+5")", 5.0 },
        { R"(date="1.767e12")", 1.767e12 },
        { R"(date="9223372036854775807")", 9223372036854775807.0 },
        { R"(date="99999999999999999999")", 1e20 }, // beyond 64 bits
        { R"(date="-99999999999999999999")", -1e20 },
        { R"(date="12 May")", 0.0 },
        { R"(date="0x10")", 0.0 },
        { R"(date="")", 0.0 },
        { "", 0.0 }, // no date at all
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attribute);
        const auto doc = parsed(("<memory " + std::string(c.attribute) + "/>").c_str());
        EXPECT_EQ(XmlText::dateValue(doc.child("memory"), "date"), c.date);
    }
}

// Text read from a file is what storable makes of it, plain ASCII or not.
TEST(XmlTextFromUtf8, ReadsAsStorableTextOfTheBytes)
{
    const struct {
        const char* what;
        // These are C strings, so no case can hold a zero byte. The literal for the bad byte is
        // split, since its b would otherwise be read as part of the hex escape.
        const char* bytes;
        QString text;
    } cases[] = {
        { "nothing", "", "" },
        { "plain text", "Looks at faces", "Looks at faces" },
        { "tabs, line ends and the delete character", "a\tb\nc\x7f", "a\tb\nc\x7f" },
        { "control characters", "fe\x03ma\x1fle", "female" },
        { "a carriage return and line feed", "Le\r\no", "Le\no" },
        { "letters beyond ASCII", "H\u00e9 \U0001F600", QString::fromUtf8("H\u00e9 \U0001F600") },
        { "a non-character", "x\xef\xbf\xbey", "xy" },
        { "a byte that is no UTF-8", "a\xff" "b", QString("a") + QChar(0xFFFD) + "b" },
        { "a control character after text beyond ASCII", "\u00e9\x01", QString::fromUtf8("\u00e9") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(XmlText::fromUtf8(c.bytes), c.text);
        EXPECT_EQ(XmlText::fromUtf8(c.bytes), XmlText::storable(QString::fromUtf8(c.bytes)));
    }
}
