/*
 * Builds display trees from the SVG fixtures through AssetLibrary::create and checks what a caller
 * gets: names, bounds, paints, frames, text fields, bitmaps and errors. The fixture points the
 * library at the test art folder before a test runs, and the tests then ask for classes by name,
 * with sub-folders written as a path. Failures come in two kinds: a class that cannot be built
 * throws, while a part that cannot be used is left out or ignored and logged. Tests that read
 * messages therefore set up a LogCapture before the first create.
 */
#include "stage/assets/AssetLibrary.h"

#include "stage/core/Clock.h"
#include "stage/core/RunLoop.h"
#include "stage/display/Bitmap.h"
#include "stage/display/Shape.h"
#include "stage/display/Stage.h"
#include "stage/platform/XmlReader.h"
#include "stage/text/TextField.h"
#include "support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QLinearGradient>
#include <QRadialGradient>
#include <gtest/gtest.h>

using namespace stage;

namespace {

class AssetLibraryTest : public ::testing::Test {
protected:
    // A fresh folder setting for every test, so each parses its files anew.
    void SetUp() override { AssetLibrary::setArtFolder(QStringLiteral(BUMBLEKIN_TEST_FIXTURES "/art")); }

    // The names come in child order, which is also how the frame tests see where children are
    // inserted. An unnamed child still takes its place in the list, matched by {} in the expected
    // values.
    static std::vector<QString> childNames(const Container& c)
    {
        std::vector<QString> names;
        for (const auto& child : c.children())
            names.push_back(child->name());
        return names;
    }

    // Compares edges instead of sizes, so a wrong width shows up as a wrong right edge. The
    // tolerance absorbs the rounding that rotation and scaling bring.
    static void expectRect(const QRectF& actual, const QRectF& expected)
    {
        EXPECT_NEAR(actual.left(), expected.left(), 0.01);
        EXPECT_NEAR(actual.top(), expected.top(), 0.01);
        EXPECT_NEAR(actual.right(), expected.right(), 0.01);
        EXPECT_NEAR(actual.bottom(), expected.bottom(), 0.01);
    }

    // Turns the outcome into a string, so that success and failure can be compared in the same
    // way. Only std::runtime_error is caught; another exception type escapes and fails the test.
    static std::string errorOf(const QString& className)
    {
        try {
            AssetLibrary::create(className);
        } catch (const std::runtime_error& e) {
            return e.what();
        }
        return "no error";
    }
};

TEST_F(AssetLibraryTest, RootIsAClipNamedByItsClassEveryCall)
{
    // The second round asks for a class that has already been built once, and must get the same
    // answer.
    for (int i = 0; i < 2; ++i) {
        auto gallery = AssetLibrary::create(QStringLiteral("Gallery"));
        ASSERT_TRUE(gallery);
        EXPECT_EQ(gallery->className(), QStringLiteral("Gallery"));
    }
    EXPECT_EQ(AssetLibrary::designSize(QStringLiteral("Gallery")), QSizeF(480, 800));
}

TEST_F(AssetLibraryTest, NamedElementsAreSpritesAndUnnamedShapeRunsShareOneShape)
{
    auto gallery = AssetLibrary::create(QStringLiteral("Gallery"));
    // Six children, although the file has more elements at this level: the three unnamed
    // background shapes share the first one as items of a single Shape.
    EXPECT_EQ(childNames(*gallery), (std::vector<QString> { {}, "card", "tilted", "label", "hiddenBadge", "arrow" }));

    auto background = std::dynamic_pointer_cast<Shape>(gallery->childAt(0));
    ASSERT_TRUE(background);
    EXPECT_EQ(background->graphics().items().size(), 3u);

    // find reaches the panel from the gallery although the panel's parent is the card, so it looks
    // below the direct children.
    auto panel = gallery->find<Sprite>(u"panel");
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->parent(), gallery->child<Sprite>(u"card").get());
    ASSERT_EQ(panel->graphics().items().size(), 1u);
    EXPECT_TRUE(panel->graphics().items()[0].fill.has_value());
    ASSERT_TRUE(panel->graphics().items()[0].stroke.has_value());
    EXPECT_EQ(panel->graphics().items()[0].stroke->color(), QColor(0x00, 0x56, 0x91));
    EXPECT_EQ(panel->graphics().items()[0].stroke->widthF(), 2);
}

