#include "HomeWindow.h"
#include "app/Main.h"
#include "app/control/CameraController.h"
#include "app/control/EventController.h"
#include "app/control/ViewController.h"
#include "app/events/ViewEvent.h"
#include "app/model/DataModel.h"
#include "app/model/data/ConfigurationData.h"
#include "app/model/data/events/ScreenEventData.h"
#include "app/view/activity/ActivityCameraScreen.h"
#include "app/view/activity/ActivityStepScreen.h"
#include "app/view/activity/PictureTakeDeleteModule.h"
#include "app/view/modal/ModalWindow.h"
#include "shell/qt/CameraLibrary.h"
#include "shell/qt/QtCameraProvider.h"
#include "stage/media/Cameras.h"
#include "support/LogCapture.h"

#include <QCameraDevice>
#include <QMediaDevices>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The app in its window on the steps of an activity, on a machine whose cameras Qt lists.
struct CameraScreenDeviceTest : ::testing::Test, HomeWindow {
    void SetUp() override
    {
        ASSERT_TRUE(openAtHome());
        for (const auto& activity : DataModel::configurationData->activities)
            if (!activity->isApplet) {
                ViewEvent next(ViewEvent::SHOW_NEXT_SCREEN, ScreenEventData(DataModel::ACTIVITY_STEPS, activity));
                EventController::getInstance().dispatchEvent(next);
                break;
            }
        ASSERT_TRUE(QTest::qWaitFor([&] { return !root->isMoving() && steps(); }, 5000));
    }
    ActivityStepScreen* steps() const { return dynamic_cast<ActivityStepScreen*>(root->currentScreen().get()); }
    void click(const stage::DisplayObject& object)
    {
        const QPointF at = app->shell().window().toWindow(object.getBounds(nullptr)).center();
        QTest::mouseClick(&app->shell().window(), Qt::LeftButton, {}, at.toPoint());
    }

    // With no camera to open, the camera screen says so and the steps show again.
    void expectTheUserIsToldThereIsNoCamera()
    {
        EXPECT_EQ(CameraController::getInstance().availableCameras(), 0);
        ActivityStepScreen* screen = steps();
        ASSERT_TRUE(screen->pictureTakeDeleteModule());
        // What a tap on the take-photo button sends.
        ViewEvent show(ViewEvent::SHOW_CAMERA);
        screen->pictureTakeDeleteModule()->dispatchEvent(show);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !root->modalWindows().empty(); }, 2000));
        const auto& window = root->modalWindows().front();
        EXPECT_EQ(window->bodyField()->text(), ActivityCameraScreen::NO_CAMERA_TEXT);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !screen->cameraScreen(); }, 2000));
        EXPECT_FALSE(CameraController::getInstance().camera());

        QTest::qWait(600); // the window has settled
        click(*(*window->buttons())[0]);
        EXPECT_TRUE(QTest::qWaitFor([&] { return root->modalWindows().empty(); }, 2000));
        EXPECT_EQ(steps(), screen);
    }
};

} // namespace

// This machine has no camera: the camera screen says so and the steps show again.
TEST_F(CameraScreenDeviceTest, WithoutACameraTheUserIsToldAndTheStepsReturn)
{
    if (!QMediaDevices::videoInputs().isEmpty())
        GTEST_SKIP() << "this machine has a camera";
    expectTheUserIsToldThereIsNoCamera();
}

// A window whose camera library cannot be loaded is a window without a camera, whatever the machine has.
TEST_F(CameraScreenDeviceTest, WithoutTheCameraLibraryTheUserIsToldAsWithoutACamera)
{
    LogCapture log;
    const stage::Subscription installed = stage::Cameras::install(std::make_shared<QtCameraProvider>(
        app->shell().loop(), [] { return CameraLibrary::makeStack("libbumblekin_no_such_camera.so"); }));
    expectTheUserIsToldThereIsNoCamera();
    EXPECT_EQ(log.lines().filter(QStringLiteral("cameras cannot be used")).size(), 1) << log.lines().join('\n').toStdString();
    EXPECT_EQ(log.lines().filter(QStringLiteral("Camera not found.")).size(), 1) << log.lines().join('\n').toStdString();
}
