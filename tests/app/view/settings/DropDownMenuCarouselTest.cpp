/*
 * Runs the picker by itself on a stage, at two screen sizes, and checks its layout, its fades,
 * which touches count as a choice and what dispose lets go of. SetUp builds the app, sets Main's
 * scale and size and only then makes the picker, whose choice events are kept as strings such as
 * "Day 5". The tests fill the picker with init, let time pass with wait and touch it through the
 * stage at points measured from its rows, so a row has to be reachable on the screen to be chosen.
 */
#include "app/Main.h"
#include "app/events/ViewEvent.h"
#include "app/util/glidekit/controls/DraggableVerticalContainer.h"
#include "app/view/settings/DropDownMenuCarousel.h"
#include "stage/display/Stage.h"
#include "stage/text/TextField.h"
#include "support/AppHarness.h"

#include <QVariantMap>
#include <gtest/gtest.h>

namespace {
const QStringList kMonths { "January", "February", "March", "April", "May", "June", "July", "August", "September", "October",
    "November", "December" };

// The picker alone on a screen of the size given, with its choices written down.
class DropDownMenuCarouselTest : public ::testing::TestWithParam<QSize> {
protected:
    void SetUp() override
    {
        app = std::make_unique<AppHarness>(QDateTime(QDate(2026, 12, 23), QTime(9, 30)), GetParam());
        // Expected figures are written for a screen 480 wide; at 720 the scale is 1.5, so a gap of
        // 18 becomes 27.
        scale = GetParam().width() / 480.0;
        // Set before the picker is made: its y is checked against this scale before init has been
        // called.
        Main::appScale = scale;
        Main::deviceSize = QRectF(QPointF(0, 0), GetParam());
        picker = app->shell.stage().addChild(std::make_shared<DropDownMenuCarousel>());
        chosen = picker->on<ViewEvent>(ViewEvent::SETTING_SCREEN_DATE_EVENT, [this](ViewEvent& e) {
            const auto record = std::any_cast<QVariantMap>(e.data);
            choices << record.value("fieldType").toString() + " " + record.value("data").toString();
        });
    }
    void tapAt(QPointF at)
    {
        app->shell.stage().pointerPress(at);
        app->wait(1000.0 / 60);
        app->shell.stage().pointerRelease(at);
    }
    // The day list, shown in full.
    void openDays()
    {
        QStringList days;
        for (int day = 1; day <= 31; ++day)
            days << QString::number(day);
        picker->init(days, "Day");
        app->wait(600);
    }
    // In stage coordinates, as the pointer calls take them. Measure again after a drag, which may
    // have moved the rows.
    QPointF centreOf(int row) const { return picker->rows()[row]->getBounds(nullptr).center(); }

    // Members go in reverse order, so the subscription and the picker are let go before the app.
    std::unique_ptr<AppHarness> app;
    double scale = 1;
    std::shared_ptr<DropDownMenuCarousel> picker;
    stage::Subscription chosen;
    QStringList choices;
};
}

TEST_P(DropDownMenuCarouselTest, RowsRunDownFromFiftyWithEighteenBetween)
{
    EXPECT_FALSE(picker->visible());
    EXPECT_EQ(picker->alpha(), 0);
    EXPECT_DOUBLE_EQ(picker->y(), 80 * scale);
    picker->init(kMonths, "Month");

    const auto& rows = picker->rows();
    ASSERT_EQ(rows.size(), 12u);
    double y = std::floor(50 * scale);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i]->name(), kMonths[int(i)]);
        EXPECT_EQ(rows[i]->child<stage::TextField>(u"label")->text(), kMonths[int(i)]);
        EXPECT_FALSE(rows[i]->child<stage::TextField>(u"label")->mouseEnabled());
        EXPECT_DOUBLE_EQ(rows[i]->x(), 21 * scale);
        EXPECT_DOUBLE_EQ(rows[i]->y(), y);
        EXPECT_DOUBLE_EQ(rows[i]->scaleX(), scale);
        // Each position is rounded down before the next is added to it, so the expected value has
        // to round at every step too; rounding once at the end could differ.
        y = std::floor(y + rows[i]->height() + 18 * scale);
    }
    // The first row at 50 below the picker's top, the picker 80 below the screen's.
    EXPECT_NEAR(rows[0]->getBounds(nullptr).top(), 130 * scale, 1);
    const auto& list = picker->list();
    // A strip 10 wide stays free at the right, and the list ends at the bottom of the screen
    // because the picker starts 80 down: 470 by 720 on the small screen.
    EXPECT_DOUBLE_EQ(list->width(), GetParam().width() - 10 * scale);
    EXPECT_DOUBLE_EQ(list->height(), GetParam().height() - 80 * scale);
    // Scrolled to the end, the last choice shows whole with room below it: the
    // gap and the hidden row, one row height, where the content ends.
    const double lastBottom = rows.back()->y() + rows.back()->height();
    const double room = list->maxScroll() + list->height() - lastBottom;
    EXPECT_GT(room, 18 * scale);
    EXPECT_NEAR(room, std::floor(lastBottom + 18 * scale) - lastBottom + rows[0]->height(), 1);
}