TEST_F(AssetLibraryTest, TransformsPlaceGroupsAndShapes)
{
    auto gallery = AssetLibrary::create(QStringLiteral("Gallery"));
    auto card = gallery->child<Sprite>(u"card");
    // The panel with its line spans -1 to 201 by -1 to 101. A quarter turn takes x,y to -y,x,
    // giving -101 to 1 by -1 to 201, and the card's 100,300 then moves that to -1 to 101 by 299 to
    // 501.
    EXPECT_DOUBLE_EQ(card->x(), 100);
    EXPECT_DOUBLE_EQ(card->y(), 300);
    EXPECT_NEAR(card->rotation(), 90, 1e-9);
    // The 200 x 100 panel with its 2-pixel line, turned a quarter about the card's origin.
    expectRect(gallery->find<Sprite>(u"panel")->getBounds(gallery.get()), QRectF(-1, 299, 102, 202));

    // Shear has no display property: it is drawn into the slab's geometry.
    auto tilted = gallery->child<Sprite>(u"tilted");
    EXPECT_EQ(tilted->rotation(), 0);
    EXPECT_EQ(tilted->scaleX(), 1);
    // A skew of 30 degrees shifts the bottom edge, 40 below the top, by 40 * tan(30°), about
    // 23.09, so the bounds grow from 100 to about 123.09 wide.
    expectRect(gallery->find<Sprite>(u"slab")->getBounds(gallery.get()), QRectF(50, 600, 100 + 40 * std::tan(M_PI / 6), 40));
}

TEST_F(AssetLibraryTest, GradientsFillWithTheirStopsUnitsAndTransforms)
{
    auto gallery = AssetLibrary::create(QStringLiteral("Gallery"));
    const auto& items = std::dynamic_pointer_cast<Shape>(gallery->childAt(0))->graphics().items();

    const QBrush sky = *items[0].fill;
    // The cast below is valid only for a linear gradient, so the test has to stop here for another
    // style.
    ASSERT_EQ(sky.style(), Qt::LinearGradientPattern);
    const auto* skyGradient = static_cast<const QLinearGradient*>(sky.gradient());
    ASSERT_EQ(skyGradient->stops().size(), 2);
    EXPECT_EQ(skyGradient->stops()[0].second, QColor(0x00, 0xa1, 0xe2));
    // rgb() leaves the alpha out. The alpha is compared apart and with a tolerance, since 0.5 has
    // no exact integer step.
    EXPECT_EQ(skyGradient->stops()[1].second.rgb(), QColor(0xDB, 0xF5, 0xFB).rgb());
    EXPECT_NEAR(skyGradient->stops()[1].second.alphaF(), 0.5, 0.01);
    // Box units: the gradient's end (0, 1) is the bottom of the 480 x 200 rectangle.
    EXPECT_EQ(sky.transform().map(skyGradient->finalStop()), QPointF(0, 200));

    // Stops come through href; user space units need no box.
    const QBrush wide = *items[1].fill;
    const auto* wideGradient = static_cast<const QLinearGradient*>(wide.gradient());
    EXPECT_EQ(wideGradient->stops(), skyGradient->stops());
    EXPECT_EQ(wideGradient->spread(), QGradient::ReflectSpread);
    EXPECT_EQ(wide.transform().map(wideGradient->finalStop()), QPointF(480, 0));

    const QBrush glow = *gallery->find<Sprite>(u"panel")->graphics().items()[0].fill;
    ASSERT_EQ(glow.style(), Qt::RadialGradientPattern);
    const auto* glowGradient = static_cast<const QRadialGradient*>(glow.gradient());
    // The gradient transform applies inside the box: centre (0.5, 0.5) scaled by (2, 1) in a 200 x 100 box.
    EXPECT_EQ(glow.transform().map(glowGradient->center()), QPointF(200, 50));
    // A fully transparent stop must survive as a stop with alpha 0, not be dropped or turned
    // opaque.
    EXPECT_EQ(glowGradient->stops()[1].second.alpha(), 0);
}

