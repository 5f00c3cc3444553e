#include "OpenComplete.h"
#include "OpenFunnyFace.h"

#include "app/control/CameraController.h"
#include "app/events/ApplicationEvent.h"
#include "stage/media/Camera.h"
#include "stage/media/CameraProvider.h"
#include "stage/media/SyntheticCamera.h"
#include "stage/text/TextField.h"
#include "support/NoCameras.h"
#include "support/ScreenShapes.h"

#include <QImageReader>
#include <QSet>
#include <gtest/gtest.h>

namespace {
QRectF bounds(const stage::DisplayObject& object)
{
    return object.getBounds(nullptr);
}

CameraController& controller()
{
    return CameraController::getInstance();
}

// The foot of a photo: the back camera's grass, or the front camera's peach.
bool fromBackCamera(const stage::BitmapData& photo)
{
    const QColor foot = QColor::fromRgba(photo.getPixel32(4, photo.height() - 4));
    return foot.green() > foot.red() + 20;
}
bool fromFrontCamera(const stage::BitmapData& photo)
{
    const QColor foot = QColor::fromRgba(photo.getPixel32(4, photo.height() - 4));
    return foot.red() > foot.green() + 40;
}

int photoEvents(const ActivityApp& app)
{
    return QString::fromStdString(app.app.handOffs()).count("analytics event Generic Activity | Activity Photo\n");
}

// A device that lists synthetic cameras of these positions, in this order.
class ListedCameras final : public stage::CameraProvider {
public:
    ListedCameras(std::vector<stage::CameraPosition> positions, stage::RunLoop& loop)
    {
        for (std::size_t i = 0; i < positions.size(); ++i)
            m_cameras.push_back(std::make_shared<stage::SyntheticCamera>(QStringLiteral("Camera %1").arg(i), positions[i], loop, static_cast<int>(i)));
    }
    int count() const override { return static_cast<int>(m_cameras.size()); }
    QString nameAt(int index) const override { return index >= 0 && index < count() ? m_cameras[static_cast<std::size_t>(index)]->name() : QString(); }
    std::shared_ptr<stage::Camera> cameraAt(int index) override { return index >= 0 && index < count() ? m_cameras[static_cast<std::size_t>(index)] : nullptr; }

private:
    std::vector<std::shared_ptr<stage::SyntheticCamera>> m_cameras;
};

// Every synthetic scene is lighter at its top than at its foot.
bool upright(const stage::BitmapData& photo)
{
    const QColor head = QColor::fromRgba(photo.getPixel32(4, 4));
    const QColor foot = QColor::fromRgba(photo.getPixel32(4, photo.height() - 4));
    return head.lightness() > foot.lightness() + 20;
}
}

TEST(ActivityFunnyFaceScreen, TheStepsNextOpensItOverTheBackCameraWithAFaceToCopy)
{
    ActivityApp app;
    ActivityFunnyFaceScreen* screen = openFunnyFace(app);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->id(), "activity_funny_face");
    EXPECT_EQ(screen->data(), app.activity(FUNNY_FACE_ACTIVITY));
    ASSERT_TRUE(screen->video());
    EXPECT_EQ(controller().cameraPosition(), CameraController::BACK_CAMERA);
    EXPECT_TRUE(controller().camera()->active());
    EXPECT_TRUE(ActivityFunnyFaceScreen::FUNNY_FACES().contains(screen->selectedFunnyFace()));
    ASSERT_TRUE(screen->largeFunnyFaces());
    EXPECT_EQ(screen->largeFunnyFaces()->currentLabel(), screen->selectedFunnyFace());
    // Over the start-up cover like the shutter, and never over the shutter.
    EXPECT_GT(screen->childIndex(screen->largeFunnyFaces().get()), screen->childIndex(screen->cover().get()));
    EXPECT_EQ(drawnOver(app.surface(), *screen->shutter()), QStringList());
}

