/*
 * Checks the photo area by itself, placed over the home screen of the running app. The fixture
 * puts a snapshot straight into the CameraController, and the module turns it into a thumbnail in
 * a frame; without one it offers the camera. A test calls photoTaken before make when the module
 * is to find the photo while it is built, or after it and then getPicture. What the module and the
 * event bus report is written to heard in order, so the tests can check both what was announced
 * and when.
 */
#include "app/control/CameraController.h"
#include "app/model/data/ConfigurationData.h"
#include "app/view/activity/PictureTakeDeleteModule.h"
#include "app/view/modal/ModalWindow.h"
#include "view/homescreen/HomeApp.h"

#include <gtest/gtest.h>

namespace {
// The photo area over the home screen of the real app, with what it reports written down.
class PictureTakeDeleteModuleTest : public ::testing::TestWithParam<QSize> {
protected:
    PictureTakeDeleteModuleTest()
    {
        home.wait(HomeApp::ARRIVAL_MS);
        // A copy, because a test sets isApplet on it and the catalogue's own record must stay as
        // it is.
        activity = std::make_shared<ActivityData>(*DataModel::configurationData->activities.front());
        auto& bus = EventController::getInstance();
        // The bus is listened to before any module exists, since the module announces that it is
        // ready while it is being constructed.
        m_subscriptions.push_back(bus.on(ViewEvent::SAVED_ACTIVITY_ASSET_READY, [this](stage::Event&) { heard << "ready"; }));
        m_subscriptions.push_back(bus.on(ViewEvent::CAMERA_THUMBNAILS_REMOVED, [this](stage::Event&) { heard << "thumbnails removed"; }));
    }
    ~PictureTakeDeleteModuleTest() override
    {
        // The module goes before the photos it shows. The controller is a singleton that outlives
        // the test, so photos left in it would turn up in the next one.
        if (module)
            module->dispose();
        controller.purgeSnapshots();
        controller.purgeThumbnails();
    }
    void make()
    {
        module = std::make_shared<PictureTakeDeleteModule>(activity);
        // Marks the end of construction, so the order in heard shows what was announced during it.
        // The module's own events can be subscribed to only from here on.
        heard << "made";
        m_subscriptions.push_back(module->on(ViewEvent::SHOW_CAMERA, [this](stage::Event&) { heard << "show camera"; }));
        module->setPosition(30, 200);
        home.home()->addChild(module);
    }
    // A snapshot of the full layout's size, as the camera screen takes it.
    void photoTaken()
    {
        controller.addSnapshot(std::make_shared<stage::BitmapData>(qRound(480 * Main::appScale), qRound(800 * Main::appScale), false, 0xFF3366AA));
    }
    void tap(const stage::DisplayObject& object)
    {
        const QPointF at = object.getBounds(nullptr).center();
        home.surface().pointerPress(at);
        home.wait(1000.0 / 60);
        home.surface().pointerRelease(at);
    }
    // The empty print of the take-photo button (between it and its pill there is nothing to tap).
    void tapPrint()
    {
        const QRectF button = part(u"takePicBtn")->getBounds(nullptr);
        // Measured in design pixels from the button's corner: at scale 1.5 the tap lands 105 right
        // and 172.5 down.
        const QPointF at = button.topLeft() + QPointF(70, 115) * Main::appScale;
        home.surface().pointerPress(at);
        home.wait(1000.0 / 60);
        home.surface().pointerRelease(at);
    }
    bool showsPicture() const
    {
        // Both containers are asked, so a state in which the two show together does not count as
        // showing the picture.
        return module->asset()->child<stage::Sprite>(u"pictureDeleteContainer")->visible()
            && !module->asset()->child<stage::Sprite>(u"pictureTakeContainer")->visible();
    }
    std::shared_ptr<stage::DisplayObject> part(QStringView name) const { return module->asset()->findByName(name); }
    const std::vector<std::shared_ptr<ModalWindow>>& dialogs() { return home.app.viewController()->modalWindows(); }

    HomeApp home { QDateTime(QDate(2026, 12, 23), QTime(9, 30)), GetParam() };
    CameraController& controller = CameraController::getInstance();
    std::shared_ptr<ActivityData> activity;
    std::shared_ptr<PictureTakeDeleteModule> module;
    QStringList heard;

private:
    // Declared last and so destroyed first: the handlers write to heard, which must still exist
    // while they can be called.
    std::vector<stage::Subscription> m_subscriptions;
};
}

TEST_P(PictureTakeDeleteModuleTest, WithoutAPhotoItOffersTheCameraAndSaysWhenItIsReady)
{
    make();
    EXPECT_EQ(heard, (QStringList { "ready", "made" })); // announced while being made
    EXPECT_FALSE(showsPicture());
    EXPECT_FALSE(module->pictureBitmap());
    EXPECT_NEAR(module->width(), 367 * Main::appScale, 1);
    tapPrint();
    EXPECT_EQ(heard.last(), "show camera");
    tap(*part(u"deletePicBtn")); // hidden: nothing
    EXPECT_TRUE(dialogs().empty());
}

