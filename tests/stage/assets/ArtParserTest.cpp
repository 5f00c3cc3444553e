/*
 * Feeds short SVG strings to ArtParser::parse and checks the node tree, the log lines and the
 * exceptions that come back. A helper wraps a body in an svg root, and two accessors unpack the
 * groups and drawings held in a node's variant content. The tests rest on one distinction: an
 * element with an id gets a node of its own with a placement, while neighbouring unnamed shapes
 * are gathered as items of one drawing. Where messages matter, a LogCapture must exist before
 * parsing starts.
 */
#include "stage/assets/ArtParser.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace stage;

namespace {

// The default root has no viewBox, so one user unit is one design unit. Both arguments go into a
// single arg call, which replaces them in one pass, so a percent sign in the body is not taken for
// a placeholder.
ArtDocument parse(const QString& body, const QString& rootAttributes = QStringLiteral("width=\"480\" height=\"800\""))
{
    const QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" %1>%2</svg>").arg(rootAttributes, body);
    return ArtParser::parse(svg.toUtf8(), QStringLiteral("Test.svg"), QString());
}

// The reference points into the document, so the document must outlive it. std::get throws if the
// root is not a group, which fails the test.
const std::vector<ArtNode>& rootChildren(const ArtDocument& d)
{
    return std::get<ArtGroup>(d.root.content).children;
}

const std::vector<Graphics::Item>& itemsOf(const ArtNode& node)
{
    return std::get<ArtDrawing>(node.content).items;
}

TEST(ArtParser, ViewBoxMapsOntoTheDesignSize)
{
    const ArtDocument d = parse(QStringLiteral("<rect id=\"r\" x=\"10\" y=\"10\" width=\"20\" height=\"20\" fill=\"#000\"/>"),
        QStringLiteral("width=\"480\" height=\"800\" viewBox=\"0 0 240 400\""));
    EXPECT_EQ(d.designSize, QSizeF(480, 800));
    // 480 / 240 and 800 / 400 both give 2. The scale stays in the placement and the path keeps its
    // own units, so the 20 x 20 rectangle at 10,10 lands at 20,20 with size 40 x 40.
    const ArtNode& rect = rootChildren(d).at(0);
    EXPECT_DOUBLE_EQ(rect.placement.scaleX, 2);
    EXPECT_DOUBLE_EQ(rect.placement.scaleY, 2);
    EXPECT_EQ(rect.placement.transform().mapRect(itemsOf(rect)[0].path.boundingRect()), QRectF(20, 20, 40, 40));
}

TEST(ArtParser, StyleAttributeWinsOverPresentationAttributesAndInherits)
{
    const ArtDocument d = parse(QStringLiteral(
        "<g fill=\"#ff0000\" style=\"fill:#00ff00\"><rect width=\"5\" height=\"5\"/><rect width=\"5\" height=\"5\" fill=\"#0000ff\"/></g>"));
    const ArtNode& group = rootChildren(d).at(0);
    // The first rectangle inherits the group's green, since style beats the red fill attribute.
    // The second one's own fill beats what it inherits.
    const auto& items = itemsOf(std::get<ArtGroup>(group.content).children.at(0));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].fill->color(), QColor(0, 255, 0));
    EXPECT_EQ(items[1].fill->color(), QColor(0, 0, 255));
}

TEST(ArtParser, OpacityOfUnnamedShapesGoesIntoTheirPaint)
{
    const ArtDocument d = parse(QStringLiteral(
        "<rect width=\"5\" height=\"5\" fill=\"#005691\" opacity=\"0.5\" fill-opacity=\"0.5\" stroke=\"#fff\" stroke-opacity=\"0.4\"/>"));
    const auto& item = itemsOf(rootChildren(d).at(0)).at(0);
    // Opacity multiplies into both paints: 0.5 * 0.5 for the fill, 0.5 * 0.4 for the stroke.
    EXPECT_NEAR(item.fill->color().alphaF(), 0.25, 0.01);
    EXPECT_NEAR(item.stroke->color().alphaF(), 0.2, 0.01);
}

TEST(ArtParser, LinesKeepTheirWidthThroughUniformScaleAndBecomeOutlinesOtherwise)
{
    const ArtDocument uniform = parse(QStringLiteral(
        "<g transform=\"scale(3)\"><line x2=\"10\" stroke=\"#000\" stroke-width=\"2\" stroke-linecap=\"round\"/></g>"));
    const auto& scaled = itemsOf(std::get<ArtGroup>(rootChildren(uniform).at(0).content).children.at(0));
    // The group's sprite carries the scale, so the line keeps its own width.
    ASSERT_TRUE(scaled.at(0).stroke.has_value());
    EXPECT_EQ(scaled[0].stroke->widthF(), 2);
    EXPECT_EQ(scaled[0].stroke->capStyle(), Qt::RoundCap);

    const ArtDocument sheared = parse(QStringLiteral(
        "<line transform=\"skewX(45)\" x2=\"10\" y2=\"10\" stroke=\"#000\" stroke-width=\"2\"/>"));
    // A pen cannot be sheared, so the line arrives as a filled outline. skewX(45) moves x by y:
    // the end 10,10 goes to 20,10 and the middle to 10,5, while 5,5 lies only on the unskewed
    // line.
    const auto& outline = itemsOf(rootChildren(sheared).at(0));
    ASSERT_EQ(outline.size(), 1u);
    EXPECT_FALSE(outline[0].stroke.has_value());
    EXPECT_TRUE(outline[0].fill.has_value());
    EXPECT_TRUE(outline[0].path.contains(QPointF(10, 5)));
    EXPECT_FALSE(outline[0].path.contains(QPointF(5, 5)));
}

