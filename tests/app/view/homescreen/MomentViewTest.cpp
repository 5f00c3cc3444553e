/*
 * Puts moment views on a headless stage and checks their digits, layout, flip timing, answer to a
 * profile save, and disposal. The fixture writes an activity catalogue into the static DataModel
 * and a screen size into the static Main, and show() adds a view to the stage, which is the moment
 * the view builds its children. A test therefore sets catalogue, age group and screen before it
 * calls show(). Animations move on when wait() advances the shell's run loop, so the flip checks
 * depend on the running sum of the waits before them.
 */
#include "app/Main.h"
#include "app/control/EventController.h"
#include "app/events/ApplicationEvent.h"
#include "app/events/ViewEvent.h"
#include "app/model/DataModel.h"
#include "app/model/data/ConfigurationData.h"
#include "app/model/data/activity/AgeGroup.h"
#include "app/model/data/activity/MomentType.h"
#include "app/model/data/events/ScreenEventData.h"
#include "app/view/homescreen/MomentView.h"
#include "shell/headless/HeadlessShell.h"
#include "stage/assets/AssetLibrary.h"
#include "stage/display/Stage.h"
#include "stage/text/TextField.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {
// A catalogue of counted activities: {moment, age group, how many}.
struct Batch {
    QString moment;
    QString age;
    int count;
};

// A moment page on a bare stage of the chosen width, with a catalogue made to count.
class MomentViewTest : public ::testing::Test {
protected:
    // The catalogue is set after the reset, so nothing the reset does can undo it. A test starts
    // with an empty but non-null configuration on a 480 x 800 stage.
    MomentViewTest()
    {
        DataModel::reset();
        catalogue({});
        useScreen(480);
    }
    // A fresh stage of that width in portrait, with the app's layout scale.
    void useScreen(double width)
    {
        // The old shell is destroyed before the new one is constructed. Assigning alone would
        // build the second while the first is still alive.
        shell.reset();
        shell = std::make_unique<headless::HeadlessShell>(options(width));
        // The art folder is the shell's runtime's.
        stage::AssetLibrary::setArtFolder(QDir(QStringLiteral(BUMBLEKIN_SOURCE_ASSETS)).filePath(QStringLiteral("art")));
        // The height keeps the 480 : 800 proportion: a width of 720 gives 1200, and the scale
        // below is then 1.5.
        Main::deviceSize = QRectF(0, 0, width, width * 800 / 480);
        Main::appScale = width / 480;
    }
    // This body runs before the members are destroyed, so the model is cleared while the shell
    // still exists.
    ~MomentViewTest() override
    {
        DataModel::reset();
        DataModel::configurationData.reset();
    }
    // The clock starts at a fixed moment, so a run does not depend on the day it is made. The size
    // is cut to whole pixels.
    static headless::HeadlessOptions options(double width)
    {
        headless::HeadlessOptions o;
        o.now = QDateTime(QDate(2026, 12, 23), QTime(9, 30));
        o.size = QSize(static_cast<int>(width), static_cast<int>(width * 800 / 480));
        return o;
    }
    // Replaces the whole configuration, so a second call does not add to the first. Ids run on
    // across the batches, because each is the list's size plus one before the push: batches of 3
    // and 4 give ids 1 to 7.
    void catalogue(const std::vector<Batch>& batches)
    {
        auto data = std::make_shared<ConfigurationData>();
        for (const Batch& b : batches) {
            for (int i = 0; i < b.count; ++i) {
                auto a = std::make_shared<ActivityData>();
                a->id = QString::number(data->activities.size() + 1);
                a->momentType = b.moment;
                a->ageGroup = b.age;
                data->activities.push_back(a);
            }
        }
        DataModel::configurationData = data;
    }
    // Returns the view it was given, so a test can construct and show one in a single expression.
    // Views shown earlier stay on the stage beneath it.
    std::shared_ptr<MomentView> show(std::shared_ptr<MomentView> view)
    {
        shell->stage().addChild(view);
        return view;
    }
    void wait(double ms) { shell->runLoop().advance(ms); }