// Every face can be chosen, and only the three.
TEST(ActivityFunnyFaceScreen, TheFaceIsOneOfTheThreeEachOfWhichCanComeUp)
{
    QSet<QString> seen;
    for (int i = 0; i < 300; ++i) {
        const QString face = ActivityFunnyFaceScreen::chooseFunnyFace();
        ASSERT_TRUE(ActivityFunnyFaceScreen::FUNNY_FACES().contains(face)) << face.toStdString();
        seen << face;
    }
    EXPECT_EQ(seen.size(), 3);
    EXPECT_EQ(ActivityFunnyFaceScreen::FUNNY_FACES(), (QStringList { "happy", "sad", "surprised" }));
}

// The large face and the review stand where the layout puts them on every screen shape,
// with nothing drawn over the shutter, the buttons or the photos.
class FunnyFaceShapes : public ::testing::TestWithParam<QSize> { };

TEST_P(FunnyFaceShapes, TheFaceStandsOverTheBarAndTheReviewFramesThePairAboveItsButtons)
{
    ActivityApp app(49, GetParam());
    CamerasOnDevice oneCamera(app, 1);
    ActivityFunnyFaceScreen* screen = openFunnyFace(app);
    ASSERT_TRUE(screen);
    app.wait(COVER_GONE_MS);
    const double scale = Main::appScale;
    const QRectF frame = Main::guiFrame();
    const QSizeF device = GetParam();

    const QRectF face = bounds(*screen->largeFunnyFaces());
    const QRectF bar = bounds(*screen->bottomBar());
    EXPECT_NEAR(screen->largeFunnyFaces()->scaleX(), 1.27 * scale, 1e-9);
    EXPECT_NEAR(face.left(), frame.left() + 20 * scale, 0.01);
    EXPECT_NEAR(face.bottom(), bar.top() - 20 * scale, 0.01);
    EXPECT_EQ(drawnOver(app.surface(), *screen->largeFunnyFaces()), QStringList());
    EXPECT_EQ(drawnOver(app.surface(), *screen->shutter()), QStringList());

    takePair(app, *screen);
    ASSERT_TRUE(screen->funnyFaceCompositeAsset());
    EXPECT_FALSE(screen->largeFunnyFaces());
    EXPECT_FALSE(screen->shutter());
    EXPECT_FALSE(screen->bottomBar());
    const auto& asset = *screen->funnyFaceCompositeAsset();
    // The background and the bar reach every edge of the screen.
    const QRectF background = bounds(*asset.childByName(u"background"));
    EXPECT_TRUE(background.contains(QRectF(QPointF(), device)));
    const QRectF reviewBar = bounds(*asset.childByName(u"bottomBar"));
    EXPECT_NEAR(reviewBar.bottom(), device.height(), 0.01);
    EXPECT_LE(reviewBar.left(), 0.01);
    EXPECT_GE(reviewBar.right(), device.width() - 0.01);

    // The two buttons, 17 apart, centred as a pair, their tops 10 above the bar's.
    const QRectF retake = bounds(compositeButton(*screen, u"retakeButton"));
    const QRectF save = bounds(compositeButton(*screen, u"saveItButton"));
    EXPECT_NEAR(save.left() - retake.right(), 17 * scale, 0.01);
    EXPECT_NEAR((retake.left() + save.right()) / 2, device.width() / 2, 0.01);
    EXPECT_NEAR(retake.top(), reviewBar.top() - 10 * scale, 0.01);
    EXPECT_NEAR(save.top(), reviewBar.top() - 10 * scale, 0.01);
    EXPECT_EQ(asset.find<stage::TextField>(u"labelField")->text(), "Retake");
    EXPECT_EQ(drawnOver(app.surface(), compositeButton(*screen, u"retakeButton")), QStringList());
    EXPECT_EQ(drawnOver(app.surface(), compositeButton(*screen, u"saveItButton")), QStringList());

    // The white frame, 398 x 284, centred, 350 down the layout; the photos 8 in and 8 apart.
    const QRectF white = screen->compositeContainer()->getBounds(nullptr);
    EXPECT_NEAR(white.width(), 398 * scale, 0.01);
    EXPECT_NEAR(white.height(), 284 * scale, 0.01);
    EXPECT_NEAR(white.center().x(), device.width() / 2, 0.01);
    EXPECT_NEAR(white.top(), frame.top() + 350 * scale, 0.01);
    EXPECT_LT(white.bottom(), retake.top());
    ASSERT_TRUE(screen->compositeContainer()->filters().size() == 1);
    const auto& shadow = screen->compositeContainer()->filters().front();
    EXPECT_EQ(shadow, (stage::DropShadowFilter { .distance = 0.5 * scale, .angle = 45, .color = 0, .alpha = 0.8, .blurX = 5 * scale,
                          .blurY = 5 * scale, .strength = 1, .quality = 15 }));
    const QRectF adult = bounds(*screen->imageContainer()->childByName(u"adultPhoto"));
    const QRectF baby = bounds(*screen->imageContainer()->childByName(u"babyPhoto"));
    EXPECT_NEAR(adult.left(), white.left() + 8 * scale, 0.01);
    EXPECT_NEAR(adult.top(), white.top() + 8 * scale, 0.01);
    EXPECT_NEAR(adult.width(), 187 * scale, 0.01);
    EXPECT_NEAR(baby.width(), 187 * scale, 0.01);
    EXPECT_NEAR(baby.left(), adult.right() + 8 * scale, 0.01);
    EXPECT_NEAR(baby.top(), adult.top(), 0.01);
    EXPECT_LT(adult.bottom(), white.bottom());
    // The small face over the meeting of the photos, 8 right of the frame's centre, 14 down.
    const QRectF small = bounds(*screen->smallFunnyFaces());
    EXPECT_NEAR(screen->smallFunnyFaces()->scaleX(), scale, 1e-9);
    EXPECT_NEAR(small.center().x(), white.center().x() + 8 * scale, 0.01);
    EXPECT_NEAR(small.top(), adult.top() + 14 * scale, 0.01);
    EXPECT_EQ(screen->smallFunnyFaces()->currentLabel(), screen->selectedFunnyFace());
}