TEST_F(AssetLibraryTest, FillRuleOpacityAndHiddenElementsComeThrough)
{
    auto gallery = AssetLibrary::create(QStringLiteral("Gallery"));
    EXPECT_EQ(gallery->find<Sprite>(u"arrow")->graphics().items()[0].path.fillRule(), Qt::OddEvenFill);
    // SVG fills by the nonzero rule unless told otherwise, while a new QPainterPath starts as
    // odd-even. The rule therefore has to be set for shapes that do not mention it, such as this
    // one.
    EXPECT_EQ(std::dynamic_pointer_cast<Shape>(gallery->childAt(0))->graphics().items()[2].path.fillRule(), Qt::WindingFill);
    // A named element keeps its opacity as the sprite's alpha, where code can change it later; for
    // unnamed shapes it goes into the paint instead.
    EXPECT_DOUBLE_EQ(gallery->child<Sprite>(u"label")->alpha(), 0.5);
    // A hidden element is still built, so that code can find it and show it.
    auto hidden = gallery->child<Sprite>(u"hiddenBadge");
    ASSERT_TRUE(hidden);
    EXPECT_FALSE(hidden->visible());
}

TEST_F(AssetLibraryTest, DataMouseNoneTurnsPointerInputOffForTheSubtree)
{
    auto gallery = AssetLibrary::create(QStringLiteral("Gallery"));
    auto label = gallery->child<Sprite>(u"label");
    EXPECT_FALSE(label->mouseEnabled());
    EXPECT_FALSE(label->mouseChildren());
    // The setting has to reach the descendants too, while the card, a sibling of the label, stays
    // enabled.
    EXPECT_FALSE(label->find<Sprite>(u"labelBack")->mouseEnabled());
    EXPECT_TRUE(gallery->child<Sprite>(u"card")->mouseEnabled());

    // A press on the label reaches what lies under it: the background of the gallery itself.
    ManualClock clock;
    RunLoop loop(clock);
    Stage stage(loop, QSize(480, 800));
    stage.addChild(gallery);
    // The background is an unnamed Shape, and the hit is answered with the gallery that holds it.
    // The arrow, a named sprite without the setting, is the counterpart that answers for itself.
    EXPECT_EQ(stage.hitTarget(QPointF(20, 20)), gallery.get());
    EXPECT_EQ(stage.hitTarget(QPointF(320, 520)), gallery->child<Sprite>(u"arrow").get());
}

TEST_F(AssetLibraryTest, FramesShowOnlyTheCurrentFramesChildren)
{
    auto card = AssetLibrary::create(QStringLiteral("MomentCard"));
    auto front = card->child<MovieClip>(u"front");
    ASSERT_TRUE(front);
    EXPECT_EQ(front->totalFrames(), 5);
    EXPECT_EQ(front->frameOfLabel(QStringLiteral("quiet")), 4);
    EXPECT_EQ(childNames(*front), (std::vector<QString> { {}, "bubble", "rim" }));
    // dot is not among the direct children listed above, so it sits deeper in the first frame's
    // content.
    EXPECT_TRUE(front->find<Sprite>(u"dot"));

    front->gotoAndStop(QStringLiteral("bath"));
    EXPECT_EQ(front->currentFrame(), 3);
    EXPECT_EQ(front->currentLabel(), QStringLiteral("bath"));
    // Frame children sit where their group was, between the children before and after it.
    EXPECT_EQ(childNames(*front), (std::vector<QString> { {}, "duck", "bubbles", "rim" }));
    // The group that marks a frame gets no sprite of its own: its children hang directly on the
    // clip.
    EXPECT_EQ(front->child<Sprite>(u"duck")->parent(), front.get());
    // Children of other frames leave the tree and are not merely made invisible, so a search no
    // longer finds them. Code that wants a child of a frame has to go to that frame first.
    EXPECT_FALSE(front->find<Sprite>(u"dot"));

    // Frames are counted from 1, so 5 is the last of the five, and a number works as well as a
    // label.
    front->gotoAndStop(5);
    EXPECT_EQ(childNames(*front), (std::vector<QString> { {}, "star", "rim" }));
    // The clip without frames is a plain sprite; the root has one frame.
    EXPECT_EQ(card->totalFrames(), 1);
}

