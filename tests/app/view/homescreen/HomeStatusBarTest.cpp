/*
 * Checks the strip along the bottom of the home screen: the line with the baby's name and age in
 * weeks at the right, and the heart with the count of completed activities at the left. The
 * wording is tested through saved profiles. The layout tests also pass text made by nameAndAgeCopy
 * and heartCopy straight to the setters, which changes a label without a new profile or data file.
 * Positions are compared in surface coordinates, with margins of 14 design pixels, and the count
 * is also measured in the ink of a rendered frame.
 */
#include "HomeApp.h"
#include "support/ScreenShapes.h"

#include "app/Main.h"

#include "app/events/ApplicationEvent.h"
#include "app/model/data/ApplicationData.h"
#include "stage/platform/XmlReader.h"
#include "stage/text/TextField.h"
#include "support/Shots.h"

#include <QImage>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <gtest/gtest.h>

namespace {
TEST(HomeStatusBar, TheLineGivesTheNameAndWholeWeeksWithWeekOrWeeks)
{
    // Days are rounded to a whole number, then divided by 7 with the rest dropped: 6.5 becomes 7
    // and gives 1, 13.4 becomes 13 and still gives 1, 100 gives 14 with 2 left over. The plural
    // starts at 2, so 0 takes "week".
    const std::pair<double, QString> cases[] = {
        { 0, "Mia is 0 week old" },
        { 6.5, "Mia is 1 week old" }, // the days are rounded first
        { 7, "Mia is 1 week old" },
        { 13.4, "Mia is 1 week old" },
        { 14, "Mia is 2 weeks old" },
        { 100, "Mia is 14 weeks old" },
    };
    for (const auto& [days, line] : cases) {
        HomeApp app(QDateTime(QDate(2026, 12, 23), QTime(9, 30)), QSize(480, 800), HomeProfile { "Mia", days });
        EXPECT_EQ(app.home()->homeStatusBar()->babeNameLabel()->text(), line) << days;
    }
}

TEST(HomeStatusBar, TheNameIsShownAsTypedNotReadAsMarkup)
{
    // Read as markup, the ampersand and the part in angle brackets would change or disappear. 21
    // days make the 3 weeks.
    HomeApp app(QDateTime(QDate(2026, 12, 23), QTime(9, 30)), QSize(480, 800), HomeProfile { "Léa & <Bo>", 21 });
    EXPECT_EQ(app.home()->homeStatusBar()->babeNameLabel()->text(), "Léa & <Bo> is 3 weeks old");
}

class HomeStatusBarLayout : public ::testing::TestWithParam<QSize> { };

// The text is anchored at its right edge, so a longer name moves the left edge alone. The margin
// of 14 is 21 screen pixels at width 720.
TEST_P(HomeStatusBarLayout, TheLineKeepsItsRightEdgeAndGrowsLeftForALongerName)
{
    HomeApp app(QDateTime(QDate(2026, 12, 23), QTime(9, 30)), GetParam());
    app.wait(HomeApp::ARRIVAL_MS);
    const double scale = app.width() / 480;
    HomeStatusBar& bar = *app.home()->homeStatusBar();
    EXPECT_NEAR(bar.getBounds(nullptr).bottom(), app.height(), 0.01);

    const QRectF background = bar.getBounds(nullptr);
    // The bounds are a copy taken now, so they still describe the short line after the text has
    // changed.
    const QRectF shortLine = bar.babeNameLabel()->getBounds(nullptr);
    EXPECT_NEAR(shortLine.right(), app.width() - 14 * scale, 0.01);
    EXPECT_NEAR(shortLine.center().y(), background.center().y(), 0.5);

    bar.setBabeNameLabelCopy(HomeStatusBar::nameAndAgeCopy("Maximiliana", 3));
    const QRectF longLine = bar.babeNameLabel()->getBounds(nullptr);
    EXPECT_NEAR(longLine.right(), app.width() - 14 * scale, 0.01);
    // The longer name must add at least 50 design pixels, or the growth to the left would hardly
    // have been tested.
    EXPECT_LT(longLine.left(), shortLine.left() - 50 * scale);
    EXPECT_NEAR(longLine.center().y(), background.center().y(), 0.5);
    // It still clears the heart.
    EXPECT_GT(longLine.left(), bar.achivementBtn()->getBounds(nullptr).right());
}

INSTANTIATE_TEST_SUITE_P(Screens, HomeStatusBarLayout, ::testing::Values(QSize(480, 800), QSize(720, 1280)));

TEST(HomeStatusBar, TheHeartCountsCompletedActivitiesAndATapAsksForTheAchievementMessage)
{
    HomeApp app;
    app.wait(HomeApp::ARRIVAL_MS);
    int asked = 0;
    auto sub = EventController::getInstance().on(ViewEvent::DISPLAY_ACHIEVEMENT_MESSAGE, [&](stage::Event&) { ++asked; });
    HomeStatusBar& bar = *app.home()->homeStatusBar();
    EXPECT_EQ(bar.activitiesCountLabel()->text(), "0");
    const QRectF heart = bar.achivementBtn()->getBounds(nullptr);
    EXPECT_NEAR(heart.left(), 14, 0.01);
    app.tap(heart.center()); // on the count, which passes the tap to the heart
    EXPECT_EQ(asked, 1);
    // The line next to the heart is not part of its button, so the number of requests stays at 1.
    app.tap(bar.babeNameLabel()->getBounds(nullptr).center());
    EXPECT_EQ(asked, 1);

    auto& data = *DataModel::applicationData;
    // Replacing the list in the data doesn't touch the label. The count is read again when
    // ACTIVITY_DATA_SAVED arrives, so code that changes the list must send that event to have it
    // shown.
    data.completedActivites = CompletedActivityList { std::make_shared<CompletedActivityData>(), std::make_shared<CompletedActivityData>() };
    EXPECT_EQ(bar.activitiesCountLabel()->text(), "0");
    ApplicationEvent saved(ApplicationEvent::ACTIVITY_DATA_SAVED);
    EventController::getInstance().dispatchEvent(saved);
    EXPECT_EQ(bar.activitiesCountLabel()->text(), "2");
}
}

