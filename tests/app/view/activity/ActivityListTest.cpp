#include "ActivityApp.h"

#include "app/Main.h"
#include "app/model/data/ApplicationData.h"
#include "app/model/data/activity/MomentType.h"
#include "app/util/glidekit/controls/DraggableVerticalContainer.h"
#include "app/view/activity/ActivityEntry.h"
#include "app/view/activity/ActivityList.h"
#include "app/view/homescreen/HomeScreen.h"
#include "app/view/homescreen/MomentView.h"
#include "stage/text/TextField.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
// Play-time activities of all three age groups, interleaved, and one bath-time activity.
std::vector<CatalogueEntry> interleavedCatalogue()
{
    return { catalogueEntry("1", "play time", "0-3 months"), catalogueEntry("2", "play time", "3-6 months"), catalogueEntry("3", "play time", "0-3 months"),
        catalogueEntry("4", "bath time", "0-3 months"), catalogueEntry("5", "play time", "6-12 months"), catalogueEntry("6", "play time", "3-6 months") };
}

// Enough play-time activities for the list to scroll on any screen.
std::vector<CatalogueEntry> longCatalogue()
{
    std::vector<CatalogueEntry> entries;
    for (int i = 1; i <= 20; ++i)
        entries.push_back(catalogueEntry(QString::number(i), "play time", "0-3 months", QStringLiteral("Game %1").arg(i)));
    return entries;
}

QStringList ids(const ActivityDataList& activities)
{
    QStringList out;
    for (const auto& a : activities)
        out << a->id;
    return out;
}

QString field(const stage::MovieClip& bubble, const char* name)
{
    return bubble.child<stage::TextField>(QString::fromLatin1(name))->text();
}

// Opens a moment's list as the home screen asks for it, and lets it slide in.
ActivityList* openList(ActivityApp& app, const QString& moment)
{
    app.request(DataModel::ACTIVITY_LIST, QVariantMap { { QStringLiteral("momentType"), moment } });
    app.wait(ActivityApp::SLIDE_MS);
    app.requests.clear();
    return app.newest<ActivityList>();
}

const double kInfant = 49, kThreeMonths = 100, kSixMonths = 200;
}

TEST(ActivityListScreen, TheHomeBubbleOpensTheListOfItsMoment)
{
    ActivityApp app;
    auto* home = app.newest<HomeScreen>();
    ASSERT_TRUE(home);
    app.wait(900); // the card has turned to its back, which takes taps
    app.tap(*home->currentAsset()->bubbleBack());
    EXPECT_EQ(app.requests, QStringList { "activity_list" });
    auto* list = app.newest<ActivityList>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->momentType(), "play time");
    EXPECT_EQ(list->activites(), DataModel::activitiesForMoment(MomentType::PLAY_TIME));
}

