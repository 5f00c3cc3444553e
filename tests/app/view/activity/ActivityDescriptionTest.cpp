/*
 * Checks the screen that describes one activity before it is played, driving it with simulated
 * taps, drags and waits. The helpers build an app around a catalogue made from a list of titles,
 * and open() walks from the activity list to the description. The tests then compare the positions
 * of parts on the stage, the height of the folding panel's mask, the screen requests and the log
 * of hand-offs. Sizes are multiplied by Main::appScale, which belongs to the running app, so it is
 * read after the app is built. Animated values are read only after wait() has moved time on.
 */
#include "ActivityApp.h"
#include "support/ScreenShapes.h"

#include "app/Main.h"
#include "app/model/data/ApplicationData.h"
#include "app/util/glidekit/controls/DraggableVerticalContainer.h"
#include "app/view/activity/ActivitiesBottomNavigation.h"
#include "app/view/activity/ActivityCarouselIndicator.h"
#include "app/view/activity/ActivityDescriptionScreen.h"
#include "app/view/activity/ActivityList.h"
#include "app/view/activity/ActivityStepScreen.h"

#include <gtest/gtest.h>

namespace {
// Sets the id, title, fact and learn texts; the entry's other fields stay as CatalogueEntry leaves
// them. Paired words such as "her/his" go in unresolved, so that a test can see which one the
// screen shows.
CatalogueEntry catalogueActivity(const QString& id, const QString& title, const QString& learnBody)
{
    CatalogueEntry e;
    e.id = id;
    e.title = QStringLiteral("<p class=\"activityDescHeading\">%1</p>").arg(title);
    // Facts long enough that the card scrolls on every screen.
    e.fact = QStringLiteral("<p class=\"activityDescFactHeader\">How this helps<br/></p><p class=\"activityDescFactBody\">It builds her/his neck.")
        + QStringLiteral(" Tummy time builds the neck, shoulder and back muscles your baby needs for head control.").repeated(6)
        + QStringLiteral("</p>");
    // Long enough that the panel's button lies below its folded top.
    e.learn = QStringLiteral("<p class=\"activityDescLearnHeader\">Nurtola&#174; and your baby</p><p class=\"activityDescLearnBody\">%1</p>").arg(learnBody);
    return e;
}

// The app with one activity per title, its description opened from the list as a parent opens it.
class DescriptionApp : public ActivityApp {
public:
    // Static, because the constructor uses it as a default argument, before there is an object.
    // Its "her/him" is what the copy test later finds as "own with her."
    static inline const QString LONG_LEARN = QStringLiteral("Breast milk is the best nutrition for babies, and every feed is a close moment of its "
                                                            "own with her/him. Talk to your baby&#8217;s doctor about the choice that suits your family.");

    // catalogue() runs before the base class is constructed, which is possible only because it is
    // static and touches no member.
    explicit DescriptionApp(QSize size = QSize(480, 800), const QStringList& titles = { "Tummy Time" }, const QString& learnBody = LONG_LEARN)
        : ActivityApp(49, size, catalogue(titles, learnBody))
    {
    }
    // Opens the description of the title at this index, counted from zero. The result is null if
    // the list or the description does not turn out to be the newest screen, so callers assert on
    // it first. The index must be below the number of titles given to the constructor, as nothing
    // here checks it.
    ActivityDescriptionScreen* open(int index = 0)
    {
        request(DataModel::ACTIVITY_LIST, QVariantMap { { QStringLiteral("momentType"), QStringLiteral("play time") } });
        wait(SLIDE_MS);
        auto* list = newest<ActivityList>();
        if (!list)
            return nullptr;
        tap(*list->activitiesRef()[static_cast<std::size_t>(index)]);
        wait(SLIDE_MS);
        // Drops the requests made on the way here, so a test that compares the whole list sees
        // only what its own taps asked for.
        requests.clear();
        return newest<ActivityDescriptionScreen>();
    }
    // A point on the panel's text, inside what the folded panel shows.
    QPointF onPanelText(const ActivityDescriptionScreen& screen) const
    {
        const QRectF text = screen.learnField()->getBounds(nullptr);
        return { text.left() + 40, text.top() + 20 };
    }
    // The whole log, not the last entry, so tests search it for a line instead of comparing it.
    std::string tracked() const { return app.handOffs(); }
    // Drags the card up to its end, where the panel shows above the bottom bar.
    void scrollToEnd(const ActivityDescriptionScreen& screen)
    {
        const QSizeF size = surface().stageWidth() > 0 ? QSizeF(surface().stageWidth(), surface().stageHeight()) : QSizeF();
        // Asks for 40 more than the list can scroll, but caps the drag so that it stays on the
        // stage. On a stage 800 high it starts at y 650 and moves 500 at most, ending at y 150.
        const double distance = std::min(screen.scroller()->maxScroll() + 40, size.height() - 300);
        drag(QPointF(size.width() / 2, size.height() - 150), -distance);
        // The list may still be moving after the release, and points read from bounds before it
        // rests would miss their target.
        wait(1500);
    }

private:
    static std::vector<CatalogueEntry> catalogue(const QStringList& titles, const QString& learnBody)
    {
        std::vector<CatalogueEntry> entries;
        // Ids count from "1" in the order of the titles, so the title at index 0 is the one
        // app.activity("1") finds.
        for (const QString& title : titles)
            entries.push_back(catalogueActivity(QString::number(entries.size() + 1), title, learnBody));
        return entries;
    }
};

// Measured on the stage, so objects in different containers can be compared.
double centreY(const stage::DisplayObject& object)
{
    return object.getBounds(nullptr).center().y();
}
}

