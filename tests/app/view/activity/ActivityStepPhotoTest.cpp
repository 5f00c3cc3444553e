/*
 * Runs the app to check the photo area that stands under an ordinary activity's steps: its place
 * on the card, and the way of a photo from the camera to the request for the completion screen.
 * openSteps brings up the steps, openCamera scrolls to their end and taps the photo area, and
 * takePhoto goes on to the shutter. The photo is kept by the CameraController singleton and not by
 * the screen, so the tests look at both sides.
 */
#include "OpenSteps.h"

#include "app/Main.h"
#include "app/control/CameraController.h"
#include "app/model/data/ApplicationData.h"
#include "app/view/activity/ActivitiesBottomNavigation.h"
#include "stage/media/CameraProvider.h"
#include "stage/media/Cameras.h"
#include "support/NoCameras.h"
#include "support/ScreenShapes.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace {
QRectF bounds(const stage::DisplayObject& object)
{
    // With no target object, the bounds are in the coordinates of the whole surface, so objects
    // under different parents can be compared directly.
    return object.getBounds(nullptr);
}

class ActivityStepPhotoShapesTest : public ::testing::TestWithParam<QSize> { };
}

TEST_P(ActivityStepPhotoShapesTest, AnOrdinaryActivityHasThePhotoAreaUnderARuleBelowItsSteps)
{
    ActivityApp app(49, GetParam());
    ActivityStepScreen* steps = openSteps(app, "1");
    ASSERT_TRUE(steps);
    const double scale = Main::appScale;
    const auto& module = *steps->pictureTakeDeleteModule();
    // The rule under the steps (the header's own is inside the header).
    const auto divider = steps->card()->parent()->childByName(u"divider");
    ASSERT_TRUE(divider);
    const QRectF rule = bounds(*divider);
    const QRectF card = bounds(*steps->card());
    // Distances are design pixels times the scale: at 1.5 the gap of 10 is 15 on the screen.
    EXPECT_NEAR(rule.top(), bounds(*steps->stepItems().back()).bottom() + 10 * scale, 1.5);
    EXPECT_NEAR(rule.left(), card.left() + 10 * scale, 1);
    EXPECT_NEAR(bounds(module).left(), card.left() + 10 * scale, 1);
    EXPECT_NEAR(bounds(module).top(), rule.bottom() + 10 * scale, 1.5);
    EXPECT_NEAR(card.bottom(), bounds(module).bottom() + 80 * scale, 1.5);
    EXPECT_TRUE(takePhotoButton(*steps).visible());
    // Scrolled to its end, the whole take-photo button is on the screen above the bar.
    steps->scroller()->setScrollY(steps->scroller()->maxScroll());
    EXPECT_LT(bounds(takePhotoButton(*steps)).bottom(), bounds(*steps->bottomNavigation()->doneButton()).top());
}

// Width to height runs from 0.45 (1080x2400) to 0.75 (600x800), so the layout is checked on narrow
// and on wide screens.
INSTANTIATE_TEST_SUITE_P(Shapes, ActivityStepPhotoShapesTest, ::testing::Values(QSize(480, 800), QSize(720, 1280), QSize(600, 800), QSize(1080, 2400)), shapeName);

TEST(ActivityStepPhoto, AnAppletHasNoPhotoAreaAndNoRuleBelowItsSteps)
{
    ActivityApp app;
    ActivityStepScreen* steps = openSteps(app, "21");
    ASSERT_TRUE(steps);
    EXPECT_FALSE(steps->pictureTakeDeleteModule());
    EXPECT_EQ(steps->card()->parent()->childByName(u"divider"), nullptr);
    EXPECT_NEAR(bounds(*steps->card()).bottom(), bounds(*steps->stepItems().back()).bottom() + 80 * Main::appScale, 1.5);
}