// A snapshot without a thumbnail gets one, 133 design pixels wide, shown pixel for pixel in the frame.
TEST_P(PictureTakeDeleteModuleTest, ASnapshotIsShownAsItsThumbnailInAFrameWithTheDeleteButtonBesideItsFoot)
{
    photoTaken();
    make();
    ASSERT_TRUE(showsPicture());
    const double scale = Main::appScale;
    const auto thumbnail = controller.getThumbnail(0);
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(module->pictureBitmap(), thumbnail);
    // At scale 1.5 the width is 199.5, cut to 199. The height keeps the snapshot's proportions in
    // whole numbers: 1200 * 199 / 720 gives 331.
    const int width = static_cast<int>(std::floor(133 * scale));
    EXPECT_EQ(QSize(thumbnail->width(), thumbnail->height()), QSize(width, qRound(800 * scale) * width / qRound(480 * scale)));

    const QRectF picture = module->picture()->getBounds(nullptr);
    EXPECT_NEAR(picture.width(), thumbnail->width(), 0.01);
    EXPECT_NEAR(picture.height(), thumbnail->height(), 0.01);
    const QRectF frame = part(u"frame")->getBounds(nullptr);
    EXPECT_NEAR(picture.left() - frame.left(), 5 * scale, 0.01);
    EXPECT_NEAR(picture.top() - frame.top(), 5 * scale, 0.01);
    EXPECT_NEAR(frame.width(), picture.width() + 10 * scale, 0.05);
    EXPECT_NEAR(frame.height(), picture.height() + 10 * scale, 0.05);
    const QRectF button = part(u"deletePicBtn")->getBounds(nullptr);
    EXPECT_NEAR(button.left(), frame.right() + 10 * scale, 0.05);
    EXPECT_NEAR(button.bottom(), frame.bottom(), 0.05);

    // Again: the same thumbnail, placed the same.
    module->getPicture();
    EXPECT_EQ(module->pictureBitmap(), thumbnail);
    EXPECT_EQ(part(u"deletePicBtn")->getBounds(nullptr), button);
    // A second getPicture must replace what the first one placed; adding to it would leave more
    // than three children.
    EXPECT_EQ(module->asset()->child<stage::Sprite>(u"pictureDeleteContainer")->numChildren(), 3);
}

TEST_P(PictureTakeDeleteModuleTest, AnAppletsThumbnailIsWider)
{
    // Set before make(), because the thumbnail's width is settled while the module is built. At
    // scale 1.5 it is 288.
    activity->isApplet = true;
    photoTaken();
    make();
    EXPECT_EQ(module->pictureBitmap()->width(), static_cast<int>(std::floor(192 * Main::appScale)));
}

// Delete asks first: Cancel keeps the photo; Delete drops the camera's photos and offers the camera again.
TEST_P(PictureTakeDeleteModuleTest, DeleteAsksFirstAndOnlyTheConfirmationDropsThePhoto)
{
    photoTaken();
    make();
    heard.clear();
    tap(*part(u"deletePicBtn"));
    ASSERT_EQ(dialogs().size(), 1u);
    // Holds the dialog past its closing, since the buttons reference below points into it and is
    // used for the tap on Cancel.
    const auto asking = dialogs().front();
    EXPECT_FALSE(asking->headerField());
    EXPECT_FALSE(asking->bodyField());
    const auto& buttons = *asking->buttons();
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(buttons[0]->label(), "Delete");
    EXPECT_EQ(buttons[0]->type(), ModalButton::DELETE_BUTTON);
    EXPECT_EQ(buttons[1]->label(), "Cancel");
    EXPECT_EQ(buttons[1]->type(), ModalButton::CANCEL_BUTTON);

    home.wait(600);
    tap(*buttons[1]);
    EXPECT_TRUE(dialogs().empty());
    EXPECT_TRUE(showsPicture());
    EXPECT_TRUE(controller.getSnapshot(0));

    tap(*part(u"deletePicBtn"));
    home.wait(600);
    // Held here so that it can be asked for disposed() afterwards: deleting must free the bitmap
    // itself, not just drop the controller's reference.
    const auto snapshot = controller.getSnapshot(0);
    tap(*(*dialogs().front()->buttons())[0]);
    EXPECT_TRUE(dialogs().empty());
    EXPECT_FALSE(showsPicture());
    EXPECT_FALSE(module->picture());
    EXPECT_FALSE(controller.getSnapshot(0));
    EXPECT_FALSE(controller.getThumbnail(0));
    EXPECT_TRUE(snapshot->disposed());
    EXPECT_EQ(heard, QStringList { "thumbnails removed" });
    tapPrint();
    EXPECT_EQ(heard.last(), "show camera");

    // The completion screen calls it again when the removal is announced: the same state.
    module->disableDeleteButton();
    module->disableDeleteButton();
    EXPECT_FALSE(showsPicture());
    // Cleared so that the whole list can be compared: had each disableDeleteButton call added
    // another tap listener, one tap would report more than once.
    heard.clear();
    tapPrint();
    EXPECT_EQ(heard, QStringList { "show camera" });
}

TEST_P(PictureTakeDeleteModuleTest, ANewPhotoIsShownWhenTheOwnerAsksAgain)
{
    make();
    photoTaken();
    module->getPicture();
    EXPECT_TRUE(showsPicture());
    // The test purges nothing itself here; this call alone has to bring the camera offer back.
    module->disableDeleteButton();
    EXPECT_FALSE(showsPicture());
    module->dispose();
    EXPECT_EQ(module->numChildren(), 0);
    // Emptied so that the fixture's destructor does not dispose of the module a second time.
    module.reset();
}

// Names each case by its size, such as 480x800. Test names may hold only letters, digits and
// underscores, hence the plain x.
INSTANTIATE_TEST_SUITE_P(ReferenceSizes, PictureTakeDeleteModuleTest, ::testing::Values(QSize(480, 800), QSize(720, 1280)),
    [](const auto& info) { return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height()); });