INSTANTIATE_TEST_SUITE_P(Shapes, FunnyFaceShapes, ::testing::ValuesIn(screenShapes()), shapeName);

// With one camera both photos come from it, one after the other, and the face never goes.
TEST(ActivityFunnyFaceScreen, OneCameraGivesBothPhotosWithoutAPauseAndTheFaceStays)
{
    ActivityApp app;
    CamerasOnDevice oneCamera(app, 1);
    ActivityFunnyFaceScreen* screen = openFunnyFace(app);
    ASSERT_TRUE(screen);
    app.wait(1000);
    const auto camera = controller().camera();
    const auto face = screen->largeFunnyFaces();
    tapShutter(app, *screen);
    EXPECT_EQ(controller().totalSnapshopts(), 1);
    EXPECT_FALSE(screen->tint());
    EXPECT_FALSE(screen->holdPoseAsset());
    EXPECT_EQ(screen->largeFunnyFaces(), face);
    EXPECT_TRUE(face->visible());
    EXPECT_TRUE(screen->bottomBar()->visible());
    EXPECT_EQ(controller().camera(), camera);
    EXPECT_TRUE(camera->active());

    app.wait(300);
    tapShutter(app, *screen);
    EXPECT_EQ(controller().totalSnapshopts(), 2);
    ASSERT_TRUE(screen->funnyFaceCompositeAsset());
    EXPECT_EQ(screen->adultBitmap(), controller().getSnapshot(0));
    EXPECT_EQ(screen->babyBitmap(), controller().getSnapshot(1));
    EXPECT_TRUE(fromBackCamera(*screen->adultBitmap()));
    EXPECT_TRUE(fromBackCamera(*screen->babyBitmap()));
    // Two moments of one camera.
    EXPECT_NE(screen->adultBitmap()->image(), screen->babyBitmap()->image());
    EXPECT_EQ(screen->smallFunnyFaces()->currentLabel(), screen->selectedFunnyFace());
    // The camera is off, the live picture gone, and the review ignores the shutter's place.
    EXPECT_FALSE(camera->active());
    EXPECT_FALSE(controller().camera());
    EXPECT_FALSE(screen->video());
    EXPECT_EQ(photoEvents(app), 2);
}