namespace {
// `name` becomes part of the test's name, so it must keep to letters and digits; `typed` is what
// goes into the profile.
struct LongName {
    const char* name;
    QString typed;
};

// A long name on each screen shape: the line is cut to the room between the heart and the right edge.
class HomeStatusBarLongName : public ::testing::TestWithParam<std::tuple<QSize, LongName>> {
protected:
    // 290 days are 41 whole weeks and 3 days, which is where the 41 in the checks comes from.
    HomeStatusBarLongName()
        : app(QDateTime(QDate(2026, 12, 23), QTime(9, 30)), std::get<0>(GetParam()), HomeProfile { std::get<1>(GetParam()).typed, 290 })
    {
        app.wait(HomeApp::ARRIVAL_MS + 100);
    }
    HomeApp app;
};

// Takes the line apart from its end: first the age, which must be complete, then the ellipsis,
// which is a single UTF-16 unit. What remains must be the beginning of the typed name.
TEST_P(HomeStatusBarLongName, TheNameIsCutWithAnEllipsisBetweenTheHeartAndTheEdgeAndTheAgeStays)
{
    const QString typed = std::get<1>(GetParam()).typed;
    HomeStatusBar& bar = *app.home()->homeStatusBar();
    const QString line = bar.babeNameLabel()->text();
    const QString age = " is 41 weeks old";
    ASSERT_TRUE(line.endsWith(age)) << line.toStdString();
    const QString shown = line.chopped(age.size());
    ASSERT_TRUE(shown.endsWith(QChar(0x2026))) << line.toStdString();
    const QString start = shown.chopped(1);
    // An emoji of the third name takes four units, so more than 4 means that more than one
    // character of it is left.
    EXPECT_GT(start.size(), 4);
    EXPECT_TRUE(typed.startsWith(start)) << start.toStdString();
    EXPECT_FALSE(start.back().isSpace());
    // Cut between whole characters: what is left ends where a character of the name ends.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, typed);
    // For the emoji name the boundaries are at multiples of 4. A cut after 6 units would split the
    // second baby and fail here.
    characters.setPosition(start.size());
    EXPECT_TRUE(characters.isAtBoundary()) << start.size();

    const double scale = Main::appScale;
    const double width = app.width();
    const QRectF text = bar.babeNameLabel()->getBounds(nullptr);
    EXPECT_NEAR(text.right(), width - 14 * scale, 0.01);
    // The same 14 design pixels that separate the line from the screen's edge must also stay free
    // beside the heart.
    EXPECT_GE(text.left(), bar.achivementBtn()->getBounds(nullptr).right() + 14 * scale - 0.01);
    EXPECT_EQ(drawnOver(app.surface(), *bar.achivementBtn()), QStringList());
    // The line uses its room: with the next character of the name it would not have fitted.
    qsizetype next = characters.toNextBoundary();
    // Spaces before the ellipsis are dropped, so adding one wouldn't make a fair trial. After
    // "Alexandra-Montgomery" the next try is therefore "Alexandra-Montgomery R". The loop stops at
    // the end of the name, before toNextBoundary could return -1.
    while (next < typed.size() && typed[next - 1].isSpace())
        next = characters.toNextBoundary();
    // The longer line must reach into the margin beside the heart, which proves that the cut came
    // no earlier than needed.
    bar.setBabeNameLabelCopy(HomeStatusBar::nameAndAgeCopy(typed.left(next) + QChar(0x2026), 41));
    EXPECT_LT(bar.babeNameLabel()->getBounds(nullptr).left(), bar.achivementBtn()->getBounds(nullptr).right() + 14 * scale);
}

TEST_P(HomeStatusBarLongName, WhileScreensSlideNothingOfOnePaintsOverTheOther)
{
    ViewEvent open(ViewEvent::SHOW_NEXT_SCREEN, ScreenEventData(DataModel::SETTINGS_SCREEN));
    EventController::getInstance().dispatchEvent(open);
    auto& container = *app.app.viewController()->currentScreen()->parent();
    // Looks at the slide after 120, 240 and 360 ms. Both screens must still be in the container
    // each time, or there would be nothing to compare.
    for (const double step : { 120.0, 120.0, 120.0 }) {
        app.wait(step);
        ASSERT_EQ(container.numChildren(), 2);
        // The cast holds because the home screen was there first and so is at the front of the
        // queue.
        const auto& home = static_cast<HomeScreen&>(*app.app.viewController()->screenQueue().front());
        const QRectF line = home.homeStatusBar()->babeNameLabel()->getBounds(nullptr);
        const double homeLeft = home.x();
        EXPECT_GE(line.left(), homeLeft) << step;
        for (const auto& screen : static_cast<stage::Container&>(container).children()) {
            // The area a screen may paint is the full screen moved along with it: at x = -100 and
            // width 480 it runs from -100 to 380.
            const QRectF own(screen->x(), 0, app.width(), app.height());
            stage::VisibleObjects::forEachShown(app.surface(), [&](const stage::DisplayObject& o) {
                // Climbs from each visible object to see whether it belongs to this screen; those
                // outside it, such as the menu, are passed over. The return leaves the lambda for
                // this one object, and the walk goes on. Half a pixel is allowed for rounding.
                for (const stage::DisplayObject* node = &o; node; node = node->parent())
                    if (node == screen.get()) {
                        const QRectF drawn = stage::VisibleObjects::visibleBounds(o, app.surface());
                        EXPECT_TRUE(drawn.isEmpty() || own.adjusted(-0.5, -0.5, 0.5, 0.5).contains(drawn))
                            << screen->className().toStdString() << " " << o.className().toStdString() << " " << o.name().toStdString();
                        return;
                    }
            });
        }
    }
}

const LongName kLongNames[] = {
    { "Hyphenated", "Alexandra-Montgomery Rose" },
    { "FortyCharacters", "Anastasia-Maximiliana Wilhelmina Rosalie" },
    // Sixteen babies with a skin tone: four UTF-16 units each, one character each.
    { "Emoji", QString::fromUtf8("👶🏽👶🏽👶🏽👶🏽👶🏽👶🏽👶🏽👶🏽👶🏽👶🏽👶🏽👶🏽👶🏽👶🏽👶🏽👶🏽") },
};

// Each shape is paired with each name. Googletest needs a distinct name for each pair, so the
// shape's name is followed by the long name's label.
INSTANTIATE_TEST_SUITE_P(Shapes, HomeStatusBarLongName, ::testing::Combine(::testing::ValuesIn(screenShapes()), ::testing::ValuesIn(kLongNames)),
    [](const auto& info) { return shapeName({ std::get<0>(info.param), info.index }) + "_" + std::get<1>(info.param).name; });
}