    // The digit glyphs on a face, left to right.
    static QStringList glyphs(const stage::Container& face)
    {
        // A face without a "number" container and one whose container is empty both give an empty
        // list.
        QStringList names;
        if (auto number = face.child<stage::Container>(u"number"))
            for (const auto& glyph : number->children())
                names << glyph->className();
        return names;
    }
    // Searches the view's direct children by class name and gives null while the card is off the
    // view. A test that needs the faces during a flip fetches them beforehand and keeps the
    // pointers.
    static std::shared_ptr<stage::MovieClip> cardFace(const MomentView& view, const char* face)
    {
        for (const auto& child : view.children())
            if (child->className() == "MomentViewBubbles")
                return std::static_pointer_cast<stage::MovieClip>(child)->child<stage::MovieClip>(QString::fromLatin1(face));
        return nullptr;
    }
    static bool showsCard(const MomentView& view)
    {
        for (const auto& child : view.children())
            if (child->className() == "MomentViewBubbles")
                return true;
        return false;
    }

    // useScreen() replaces it together with its stage, so a view has to be shown again after a
    // change of width.
    std::unique_ptr<headless::HeadlessShell> shell;
};

TEST_F(MomentViewTest, TheBackShowsOneGlyphPerDigitOnBothFaces)
{
    struct Case {
        int count;
        QStringList glyphs;
    };
    const Case cases[] = {
        { 7, { "NumSevenAsset" } },
        { 10, { "NumOneAsset", "NumZeroAsset" } },
        { 12, { "NumOneAsset", "NumTwoAsset" } },
    };
    for (const Case& c : cases) {
        // The three bath activities must stay out of the count: with 7 play activities, mixing the
        // moments would give 10.
        catalogue({ { MomentType::PLAY_TIME, AgeGroup::ZERO_TO_THREE_MONTHS, c.count }, { MomentType::BATH_TIME, AgeGroup::ZERO_TO_THREE_MONTHS, 3 } });
        auto view = show(std::make_shared<MomentView>(MomentType::PLAY_TIME));
        EXPECT_EQ(glyphs(*view->bubbleBack()), c.glyphs) << c.count;
        EXPECT_EQ(glyphs(*cardFace(*view, "back")), c.glyphs) << c.count;
    }
}

TEST_F(MomentViewTest, TheCountTakesTheBabysAgeGroupAndTheYoungerOnes)
{
    // The expected sums are 3, then 3 + 4 = 7, then 3 + 4 + 5 = 12. Counting the two fresh-air
    // activities as well would give 5, 9 and 14.
    catalogue({ { MomentType::PLAY_TIME, AgeGroup::ZERO_TO_THREE_MONTHS, 3 }, { MomentType::PLAY_TIME, AgeGroup::THREE_TO_SIX_MONTHS, 4 },
        { MomentType::PLAY_TIME, AgeGroup::SIX_TO_TWELVE_MONTHS, 5 }, { MomentType::FRESH_AIR, AgeGroup::ZERO_TO_THREE_MONTHS, 2 } });
    const std::pair<QString, QStringList> cases[] = {
        { AgeGroup::ZERO_TO_THREE_MONTHS, { "NumThreeAsset" } },
        { AgeGroup::THREE_TO_SIX_MONTHS, { "NumSevenAsset" } },
        { AgeGroup::SIX_TO_TWELVE_MONTHS, { "NumOneAsset", "NumTwoAsset" } },
    };
    for (const auto& [age, expected] : cases) {
        // Set before the view exists, because show() builds the digits at once.
        DataModel::ageGroup = age;
        // The list it is given plays no part in the count.
        auto view = show(std::make_shared<MomentView>(MomentType::PLAY_TIME, ActivityDataList {}));
        EXPECT_EQ(glyphs(*view->bubbleBack()), expected) << age.toStdString();
    }
}

TEST_F(MomentViewTest, AllActivitiesShowsItsTotalFromTenUp)
{
    // The catalogue is empty here, so the 12 can come only from the third argument.
    auto twelve = show(std::make_shared<MomentView>(MomentType::ANY_TIME, std::nullopt, 12));
    EXPECT_EQ(glyphs(*twelve->bubbleBack()), (QStringList { "NumOneAsset", "NumTwoAsset" }));
    EXPECT_EQ(twelve->find<stage::TextField>(u"momentTitle")->text(), "all activities");
    // Nine is the last total below the limit, and it shows no digit at all.
    auto nine = show(std::make_shared<MomentView>(MomentType::ANY_TIME, std::nullopt, 9));
    EXPECT_TRUE(glyphs(*nine->bubbleBack()).isEmpty());
}