// With two cameras the baby's photo is followed by 5 s of a dark tint and a
// message while the front camera starts; the shutter takes nothing meanwhile.
TEST(ActivityFunnyFaceScreen, TheShutterDoesNothingDuringThePauseBeforeTheFrontCameraPhoto)
{
    ActivityApp app;
    ActivityFunnyFaceScreen* screen = openFunnyFace(app);
    ASSERT_TRUE(screen);
    app.wait(COVER_GONE_MS);
    const QRectF shutter = bounds(*screen->shutter());
    tapShutter(app, *screen);
    ASSERT_EQ(controller().totalSnapshopts(), 1);
    EXPECT_TRUE(fromBackCamera(*controller().getSnapshot(0)));
    ASSERT_TRUE(screen->tint());
    ASSERT_TRUE(screen->holdPoseAsset());
    const auto tint = screen->tint();
    const auto message = screen->holdPoseAsset();
    EXPECT_FALSE(screen->largeFunnyFaces()->visible());
    EXPECT_FALSE(screen->bottomBar()->visible());
    EXPECT_EQ(controller().cameraPosition(), CameraController::FRONT_CAMERA);
    EXPECT_EQ(controller().camera()->name(), stage::Cameras::provider()->nameAt(1));
    EXPECT_TRUE(controller().camera()->active());
    EXPECT_EQ(tint->getBounds(nullptr), QRectF(QPointF(), QSizeF(480, 800)));
    EXPECT_NEAR(bounds(*message).center().x(), 240, 0.01);
    EXPECT_NEAR(bounds(*message).center().y(), 400, 0.01);
    EXPECT_GT(screen->childIndex(tint.get()), screen->childIndex(screen->shutter().get()));

    app.wait(250);
    EXPECT_GT(tint->alpha(), 0.2);
    EXPECT_LT(tint->alpha(), 0.6);
    app.wait(300);
    EXPECT_NEAR(tint->alpha(), 0.8, 1e-9);
    EXPECT_NEAR(message->alpha(), 1, 1e-9);

    // Taps on the shutter's place while the message shows, and while it fades.
    const double frameMs = 1000.0 / 60;
    double elapsed = 550;
    const auto tapAt = [&](double ms) {
        app.wait(ms - elapsed);
        app.tap(shutter.center());
        elapsed = ms + frameMs;
    };
    for (const double ms : { 1000.0, 4900.0 }) {
        tapAt(ms);
        EXPECT_EQ(controller().totalSnapshopts(), 1) << ms;
        EXPECT_FALSE(screen->largeFunnyFaces()->visible()) << ms;
        EXPECT_NEAR(tint->alpha(), 0.8, 1e-9) << ms;
    }
    // At 5 s the face and the bar are back, as the tint and the message start to fade.
    app.wait(5000 + frameMs - elapsed);
    elapsed = 5000 + frameMs;
    EXPECT_TRUE(screen->largeFunnyFaces()->visible());
    EXPECT_TRUE(screen->bottomBar()->visible());
    EXPECT_LT(tint->alpha(), 0.8);
    tapAt(5250);
    EXPECT_EQ(controller().totalSnapshopts(), 1);
    EXPECT_GT(tint->alpha(), 0);
    EXPECT_LT(message->alpha(), 1);
    app.wait(5500 + frameMs - elapsed);
    EXPECT_FALSE(screen->tint());
    EXPECT_FALSE(screen->holdPoseAsset());
    EXPECT_FALSE(tint->parent());
    EXPECT_FALSE(message->parent());

    // Now the shutter takes the parent's photo with the front camera.
    tapShutter(app, *screen);
    EXPECT_EQ(controller().totalSnapshopts(), 2);
    ASSERT_TRUE(screen->funnyFaceCompositeAsset());
    EXPECT_TRUE(fromFrontCamera(*screen->adultBitmap()));
    EXPECT_TRUE(fromBackCamera(*screen->babyBitmap()));
    EXPECT_EQ(photoEvents(app), 2);
}