TEST(ActivityDescription, AListEntryOpensItsDescriptionOnACardBelowTheTopBarWithOnlyPlayBelow)
{
    // Each size gets its own app, since the scale and frame follow from the stage. At 720 by 1280
    // the scale is 1.5, which puts the card's top at 110 * 1.5 = 165.
    for (const QSize size : { QSize(480, 800), QSize(720, 1280), QSize(600, 800), QSize(1080, 2400) }) {
        SCOPED_TRACE(size.width());
        DescriptionApp app(size);
        ActivityDescriptionScreen* screen = app.open();
        ASSERT_TRUE(screen);
        // Compares pointers: the screen must hold the app's own record, not a copy. The session id
        // checked next is therefore set on that shared record.
        EXPECT_EQ(screen->data(), app.activity("1"));
        EXPECT_FALSE(screen->data()->sessionId.isEmpty());
        const double s = Main::appScale;
        const QRectF frame = Main::guiFrame();
        const QRectF card = screen->background()->getBounds(nullptr);
        EXPECT_NEAR(card.width(), frame.width() - 38 * s, 0.01);
        EXPECT_NEAR(card.center().x(), size.width() / 2.0, 0.01);
        EXPECT_NEAR(card.top(), 110 * s, 0.01);
        // The run at its first step, inside the card's right edge.
        EXPECT_EQ(screen->carouselIndicator()->step(), 1);
        EXPECT_NEAR(screen->carouselIndicator()->getBounds(nullptr).right(), card.right() - 20 * s, 0.01);
        const auto& bar = *screen->bottomNavigation();
        EXPECT_TRUE(bar.playButton()->visible());
        EXPECT_FALSE(bar.doneButton()->visible());
        EXPECT_FALSE(bar.nextButton()->visible());
        // Nothing is drawn over the copy at the top of the card.
        for (const auto& text : { screen->titleField(), screen->descriptionField() })
            EXPECT_EQ(drawnOver(app.surface(), *text), QStringList()) << text->text().left(20).toStdString();
    }
}