TEST_F(AssetLibraryTest, FrameChildrenAreInTheClipsCoordinates)
{
    auto card = AssetLibrary::create(QStringLiteral("MomentCard"));
    auto front = card->child<MovieClip>(u"front");
    front->gotoAndStop(QStringLiteral("bath"));
    // Measured in the card, the bounds take in the duck's own placement and that of front, so an
    // offset lost on the way would show. The centre, 220,240, is the point where the pixel test
    // looks for the duck's colour.
    expectRect(front->child<Sprite>(u"duck")->getBounds(card.get()), QRectF(180, 200, 80, 80));
}

TEST_F(AssetLibraryTest, EveryCreateBuildsAnIndependentTree)
{
    auto a = AssetLibrary::create(QStringLiteral("MomentCard"));
    auto b = AssetLibrary::create(QStringLiteral("MomentCard"));
    ASSERT_NE(a, b);
    auto frontA = a->child<MovieClip>(u"front");
    auto frontB = b->child<MovieClip>(u"front");
    EXPECT_NE(frontA->find<Sprite>(u"dot"), frontB->find<Sprite>(u"dot"));
    // Clip a moves its star before b has shown that frame at all. If the two shared the frame's
    // objects, b would find the star at 99 instead of 0.
    frontA->gotoAndStop(QStringLiteral("any"));
    frontA->child<Sprite>(u"star")->setX(99);
    EXPECT_EQ(frontB->currentFrame(), 1);
    frontB->gotoAndStop(QStringLiteral("any"));
    EXPECT_EQ(frontB->child<Sprite>(u"star")->x(), 0);
}

TEST_F(AssetLibraryTest, UsePlacesAnotherArtClass)
{
    auto row = AssetLibrary::create(QStringLiteral("BadgeRow"));
    auto first = row->child<MovieClip>(u"first");
    auto second = row->child<MovieClip>(u"second");
    ASSERT_TRUE(first && second);
    // The placed clip's name is the one given in the row, while its class name stays that of the
    // art it was built from.
    EXPECT_EQ(first->className(), QStringLiteral("Badge"));
    EXPECT_EQ(first->position(), QPointF(10, 10));
    EXPECT_EQ(second->position(), QPointF(100, 10));
    EXPECT_DOUBLE_EQ(second->scaleX(), 0.5);
    // A Badge is 40 x 40, so at scale 0.5 it covers 20 x 20 from its position at 100,10.
    expectRect(second->getBounds(row.get()), QRectF(100, 10, 20, 20));
    // Two uses of one class give two separate trees, just as two calls of create do.
    EXPECT_NE(first->find<Sprite>(u"pip"), second->find<Sprite>(u"pip"));

    auto quiet = row->child<MovieClip>(u"quietBadge");
    EXPECT_FALSE(quiet->mouseEnabled());
    EXPECT_FALSE(quiet->mouseChildren());
    // The pip belongs to the Badge art, so the setting made in the row has to carry on into the
    // placed tree.
    EXPECT_FALSE(quiet->child<Sprite>(u"pip")->mouseEnabled());
}

