/*
 * Drives links in a text field through a real stage, from pointer input to events and painted
 * pixels. The fixture places a field at a known offset and measures its link word, from which it
 * derives stage points on the link and on plain text. Tests send pointer moves, presses and
 * releases to those points, then check the events heard or count ink where an underline would be
 * drawn.
 */
#include "stage/text/TextField.h"

#include "TextTestSupport.h"
#include "stage/core/RunLoop.h"
#include "stage/display/Sprite.h"
#include "stage/display/Stage.h"

#include <gtest/gtest.h>

using namespace stage;
using namespace stage::testing;

namespace {
const QString linkColour = QStringLiteral("#0087cc");

std::shared_ptr<StyleSheet> linkSheet()
{
    auto sheet = std::make_shared<StyleSheet>();
    sheet->setStyle(QStringLiteral(".body"), classStyle(30, "#666666"));
    Style link;
    link.color = linkColour;
    link.textDecoration = QStringLiteral("none");
    sheet->setStyle(QStringLiteral("a:link"), link);
    // Copied from the link style so that the underline is the one difference hovering makes.
    Style hover = link;
    hover.textDecoration = QStringLiteral("underline");
    sheet->setStyle(QStringLiteral("a:hover"), hover);
    return sheet;
}

// A stage with a sprite at (40, 100) holding a field whose first word is a link.
// None of the letters reaches below the baseline, so ink there is underline.
struct LinkScene : ::testing::Test {
    // Members are built in declaration order, and each of these needs an earlier one: the loop
    // takes the clock, the stage takes the loop, and the sprite and field are added beneath it.
    ManualClock clock;
    RunLoop loop { clock };
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(loop, QSize(480, 800));
    std::shared_ptr<Sprite> holder = stage->addChild(std::make_shared<Sprite>());
    std::shared_ptr<TextField> field = holder->addChild(std::make_shared<TextField>());
    double linkWidth = 0;

    void SetUp() override
    {
        holder->setPosition(40, 100);
        field->setWidth(400);
        field->setAutoSize(AutoSize::Left);
        field->setMultiline(true);
        field->setWordWrap(true);
        field->setStyleSheet(linkSheet());
        field->setHtmlText(QStringLiteral("<p class=\"body\"><a href=\"event:more\">more</a> about a bath</p>"));

        // A second field measures the link word alone. It can leave out the anchor because the
        // link style changes colour and underline but not the font, so the width is the same.
        TextField measure;
        measure.setStyleSheet(linkSheet());
        measure.setHtmlText(QStringLiteral("<p class=\"body\">more</p>"));
        linkWidth = measure.textWidth();
    }

    // In stage coordinates: the holder's position, plus the 2 pixel inset of the text inside the
    // field, plus half the word's width and half the ascent.
    QPointF onLink() const { return QPointF(40 + 2 + linkWidth / 2, 100 + 2 + field->lineMetrics(0).ascent / 2); }
    // Five pixels in from the right end of the text, at the same height as the link point, so a
    // test that moves between them stays on one line.
    QPointF onPlainText() const { return QPointF(40 + 2 + field->textWidth() - 5, onLink().y()); }

    int underlinePixels() const
    {
        const LineMetrics line = field->lineMetrics(0);
        const QImage image = paintOnWhite(*field, QSize(400, static_cast<int>(field->boxHeight()) + 1));
        // The text inset plus the ascent, rounded down. Counting starts one row lower, so letters
        // resting on the baseline add nothing: an ascent of 27.4 gives baseline 29 and a first
        // counted row of 30.
        const int baseline = static_cast<int>(2 + line.ascent);
        return countPixels(image, QRect(0, baseline + 1, 400, static_cast<int>(line.descent)), isInk);
    }
};
}

TEST_F(LinkScene, TapOnALinkRaisesABubblingLinkEventWithTheHref)
{
    std::vector<QString> heard;
    EventDispatcher* target = nullptr;
    // Listening on the holder rather than the field is what proves the event bubbles; its target
    // must still be the field.
    auto sub = holder->on<LinkEvent>(Events::Link, [&](LinkEvent& e) {
        heard.push_back(e.text());
        target = e.target();
    });

    stage->pointerPress(onLink());
    stage->pointerRelease(onLink());
    EXPECT_EQ(heard, std::vector<QString> { QStringLiteral("event:more") });
    EXPECT_EQ(target, field.get());

    stage->pointerPress(onPlainText());
    stage->pointerRelease(onPlainText());
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(LinkScene, LinkAtFindsTheLinkOnlyOverItsCharacters)
{
    EXPECT_EQ(field->linkAt(field->globalToLocal(onLink())), QStringLiteral("event:more"));
    EXPECT_EQ(field->linkAt(field->globalToLocal(onPlainText())), QString());
    // Already in field coordinates, so no conversion: level with the middle of the link but 10
    // pixels below the box.
    EXPECT_EQ(field->linkAt(QPointF(2 + linkWidth / 2, field->boxHeight() + 10)), QString());
}

TEST_F(LinkScene, ALinkIsUnderlinedOnlyWhileThePointerIsOverIt)
{
    EXPECT_EQ(underlinePixels(), 0);

    stage->pointerMove(onLink());
    // A one-pixel line under the whole word gives about linkWidth pixels, so this asks for an
    // underline along most of it.
    EXPECT_GT(underlinePixels(), linkWidth * 0.8);

    stage->pointerMove(onPlainText());
    EXPECT_EQ(underlinePixels(), 0);

    // The link is hovered again so that leaving the field altogether has an underline to remove.
    stage->pointerMove(onLink());
    EXPECT_GT(underlinePixels(), 0);
    stage->pointerMove(QPointF(300, 700)); // off the field, over the bare stage
    EXPECT_EQ(underlinePixels(), 0);
}

TEST_F(LinkScene, HoverRepaintsTheStage)
{
    // Querying the lines makes the field lay out its text before the dirty state is cleared, so
    // that the repaint seen below comes from the hover.
    field->numLines();
    stage->clearDirty();
    stage->pointerMove(onLink());
    EXPECT_TRUE(stage->needsRender());
}

TEST_F(LinkScene, AFieldWithoutPointerInputNeitherFollowsNorHighlightsLinks)
{
    field->setMouseEnabled(false);
    int heard = 0;
    // Listens at the stage, so a link event bubbling up from anywhere below it would be counted.
    auto sub = stage->on(Events::Link, [&](Event&) { ++heard; });
    stage->pointerMove(onLink());
    stage->pointerPress(onLink());
    stage->pointerRelease(onLink());
    EXPECT_EQ(heard, 0);
    EXPECT_EQ(underlinePixels(), 0);
}