namespace {
// Whether a frame's pixel is the count's green rather than the heart's white or the strip's blue.
bool isCountInk(QColor c)
{
    // Green must lead both other colours by more than 30: (60, 160, 70) counts, white doesn't, as
    // its channels are equal. The margin also leaves out pale edge pixels that are mostly white.
    return c.green() > c.red() + 30 && c.green() > c.blue() + 30;
}

class HeartCount : public ::testing::TestWithParam<QSize> { };

// From one memory to the most a readable user data file can list (the shortest
// memory element the file can hold, repeated to the file's size limit): the
// count shows whole, centred in the badge, shrunk only when it would not fit.
TEST_P(HeartCount, EveryCountFitsWholeInTheBadge)
{
    HomeApp app(QDateTime(QDate(2026, 12, 23), QTime(9, 30)), GetParam());
    app.wait(HomeApp::ARRIVAL_MS);
    HomeStatusBar& bar = *app.home()->homeStatusBar();
    const stage::TextField& label = *bar.activitiesCountLabel();
    const QRectF heart = bar.achivementBtn()->getBounds(nullptr);
    // Taken before the first change of text, so that all later counts are held to the same centre.
    const QPointF centre = label.getBounds(nullptr).center();
    // The text field keeps a gutter on each side of its box, and the digits have what is left
    // between them.
    const double room = label.boxWidth() - 2 * stage::TextField::GUTTER;
    // The element is 20 bytes long, so the limit divided by 20 is the highest count a file can
    // reach.
    const int largest = static_cast<int>(stage::XmlReader::kMaxBytes / QByteArrayLiteral("<completedActivity/>").size());
    for (const int count : { 9, 99, 999, 20000, largest }) {
        SCOPED_TRACE(count);
        // The label is set directly, as building millions of activities is not needed to see how a
        // number fits.
        bar.setAchievementCopy(HomeStatusBar::heartCopy(count));
        const QImage frame = app.app.shell.frame();
        keepShot(frame.copy(heart.toAlignedRect().adjusted(-4, -4, 4, 4)), QStringLiteral("heart"), QString::number(count));
        EXPECT_EQ(label.text(), QString::number(count));
        EXPECT_NEAR(label.getBounds(nullptr).center().x(), centre.x(), 0.01);
        EXPECT_NEAR(label.getBounds(nullptr).center().y(), centre.y(), 0.01);
        EXPECT_LE(label.textWidth() * label.scaleX(), room + 1e-9);
        // Comparing the two answers tests both directions: a count that is too wide must be
        // shrunk, and one that fits must keep its full size.
        EXPECT_EQ(label.scaleX() < 1, label.textWidth() > room) << "shrunk only when too wide";

        // The ink of every digit is drawn, as wide as the text laid out and centred in the heart.
        int left = frame.width(), right = -1;
        for (int y = static_cast<int>(heart.top()); y < heart.bottom(); ++y)
            for (int x = static_cast<int>(heart.left()); x < heart.right(); ++x)
                if (isCountInk(frame.pixelColor(x, y))) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        const double scale = app.width() / 480;
        // Both end columns belong to the ink, hence the 1: from 20 to 29 is 10 wide with its
        // middle at 25. If no ink is found, left is still the frame's width and right is -1, so
        // the width comes out negative and the check fails.
        const double inkWidth = right - left + 1;
        // The text's width includes the blank space beside the outer digits and the ink doesn't,
        // so a few design pixels of difference are allowed.
        EXPECT_NEAR(inkWidth, label.textWidth() * label.scaleX() * scale, 4 * scale);
        EXPECT_NEAR((left + right + 1) / 2.0, heart.center().x(), 2 * scale);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, HeartCount, ::testing::Values(QSize(480, 800), QSize(720, 1280)));
}