TEST(ActivityStepPhoto, APhotoTakenInTheCameraLeadsToTheCompletionScreenWithNothingSaved)
{
    ActivityApp app(49, QSize(720, 1280));
    const auto activity = app.activity("1");
    ActivityStepScreen* steps = openSteps(app, activity);
    ASSERT_TRUE(steps);
    const QByteArray before = TestFiles::contentOf(DataModel::applicationData->filePath());

    openCamera(app, *steps);
    // A shared pointer, so that the camera screen can still be asked for its parent after the
    // steps screen has let go of it.
    const auto camera = steps->cameraScreen();
    ASSERT_TRUE(camera);
    // Over the whole screen, bar and all; it is no step of the navigation.
    EXPECT_EQ(camera->parent(), steps);
    EXPECT_EQ(steps->childIndex(camera.get()), steps->numChildren() - 1);
    EXPECT_TRUE(app.requests.isEmpty());
    // Once the camera has started, a tap where the take-photo button lies under it opens no second camera.
    app.wait(4500);
    app.tap(takePhotoPoint(*steps));
    EXPECT_EQ(steps->cameraScreen(), camera);

    app.tap(*camera->shutter());
    EXPECT_FALSE(steps->cameraScreen());
    EXPECT_FALSE(camera->parent());
    EXPECT_FALSE(CameraController::getInstance().camera());
    EXPECT_EQ(app.requests, QStringList { "activity_complete" });
    // Pointers are compared: the request must carry this very record, not a copy. any_cast throws
    // if the data holds another type.
    EXPECT_EQ(std::any_cast<std::shared_ptr<ActivityData>>(app.lastRequest->data), activity);
    // The photo waits with the camera controller; the module shows its thumbnail.
    const auto photo = CameraController::getInstance().getSnapshot(0);
    ASSERT_TRUE(photo);
    // The full layout of 480 by 800 at scale 1.5, so the photo is 1200 high and not the screen's
    // 1280.
    EXPECT_EQ(QSize(photo->width(), photo->height()), QSize(720, 1200));
    EXPECT_EQ(steps->pictureTakeDeleteModule()->pictureBitmap(), CameraController::getInstance().getThumbnail(0));
    EXPECT_NEAR(bounds(*steps->card()).bottom(), bounds(*steps->pictureTakeDeleteModule()).bottom() + 80 * Main::appScale, 1.5);
    // Nothing saved, no saving window.
    app.wait(1000);
    EXPECT_TRUE(app.app.viewController()->modalWindows().empty());
    EXPECT_EQ(TestFiles::contentOf(DataModel::applicationData->filePath()), before);
    EXPECT_FALSE(QDir(app.app.storagePath()).exists("media"));
}

TEST(ActivityStepPhoto, WhenThePhotosAreDroppedThePhotoAreaOffersTheCameraAgain)
{
    ActivityApp app;
    ActivityStepScreen* steps = openSteps(app, "1");
    ASSERT_TRUE(steps);
    takePhoto(app, *steps);
    ASSERT_TRUE(steps->pictureTakeDeleteModule()->pictureBitmap());
    // As the navigation does when the run is left.
    CameraController::getInstance().purgeSnapshots();
    CameraController::getInstance().purgeThumbnails();
    // The test has called only the controller, so the removal must have reached the photo area
    // without the test's help.
    EXPECT_FALSE(steps->pictureTakeDeleteModule()->pictureBitmap());
    EXPECT_TRUE(takePhotoButton(*steps).visible());
}

TEST(ActivityStepPhoto, WithoutACameraTheStepsShowAgainAndAskForNothing)
{
    ActivityApp app;
    ActivityStepScreen* steps = openSteps(app, "1");
    ASSERT_TRUE(steps);
    // The device without cameras stays installed while this subscription lives; declared after the
    // app, it ends before the app does.
    const stage::Subscription device = stage::Cameras::install(std::make_shared<NoCameras>());
    openCamera(app, *steps);
    app.wait(100);
    EXPECT_FALSE(steps->cameraScreen());
    EXPECT_EQ(app.app.viewController()->modalWindows().size(), 1u);
    EXPECT_TRUE(app.requests.isEmpty());
    // Once the user has read the dialog, the photo area opens the camera again.
    ViewEvent close(ViewEvent::CLOSE_MODAL_WINDOW);
    EventController::getInstance().dispatchEvent(close);
    openCamera(app, *steps);
    // Asked before any further wait: the device still has no camera, so this screen would be
    // closed again too.
    EXPECT_TRUE(steps->cameraScreen());
}

TEST(ActivityStepPhoto, LeavingWithTheCameraOpenClosesIt)
{
    ActivityApp app;
    ActivityStepScreen* steps = openSteps(app, "1");
    ASSERT_TRUE(steps);
    openCamera(app, *steps);
    // A weak pointer does not keep the camera screen alive, so expired() shows that its last owner
    // has let go.
    std::weak_ptr<ActivityCameraScreen> camera = steps->cameraScreen();
    ASSERT_TRUE(CameraController::getInstance().camera());
    // The navigation disposes of the steps screen here, so steps must not be used from now on.
    app.goBack();
    EXPECT_TRUE(camera.expired());
    EXPECT_FALSE(CameraController::getInstance().camera());
    EXPECT_TRUE(app.requests.isEmpty());
}