TEST_P(DropDownMenuCarouselTest, FadesInChoosesOnceAndFadesOut)
{
    picker->init({ "2024", "2025", "2026" }, "Year");
    EXPECT_TRUE(picker->visible());
    app->wait(250);
    EXPECT_GT(picker->alpha(), 0.2);
    EXPECT_LT(picker->alpha(), 0.8);
    // A tap while it is still fading in chooses.
    tapAt(centreOf(2));
    // Comparing the whole list also shows that the tap chose only once.
    EXPECT_EQ(choices, QStringList { "Year 2026" });
    app->wait(200);
    EXPECT_TRUE(picker->visible());
    EXPECT_LT(picker->alpha(), 0.9);
    app->wait(250);
    EXPECT_EQ(picker->alpha(), 0);
    EXPECT_FALSE(picker->visible());
    tapAt(centreOf(0)); // hidden: nothing more
    EXPECT_EQ(choices, QStringList { "Year 2026" });
}

TEST_P(DropDownMenuCarouselTest, ADragAcrossTheRowsChoosesNothing)
{
    openDays();
    auto& stage = app->shell.stage();
    // Press and release on the same row, the list dragged in between.
    const QPointF start = centreOf(4);
    stage.pointerPress(start);
    for (int i = 1; i <= 8; ++i) {
        app->wait(1000.0 / 60);
        stage.pointerMove(start - QPointF(0, 10 * i * scale));
    }
    // Back to the starting point, so the release is on the row that was pressed and only the
    // dragging in between can rule out a choice.
    for (int i = 7; i >= 0; --i) {
        app->wait(1000.0 / 60);
        stage.pointerMove(start - QPointF(0, 10 * i * scale));
    }
    stage.pointerRelease(start);
    EXPECT_TRUE(picker->list()->isDragging());
    EXPECT_TRUE(choices.isEmpty());
    EXPECT_TRUE(picker->visible());
    app->wait(1500);

    tapAt(centreOf(4));
    EXPECT_EQ(choices, QStringList { "Day 5" });
}

// Past the list's 10-pixel drag threshold but within the stage's tap slop, the
// release still taps the row: the list's drag flag keeps it from choosing.
TEST_P(DropDownMenuCarouselTest, ADragTooShortToEndTheTapStillChoosesNothing)
{
    openDays();
    auto& stage = app->shell.stage();
    // Halfway between the two limits, so past the first and short of the second; with limits of 10
    // and 16 it would be 13.
    const double travel = (DraggableVerticalContainer::START_TO_DRAG_THRESHOLD + stage.tapSlop()) / 2;
    ASSERT_GT(stage.tapSlop(), DraggableVerticalContainer::START_TO_DRAG_THRESHOLD);
    int rowTaps = 0;
    // Counts taps on the row itself, to show that the tap did arrive and the missing choice is the
    // picker's doing.
    auto heard = picker->rows()[4]->on(stage::Events::Tap, [&](stage::Event&) { ++rowTaps; });
    const QPointF start = centreOf(4);
    stage.pointerPress(start);
    app->wait(1000.0 / 60);
    stage.pointerMove(start - QPointF(0, travel));
    app->wait(1000.0 / 60);
    stage.pointerRelease(start - QPointF(0, travel));
    EXPECT_EQ(rowTaps, 1);
    EXPECT_TRUE(picker->list()->isDragging());
    EXPECT_TRUE(choices.isEmpty());
    EXPECT_TRUE(picker->visible());
}

TEST_P(DropDownMenuCarouselTest, DisposeLetsGoOfTheRowsAndTheList)
{
    picker->init(kMonths, "Month");
    // Weak, so that the test does not keep the row alive itself.
    std::weak_ptr<stage::MovieClip> row = picker->rows()[0];
    // Taken now, since there is no row to measure after dispose.
    const QPointF at = centreOf(0);
    picker->dispose();
    EXPECT_TRUE(row.expired());
    EXPECT_FALSE(picker->list());
    EXPECT_TRUE(picker->fieldType().isEmpty());
    tapAt(at);
    EXPECT_TRUE(choices.isEmpty());
}

// The second size is also taller in proportion: 800 at scale 1.5 would be 1200, and it has 1280.
INSTANTIATE_TEST_SUITE_P(Sizes, DropDownMenuCarouselTest, ::testing::Values(QSize(480, 800), QSize(720, 1280)),
    [](const auto& info) { return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height()); });