TEST(ActivityListScreen, ShowsTheMomentsActivitiesOfTheBabysAgeGroupAndYoungerInCatalogueOrder)
{
    struct Case {
        double ageDays;
        QStringList ids;
    };
    const Case cases[] = {
        { kInfant, { "1", "3" } },
        { kThreeMonths, { "1", "2", "3", "6" } }, // interleaved as the catalogue has them, not grouped by age
        { kSixMonths, { "1", "2", "3", "5", "6" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ageDays);
        ActivityApp app(c.ageDays, QSize(480, 800), interleavedCatalogue());
        ActivityList* list = openList(app, "play time");
        ASSERT_TRUE(list);
        EXPECT_EQ(ids(list->activites()), c.ids);
        ASSERT_EQ(list->activitiesRef().size(), static_cast<std::size_t>(c.ids.size()));
        // A column of bubbles 14 below the icon, 5 apart, the first record first.
        const double iconBottom = list->headerIcon()->getBounds(nullptr).bottom();
        double top = iconBottom + 14;
        for (const auto& bubble : list->activitiesRef()) {
            EXPECT_NEAR(bubble->getBounds(nullptr).top(), top, 0.01);
            EXPECT_NEAR(bubble->getBounds(nullptr).left(), 20, 0.01);
            top = bubble->getBounds(nullptr).bottom() + 5;
        }
        // Below the last one there is room to scroll it clear of the bottom edge.
        EXPECT_NEAR(list->scroller()->itemAt(0)->getBounds(nullptr).bottom(), top - 5 + 42, 0.01);
    }
}

TEST(ActivityListScreen, EachMomentHasItsHeaderLineAndIcon)
{
    struct Case {
        const char* moment;
        QString line;
        QString icon;
    };
    const Case cases[] = {
        { "play time", QStringLiteral("It\u2019s play time!"), "activityList/PlayTimeAsset" },
        { "bath time", QStringLiteral("It\u2019s bath time!"), "activityList/BathTimeAsset" },
        { "fresh air", "Go outside!", "activityList/FreshAirAsset" },
        { "quiet time", QStringLiteral("It\u2019s quiet time."), "activityList/QuietTimeAsset" },
        { "all activities", "", "activityList/AnyTimeAsset" },
    };
    ActivityApp app(kSixMonths, QSize(720, 1280));
    const double scale = 1.5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        ActivityList* list = openList(app, QString::fromLatin1(c.moment));
        ASSERT_TRUE(list);
        EXPECT_EQ(list->headerLine()->text(), c.line);
        EXPECT_EQ(list->headerIcon()->className(), c.icon);
        const QRectF icon = list->headerIcon()->getBounds(list);
        EXPECT_NEAR(icon.left(), 20 * scale, 0.01);
        EXPECT_NEAR(icon.top(), (80 + 20) * scale, 0.01); // in the list, which starts 80 down
        const QRectF line = list->headerLine()->getBounds(list);
        EXPECT_NEAR(line.left(), icon.right() + 14 * scale, 0.01);
        EXPECT_EQ(line.width(), 400 * scale);
        app.goBack();
    }
}

TEST(ActivityListScreen, EveryBubbleShowsItsTitleAndTheStartOfItsDescriptionAsTheBabysCopy)
{
    struct Case {
        QString description;
        QString shown;
    };
    const Case cases[] = {
        // The last word boundary within the first 30 characters, then " ...".
        { "Lie down on the floor face to face with her/him.", "Lie down on the floor face to ..." },
        // The 30th character is a space.
        { "Sing a song with your baby at bedtime.", "Sing a song with your baby at ..." },
        // No space within the first 30: those 30, then "...".
        { "Supercalifragilisticexpialidocious fun", "Supercalifragilisticexpialidoc..." },
        // A short text of two words loses its last word all the same.
        { "Splash Kicks", "Splash ..." },
        { "", "..." },
        // Markup and entities as the field shows them; gender copy applied first.
        { "Hold her/his hand &amp; sing", "Hold her hand & ..." },
        { "Wave <b>bye-bye</b> to the ducks&#8217; pond", QStringLiteral("Wave bye-bye to the ducks\u2019 ...") },
        // A cut never parts a character outside the 16-bit range.
        { QStringLiteral("Aaaaaaaaaaaaaaaaaaaaaaaaaaaaa\U0001F600\U0001F600"), "Aaaaaaaaaaaaaaaaaaaaaaaaaaaaa..." },
    };
    std::vector<CatalogueEntry> catalogue;
    for (const Case& c : cases) {
        CatalogueEntry e = catalogueEntry(QString::number(catalogue.size() + 1), "play time", "0-3 months", "Tickle her/his toes");
        e.description = QStringLiteral("<p class=\"activityDescStyle\">%1</p>").arg(c.description);
        catalogue.push_back(e);
    }
    ActivityApp app(kInfant, QSize(480, 800), catalogue);
    ActivityList* list = openList(app, "play time");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->activitiesRef().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].description.toStdString());
        const stage::MovieClip& bubble = *list->activitiesRef()[i];
        EXPECT_EQ(field(bubble, "descriptionField"), cases[i].shown);
        EXPECT_EQ(field(bubble, "titleField"), "Tickle her toes");
        // The asset's own formats: no style sheet on the bubble's fields.
        EXPECT_EQ(bubble.child<stage::TextField>(u"descriptionField")->styleSheet(), nullptr);
    }
    EXPECT_EQ(ActivityEntry::shortenDescription("Lie down on the floor face to face"), "Lie down on the floor face to ...");
}

