#include "CameraOverlay.h"

#include "app/view/activity/PictureTakeDeleteModule.h"

#include <QDir>
#include <gtest/gtest.h>

// The camera overlay and the photo area as people see them, at both reference
// sizes. The frames are kept in $BUMBLEKIN_SHOTS_DIR (else the temporary
// folder) as camera-<state>-<size>.png.
namespace {
class ActivityCameraPicturesTest : public ::testing::TestWithParam<QSize> {
protected:
    QImage keep(const QString& state)
    {
        const QImage frame = overlay.frame();
        const QString folder = qEnvironmentVariableIsSet("BUMBLEKIN_SHOTS_DIR") ? qEnvironmentVariable("BUMBLEKIN_SHOTS_DIR") : QDir::tempPath();
        frame.save(QDir(folder).filePath(QStringLiteral("camera-%1-%2x%3.png").arg(state).arg(GetParam().width()).arg(GetParam().height())));
        return frame;
    }
    static QColor at(const QImage& frame, QPointF point) { return frame.pixelColor(point.toPoint()); }

    CameraOverlay overlay { GetParam() };
};
}

TEST_P(ActivityCameraPicturesTest, TheCoverThenTheLivePictureWithTheShutterOverTheBar)
{
    overlay.open();
    overlay.wait(1000);
    const QImage covered = keep(QStringLiteral("cover"));
    const double scale = Main::appScale;
    const QRectF shutter = overlay.camera->shutter()->getBounds(nullptr);
    const QRectF spinner = overlay.camera->spinner()->getBounds(nullptr);
    // Black round the spinner, its sky disc in the middle, the shutter's sky over the cover.
    EXPECT_EQ(at(covered, { 20 * scale, GetParam().height() / 2.0 }), QColor(Qt::black));
    EXPECT_EQ(at(covered, spinner.center() + QPointF(0, 22 * scale)), QColor(0x00, 0xa1, 0xe2));
    EXPECT_GT(at(covered, shutter.center() + QPointF(0, 20 * scale)).blue(), 180);

    overlay.wait(4000);
    const QImage live = keep(QStringLiteral("live"));
    // The back camera's sky above, its grass below the middle, and the white bar.
    const QColor sky = at(live, { 20 * scale, GetParam().height() * 0.15 });
    EXPECT_GT(sky.blue(), sky.red() + 30);
    const QColor grass = at(live, { 20 * scale, GetParam().height() * 0.85 });
    EXPECT_GT(grass.green(), grass.blue() + 30);
    EXPECT_EQ(at(live, { 20 * scale, GetParam().height() - 20 * scale }), QColor(Qt::white));
}

TEST_P(ActivityCameraPicturesTest, ThePhotoAreaWithoutAndWithAPhoto)
{
    auto& controller = CameraController::getInstance();
    const double scale = Main::appScale;
    const auto place = [&] {
        auto module = std::make_shared<PictureTakeDeleteModule>(overlay.activity);
        module->setPosition(Main::guiFrame().x() + 56 * scale, Main::guiFrame().y() + 300 * scale);
        overlay.home.home()->addChild(module);
        return module;
    };
    const auto empty = place();
    const QImage without = keep(QStringLiteral("take-photo"));
    // The dashed print's light blue inside, the sky pill beside its foot.
    const QRectF print = empty->asset()->getBounds(nullptr);
    EXPECT_EQ(at(without, print.topLeft() + QPointF(30 * scale, 30 * scale)), QColor(0xDB, 0xF5, 0xFB));
    EXPECT_EQ(at(without, print.bottomRight() - QPointF(8 * scale, 28 * scale)), QColor(0x00, 0xa1, 0xe2));
    overlay.home.home()->removeChild(empty.get());
    empty->dispose();

    overlay.open();
    overlay.wait(4500);
    overlay.tapCentreOf(*overlay.camera->shutter());
    const auto shown = place();
    const QImage with = keep(QStringLiteral("photo"));
    ASSERT_TRUE(shown->picture());
    const QRectF photo = shown->picture()->getBounds(nullptr);
    EXPECT_NEAR(photo.width(), std::floor(133 * scale), 0.01);
    // The photo's own pixels on the screen: its top is the camera's sky.
    const QColor sky = at(with, photo.topLeft() + QPointF(4, 4));
    EXPECT_GT(sky.blue(), sky.red() + 30);
    // The white frame round it, the grey delete pill beside its foot.
    const QRectF frame = shown->asset()->find<stage::DisplayObject>(u"frame")->getBounds(nullptr);
    EXPECT_EQ(at(with, QPointF(frame.center().x(), frame.top() + 2 * scale)), QColor(Qt::white));
    const QRectF button = shown->asset()->find<stage::DisplayObject>(u"deletePicBtn")->getBounds(nullptr);
    EXPECT_EQ(at(with, QPointF(button.right() - 12 * scale, button.center().y())), QColor(0x66, 0x66, 0x66));
    overlay.home.home()->removeChild(shown.get());
    shown->dispose();
    controller.purgeSnapshots();
    controller.purgeThumbnails();
}

INSTANTIATE_TEST_SUITE_P(ReferenceSizes, ActivityCameraPicturesTest, ::testing::Values(QSize(480, 800), QSize(720, 1280)),
    [](const auto& info) { return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height()); });