// A camera's picture is turned upright by where the device says the camera
// looks, whichever place the device lists it in: its front camera first, or a
// second camera that is no front camera (a second lens at the back, a plugged-in webcam).
TEST(ActivityFunnyFaceScreen, EachPhotoStandsUprightWhateverOrderTheDeviceListsItsCamerasIn)
{
    using Position = stage::CameraPosition;
    const struct {
        const char* what;
        std::vector<Position> cameras;
    } devices[] = {
        { "the front camera listed first", { Position::Front, Position::Back } },
        { "two back cameras", { Position::Back, Position::Back } },
        { "a second camera of no known position", { Position::Back, Position::Unknown } },
    };
    for (const auto& device : devices) {
        SCOPED_TRACE(device.what);
        ActivityApp app;
        const stage::Subscription installed = stage::Cameras::install(std::make_shared<ListedCameras>(device.cameras, app.app.shell.runLoop()));
        ActivityFunnyFaceScreen* screen = openFunnyFace(app);
        ASSERT_TRUE(screen);
        app.wait(1000);
        const QRectF live = screen->video()->getBounds(nullptr);
        EXPECT_EQ(live, QRectF(0, 0, 480, 800));
        takePair(app, *screen);
        ASSERT_TRUE(screen->funnyFaceCompositeAsset());
        EXPECT_TRUE(upright(*screen->babyBitmap()));
        EXPECT_TRUE(upright(*screen->adultBitmap()));
    }
}

// Retake forgets the pair and starts again on the back camera with the same face;
// the next photo is the baby's again. The screen's own count of photos goes on,
// so the bar stays after the first photo of a later pair.
TEST(ActivityFunnyFaceScreen, RetakeKeepsTheFaceAndNumbersThePairAfresh)
{
    ActivityApp app;
    ActivityFunnyFaceScreen* screen = openFunnyFace(app);
    ASSERT_TRUE(screen);
    app.wait(COVER_GONE_MS);
    const QString face = screen->selectedFunnyFace();
    for (int pair = 1; pair <= 4; ++pair) {
        SCOPED_TRACE(pair);
        takePair(app, *screen);
        ASSERT_TRUE(screen->funnyFaceCompositeAsset());
        EXPECT_EQ(screen->smallFunnyFaces()->currentLabel(), face);
        const auto adult = screen->adultBitmap();
        app.tap(compositeButton(*screen, u"retakeButton"));

        EXPECT_EQ(controller().totalSnapshopts(), 0);
        EXPECT_TRUE(adult->disposed());
        EXPECT_FALSE(screen->funnyFaceCompositeAsset());
        EXPECT_FALSE(screen->compositeContainer());
        for (const auto& child : screen->children())
            EXPECT_NE(child->name(), "funnyFaceCompositeAsset");
        EXPECT_EQ(controller().cameraPosition(), CameraController::BACK_CAMERA);
        ASSERT_TRUE(screen->video());
        EXPECT_TRUE(controller().camera()->active());
        ASSERT_TRUE(screen->largeFunnyFaces());
        EXPECT_EQ(screen->selectedFunnyFace(), face);
        EXPECT_EQ(screen->largeFunnyFaces()->currentLabel(), face);
        ASSERT_TRUE(screen->shutter());
        EXPECT_TRUE(screen->bottomBar()->visible());

        app.wait(200); // the camera's first frames
        tapShutter(app, *screen);
        EXPECT_EQ(controller().totalSnapshopts(), 1);
        EXPECT_TRUE(screen->tint()) << "the first photo of the new pair is the baby's";
        EXPECT_TRUE(screen->bottomBar()->visible());
        EXPECT_EQ(controller().cameraPosition(), CameraController::FRONT_CAMERA);
        app.wait(POSE_HELD_MS);
        tapShutter(app, *screen);
        ASSERT_TRUE(screen->funnyFaceCompositeAsset());
        EXPECT_EQ(screen->smallFunnyFaces()->currentLabel(), face);
        EXPECT_TRUE(fromFrontCamera(*screen->adultBitmap()));
        EXPECT_TRUE(fromBackCamera(*screen->babyBitmap()));
        app.tap(compositeButton(*screen, u"retakeButton"));
    }
}