TEST(ActivityListScreen, ATapOnABubbleStartsARunWithAFreshSessionIdAndOpensItsDescription)
{
    ActivityApp app(kInfant, QSize(480, 800), interleavedCatalogue());
    std::vector<std::shared_ptr<ActivityData>> opened;
    auto sub = EventController::getInstance().on<ViewEvent>(ViewEvent::SHOW_NEXT_SCREEN, [&](ViewEvent& e) {
        const auto* request = std::any_cast<ScreenEventData>(&e.data);
        if (const auto* record = request ? std::any_cast<std::shared_ptr<ActivityData>>(&request->data) : nullptr)
            opened.push_back(*record);
    });
    // A stand-in for the description, so that the run's screens come and go.
    app.app.viewController()->setScreenFactory(DataModel::ACTIVITY_DESCRIPTION, [](const std::any&) { return std::make_shared<ScreenBase>(DataModel::ACTIVITY_DESCRIPTION); });
    ActivityList* list = openList(app, "play time");
    ASSERT_TRUE(list);
    const auto record = app.activity("3");
    EXPECT_TRUE(record->sessionId.isEmpty());
    QStringList sessions;
    for (int run = 0; run < 2; ++run) {
        app.requests.clear();
        app.tap(*list->activitiesRef()[1]);
        EXPECT_EQ(app.requests, QStringList { "activity_description" });
        ASSERT_EQ(opened.size(), static_cast<std::size_t>(run + 1));
        // The catalogue's own record, seen by every screen of the run.
        EXPECT_EQ(opened.back(), record);
        EXPECT_TRUE(QRegularExpression("^(0|[1-9][0-9]{0,8})$").match(record->sessionId).hasMatch()) << record->sessionId.toStdString();
        sessions << record->sessionId;
        app.wait(ActivityApp::SLIDE_MS);
        app.goBack();
        ASSERT_EQ(app.newest<ActivityList>(), list);
    }
    EXPECT_NE(sessions[0], sessions[1]);

    // Nothing but a bubble opens anything: the header, the gap between bubbles.
    app.requests.clear();
    app.tap(*list->headerLine());
    const QRectF first = list->activitiesRef()[0]->getBounds(nullptr);
    app.tap(QPointF(first.center().x(), first.bottom() + 2.5));
    EXPECT_TRUE(app.requests.isEmpty());
}

TEST(ActivityListScreen, AMomentWithoutActivitiesShowsItsHeaderAndNothingToTap)
{
    ActivityApp app(kInfant, QSize(480, 800), interleavedCatalogue());
    ActivityList* list = openList(app, "quiet time");
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->activitiesRef().empty());
    EXPECT_EQ(list->headerLine()->text(), QStringLiteral("It\u2019s quiet time."));
    for (double y = 300; y < 800; y += 100)
        app.tap(QPointF(240, y));
    EXPECT_TRUE(app.requests.isEmpty());
}