TEST_F(MomentViewTest, TwoDigitsSitFivePixelsApartCentredWithTheirTop130AboveTheCentre)
{
    // The second width catches distances that ignore the scale: at 720 the gap is 7.5 pixels and
    // the top lies 195 above the centre.
    for (const double width : { 480.0, 720.0 }) {
        useScreen(width);
        const double scale = width / 480;
        auto view = show(std::make_shared<MomentView>(MomentType::ANY_TIME, std::nullopt, 41));
        auto number = view->bubbleBack()->child<stage::Container>(u"number");
        ASSERT_EQ(number->numChildren(), 2);
        // Both bounds are in stage coordinates, so they compare directly with the result of
        // localToGlobal().
        const QRectF tens = number->childAt(0)->getBounds(nullptr);
        const QRectF units = number->childAt(1)->getBounds(nullptr);
        EXPECT_NEAR(units.left() - tens.right(), 5 * scale, 0.01) << width;
        const QPointF centre = view->bubbleBack()->localToGlobal(QPointF());
        EXPECT_NEAR((tens.left() + units.right()) / 2, centre.x(), 0.01) << width;
        EXPECT_NEAR(tens.top(), centre.y() - 130 * scale, 0.01) << width;
        EXPECT_NEAR(centre.x(), width / 2, 0.01);
    }
}

TEST_F(MomentViewTest, TheTitleBubbleWaveAndCardAreLaidOutFromTheDesignByTheScale)
{
    struct Case {
        double width;
        // The card is placed by its centre and the bubble by its corner: 60 + 180 = 240 and 156 +
        // 180 = 336. The wave is the bubble's corner plus the dot: 60 + 322.5 = 382.5 and 156 +
        // 279.8 = 435.8. The second row is the first times 1.5.
        QPointF title, bubble, wave, card;
    };
    // The play bubble's wave starts at its dot, (322.5, 279.8) inside the 360-pixel bubble.
    const Case cases[] = {
        { 480, { 0, 80 }, { 60, 156 }, { 382.5, 435.8 }, { 240, 336 } },
        { 720, { 0, 120 }, { 90, 234 }, { 573.75, 653.7 }, { 360, 504 } },
    };
    for (const Case& c : cases) {
        useScreen(c.width);
        auto view = show(std::make_shared<MomentView>(MomentType::PLAY_TIME));
        // Keyed by class name, so of two children of one class the later wins. Looking up a
        // missing class yields (0, 0), which matches none of the expected points.
        std::map<QString, QPointF> placed;
        for (const auto& child : view->children())
            placed[child->className()] = child->position();
        auto near = [](QPointF a, QPointF b) { return QLineF(a, b).length() < 0.01; };
        EXPECT_TRUE(near(placed["MomentViewAsset"], c.title)) << c.width;
        // The static bubble is laid out although it is not yet a child of the view, so its
        // position is read through the accessor.
        EXPECT_TRUE(near(view->bubble()->position(), c.bubble)) << c.width;
        EXPECT_TRUE(near(placed["WaveLineUpAsset"], c.wave)) << c.width;
        EXPECT_TRUE(near(placed["MomentViewBubbles"], c.card)) << c.width;
        EXPECT_TRUE(near(view->bubbleBack()->position(), c.card)) << c.width;
        EXPECT_EQ(placed.count("PlayTimeBubbleAsset"), 0u); // the card's front shows the moment at first
        EXPECT_EQ(cardFace(*view, "front")->currentLabel(), "play");
    }
}

TEST_F(MomentViewTest, BuildsOnceOnItsFirstDisplay)
{
    auto view = std::make_shared<MomentView>(MomentType::FRESH_AIR);
    EXPECT_EQ(view->numChildren(), 0);
    EXPECT_FALSE(view->bubble());
    show(view);
    const auto bubble = view->bubble();
    const int built = view->numChildren();
    ASSERT_TRUE(bubble);
    EXPECT_EQ(bubble->className(), "FreshAirBubbleAsset");
    // The local pointer keeps the view alive off the stage. Its second arrival must find the first
    // build and add nothing to it.
    shell->stage().removeChild(view.get());
    show(view);
    EXPECT_EQ(view->bubble(), bubble);
    EXPECT_EQ(view->numChildren(), built);
}