// On a 720-pixel-wide phone (layout scale 1.5) the photos are 462 x 664 (308 x 443
// design pixels, cut to whole pixels) and the joined picture 573 wide (382 design
// pixels); its thumbnail is 192 pixels wide whatever the scale.
TEST(ActivityFunnyFaceScreen, OnA720WideDeviceThePhotosAre462x664AndTheSavedPicture573Wide)
{
    ActivityApp app(49, QSize(720, 1280));
    ActivityFunnyFaceScreen* screen = openFunnyFace(app);
    ASSERT_TRUE(screen);
    app.wait(COVER_GONE_MS);
    takePair(app, *screen);
    for (int i = 0; i < 2; ++i) {
        const auto photo = controller().getSnapshot(i);
        ASSERT_TRUE(photo);
        EXPECT_EQ(QSize(photo->width(), photo->height()), QSize(462, 664)) << i;
    }
    const auto adult = screen->adultBitmap();
    const auto baby = screen->babyBitmap();
    app.tap(compositeButton(*screen, u"saveItButton"));

    ASSERT_EQ(controller().totalSnapshopts(), 3);
    const auto joined = controller().getSnapshot(0);
    EXPECT_EQ(controller().getSnapshot(1), adult);
    EXPECT_EQ(controller().getSnapshot(2), baby);
    EXPECT_EQ(joined->width(), 573);
    EXPECT_EQ(joined->height(), static_cast<int>(664 * (187 * 1.5 / 462)));
    EXPECT_FALSE(joined->transparent());
    const auto thumbnail = controller().getThumbnail(0);
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->width(), 192);
    EXPECT_EQ(thumbnail->height(), joined->height() * 192 / 573);

    // The photos reach the picture's edges: no white border and no shadow. The
    // parent's photo (front camera) is on the left, the baby's on the right, the
    // gap between them white.
    const auto colourAt = [&](int x, int y) { return QColor::fromRgba(joined->getPixel32(x, y)); };
    const int bottom = joined->height() - 1;
    for (const QPoint corner : { QPoint(0, 0), QPoint(0, bottom) })
        EXPECT_NE(colourAt(corner.x(), corner.y()), QColor(Qt::white)) << corner.x() << "," << corner.y();
    EXPECT_GT(colourAt(2, bottom - 2).red(), colourAt(2, bottom - 2).green() + 40);
    EXPECT_GT(colourAt(572, bottom - 2).green(), colourAt(572, bottom - 2).red() + 20);
    EXPECT_NE(colourAt(572, 0), QColor(Qt::white));
    EXPECT_EQ(colourAt(286, bottom / 2), QColor(Qt::white));
    // The small face is in it: its white rim at its top middle, where the photos have sky.
    const QRectF face = screen->smallFunnyFaces()->getBounds(screen->imageContainer().get());
    EXPECT_EQ(colourAt(qRound(face.center().x()), qRound(face.top() + 2 * 1.5)), QColor(Qt::white));
    EXPECT_NE(colourAt(qRound(face.center().x()), qRound(face.center().y())), QColor(Qt::white));
}

// Save records the run with the joined picture as its photo ("Saving Activity",
// then the files), and the completion screen shows it and shares it.
TEST(ActivityFunnyFaceScreen, TheSavedPictureReachesThePhotoStoreAndTheCompletionScreen)
{
    ActivityApp app;
    ActivityFunnyFaceScreen* screen = openFunnyFace(app);
    ASSERT_TRUE(screen);
    const auto activity = screen->data();
    app.wait(COVER_GONE_MS);
    takePair(app, *screen);
    app.tap(compositeButton(*screen, u"saveItButton"));
    const auto& dialogs = app.app.viewController()->modalWindows();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs.front()->headerField()->text(), "Saving Activity");
    EXPECT_TRUE(app.requests.isEmpty());
    const auto joined = controller().getSnapshot(0);
    const auto thumbnail = controller().getThumbnail(0);

    app.wait(ApplicationData::SAVE_DELAY_MS);
    EXPECT_TRUE(dialogs.empty());
    ASSERT_EQ(app.requests, QStringList { "activity_complete" });
    EXPECT_EQ(std::any_cast<std::shared_ptr<ActivityData>>(app.lastRequest->data), activity);
    SavedUserData saved(app.app.storagePath());
    ASSERT_EQ(saved.memories.size(), 1u);
    EXPECT_EQ(SavedUserData::text(saved.memories[0], "comment"), "");
    EXPECT_TRUE(SavedUserData::milestones(saved.memories[0]).isEmpty());
    const auto& memory = DataModel::applicationData->completedActivites->back();
    EXPECT_EQ(memory->sessionId, activity->sessionId);
    EXPECT_TRUE(memory->imageAssetPath.endsWith("/media/activities/activity21/image" + activity->sessionId + ".jpg"));
    QImageReader photo(memory->imageAssetPath);
    QImageReader small(memory->thumbnailAssetPath);
    EXPECT_EQ(photo.size(), QSize(joined->width(), joined->height()));
    EXPECT_EQ(photo.size().width(), 382);
    EXPECT_EQ(small.size(), QSize(192, thumbnail->height()));

    app.wait(ActivityApp::SLIDE_MS);
    auto* complete = app.newest<ActivityCompleteScreen>();
    ASSERT_TRUE(complete);
    EXPECT_EQ(complete->data(), activity);
    EXPECT_EQ(complete->pictureTakeDeleteModule()->pictureBitmap(), thumbnail);
    EXPECT_EQ(bounds(*complete->pictureTakeDeleteModule()->picture()).width(), 192);
    // Play Another saves the same run again with the joined picture, in place of the first record.
    playAnother(app, *complete);
    SavedUserData again(app.app.storagePath());
    ASSERT_EQ(again.memories.size(), 1u);
    EXPECT_EQ(QImageReader(DataModel::applicationData->completedActivites->back()->imageAssetPath).size().width(), 382);
}