// On 720 wide the tap slop (16 pixels) is wider than the drag threshold (10):
// a 13-pixel drag still ends in a tap, which the list must not take.
TEST(ActivityListScreen, TheReleaseAfterADragOpensNothingAndThenAPlainTapDoes)
{
    ActivityApp app(kInfant, QSize(720, 1280), longCatalogue());
    ActivityList* list = openList(app, "play time");
    ASSERT_TRUE(list);
    ASSERT_GT(list->scroller()->maxScroll(), 0);
    const auto& bubble = list->activitiesRef()[3];
    const QPointF on = bubble->getBounds(nullptr).center();
    int taps = 0;
    auto countTaps = bubble->on(stage::Events::Tap, [&](stage::Event&) { ++taps; });

    app.drag(on, -13);
    EXPECT_EQ(taps, 1);
    EXPECT_TRUE(list->scroller()->isDragging());
    EXPECT_TRUE(app.requests.isEmpty());
    EXPECT_TRUE(app.activity("4")->sessionId.isEmpty());

    app.tap(*bubble);
    EXPECT_EQ(app.requests, QStringList { "activity_description" });
    EXPECT_FALSE(app.activity("4")->sessionId.isEmpty());

    // A long drag that starts on a bubble scrolls the list and opens nothing.
    app.requests.clear();
    app.drag(list->activitiesRef()[5]->getBounds(nullptr).center(), -300);
    EXPECT_EQ(list->scroller()->scrollY(), 13 + 300);
    EXPECT_TRUE(app.requests.isEmpty());
}

TEST(ActivityListScreen, ASaveOfTheProfileBuildsTheListAgainForTheNewAgeFromTheTop)
{
    ActivityApp app(kInfant, QSize(480, 800), interleavedCatalogue());
    ActivityList* list = openList(app, "play time");
    ASSERT_TRUE(list);
    EXPECT_EQ(ids(list->activites()), (QStringList { "1", "3" }));
    const auto oldScroller = list->scroller();
    list->scroller()->setScrollY(40);

    // Covered by the profile form and waiting in the queue, as when the birthday is changed.
    app.request(DataModel::SETTINGS_SCREEN, {});
    app.wait(ActivityApp::SLIDE_MS);
    const QDate born = QDate(2026, 12, 23).addDays(-static_cast<int>(kSixMonths));
    ASSERT_TRUE(DataModel::applicationData->saveSettings("Sam", "Mia", "male", QString::number(born.month() - 1), born.day(), born.year()));
    EXPECT_EQ(DataModel::ageGroup, "6-12 months");
    EXPECT_EQ(ids(list->activites()), (QStringList { "1", "2", "3", "5", "6" }));
    ASSERT_EQ(list->activitiesRef().size(), 5u);
    EXPECT_NE(list->scroller(), oldScroller);
    EXPECT_EQ(list->scroller()->scrollY(), 0);
    EXPECT_EQ(list->scroller()->numItems(), 1);
    // The copy follows the new gender too.
    EXPECT_EQ(field(*list->activitiesRef()[0], "titleField"), "Tickle his toes");

    // Every later save builds it again.
    ASSERT_TRUE(DataModel::applicationData->saveSettings("Sam", "Mia", "female", QString::number(born.month() - 1), born.day(), born.year()));
    EXPECT_EQ(field(*list->activitiesRef()[0], "titleField"), "Tickle her toes");
}

TEST(ActivityListScreen, GoingBackDisposesTheListWhichThenIgnoresSaves)
{
    ActivityApp app(kInfant, QSize(480, 800), interleavedCatalogue());
    ActivityList* list = openList(app, "play time");
    ASSERT_TRUE(list);
    // Held here: the navigation lets go of the list once it has left.
    const auto held = app.app.viewController()->screenQueue().back();
    const auto bubble = list->activitiesRef()[0];
    app.goBack();
    EXPECT_EQ(app.app.viewController()->screenQueue().size(), 1u);
    EXPECT_TRUE(list->activitiesRef().empty());
    EXPECT_FALSE(list->scroller());
    EXPECT_EQ(list->numChildren(), 0);
    EXPECT_FALSE(bubble->parent());

    const QDate born = QDate(2026, 12, 23).addDays(-static_cast<int>(kSixMonths));
    ASSERT_TRUE(DataModel::applicationData->saveSettings("Sam", "Mia", "male", QString::number(born.month() - 1), born.day(), born.year()));
    EXPECT_TRUE(list->activitiesRef().empty());
    EXPECT_EQ(list->numChildren(), 0);
}