TEST_F(AssetLibraryTest, TextElementsBecomeFieldsWithTheirFormats)
{
    auto labels = AssetLibrary::create(QStringLiteral("Labels"));
    auto button = labels->child<Sprite>(u"okButton");
    auto label = labels->find<TextField>(u"labelField");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->parent(), button.get());
    TextFormat bold;
    bold.font = QStringLiteral("Arial");
    bold.size = 24;
    bold.color = 0xFFFFFF;
    bold.bold = true;
    bold.italic = false;
    bold.align = TextAlign::Center;
    // Merging these fields into the label's format changes nothing, which means the label already
    // has these values. Fields not set here stay out of the comparison.
    EXPECT_EQ(label->defaultTextFormat().mergedWith(bold), label->defaultTextFormat());
    EXPECT_EQ(label->text(), QStringLiteral("Okay"));
    EXPECT_EQ(label->autoSize(), AutoSize::None);
    EXPECT_DOUBLE_EQ(label->boxWidth(), 200);
    EXPECT_DOUBLE_EQ(label->x(), 50);

    auto title = labels->child<TextField>(u"title");
    EXPECT_EQ(title->defaultTextFormat().font, QStringLiteral("Liberation Serif"));
    EXPECT_EQ(title->defaultTextFormat().size, 18.5);
    EXPECT_EQ(title->defaultTextFormat().color, 0x005691u);
    EXPECT_EQ(title->defaultTextFormat().italic, true);
    EXPECT_EQ(title->defaultTextFormat().bold, false);
    EXPECT_EQ(title->defaultTextFormat().align, TextAlign::Left);
    EXPECT_EQ(title->autoSize(), AutoSize::Left);
    EXPECT_EQ(title->text(), QStringLiteral("Play time"));
    // Text starts 2 pixels inside its field's box, so a field at x 8 puts the text itself at 10.
    EXPECT_DOUBLE_EQ(title->x(), 8);

    auto body = labels->child<TextField>(u"body");
    EXPECT_TRUE(body->wordWrap());
    EXPECT_TRUE(body->multiline());
    EXPECT_EQ(body->defaultTextFormat().bold, true);
    EXPECT_EQ(body->defaultTextFormat().color, 0x58595Bu);
    // Three lines of text plus the 2-pixel inset at the top and at the bottom.
    EXPECT_NEAR(body->boxHeight(), 3 * body->lineMetrics(0).height + 4, 1e-9);

    auto empty = labels->child<TextField>(u"empty");
    EXPECT_EQ(empty->defaultTextFormat().font, QStringLiteral("_sans"));
    EXPECT_EQ(empty->autoSize(), AutoSize::Center);
}

TEST_F(AssetLibraryTest, FirstBaselineSitsAtTheTextElementsY)
{
    auto labels = AssetLibrary::create(QStringLiteral("Labels"));
    // Pairs each field with the baseline its element asks for; SVG's y names the baseline, whereas
    // a field's y is the top of its box.
    const std::pair<const char*, double> baselines[] = { { "labelField", 40 }, { "title", 100 }, { "note", 150 }, { "body", 170 }, { "empty", 20 } };
    for (const auto& [name, y] : baselines) {
        auto field = labels->find<TextField>(QString::fromUtf8(name));
        ASSERT_TRUE(field) << name;
        // The inset and the font's ascent lead from the top of the box to the baseline. Using the
        // measured ascent keeps the test independent of which font is installed.
        EXPECT_NEAR(field->y() + 2 + field->lineMetrics(0).ascent, y, 1e-6) << name;
    }
}

TEST_F(AssetLibraryTest, TextAnchorKeepsItsEdgeOrCentreAsTextChanges)
{
    auto labels = AssetLibrary::create(QStringLiteral("Labels"));
    auto note = labels->child<TextField>(u"note");
    EXPECT_EQ(note->numLines(), 2);
    EXPECT_EQ(note->defaultTextFormat().align, TextAlign::Right);
    // The right edge of the text is the box's right edge less the 2-pixel inset. A longer text
    // widens the box, so x has to move left for the edge to stay at 290.
    EXPECT_NEAR(note->x() + note->boxWidth() - 2, 290, 1e-6);
    note->setText(QStringLiteral("Longer than the lines before"));
    EXPECT_NEAR(note->x() + note->boxWidth() - 2, 290, 1e-6);

    auto empty = labels->child<TextField>(u"empty");
    // The insets on both sides cancel out in the middle, so half the box width is enough here. The
    // field is empty at first, so the centre has to hold with no text as well.
    EXPECT_NEAR(empty->x() + empty->boxWidth() / 2, 100, 1e-6);
    empty->setText(QStringLiteral("Hello"));
    EXPECT_NEAR(empty->x() + empty->boxWidth() / 2, 100, 1e-6);
}