// The completion screen's take-photo of an applet, after its photo was deleted,
// opens the funny-face screen afresh; going back from the completion screen lets
// the pair go, and the funny-face screen shows the camera again instead of a
// review of photos that are gone.
TEST(ActivityFunnyFaceScreen, GoingBackFromTheCompletionScreenBringsTheCameraBackForANewPair)
{
    ActivityApp app;
    ActivityFunnyFaceScreen* screen = openFunnyFace(app);
    ASSERT_TRUE(screen);
    takePair(app, *screen);
    app.tap(compositeButton(*screen, u"saveItButton"));
    app.wait(ApplicationData::SAVE_DELAY_MS + ActivityApp::SLIDE_MS);
    ASSERT_TRUE(app.newest<ActivityCompleteScreen>());
    EXPECT_FALSE(controller().camera());

    app.goBack();
    app.wait(50);
    ASSERT_EQ(app.newest(), screen);
    EXPECT_EQ(controller().totalSnapshopts(), 0);
    EXPECT_FALSE(screen->funnyFaceCompositeAsset());
    ASSERT_TRUE(screen->video());
    EXPECT_EQ(controller().cameraPosition(), CameraController::BACK_CAMERA);
    EXPECT_TRUE(controller().camera()->active());
    EXPECT_EQ(screen->largeFunnyFaces()->currentLabel(), screen->selectedFunnyFace());
    takePair(app, *screen);
    ASSERT_TRUE(screen->funnyFaceCompositeAsset());
    EXPECT_FALSE(screen->adultBitmap()->disposed());

    // Leaving for good stops the camera and lets the pair's pixels go.
    app.tap(compositeButton(*screen, u"retakeButton"));
    const auto camera = controller().camera();
    app.goBack();
    EXPECT_TRUE(app.newest<ActivityStepScreen>());
    EXPECT_FALSE(camera->active());
    EXPECT_FALSE(controller().camera());
}

// A screen opened from the menu covers the funny-face screen: its camera goes off
// meanwhile, and the pair starts again on the back camera when the parent comes back
// (the photos taken before went with the screen that was left).
TEST(ActivityFunnyFaceScreen, TheCameraIsOffWhileAnotherScreenCoversItAndThePairStartsAgainOnReturn)
{
    ActivityApp app;
    ActivityFunnyFaceScreen* screen = openFunnyFace(app);
    ASSERT_TRUE(screen);
    app.wait(COVER_GONE_MS);
    const QString face = screen->selectedFunnyFace();
    for (const bool babyTaken : { false, true }) {
        SCOPED_TRACE(babyTaken ? "after the baby's photo" : "before any photo");
        if (babyTaken) {
            tapShutter(app, *screen);
            ASSERT_TRUE(screen->tint());
        }
        const auto camera = controller().camera();
        app.request(DataModel::ABOUT_SCREEN, {});
        app.wait(ActivityApp::SLIDE_MS);
        ASSERT_EQ(app.newest()->id(), "about_screen");
        EXPECT_FALSE(camera->active());
        EXPECT_FALSE(controller().camera());

        app.goBack();
        ASSERT_EQ(app.newest(), screen);
        EXPECT_TRUE(controller().camera()->active());
        EXPECT_EQ(controller().cameraPosition(), CameraController::BACK_CAMERA);
        EXPECT_FALSE(screen->tint());
        EXPECT_TRUE(screen->largeFunnyFaces()->visible());
        EXPECT_EQ(screen->largeFunnyFaces()->currentLabel(), face);
        EXPECT_TRUE(screen->bottomBar()->visible());
    }
    // The next photo is the baby's again.
    app.wait(200); // the camera's first frames
    tapShutter(app, *screen);
    EXPECT_TRUE(screen->tint());
    app.wait(POSE_HELD_MS);
    tapShutter(app, *screen);
    ASSERT_TRUE(screen->funnyFaceCompositeAsset());
    EXPECT_TRUE(fromFrontCamera(*screen->adultBitmap()));
    EXPECT_TRUE(fromBackCamera(*screen->babyBitmap()));
}