TEST_F(MomentViewTest, AFlipTurnsTheFrontAwayShowsTheNumberThenReturnsToTheStaticBubble)
{
    auto view = show(std::make_shared<MomentView>(MomentType::PLAY_TIME));
    auto front = cardFace(*view, "front");
    auto back = cardFace(*view, "back");
    // The back waits edge-on and clear, ready to turn from -90 to 0 after the front has turned
    // away.
    EXPECT_EQ(back->rotationY(), -90);
    EXPECT_EQ(back->alpha(), 0);
    EXPECT_FALSE(view->bubble()->parent());
    EXPECT_FALSE(view->bubbleBack()->parent());

    // Each half of the turn takes about 200 ms: the front goes from 0 to 90, then the back from
    // -90 to 0. The checks at 100 and 300 ms therefore fall in the middle of a half, near 45 and
    // -45.
    view->flipBubble();
    wait(100);
    // Half way, give or take the frame on which the play begins.
    EXPECT_NEAR(front->rotationY(), 45, 10);
    EXPECT_EQ(back->alpha(), 0);
    wait(200);
    EXPECT_EQ(front->alpha(), 0);
    EXPECT_EQ(back->alpha(), 1);
    EXPECT_NEAR(back->rotationY(), -45, 10);
    // The flag changes when the turn ends, not when the back comes into sight: false at 300 ms,
    // true at 420.
    EXPECT_FALSE(view->isBubbleFlipped());
    wait(120);
    EXPECT_TRUE(view->isBubbleFlipped());
    EXPECT_EQ(back->rotationY(), 0);
    EXPECT_EQ(view->bubbleBack()->parent(), view.get());
    // The static back is the last child, so it is drawn over the rest of the view.
    EXPECT_EQ(view->childIndex(view->bubbleBack().get()), view->numChildren() - 1);

    wait(2400); // the number rests 2.5 s
    EXPECT_EQ(view->bubbleBack()->parent(), view.get());
    // This passes 2900 ms, where the rest ends: the card has replaced the static back and is
    // turning again.
    wait(150);
    EXPECT_FALSE(view->bubbleBack()->parent());
    EXPECT_TRUE(showsCard(*view));
    wait(450);
    EXPECT_FALSE(showsCard(*view));
    EXPECT_EQ(view->bubble()->parent(), view.get());
    EXPECT_EQ(front->rotationY(), 0);
    EXPECT_EQ(front->alpha(), 1);
    EXPECT_EQ(back->alpha(), 0);

    // Every later flip runs the same way from the static bubble.
    view->flipBubble();
    EXPECT_TRUE(showsCard(*view));
    EXPECT_FALSE(view->bubble()->parent());
    wait(420);
    EXPECT_EQ(view->bubbleBack()->parent(), view.get());
}

TEST_F(MomentViewTest, AnswersOnlyTheFirstProfileSaveAndOnlyOnceShown)
{
    int homeRequests = 0;
    auto sub = EventController::getInstance().on<ViewEvent>(ViewEvent::SHOW_NEXT_SCREEN, [&](ViewEvent& e) {
        // The pointer form of any_cast gives null for another payload type, so other requests are
        // passed over without an exception.
        if (const auto* request = std::any_cast<ScreenEventData>(&e.data); request && request->id == DataModel::HOME_SCREEN)
            ++homeRequests;
    });
    auto saved = [] {
        ApplicationEvent e(ApplicationEvent::USER_DATA_SAVED);
        EventController::getInstance().dispatchEvent(e);
    };
    auto shown = show(std::make_shared<MomentView>(MomentType::QUIET_TIME));
    // Kept alive through both saves: if a view that was never shown answered, the first save would
    // count two requests.
    auto neverShown = std::make_shared<MomentView>(MomentType::BATH_TIME);
    saved();
    EXPECT_EQ(homeRequests, 1);
    saved();
    EXPECT_EQ(homeRequests, 1);
}

TEST_F(MomentViewTest, DisposeTakesEverythingOffAndStopsTheTurn)
{
    int homeRequests = 0;
    auto sub = EventController::getInstance().on(ViewEvent::SHOW_NEXT_SCREEN, [&](stage::Event&) { ++homeRequests; });
    auto view = show(std::make_shared<MomentView>(MomentType::PLAY_TIME));
    view->flipBubble();
    // Disposal comes in the middle of the first half turn, while the animation is still running.
    wait(100);
    view->dispose();
    EXPECT_EQ(view->numChildren(), 0);
    // Longer than a whole flip with its rest, about 3.3 s, so a timer or turn left running would
    // have put a child back by now.
    wait(4000);
    EXPECT_EQ(view->numChildren(), 0);
    EXPECT_FALSE(view->isBubbleFlipped());
    // This view has not answered a save before, so a request now would mean that it still listens.
    ApplicationEvent e(ApplicationEvent::USER_DATA_SAVED);
    EventController::getInstance().dispatchEvent(e);
    EXPECT_EQ(homeRequests, 0);
}
}
