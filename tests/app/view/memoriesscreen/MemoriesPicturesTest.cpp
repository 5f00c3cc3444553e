/*
 * Runs the app with sample memories at four screen shapes and checks the timeline, the empty
 * timeline and the photo viewer, keeping a picture of each. A test starts the app, lays the probe
 * on its surface before any screen opens, goes to the screen by taps, and waits until slides and
 * menu have settled. It then takes one frame for the pixel checks and asks the live display
 * objects for the geometry, so both must describe the same resting state.
 */
#include "MemoriesApp.h"

#include "app/Main.h"
#include "app/util/glidekit/controls/DraggableVerticalContainer.h"
#include "app/view/memoriesscreen/MemoryImageViewerScreen.h"
#include "stage/text/TextField.h"
#include "support/ScreenShapes.h"
#include "support/Shots.h"

#include <gtest/gtest.h>

// The timeline and the photo viewer as people see them at each shape. The frames
// are kept in $BUMBLEKIN_SHOTS_DIR (else the temporary folder) as memories-<state>-<size>.png.
namespace {
QDateTime at(int month, int day, int hour = 10)
{
    return QDateTime(QDate(2026, month, day), QTime(hour, 0));
}

// A week of memories: with and without photos and comments, two of one day, milestones.
std::vector<MemoryRecord> aWeek(QSize photo)
{
    // Oldest first, as in the data file, while the timeline's entries run the other way:
    // entries()[0] is the memory of the 23rd, without a photo, and entries()[1] that of the 22nd,
    // with a photo and a milestone.
    return {
        { .id = "4", .title = "Family Photo Album", .completed = at(12, 17), .comment = "Grandma's pictures made her coo." },
        { .id = "1", .title = "Tummy Time Hello", .completed = at(12, 20, 9), .comment = "She lifted her head and smiled at the rattle for a whole minute!", .photo = photo },
        { .id = "2", .title = "Follow the Rattle", .completed = at(12, 20, 16), .photo = photo },
        { .id = "3", .title = "Bicycle Legs", .completed = at(12, 21), .comment = "Giggles all the way through. We did it three times before lunch.",
            .milestones = { "Lifts head briefly while lying on tummy" } },
        { .id = "6", .title = "Read Aloud Together", .completed = at(12, 22), .comment = "Her favourite is the duck book.", .photo = photo,
            .milestones = { "Turns toward voices" } },
        { .id = "5", .title = "Black and White Pictures", .completed = at(12, 23, 8) },
    };
}

class MemoriesPicturesTest : public ::testing::TestWithParam<QSize> {
protected:
    // The photo of a run at this shape: the layout's 480 x 800 design pixels, scaled as the app scales.
    QSize photoSize() const
    {
        // The smaller ratio keeps the whole layout on the screen. 1080 x 2400 gives min(2.25, 3) =
        // 2.25 and a photo of 1080 x 1800; 768 x 1024 gives min(1.6, 1.28) = 1.28 and 614 x 1024.
        const double scale = std::min(GetParam().width() / 480.0, GetParam().height() / 800.0);
        return (QSizeF(480, 800) * scale).toSize();
    }
    // Hands back the frame it stores, so the picture kept is the one that is measured.
    static QImage keep(MemoriesApp& app, const QString& state) { return keepShot(app.app.shell.frame(), QStringLiteral("memories"), state); }
};
}

TEST_P(MemoriesPicturesTest, TheTimelineCoversTheScreenAndNothingIsDrawnOverItsTexts)
{
    MemoriesApp app(aWeek(photoSize()), GetParam());
    layUncoveredProbe(app.surface());
    MemoriesScreen* timeline = app.openTimeline();
    ASSERT_TRUE(timeline);
    app.wait(600); // the menu has folded
    const QImage frame = keep(app, QStringLiteral("timeline"));
    ASSERT_EQ(frame.size(), GetParam());
    EXPECT_EQ(uncoveredPixels(frame), 0);
    const QRectF screen { QPointF(), QSizeF(GetParam()) };
    for (const auto& entry : timeline->entries()) {
        for (const auto& view : { entry.view, entry.milestone }) {
            // An entry has no milestone view when its memory has no milestone, and no main view
            // while it lies outside the window.
            if (!view)
                continue;
            const auto title = view->child<stage::TextField>(u"titleField");
            SCOPED_TRACE(title->text().toStdString());
            const QRectF bounds = title->getBounds(nullptr);
            if (bounds.top() > screen.bottom())
                continue; // the rest of the column
            // The rectangle is a strip one pixel high at the top of the screen with the title's
            // left and width, so only the horizontal fit is tested. A title may run past the
            // bottom edge.
            EXPECT_TRUE(screen.contains(QRectF(bounds.left(), screen.top(), bounds.width(), 1)));
            // A title in the uppermost 80 design pixels may lie under the top bar, so only those
            // below it must be free of anything drawn over them.
            if (bounds.top() > 80 * Main::appScale) {
                EXPECT_EQ(drawnOver(app.surface(), *title), QStringList());
            }
            if (auto thumbnail = view->childByName(u"thumbnail")) {
                EXPECT_LE(thumbnail->getBounds(nullptr).right(), screen.right());
            }
        }
    }
    // The spine runs down the screen beside the badges, grey where no entry is drawn.
    const int spineX = static_cast<int>(Main::guiFrame().x() + 111 * Main::appScale);
    // Sampled just above the lower edge, 111 design pixels in from the layout's left side. The
    // tolerance of 3 leaves room for blending.
    const QRgb bottom = frame.pixel(spineX, GetParam().height() - 2);
    EXPECT_NEAR(qRed(bottom), 0xCC, 3);
    EXPECT_NEAR(qBlue(bottom), 0xCC, 3);

    // Scrolled to its end, the last entry is all in view.
    timeline->verticalScroller()->setScrollY(timeline->verticalScroller()->maxScroll());
    app.wait(50);
    keep(app, QStringLiteral("timeline-end"));
    // Looked up after the scroll and the wait, because the last entry may have no view while it is
    // out of the window.
    const auto& last = timeline->entries().back().view;
    EXPECT_LE(last->getBounds(nullptr).bottom(), GetParam().height());
}