// Photos an earlier screen left with the camera controller are not taken for the pair.
TEST(ActivityFunnyFaceScreen, PhotosLeftWithTheControllerAreNotTakenForThePair)
{
    ActivityApp app;
    const auto earlier = std::make_shared<stage::BitmapData>(10, 10, false, 0xFF000000);
    controller().addSnapshot(earlier);
    ActivityFunnyFaceScreen* screen = openFunnyFace(app);
    ASSERT_TRUE(screen);
    app.wait(COVER_GONE_MS);
    tapShutter(app, *screen);
    EXPECT_TRUE(screen->tint()) << "the first photo is the baby's";
    app.wait(POSE_HELD_MS);
    tapShutter(app, *screen);
    ASSERT_TRUE(screen->funnyFaceCompositeAsset());
    EXPECT_EQ(controller().totalSnapshopts(), 3);
    EXPECT_EQ(screen->adultBitmap(), controller().getSnapshot(0));
    EXPECT_EQ(screen->babyBitmap(), controller().getSnapshot(1));
    EXPECT_EQ(controller().getSnapshot(2), earlier);
    app.tap(compositeButton(*screen, u"saveItButton"));
    EXPECT_EQ(controller().getSnapshot(0)->width(), 382);
}

TEST(ActivityFunnyFaceScreen, TheCompletionScreensTakePhotoOfAnAppletOpensIt)
{
    ActivityApp app;
    ActivityCompleteScreen* complete = openComplete(app, FUNNY_FACE_ACTIVITY);
    ASSERT_TRUE(complete);
    app.tap(bounds(*complete->pictureTakeDeleteModule()->asset()->findByName(u"takePicBtn")).topLeft() + QPointF(70, 115) * Main::appScale);
    EXPECT_EQ(app.requests, QStringList { "activity_funny_face" });
    app.wait(ActivityApp::SLIDE_MS);
    auto* screen = app.newest<ActivityFunnyFaceScreen>();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->data(), complete->data());
    EXPECT_TRUE(controller().camera()->active());
}

// Without a camera the user is told, and the screen the run came from shows again.
TEST(ActivityFunnyFaceScreen, WithoutACameraADialogSaysSoAndTheStepsComeBack)
{
    ActivityApp app;
    const stage::Subscription none = stage::Cameras::install(std::make_shared<NoCameras>());
    ActivityStepScreen* steps = openSteps(app, FUNNY_FACE_ACTIVITY);
    ASSERT_TRUE(steps);
    app.tap(*steps->bottomNavigation()->nextButton());
    app.wait(100);
    auto& vc = *app.app.viewController();
    ASSERT_EQ(vc.modalWindows().size(), 1u);
    EXPECT_EQ(vc.modalWindows().front()->headerField()->text(), ActivityCameraScreen::NO_CAMERA_HEADER);
    EXPECT_TRUE(app.newest<ActivityFunnyFaceScreen>());
    app.wait(ActivityApp::SLIDE_MS * 2);
    EXPECT_EQ(app.newest(), steps);
    EXPECT_EQ(vc.screenQueue().size(), 2u);
    EXPECT_EQ(vc.modalWindows().size(), 1u);
    EXPECT_EQ(controller().totalSnapshopts(), 0);
}