TEST(ArtParser, ShapesBetweenNamedObjectsStartNewRuns)
{
    const ArtDocument d = parse(QStringLiteral(
        "<rect width=\"1\" height=\"1\"/><rect width=\"2\" height=\"2\"/><g id=\"a\"/><rect width=\"3\" height=\"3\"/>"));
    const auto& children = rootChildren(d);
    // Joining the third rectangle to the first two would change the painting order around the
    // named group.
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(itemsOf(children[0]).size(), 2u);
    EXPECT_EQ(children[1].name, QStringLiteral("a"));
    EXPECT_EQ(itemsOf(children[2]).size(), 1u);
}

TEST(ArtParser, FrameNumbersOrderFramesAndGapsAreReported)
{
    LogCapture log;
    const ArtDocument d = parse(QStringLiteral(
        "<g data-frame=\"3\" data-label=\"late\"><rect id=\"c\" width=\"1\" height=\"1\"/></g>"
        "<g data-frame=\"1\"><rect id=\"a\" width=\"1\" height=\"1\"/></g>"));
    const auto& frames = std::get<ArtGroup>(d.root.content).frames;
    // Frame n sits at index n - 1 whatever the order in the file, and the missing frame 2 keeps an
    // empty place so that later numbers hold.
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].objects.at(0).name, QStringLiteral("a"));
    EXPECT_TRUE(frames[1].objects.empty());
    EXPECT_EQ(frames[2].label, QStringLiteral("late"));
    EXPECT_TRUE(log.contains(QStringLiteral("art Test.svg: frame 2 is missing")));
}

TEST(ArtParser, DeepNestingIsAnErrorNotACrash)
{
    QString body;
    for (int i = 0; i < 10000; ++i)
        body += QStringLiteral("<g>");
    for (int i = 0; i < 10000; ++i)
        body += QStringLiteral("</g>");
    try {
        parse(body);
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("art Test.svg: elements nest deeper than"), std::string::npos) << e.what();
    }
}

TEST(ArtParser, NineSliceGridsAreReadInTheirGroupsUnits)
{
    LogCapture log;
    const ArtDocument d = parse(QStringLiteral("<g id=\"frame\" data-scale9=\"1 2 3 4\"/><g id=\"bad\" data-scale9=\"1 2 3\"/>"),
        QStringLiteral("width=\"480\" height=\"800\" viewBox=\"0 0 240 400\" data-scale9=\"10 10 220 380\""));
    // The root's grid is scaled by 2 into design units. A group's grid keeps its numbers, because
    // the group's own units are what it is written in.
    EXPECT_EQ(std::get<ArtGroup>(d.root.content).scale9Grid, QRectF(20, 20, 440, 760));
    EXPECT_EQ(std::get<ArtGroup>(rootChildren(d)[0].content).scale9Grid, QRectF(1, 2, 3, 4));
    EXPECT_FALSE(std::get<ArtGroup>(rootChildren(d)[1].content).scale9Grid);
    EXPECT_EQ(log.lines(), QStringList { QStringLiteral("art Test.svg: data-scale9=\"1 2 3\" is not x y width height (left out)") });
}

TEST(ArtParser, NotSvgIsAnError)
{
    EXPECT_THROW(ArtParser::parse("<html/>", QStringLiteral("Page.svg"), QString()), std::runtime_error);
    EXPECT_THROW(ArtParser::parse("", QStringLiteral("Empty.svg"), QString()), std::runtime_error);
}

TEST(ArtParser, UnsupportedElementsAndAttributesAreNamed)
{
    LogCapture log;
    parse(QStringLiteral("<filter id=\"f\"/><rect width=\"1\" height=\"1\" filter=\"url(#f)\" mask=\"url(#m)\"/>"
                         "<pattern id=\"p\"/><text><textPath>on a path</textPath></text><rect width=\"1\" height=\"1\" fill=\"url(#p)\"/>"));
    for (const char* line : { "unsupported <filter>", "unsupported attribute filter", "unsupported attribute mask", "unsupported <pattern>",
             "paint url(#p) names no gradient", "unsupported <textPath> in <text>" })
        EXPECT_TRUE(log.contains(QStringLiteral("art Test.svg: ") + QString::fromUtf8(line))) << line << "\n"
                                                                                           << log.lines().join(u'\n').toStdString();
}

} // namespace