TEST(ActivityDescription, ATitleOfThreeLinesSitsLowerBesideTheIconOthersAreCentredOnIt)
{
    struct Case {
        const char* title;
        int lines;
        double drop;
    };
    // The drop is how far the title's centre lies below the icon's, before scaling. Only three
    // lines have one: 15 at scale 1 and 22.5 at scale 1.5. Four lines are centred again, so the
    // drop does not simply grow with the line count.
    const Case cases[] = {
        { "Hush", 1, 0 },
        { "Hush<br/>Little", 2, 0 },
        { "Hush<br/>Little<br/>Baby", 3, 15 },
        { "Hush<br/>Little<br/>Baby<br/>Now", 4, 0 },
    };
    QStringList titles;
    for (const Case& c : cases)
        titles << QString::fromLatin1(c.title);
    for (const QSize size : { QSize(480, 800), QSize(720, 1280) }) {
        DescriptionApp app(size, titles);
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(std::string(cases[i].title) + " at " + std::to_string(size.width()));
            ActivityDescriptionScreen* screen = app.open(static_cast<int>(i));
            ASSERT_TRUE(screen);
            const double s = Main::appScale;
            // Asserted before any position, because a title that wrapped into another line would
            // be measured against the wrong case.
            ASSERT_EQ(screen->titleField()->numLines(), cases[i].lines);
            EXPECT_NEAR(centreY(*screen->titleField()) - centreY(*screen->icon()), cases[i].drop * s, 1);
            // However tall, the title starts inside the card, below the indicator, with nothing over it.
            EXPECT_GE(screen->titleField()->getBounds(nullptr).top(), screen->carouselIndicator()->getBounds(nullptr).bottom() - 0.01);
            EXPECT_GE(screen->carouselIndicator()->getBounds(nullptr).top(), screen->background()->getBounds(nullptr).top() + 16 * s - 0.01);
            EXPECT_EQ(drawnOver(app.surface(), *screen->titleField()), QStringList());
            // Leaves this description so that the next open() comes to it from the list again.
            app.goBack();
        }
    }
}

TEST(ActivityDescription, ATapOnThePanelUnfoldsItAndAnotherFoldsIt)
{
    DescriptionApp app(QSize(720, 1280));
    ActivityDescriptionScreen* screen = app.open();
    ASSERT_TRUE(screen);
    app.scrollToEnd(*screen);
    const double s = Main::appScale;
    auto& mask = *screen->learnMask();
    auto& panel = *screen->learnContainer();
    // The fold is animated on the mask, so the panel's own height is read once here and serves as
    // the target for the unfolded state.
    const double panelHeight = panel.height();
    const double folded = screen->backgroundHeight();
    EXPECT_NEAR(mask.height(), 80 * s, 0.01);
    // The folded card ends 40 scaled units below the 80 that the mask shows, rounded down to a
    // whole pixel. At scale 1.5 that is 120 + 60 = 180 below the mask's top.
    EXPECT_DOUBLE_EQ(screen->background()->height(), std::floor(mask.y() + 80 * s + 40 * s));
    // An arrow counts as shown when it has a parent; the other one is taken off the display list,
    // not hidden.
    EXPECT_TRUE(screen->downArrow()->parent());
    EXPECT_FALSE(screen->upArrow()->parent());
    // The list ends with the card, which scrolls clear of the bar.
    const auto scrollFor = [&](double cardHeight) { return std::max(0.0, std::round(110 * s + cardHeight - 1280) + 70 * s); };
    const double foldedScroll = screen->scroller()->maxScroll();
    EXPECT_GT(foldedScroll, 0);
    EXPECT_NEAR(foldedScroll, scrollFor(folded), 1);

    app.tap(app.onPanelText(*screen));
    EXPECT_TRUE(screen->isLearnContainerOpened());
    EXPECT_TRUE(screen->upArrow()->parent()); // the marks change at once
    EXPECT_FALSE(screen->downArrow()->parent());
    // Stops partway, where the mask must lie strictly between its two end heights. The further 300
    // takes the movement to its end.
    app.wait(250);
    EXPECT_GT(mask.height(), 80 * s);
    EXPECT_LT(mask.height(), panelHeight + 40);
    app.wait(300);
    EXPECT_NEAR(mask.height(), panelHeight + 40, 0.01); // forty pixels, whatever the scale
    // Unlike the mask's fixed 40, the card's margin below the panel is scaled: 160 * 1.5 = 240
    // here.
    EXPECT_NEAR(screen->background()->height(), std::floor(panel.y() + panelHeight + 160 * s), 0.01);
    EXPECT_NEAR(screen->scroller()->maxScroll(), scrollFor(screen->background()->height()), 1);

    app.tap(app.onPanelText(*screen));
    EXPECT_FALSE(screen->isLearnContainerOpened());
    EXPECT_TRUE(screen->downArrow()->parent());
    app.wait(550);
    EXPECT_NEAR(mask.height(), 80 * s, 0.01);
    EXPECT_NEAR(screen->background()->height(), folded, 0.01);
    // Folded again, the list no longer reaches past the card.
    EXPECT_NEAR(screen->scroller()->maxScroll(), foldedScroll, 0.01);
    EXPECT_TRUE(app.requests.isEmpty());
}

