#include "OpenComplete.h"

#include "app/control/CameraController.h"
#include "app/view/menu/Menu.h"
#include "stage/media/Camera.h"

#include <gtest/gtest.h>

namespace {
QPointF centreOf(const stage::DisplayObject& object)
{
    return object.getBounds(nullptr).center();
}

// The screen under the camera, with the camera open over it.
struct CameraOwner {
    const char* name;
    std::function<ScreenBase*(ActivityApp&)> openWithCamera;
    std::function<std::shared_ptr<ActivityCameraScreen>(ScreenBase&)> camera;
};

std::vector<CameraOwner> owners()
{
    return {
        { "steps",
            [](ActivityApp& app) -> ScreenBase* {
                ActivityStepScreen* steps = openSteps(app, "1");
                if (steps)
                    openCamera(app, *steps);
                return steps;
            },
            [](ScreenBase& s) { return static_cast<ActivityStepScreen&>(s).cameraScreen(); } },
        { "completion",
            [](ActivityApp& app) -> ScreenBase* {
                ActivityCompleteScreen* complete = openComplete(app, "1");
                if (complete)
                    app.tap(complete->pictureTakeDeleteModule()->asset()->findByName(u"takePicBtn")->getBounds(nullptr).topLeft()
                        + QPointF(70, 115) * Main::appScale);
                return complete;
            },
            [](ScreenBase& s) { return static_cast<ActivityCompleteScreen&>(s).cameraScreen(); } },
    };
}
}

// The menu stays above the camera, and a screen opened from it covers the
// camera's owner: the device's camera (and its light) goes off meanwhile, and
// the camera is back, ready for its photo, when the owner is shown again.
TEST(ActivityCameraOverlay, TheCameraIsOffWhileAScreenFromTheMenuCoversItsOwnerAndOnAgainOnReturn)
{
    for (const CameraOwner& owner : owners()) {
        SCOPED_TRACE(owner.name);
        ActivityApp app;
        ScreenBase* screen = owner.openWithCamera(app);
        ASSERT_TRUE(screen);
        const auto overlay = owner.camera(*screen);
        ASSERT_TRUE(overlay);
        app.wait(500);
        const auto camera = CameraController::getInstance().camera();
        ASSERT_TRUE(camera && camera->active());

        // The bar over the camera drops down, and its about button opens the about screen.
        Menu& menu = *app.app.viewController()->menu();
        app.tap(QPointF(app.surface().stageWidth() * 0.75, 20 * Main::appScale));
        ASSERT_TRUE(menu.isExpanded());
        app.wait(600);
        app.tap(centreOf(*menu.findByName(u"aboutButton")));
        app.wait(50);
        ASSERT_EQ(app.newest()->id(), DataModel::ABOUT_SCREEN);
        // Off as the owner starts to leave.
        EXPECT_FALSE(camera->active());
        EXPECT_FALSE(CameraController::getInstance().camera());
        app.wait(ActivityApp::SLIDE_MS);
        EXPECT_FALSE(camera->active());

        app.goBack();
        ASSERT_EQ(app.newest(), screen);
        ASSERT_EQ(owner.camera(*screen), overlay);
        ASSERT_TRUE(CameraController::getInstance().camera());
        EXPECT_TRUE(CameraController::getInstance().camera()->active());
        ASSERT_TRUE(overlay->video());
        EXPECT_EQ(overlay->video()->parent(), overlay->childByName(u"videoContainer").get());
        // The photo can be taken as before.
        app.wait(200);
        app.tap(*overlay->shutter());
        EXPECT_FALSE(owner.camera(*screen));
        EXPECT_TRUE(CameraController::getInstance().getSnapshot(0));
        EXPECT_FALSE(camera->active());
    }
}
