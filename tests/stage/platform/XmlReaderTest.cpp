/*
 * Checks the limits of the XML reader, its parsing in place, and the layout the writer gives to
 * deep content. The reader has two entry points: parse() leaves its input alone, while
 * parseInPlace() uses the caller's buffer as storage for the text. Both must accept the same
 * documents and report the same problems, so the cases go through both. The writer is tested on a
 * document the reader has built, and its output is read back and written again.
 */
#include "stage/platform/XmlReader.h"
#include "stage/platform/XmlWriter.h"

#include <gtest/gtest.h>

using stage::XmlReader;
using stage::XmlWriter;

namespace {
QByteArray nested(int depth, const QByteArray& inside = "text")
{
    return QByteArray("<e>").repeated(depth) + inside + QByteArray("</e>").repeated(depth);
}
}

TEST(XmlReader, RefusesDocumentsBeyondItsLimits)
{
    // The tags "<e>" and "</e>" take 7 bytes, so kMaxBytes - 7 spaces between them make a document
    // of exactly kMaxBytes, and one space more crosses the limit.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* problem; // "" when the document is read
    } cases[] = {
        { "as deep as allowed", nested(XmlReader::kMaxDepth), "" },
        { "one level deeper", nested(XmlReader::kMaxDepth + 1), "elements nest deeper than 64 levels" },
        { "ten thousand deep", nested(10000), "elements nest deeper than 64 levels" },
        { "as large as allowed", "<e>" + QByteArray(XmlReader::kMaxBytes - 7, ' ') + "</e>", "" },
        { "one byte larger", "<e>" + QByteArray(XmlReader::kMaxBytes - 6, ' ') + "</e>", "larger than 16777216 bytes" },
        { "not well-formed", "<e>", "not well-formed" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pugi::xml_document doc;
        QString problem;
        const bool read = XmlReader::parse(c.bytes, doc, &problem);
        EXPECT_EQ(read, QByteArray(c.problem).isEmpty());
        // Compares as much of the problem as the case spells out, so a longer message still
        // passes.
        EXPECT_EQ(problem.left(qstrlen(c.problem)), QString::fromUtf8(c.problem)) << problem.toStdString();
        EXPECT_EQ(bool(doc.first_child()), read);

        // The parser writes into the buffer it is given, so it gets a QByteArray of its own and
        // the case's bytes stay as they were.
        QByteArray inPlace = c.bytes;
        pugi::xml_document built;
        QString inPlaceProblem;
        EXPECT_EQ(XmlReader::parseInPlace(inPlace, built, &inPlaceProblem), read);
        EXPECT_EQ(inPlaceProblem, problem);
        EXPECT_EQ(bool(built.first_child()), read);
    }
}

// In place, the document's text is the bytes' own, with references resolved as in a copy.
TEST(XmlReader, InPlaceBuildsTheDocumentInTheBytes)
{
    QByteArray bytes = "<r><name>Leo</name><title a=\"&lt;x&gt;\">&lt;p&gt;Hi&#0;!&lt;/p&gt;</title></r>";
    const QByteArray original = bytes;
    pugi::xml_document doc;
    ASSERT_TRUE(XmlReader::parseInPlace(bytes, doc));
    const char* name = doc.child("r").child("name").text().get();
    EXPECT_STREQ(name, "Leo");
    // The text pointer lies within the buffer, so bytes must outlive doc.
    EXPECT_TRUE(name >= bytes.constData() && name < bytes.constData() + bytes.size());
    pugi::xml_document copy;
    ASSERT_TRUE(XmlReader::parse(original, copy));
    for (const pugi::xml_document* d : { &doc, &copy }) {
        EXPECT_STREQ(d->child("r").child("title").text().get(), "<p>Hi!</p>");
        EXPECT_STREQ(d->child("r").child("title").attribute("a").value(), "<x>");
    }
}

// However deep a document is, its rewrite grows with what it holds, not with its depth.
TEST(XmlWriter, DeepContentStaysOnItsRecordsLine)
{
    // The two elements around the record bring the depth to 61 + 2 = 63 levels, within the limit
    // of 64.
    const QByteArray record = nested(XmlReader::kMaxDepth - 3, "&lt;b&gt; &amp; \"x\"");
    const QByteArray file = "<App-data><firstRun>false</firstRun><completedActivities>" + record + "</completedActivities></App-data>";
    pugi::xml_document doc;
    ASSERT_TRUE(XmlReader::parse(file, doc));
    // Three levels get lines of their own: the root, its children and the record, indented by 0, 2
    // and 4 spaces. What is nested deeper stays on the record's line.
    const QByteArray written = XmlWriter::write(doc, 3);
    EXPECT_EQ(written,
        "<App-data>\n  <firstRun>false</firstRun>\n  <completedActivities>\n    " + nested(XmlReader::kMaxDepth - 3, "&lt;b&gt; &amp; \"x\"")
            + "\n  </completedActivities>\n</App-data>\n");
    pugi::xml_document again;
    ASSERT_TRUE(XmlReader::parse(written, again));
    EXPECT_EQ(XmlWriter::write(again, 3), written);
}