// Runs at the default 480 by 800, where the scale is 1, so the folded mask is a plain 80 high.
TEST(ActivityDescription, ATapWhileThePanelMovesTurnsItBackFromWhereItIs)
{
    DescriptionApp app;
    ActivityDescriptionScreen* screen = app.open();
    ASSERT_TRUE(screen);
    app.scrollToEnd(*screen);
    auto& mask = *screen->learnMask();
    app.tap(app.onPanelText(*screen));
    app.wait(250);
    const double midway = mask.height();
    const double cardMidway = screen->background()->height();
    app.tap(app.onPanelText(*screen));
    EXPECT_FALSE(screen->isLearnContainerOpened());
    app.wait(250);
    // Lower than at the second tap, yet still above 80: the panel has turned round and is on its
    // way, and has neither finished unfolding first nor jumped shut. The card shrinks along with
    // it.
    EXPECT_LT(mask.height(), midway);
    EXPECT_GT(mask.height(), 80);
    EXPECT_LT(screen->background()->height(), cardMidway);
    app.wait(600);
    EXPECT_NEAR(mask.height(), 80, 0.01);
}

TEST(ActivityDescription, ThePanelsButtonOpensTheBrandsPageOnceItShowsAndIsTracked)
{
    // A short text: the button's top shows under it, folded.
    DescriptionApp app(QSize(480, 800), { "Tummy Time" }, "Feed her/him.");
    ActivityDescriptionScreen* screen = app.open();
    ASSERT_TRUE(screen);
    app.scrollToEnd(*screen);
    QStringList pages;
    // The pointer form of any_cast gives null on another type instead of throwing, so requests
    // that carry no QString are passed over and only those with an address are noted.
    auto sub = EventController::getInstance().on<ViewEvent>(ViewEvent::SHOW_NEXT_SCREEN, [&](ViewEvent& e) {
        const auto* request = std::any_cast<ScreenEventData>(&e.data);
        if (const auto* url = request ? std::any_cast<QString>(&request->data) : nullptr)
            pages << request->id + " " + *url;
    });
    // Folded, what lies under the fold takes no taps: a tap on the hidden part of the button opens nothing.
    const QRectF button = screen->learnMoreButton()->getBounds(nullptr);
    const double fold = screen->learnMask()->getBounds(nullptr).bottom();
    // The tap below proves something only if the button straddles the fold and the point 5 below
    // the fold is clear of the bottom bar. These asserts stop the test when the layout no longer
    // gives that.
    ASSERT_LT(button.top(), fold - 5);
    ASSERT_GT(button.bottom(), fold + 10);
    ASSERT_LT(fold + 5, screen->bottomNavigation()->getBounds(nullptr).top());
    app.tap(QPointF(button.center().x(), fold + 5));
    EXPECT_TRUE(app.requests.isEmpty());
    EXPECT_FALSE(screen->isLearnContainerOpened());

    app.tap(app.onPanelText(*screen));
    app.wait(550);
    // Unfolding makes the list longer, so it has to be scrolled again to bring the button above
    // the bar.
    app.scrollToEnd(*screen);
    app.tap(*screen->learnMoreButton());
    EXPECT_EQ(pages, QStringList { "web_screen " + DataModel::APP_LANDING_PAGE() });
    EXPECT_NE(app.tracked().find("analytics event Tummy Time | Learn About Nurtola\n"), std::string::npos) << app.tracked();
    EXPECT_TRUE(screen->isLearnContainerOpened()); // the panel stays as it was
}

// On 720 wide the tap slop (16) is wider than the scroller's drag threshold (10).
TEST(ActivityDescription, TheReleaseAfterADragOverThePanelNeitherFoldsNorUnfoldsIt)
{
    // The drag of 13 lies between the two limits, so one gesture both scrolls the list and ends in
    // a tap.
    DescriptionApp app(QSize(720, 1280));
    ActivityDescriptionScreen* screen = app.open();
    ASSERT_TRUE(screen);
    ASSERT_GT(screen->scroller()->maxScroll(), 0);
    app.scrollToEnd(*screen);
    int taps = 0;
    auto countTaps = screen->learnContainer()->on(stage::Events::Tap, [&](stage::Event&) { ++taps; });
    app.drag(app.onPanelText(*screen), -13);
    // The tap did reach the panel's container, so the panel staying folded means that the screen
    // ignored it, not that it never came.
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(screen->isLearnContainerOpened());
    app.wait(600);
    EXPECT_NEAR(screen->learnMask()->height(), 80 * 1.5, 0.01);
    // A plain tap afterwards still unfolds the panel: ignoring the tap must not outlast the drag.
    app.tap(app.onPanelText(*screen));
    EXPECT_TRUE(screen->isLearnContainerOpened());
}