TEST_P(MemoriesPicturesTest, WithoutMemoriesOnlyTheDialogShowsOverTheWhiteTimeline)
{
    MemoriesApp app({}, GetParam());
    layUncoveredProbe(app.surface());
    ASSERT_TRUE(app.openTimeline());
    app.wait(600);
    const QImage frame = keep(app, QStringLiteral("empty"));
    EXPECT_EQ(uncoveredPixels(frame), 0);
    ModalWindow* dialog = app.dialog();
    ASSERT_TRUE(dialog);
    // The button has to be reachable at every shape, so its whole area must lie on the screen.
    const QRectF okay = dialog->buttons()->front()->getBounds(nullptr);
    EXPECT_TRUE(QRectF(QPointF(), QSizeF(GetParam())).contains(okay));
}

TEST_P(MemoriesPicturesTest, ThePhotoStandsBetweenTheTopBarAndItsButtons)
{
    MemoriesApp app(aWeek(photoSize()), GetParam());
    layUncoveredProbe(app.surface());
    MemoriesScreen* timeline = app.openTimeline();
    ASSERT_TRUE(timeline);
    app.wait(600);
    // The second entry is the newest one with a photo.
    app.tap(*timeline->entries()[1].view->childByName(u"thumbnail"));
    app.wait(MemoriesApp::SLIDE_MS + 50);
    auto* viewer = app.newest<MemoryImageViewerScreen>();
    ASSERT_TRUE(viewer && viewer->imageContainer());
    const QImage frame = keep(app, QStringLiteral("viewer"));
    EXPECT_EQ(uncoveredPixels(frame), 0);
    const QRectF print = viewer->imageContainer()->getBounds(nullptr);
    const QRectF bar = viewer->footer()->childByName(u"background")->getBounds(nullptr);
    const QRectF remove = viewer->footer()->childByName(u"deleteButton")->getBounds(nullptr);
    // The print may use the space from 80 design pixels down to the top of the footer's
    // background.
    EXPECT_GE(print.top(), 80 * Main::appScale);
    EXPECT_LE(print.bottom(), bar.top());
    const QRectF share = viewer->footer()->childByName(u"shareButton")->getBounds(nullptr);
    EXPECT_TRUE(QRectF(QPointF(), QSizeF(GetParam())).contains(remove));
    EXPECT_TRUE(QRectF(QPointF(), QSizeF(GetParam())).contains(share));
    // The bar must reach both screen edges, also where the layout is narrower than the screen.
    EXPECT_LE(bar.left(), 0);
    EXPECT_GE(bar.right(), GetParam().width());
    // The print is white around the photo.
    const QRgb border = frame.pixel((print.topLeft() + QPointF(print.width() / 2, 1)).toPoint());
    // The sampled pixel lies in the middle of the print's upper edge, one pixel inside it, where
    // the border and not the photo is drawn.
    EXPECT_GT(qRed(border), 240);
    EXPECT_GT(qGreen(border), 240);

    app.tap(remove.center());
    app.wait(MemoriesApp::SLIDE_MS);
    // The delete dialog is kept as a picture only; no check follows.
    keep(app, QStringLiteral("viewer-delete"));
}

// 480 x 800 has the layout's own proportion. On 720 x 1280 and 1080 x 2400 the width limits the
// scale, and on 768 x 1024 the height does, which leaves room at the sides.
INSTANTIATE_TEST_SUITE_P(Shapes, MemoriesPicturesTest, ::testing::Values(QSize(480, 800), QSize(720, 1280), QSize(768, 1024), QSize(1080, 2400)), shapeName);
