#include "OpenComplete.h"

#include "app/Main.h"
#include "app/control/CameraController.h"
#include "app/view/activity/ActivityMilestoneModule.h"
#include "support/PixelCount.h"
#include "support/ScreenShapes.h"
#include "support/Shots.h"

#include <gtest/gtest.h>

// The completion screen as people see it at each shape, with the memory input
// drawn over it as the system draws it. The frames are kept in
// $BUMBLEKIN_SHOTS_DIR (else the temporary folder) as complete-<state>-<size>.png.
namespace {
class ActivityCompletePicturesTest : public ::testing::TestWithParam<QSize> {
protected:
    static QImage keep(ActivityApp& app, const QString& state)
    {
        app.wait(600); // dialogs have grown in
        return keepShot(app.app.shell.screenPicture(), QStringLiteral("complete"), state);
    }
};
}

TEST_P(ActivityCompletePicturesTest, TheMemoryInputSitsInItsWhiteBox)
{
    ActivityApp app(49, GetParam());
    ActivityCompleteScreen* screen = openComplete(app, "4");
    ASSERT_TRUE(screen);
    const QImage empty = keep(app, QStringLiteral("no-photo"));
    ASSERT_EQ(empty.size(), GetParam());
    const QRect input = screen->memoryInput()->nativeInput().viewPort();
    // Just outside the middle of each of its edges the box's white (or its rule), not the
    // light blue panel round the box.
    const QPoint middle = input.center();
    for (const QPoint outside : { QPoint(input.left() - 1, middle.y()), QPoint(input.right() + 1, middle.y()), QPoint(middle.x(), input.top() - 1),
             QPoint(middle.x(), input.bottom() + 1) }) {
        const QRgb pixel = empty.pixel(outside);
        EXPECT_TRUE(nearColour(pixel, 0xffffff) || nearColour(pixel, 0xB5EAF7)) << outside.x() << "," << outside.y() << " " << std::hex << pixel;
    }
    // The placeholder is written in the input's grey.
    EXPECT_GT(countPixels(empty, input, [](QRgb p) { return qRed(p) < 160 && qGreen(p) < 160 && qBlue(p) < 160; }), 100);
}

// Through the steps with a photo: its thumbnail in the photo area; the box ticked; a memory typed.
TEST_P(ActivityCompletePicturesTest, ThePhotoTheTickAndTheBarsButtonsShow)
{
    ActivityApp photoApp(49, GetParam());
    ActivityCompleteScreen* withPhoto = completeWithPhoto(photoApp, "1");
    ASSERT_TRUE(withPhoto);
    photoApp.tap(*withPhoto->milestoneModule()->checkbox());
    typeMemory(photoApp, *withPhoto, "She grabbed the rattle twice!");
    const QImage photo = keep(photoApp, QStringLiteral("photo-milestone"));
    const QRect thumb = withPhoto->pictureTakeDeleteModule()->picture()->getBounds(nullptr).toRect();
    const QImage thumbnail = CameraController::getInstance().getThumbnail(0)->image();
    EXPECT_EQ(photo.copy(thumb).convertToFormat(QImage::Format_RGB32), thumbnail.convertToFormat(QImage::Format_RGB32));
    const QRect box = withPhoto->milestoneModule()->checkbox()->getBounds(nullptr).toRect();
    EXPECT_GT(countPixels(photo, box, [](QRgb p) { return nearColour(p, 0xa5c54c); }), box.width() * box.height() / 2);
    // The bar's two buttons: sky Share, green Play Another.
    const auto bar = withPhoto->bottomBar();
    const QRectF share = bar->childByName(u"shareBtn")->getBounds(nullptr);
    const QRectF play = bar->childByName(u"playActivityBtn")->getBounds(nullptr);
    EXPECT_TRUE(nearColour(photo.pixel((share.topLeft() + QPointF(14, 30) * Main::appScale).toPoint()), 0x00a1e2));
    EXPECT_TRUE(nearColour(photo.pixel((play.topLeft() + QPointF(14, 30) * Main::appScale).toPoint()), 0xa5c54c));
}

TEST_P(ActivityCompletePicturesTest, TheShareAndRewardsDialogsCoverTheScreenWithoutTheInput)
{
    ActivityApp app(49, GetParam());
    for (int i = 0; i < 9; ++i) {
        auto run = copyOf(app, "8");
        run->sessionId = QString::number(100 + i);
        DataModel::applicationData->saveActivityData(*run);
        app.wait(ApplicationData::SAVE_DELAY_MS);
    }
    ActivityCompleteScreen* screen = openComplete(app, "1");
    ASSERT_TRUE(screen);
    const QRect input = screen->memoryInput()->nativeInput().viewPort();
    app.tap(*screen->bottomBar()->childByName(u"shareBtn"));
    const QImage share = keep(app, QStringLiteral("share-dialog"));
    // No input floats over the dialog: the screen shows the app's own frame where it stood.
    EXPECT_EQ(share.copy(input), app.app.shell.frame().copy(input));
    app.tap(*dialogButton(app, "Cancel"));
    playAnother(app, *screen);
    const QImage rewards = keep(app, QStringLiteral("rewards-dialog"));
    ASSERT_EQ(app.app.viewController()->modalWindows().size(), 1u);
    const QRect panel = app.app.viewController()->modalWindows().front()->getBounds(nullptr).toRect();
    EXPECT_TRUE(QRect(QPoint(), GetParam()).contains(panel));
}

INSTANTIATE_TEST_SUITE_P(Shapes, ActivityCompletePicturesTest, ::testing::Values(QSize(480, 800), QSize(720, 1280), QSize(768, 1024), QSize(1080, 2400)), shapeName);
