#include "OpenSteps.h"

#include "app/Main.h"
#include "app/control/CameraController.h"
#include "app/view/activity/ActivitiesBottomNavigation.h"
#include "app/view/activity/ActivityMilestoneModule.h"
#include "stage/text/TextField.h"
#include "support/PixelCount.h"
#include "support/ScreenShapes.h"
#include "support/Shots.h"

#include <gtest/gtest.h>

// The steps screen as people see it at each shape. The frames are kept in
// $BUMBLEKIN_SHOTS_DIR (else the temporary folder) as steps-<state>-<size>.png.
namespace {
class ActivityStepPicturesTest : public ::testing::TestWithParam<QSize> {
protected:
    static QImage keep(ActivityApp& app, const QString& state) { return keepShot(app.app.shell.frame(), QStringLiteral("steps"), state); }
};
}

TEST_P(ActivityStepPicturesTest, TheStepsStandOnTheWhiteCardWithTheirNumbersInSkyBadges)
{
    for (const char* id : { "1", "21" }) {
        ActivityApp app(49, GetParam());
        ActivityStepScreen* steps = openSteps(app, QString::fromLatin1(id));
        ASSERT_TRUE(steps);
        const QImage frame = keep(app, id == QLatin1String("1") ? QStringLiteral("ordinary") : QStringLiteral("applet"));
        ASSERT_EQ(frame.size(), GetParam());
        const double scale = Main::appScale;
        for (const auto& item : steps->stepItems()) {
            const QRectF badge = item->getBounds(nullptr);
            // The badge's sky left of its number, and the card's white right of the text's end.
            EXPECT_TRUE(nearColour(frame.pixel((badge.topLeft() + QPointF(6, 18) * scale).toPoint()), 0x00a1e2)) << id;
            EXPECT_TRUE(nearColour(frame.pixel((badge.topRight() + QPointF(2, 2) * scale).toPoint()), 0xffffff)) << id;
        }
        // The bar's button shows green (Done) or sky (Next) in the middle of the bar.
        const auto& bar = *steps->bottomNavigation();
        const QRectF button = (steps->data()->isApplet ? bar.nextButton() : bar.doneButton())->getBounds(nullptr);
        EXPECT_TRUE(nearColour(frame.pixel((button.topLeft() + QPointF(20, 30) * scale).toPoint()), steps->data()->isApplet ? 0x00a1e2 : 0xa5c54c)) << id;
    }
}

TEST_P(ActivityStepPicturesTest, TheMilestoneBoxShowsItsTickOnlyOnceTicked)
{
    ActivityApp app(49, GetParam());
    ASSERT_TRUE(openSteps(app, "1"));
    // On a white sheet over the screen, as a card shows it.
    auto sheet = std::make_shared<stage::Sprite>();
    sheet->graphics().beginFill(0xffffff);
    sheet->graphics().drawRect(0, 0, GetParam().width(), GetParam().height());
    sheet->graphics().endFill();
    app.surface().addChild(sheet);
    auto module = std::make_shared<ActivityMilestoneModule>(QStringLiteral("Holds head up during tummy time"));
    module->setPosition(std::floor((GetParam().width() - module->width()) / 2), 300 * Main::appScale);
    app.surface().addChild(module);
    const QRect box = module->checkbox()->getBounds(nullptr).toRect();
    const auto greenIn = [&](const QImage& frame) { return countPixels(frame, box, [](QRgb p) { return nearColour(p, 0xa5c54c); }); };
    const QImage empty = keep(app, QStringLiteral("milestone-empty"));
    app.tap(*module->checkbox());
    const QImage ticked = keep(app, QStringLiteral("milestone-ticked"));
    EXPECT_LT(greenIn(empty), box.width() * box.height() / 20);
    EXPECT_GT(greenIn(ticked), box.width() * box.height() / 2);
}

TEST_P(ActivityStepPicturesTest, TheCameraCoversTheStepsAndItsPhotoThenShowsInThePhotoArea)
{
    ActivityApp app(49, GetParam());
    ActivityStepScreen* steps = openSteps(app, "1");
    ASSERT_TRUE(steps);
    const QImage area = keep(app, QStringLiteral("photo-area"));
    openCamera(app, *steps);
    app.wait(1000);
    const QImage starting = keep(app, QStringLiteral("camera-starting"));
    app.wait(4000);
    const QImage live = keep(app, QStringLiteral("camera-live"));
    // Black under the start-up cover (beside its spinner), the synthetic camera's picture once it has gone.
    const QPoint besideSpinner(GetParam().width() / 8, GetParam().height() / 2);
    EXPECT_EQ(starting.pixelColor(besideSpinner), QColor(Qt::black));
    EXPECT_NE(live.pixelColor(besideSpinner), QColor(Qt::black));
    // The shutter's sky, left of its camera mark, above the steps' bar.
    const QRectF shutter = steps->cameraScreen()->shutter()->getBounds(nullptr);
    EXPECT_TRUE(nearColour(live.pixel((shutter.center() - QPointF(24, 0) * Main::appScale).toPoint()), 0x00a1e2));

    // Pictured before the completion screen, which the photo asks for, starts to slide in.
    app.tap(*steps->cameraScreen()->shutter());
    const QImage photo = keep(app, QStringLiteral("photo-taken"));
    // The thumbnail in its frame is the photo's own picture, not the empty print.
    const auto picture = steps->pictureTakeDeleteModule()->picture();
    ASSERT_TRUE(picture);
    const QRect thumb = picture->getBounds(nullptr).toRect();
    const QImage thumbnail = CameraController::getInstance().getThumbnail(0)->image();
    EXPECT_EQ(photo.copy(thumb).convertToFormat(QImage::Format_RGB32), thumbnail.convertToFormat(QImage::Format_RGB32));
    EXPECT_NE(area.copy(thumb), photo.copy(thumb));
}

INSTANTIATE_TEST_SUITE_P(Shapes, ActivityStepPicturesTest, ::testing::Values(QSize(480, 800), QSize(720, 1280), QSize(600, 800), QSize(1080, 2400)), shapeName);