TEST(ActivityDescription, PlayIsTrackedUnderTheBareTitleThenAsksForTheStepsOfTheSameRecord)
{
    DescriptionApp app(QSize(480, 800), { "Tummy <b>Time</b> &amp; Fun" });
    ActivityDescriptionScreen* screen = app.open();
    ASSERT_TRUE(screen);
    std::shared_ptr<ActivityData> asked;
    bool trackedFirst = false;
    // Reads the log while the request is being dispatched. Checked after the tap, the log would
    // hold the Play line whichever of the two came first.
    auto sub = EventController::getInstance().on<ViewEvent>(ViewEvent::SHOW_NEXT_SCREEN, [&](ViewEvent& e) {
        const auto* request = std::any_cast<ScreenEventData>(&e.data);
        if (const auto* record = request ? std::any_cast<std::shared_ptr<ActivityData>>(&request->data) : nullptr)
            asked = *record;
        trackedFirst = app.tracked().find("| Play\n") != std::string::npos;
    });
    app.tap(*screen->bottomNavigation()->playButton());
    EXPECT_EQ(app.requests, QStringList { "activity_steps" });
    EXPECT_EQ(asked, screen->data());
    EXPECT_TRUE(trackedFirst);
    // Tags go, entities stay as written.
    EXPECT_NE(app.tracked().find("analytics event Tummy Time &amp; Fun | Play\n"), std::string::npos) << app.tracked();
    app.wait(ActivityApp::SLIDE_MS);
    auto* steps = app.newest<ActivityStepScreen>();
    ASSERT_TRUE(steps);
    // The same pointer again, so the steps work on the record, and the session id, that the
    // description opened with.
    EXPECT_EQ(steps->data(), screen->data());
}

TEST(ActivityDescription, TheCopySpeaksOfTheBabyAsWhenTheScreenWasBuilt)
{
    DescriptionApp app;
    ActivityDescriptionScreen* screen = app.open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->descriptionField()->text(), "Lie face to face with her.");
    EXPECT_TRUE(screen->factField()->text().contains("It builds her neck."));
    EXPECT_TRUE(screen->learnField()->text().contains("own with her."));
    // The catalogue's skills and title as they are, after the "Skills: " label.
    EXPECT_EQ(screen->skillsField()->text(), "Skills: Motor skills, she/he bonds");
    // A profile change while the screen is open leaves its copy alone.
    const QDate born = QDate(2026, 12, 23).addDays(-49);
    // The month is passed counting from zero, hence the minus one: a birth in November goes in as
    // "10". The assert makes sure the change was really saved, as otherwise the unchanged copy
    // would prove nothing.
    ASSERT_TRUE(DataModel::applicationData->saveSettings("Sam", "Mia", "male", QString::number(born.month() - 1), born.day(), born.year()));
    EXPECT_EQ(screen->descriptionField()->text(), "Lie face to face with her.");
}

TEST(ActivityDescription, GoingBackDisposesTheScreenWithItsBarAndPanel)
{
    DescriptionApp app;
    ActivityDescriptionScreen* opened = app.open();
    ASSERT_TRUE(opened);
    // Held here: going back lets the queue drop its own reference.
    const auto screen = std::static_pointer_cast<ActivityDescriptionScreen>(opened->sharedFromThis());
    // Kept separately because the screen drops its panel when it is disposed; without these
    // references the bar and panel could not be examined afterwards.
    const auto bar = screen->bottomNavigation();
    const auto panel = screen->learnContainer();
    app.goBack();
    EXPECT_EQ(screen->numChildren(), 0);
    EXPECT_FALSE(screen->scroller());
    EXPECT_FALSE(screen->learnContainer());
    EXPECT_EQ(bar->numChildren(), 0);
    EXPECT_FALSE(panel->parent());
    // The mask is released as well as the parent, so a panel that outlives its screen holds on to
    // neither.
    EXPECT_FALSE(panel->mask());
    EXPECT_TRUE(app.newest<ActivityList>());
}