TEST_F(AssetLibraryTest, ImagesBecomeBitmapsFromDataOrFilesInTheArtFolder)
{
    LogCapture log;
    auto photos = AssetLibrary::create(QStringLiteral("Photos"));
    auto inline_ = photos->child<Bitmap>(u"inline");
    ASSERT_TRUE(inline_);
    EXPECT_EQ(inline_->bitmapData()->width(), 2);
    EXPECT_EQ(inline_->bitmapData()->getPixel32(1, 1), 0xFF00A1E2u);
    // The picture is 2 pixels wide but drawn 20 wide, so its size comes from the element's box,
    // not from its pixels.
    expectRect(inline_->getBounds(photos.get()), QRectF(5, 6, 20, 20));

    auto stretched = photos->child<Bitmap>(u"stretched");
    ASSERT_TRUE(stretched);
    EXPECT_EQ(stretched->bitmapData()->getPixel32(0, 0), 0xFF005691u);
    expectRect(stretched->getBounds(photos.get()), QRectF(10, 20, 40, 10));
    // By default a picture keeps its proportions, centred in its box.
    expectRect(photos->child<Bitmap>(u"fitted")->getBounds(photos.get()), QRectF(100, 10, 40, 20));

    // A picture that cannot be read costs only its own child: the rest of the art is still built,
    // and the log names the file.
    EXPECT_FALSE(photos->childByName(u"lost"));
    EXPECT_TRUE(log.contains(QStringLiteral("art Photos.svg: <image> nowhere.png could not be read")));
}

TEST_F(AssetLibraryTest, MissingClassIsAnErrorNamingIt)
{
    LogCapture log;
    EXPECT_EQ(errorOf(QStringLiteral("NoSuchArt")), "art class not found: NoSuchArt");
    EXPECT_TRUE(log.contains(QStringLiteral("art class not found: NoSuchArt")));
    // The message names the class that could not be found, not the one that was asked for and
    // places it.
    EXPECT_EQ(errorOf(QStringLiteral("MissingUse")), "art class not found: NoSuchArt");
    // The art folder is itself called art, so this path would lead back to an existing file; it is
    // refused for its form.
    EXPECT_EQ(errorOf(QStringLiteral("../art/Badge")), "art class not found: ../art/Badge");
}

TEST_F(AssetLibraryTest, AnArtFileLargerThanTheReadersLimitIsRefusedUnread)
{
    QTemporaryDir art;
    QFile file(QDir(art.path()).filePath("Huge.svg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<svg xmlns=\"http://www.w3.org/2000/svg\">");
    // Growing the file by resize avoids writing the content out. It ends one byte over the limit
    // of 16777216, or 16 * 1024 * 1024, and holds no complete document, so the size message shows
    // that the check came before parsing.
    ASSERT_TRUE(file.resize(XmlReader::kMaxBytes + 1));
    file.close();
    // Replaces the folder set by SetUp for this test; the next test's SetUp sets it back.
    AssetLibrary::setArtFolder(art.path());
    EXPECT_EQ(errorOf(QStringLiteral("Huge")), "art Huge.svg: it is larger than 16777216 bytes");
}

TEST_F(AssetLibraryTest, FamilyMembersLiveInSubFoldersApartFromTheirTopLevelNamesakes)
{
    auto top = AssetLibrary::create(QStringLiteral("Badge"));
    auto member = AssetLibrary::create(QStringLiteral("badges/Badge"));
    EXPECT_EQ(top->className(), QStringLiteral("Badge"));
    EXPECT_EQ(member->className(), QStringLiteral("badges/Badge"));
    // The two classes share their last name, so whatever the library keeps per class has to go by
    // the full path. The ring and the sizes, 60 against 40, tell them apart.
    EXPECT_TRUE(member->childByName(u"ring"));
    EXPECT_FALSE(top->childByName(u"ring"));
    EXPECT_EQ(AssetLibrary::designSize(QStringLiteral("badges/Badge")), QSizeF(60, 60));
    EXPECT_EQ(AssetLibrary::designSize(QStringLiteral("Badge")), QSizeF(40, 40));

    auto row = AssetLibrary::create(QStringLiteral("BadgeRow"));
    EXPECT_EQ(row->child<MovieClip>(u"familyBadge")->className(), QStringLiteral("badges/Badge"));
}

// A <use> in a family file reads its href from the file's own folder, as a browser does.
TEST_F(AssetLibraryTest, UseInAFamilyFileIsRelativeToItsFolderAndCannotLeaveTheArtFolder)
{
    LogCapture log;
    auto pair = AssetLibrary::create(QStringLiteral("badges/BadgePair"));
    EXPECT_EQ(pair->child<MovieClip>(u"own")->className(), QStringLiteral("badges/Badge"));
    EXPECT_EQ(pair->child<MovieClip>(u"top")->className(), QStringLiteral("Badge"));
    EXPECT_EQ(pair->child<MovieClip>(u"here")->className(), QStringLiteral("badges/Badge"));
    // The href climbs out of the art folder and comes back in, so it would end at a real file. It
    // is still left out, and the other three uses are placed.
    EXPECT_FALSE(pair->childByName(u"outside"));
    EXPECT_EQ(log.lines(), QStringList { QStringLiteral("art badges/BadgePair.svg: <use href=\"../../art/Badge.svg\"> does not name an art class file (left out)") });
}

TEST_F(AssetLibraryTest, NamesThatAreNotPlainPathsInsideTheArtFolderAreNotFound)
{
    // Several of these would reach a real file if they were resolved, such as badges/../Badge or
    // the absolute path at the end. They must fail like an unknown class, with the name repeated
    // unchanged in the message.
    const char* names[] = { "", ".", "..", "/Badge", "badges/", "badges//Badge", "badges/../Badge", "./Badge", "badges\\Badge",
        "C:Badge", "Badge.svg", "badges/Badge ", BUMBLEKIN_TEST_FIXTURES "/art/Badge" };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(errorOf(QString::fromUtf8(name)), std::string("art class not found: ") + name);
    }
}

TEST_F(AssetLibraryTest, MalformedFileIsAnErrorNamingTheFileAndProblem)
{
    LogCapture log;
    const std::string error = errorOf(QStringLiteral("Broken"));
    // Only parts of the message are checked, so the exact wording and offset may change as long as
    // the file, the kind of problem and a position are named.
    EXPECT_NE(error.find("art Broken.svg: "), std::string::npos) << error;
    EXPECT_NE(error.find("mismatch"), std::string::npos) << error;
    EXPECT_NE(error.find("at offset"), std::string::npos) << error;
    EXPECT_TRUE(log.contains(QStringLiteral("art Broken.svg: ")));
}

TEST_F(AssetLibraryTest, UseThatPlacesItsOwnClassIsAnError)
{
    LogCapture log;
    const std::string error = errorOf(QStringLiteral("LoopA"));
    // The error spells out the whole chain, from the class asked for to its second appearance.
    // Without the check, building would go on placing the two in each other endlessly.
    EXPECT_NE(error.find("LoopA > LoopB > LoopA"), std::string::npos) << error;
    // The library is usable afterwards.
    EXPECT_TRUE(AssetLibrary::create(QStringLiteral("Badge")));
}

TEST_F(AssetLibraryTest, UnsupportedFeaturesAreReportedOnceByName)
{
    LogCapture log;
    auto art = AssetLibrary::create(QStringLiteral("Unsupported"));
    // The second create must add nothing to the log: the list below is compared in full, so a
    // repeated line would fail as surely as a missing one.
    AssetLibrary::create(QStringLiteral("Unsupported"));
    EXPECT_EQ(log.lines(), (QStringList { QStringLiteral("art Unsupported.svg: unsupported <style>"),
                               QStringLiteral("art Unsupported.svg: unsupported <clipPath>"),
                               QStringLiteral("art Unsupported.svg: unsupported attribute clip-path") }));
    // What is supported is still drawn.
    EXPECT_FALSE(art->child<Sprite>(u"clipped")->graphics().isEmpty());
}

} // namespace
