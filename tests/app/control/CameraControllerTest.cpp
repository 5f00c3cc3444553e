#include "app/control/CameraController.h"
#include "app/control/EventController.h"
#include "app/events/ViewEvent.h"
#include "stage/media/CameraProvider.h"
#include "stage/media/Cameras.h"
#include "support/FakeCamera.h"
#include "stage/media/SyntheticCameraProvider.h"
#include "support/AppTestEnvironment.h"
#include "support/LogCapture.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {
// A device whose cameras the test makes and feeds, listed in the order given,
// each looking where its position says.
class FakeCameras final : public stage::CameraProvider {
public:
    explicit FakeCameras(const std::vector<stage::CameraPosition>& positions)
    {
        for (const stage::CameraPosition position : positions)
            cameras.push_back(std::make_shared<FakeCamera>(position));
    }
    int count() const override { return static_cast<int>(cameras.size()); }
    QString nameAt(int index) const override { return cameraAt(index) ? QStringLiteral("Fake %1").arg(index) : QString(); }
    std::shared_ptr<stage::Camera> cameraAt(int index) override
    {
        return std::const_pointer_cast<FakeCamera>(static_cast<const FakeCameras*>(this)->cameraAt(index));
    }
    std::shared_ptr<const FakeCamera> cameraAt(int index) const
    {
        return index >= 0 && index < count() ? cameras[static_cast<std::size_t>(index)] : nullptr;
    }
    std::vector<std::shared_ptr<FakeCamera>> cameras;
};

// A sensor's landscape frame, its top-left quarter red and the rest grey.
QImage markedFrame(QSize size)
{
    QImage frame(size, QImage::Format_ARGB32_Premultiplied);
    frame.fill(QColor(128, 128, 128));
    QPainter(&frame).fillRect(QRect(0, 0, size.width() / 2, size.height() / 2), Qt::red);
    return frame;
}

bool isRed(const stage::BitmapData& bitmap, int x, int y)
{
    return bitmap.getPixel32(x, y) == 0xFFFF0000u;
}

class CameraControllerTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        controller.disposeVideo();
        controller.purgeSnapshots();
        controller.purgeThumbnails();
    }
    void useFakes(const std::vector<stage::CameraPosition>& positions)
    {
        fakes = std::make_shared<FakeCameras>(positions);
        installed = stage::Cameras::install(fakes);
    }
    // As a phone lists them: the back camera, then the front one, then any others.
    void useFakes(int count)
    {
        std::vector<stage::CameraPosition> positions;
        for (int i = 0; i < count; ++i)
            positions.push_back(i == 0 ? stage::CameraPosition::Back : i == 1 ? stage::CameraPosition::Front : stage::CameraPosition::Unknown);
        useFakes(positions);
    }

    AppTestEnvironment env;
    CameraController& controller = CameraController::getInstance();
    std::shared_ptr<FakeCameras> fakes;
    stage::Subscription installed;
};
}

TEST_F(CameraControllerTest, OnlyGetInstanceMakesOne)
{
    EXPECT_EQ(&CameraController::getInstance(), &controller);
    try {
        CameraController other(nullptr);
        FAIL() << "a second controller was made";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "You cannot instantiate this class.");
    }
}

// Each camera's picture stands upright over the portrait area from its top-left
// corner: the camera is chosen by its place in the device's list, the turn by
// where the device says it looks.
TEST_F(CameraControllerTest, TheLiveViewTurnsEachCameraUpright)
{
    using enum stage::CameraPosition;
    struct Case {
        std::vector<stage::CameraPosition> cameras;
        int cameraName;
        int opened; // which device
        int position;
        double rotation;
    };
    const Case cases[] = {
        { { Back, Front }, 0, 0, CameraController::BACK_CAMERA, 90 },
        { { Back, Front }, 1, 1, CameraController::FRONT_CAMERA, -90 },
        { { Back, Back, Back }, 7, 1, CameraController::BACK_CAMERA, 90 }, // any other name opens "1"
        { { Back }, 1, 0, CameraController::BACK_CAMERA, 90 }, // one camera serves for both
        // Devices that list their cameras in another order, or have more than a front and a back one.
        { { Front, Back }, 0, 0, CameraController::FRONT_CAMERA, -90 },
        { { Front, Back }, 1, 1, CameraController::BACK_CAMERA, 90 },
        { { Back, Back }, 1, 1, CameraController::BACK_CAMERA, 90 },
        { { Back, Unknown }, 1, 1, CameraController::BACK_CAMERA, 90 }, // lies like a back camera
        { { Front }, 0, 0, CameraController::FRONT_CAMERA, -90 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cameras.size() << " cameras, name " << c.cameraName << ", case " << (&c - cases));
        useFakes(c.cameras);
        EXPECT_EQ(controller.availableCameras(), static_cast<int>(c.cameras.size()));
        const auto video = controller.getVideo(c.cameraName, 480, 800);
        ASSERT_TRUE(video);
        EXPECT_EQ(controller.camera(), fakes->cameras[static_cast<std::size_t>(c.opened)]);
        EXPECT_TRUE(controller.camera()->active());
        EXPECT_EQ(controller.cameraPosition(), c.position);
        EXPECT_EQ(video->rotation(), c.rotation);
        EXPECT_EQ(video->getBounds(nullptr), QRectF(0, 0, 480, 800));
    }
}

TEST_F(CameraControllerTest, TheCameraIsAskedForHalfTheAreaAtFifteenFramesAtTheBestQuality)
{
    const auto synthetic = std::make_shared<stage::SyntheticCameraProvider>(2, env.loop);
    installed = stage::Cameras::install(synthetic);
    ASSERT_TRUE(controller.getVideo(0, 720, 1280));
    const auto camera = controller.camera();
    EXPECT_EQ(camera->frameSize(), QSize(640, 360)); // landscape: the long side across
    EXPECT_EQ(camera->fps(), 15);
    EXPECT_EQ(camera->quality(), 100);
    EXPECT_EQ(camera->bandwidth(), 0);
    env.loop.advance(200);
    EXPECT_EQ(controller.video()->frameSize(), QSize(640, 360));

    // Forgetting the view stops the device.
    controller.disposeVideo();
    EXPECT_FALSE(camera->active());
    EXPECT_FALSE(controller.camera());
    EXPECT_FALSE(controller.video());
}

TEST_F(CameraControllerTest, NoCameraThatOpensGivesNoViewAndADebugLine)
{
    for (const bool failing : { false, true }) {
        SCOPED_TRACE(failing ? "a camera that cannot be opened" : "no camera");
        useFakes(failing ? 1 : 0);
        if (failing)
            fakes->cameras[0]->failStarts(QStringLiteral("busy"));
        LogCapture log;
        EXPECT_FALSE(controller.getVideo(0, 480, 800));
        EXPECT_FALSE(controller.camera());
        EXPECT_FALSE(controller.video());
        EXPECT_TRUE(log.contains(CameraController::CAMERA_NOT_FOUND));
        if (failing) {
            EXPECT_FALSE(fakes->cameras[0]->active());
        }
    }
}

// The photo is the upright picture at the size asked for, the thumbnail its
// proportional reduction cut to whole pixels.
TEST_F(CameraControllerTest, SnapshotsStandUprightAtTheSizeAskedForAndThumbnailsKeepTheirShape)
{
    for (const int cameraName : { CameraController::BACK_CAMERA, CameraController::FRONT_CAMERA }) {
        SCOPED_TRACE(cameraName);
        useFakes(2);
        ASSERT_TRUE(controller.getVideo(cameraName, 720, 1280));
        fakes->cameras[static_cast<std::size_t>(cameraName)]->push(markedFrame(QSize(640, 360)));
        LogCapture log;
        const auto photo = controller.takeSnapshot(720, 1200);
        ASSERT_TRUE(photo);
        EXPECT_TRUE(log.contains(QStringLiteral("category = Generic Activity action = Activity Photo")));
        EXPECT_EQ(photo->width(), 720);
        EXPECT_EQ(photo->height(), 1200);
        EXPECT_FALSE(photo->transparent());
        // The sensor's top-left turns to the top-right for the back camera, the bottom-left for the front one.
        const bool back = cameraName == CameraController::BACK_CAMERA;
        EXPECT_EQ(isRed(*photo, 700, 20), back);
        EXPECT_EQ(isRed(*photo, 20, 1180), !back);
        EXPECT_FALSE(isRed(*photo, 20, 20));
        EXPECT_FALSE(isRed(*photo, 700, 1180));
        // The turn is the same as the live view's on the screen.
        stage::BitmapData screen(720, 1280, false, 0xFF000000);
        screen.draw(*controller.video(), controller.video()->localTransform());
        EXPECT_EQ(isRed(screen, 700, 20), back);
        EXPECT_EQ(isRed(screen, 20, 1260), !back);

        const auto thumbnail = controller.createSnapshotThumbnail(0, 199);
        ASSERT_TRUE(thumbnail);
        EXPECT_EQ(QSize(thumbnail->width(), thumbnail->height()), QSize(199, 331));
        EXPECT_EQ(controller.getThumbnail(0), thumbnail);
        EXPECT_EQ(isRed(*thumbnail, 190, 5), back);
        TearDown();
    }

    const struct {
        QSize photo;
        int width;
        int height;
    } sizes[] = { { { 480, 800 }, 133, 221 }, { { 1080, 1800 }, 299, 498 }, { { 308, 443 }, 192, 276 } };
    for (const auto& s : sizes) {
        controller.addSnapshot(std::make_shared<stage::BitmapData>(s.photo.width(), s.photo.height(), false));
        EXPECT_EQ(controller.createSnapshotThumbnail(0, s.width)->height(), s.height) << s.photo.width();
    }
}

// A photo of another shape than the screen shows the middle of the picture at
// one scale: a square before the lens is a square in the photo, in its middle,
// on a tall phone and in the funny faces' narrower photos alike.
TEST_F(CameraControllerTest, APhotoOfAnotherShapeKeepsThePicturesProportions)
{
    const struct {
        QSize screen;
        QSize photo;
    } cases[] = { { { 480, 800 }, { 480, 800 } }, { { 720, 1280 }, { 720, 1200 } }, { { 1080, 2400 }, { 1080, 1800 } },
        { { 480, 800 }, { 308, 443 } }, { { 720, 1280 }, { 462, 664 } } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.width() << "x" << c.screen.height() << " -> " << c.photo.width() << "x" << c.photo.height());
        useFakes(1);
        ASSERT_TRUE(controller.getVideo(0, c.screen.width(), c.screen.height()));
        // The sensor's frame at half the screen's resolution, a red square in its middle.
        const QSize sensor(c.screen.height() / 2, c.screen.width() / 2);
        QImage frame(sensor, QImage::Format_ARGB32_Premultiplied);
        frame.fill(QColor(128, 128, 128));
        const int side = sensor.height() / 4;
        QPainter(&frame).fillRect(QRect(sensor.width() / 2 - side / 2, sensor.height() / 2 - side / 2, side, side), Qt::red);
        fakes->cameras[0]->push(frame);
        const auto photo = controller.takeSnapshot(c.photo.width(), c.photo.height());
        ASSERT_TRUE(photo);
        ASSERT_EQ(QSize(photo->width(), photo->height()), c.photo);
        QRect red;
        for (int y = 0; y < photo->height(); ++y)
            for (int x = 0; x < photo->width(); ++x)
                if (qRed(photo->getPixel32(x, y)) > 200 && qGreen(photo->getPixel32(x, y)) < 60)
                    red |= QRect(x, y, 1, 1);
        ASSERT_FALSE(red.isEmpty());
        EXPECT_NEAR(red.width(), red.height(), 2) << "red " << red.width() << "x" << red.height();
        EXPECT_NEAR(red.center().x(), c.photo.width() / 2.0, 2);
        EXPECT_NEAR(red.center().y(), c.photo.height() / 2.0, 2);
        TearDown();
    }
}

TEST_F(CameraControllerTest, WithoutAPictureTheSnapshotIsBlackAndWithoutAViewThereIsNone)
{
    EXPECT_FALSE(controller.takeSnapshot(10, 10));
    EXPECT_EQ(controller.totalSnapshopts(), 0);
    useFakes(1);
    ASSERT_TRUE(controller.getVideo(0, 480, 800));
    const auto photo = controller.takeSnapshot();
    ASSERT_TRUE(photo);
    EXPECT_EQ(QSize(photo->width(), photo->height()), QSize(480, 800)); // the view's own size
    EXPECT_EQ(photo->getPixel32(240, 400), 0xFF000000u);
}

TEST_F(CameraControllerTest, TheNewestSnapshotIsFirstAndThumbnailsKeepTheirSnapshotsIndex)
{
    useFakes(1);
    ASSERT_TRUE(controller.getVideo(0, 480, 800));
    const auto older = controller.takeSnapshot(48, 80);
    const auto newer = controller.takeSnapshot(48, 80);
    EXPECT_EQ(controller.totalSnapshopts(), 2);
    EXPECT_EQ(controller.getSnapshot(0), newer);
    EXPECT_EQ(controller.getSnapshot(1), older);
    EXPECT_FALSE(controller.getSnapshot(2));
    EXPECT_FALSE(controller.getSnapshot(-1));

    const auto second = controller.createSnapshotThumbnail(1, 12);
    EXPECT_FALSE(controller.getThumbnail(0)); // a gap before it
    EXPECT_EQ(controller.getThumbnail(1), second);
    EXPECT_FALSE(controller.getThumbnail(2));
    EXPECT_FALSE(controller.createSnapshotThumbnail(2, 12)); // no snapshot there

    const auto made = std::make_shared<stage::BitmapData>(10, 10);
    controller.addSnapshot(made);
    EXPECT_EQ(controller.getSnapshot(0), made);
    EXPECT_EQ(controller.getSnapshot(2), older);
}

// Purging releases the pixels; only a purge of thumbnails that were there is announced.
TEST_F(CameraControllerTest, PurgesReleaseThePixelsAndAnnounceOnlyThumbnailsThatWentAway)
{
    int removed = 0;
    const auto listening = EventController::getInstance().on<ViewEvent>(ViewEvent::CAMERA_THUMBNAILS_REMOVED, [&](ViewEvent&) { ++removed; });
    controller.purgeSnapshots();
    controller.purgeThumbnails();
    EXPECT_EQ(removed, 0);

    const auto photo = std::make_shared<stage::BitmapData>(40, 60, false);
    controller.addSnapshot(photo);
    const auto thumbnail = controller.createSnapshotThumbnail(0, 20);
    controller.purgeSnapshots();
    EXPECT_TRUE(photo->disposed());
    EXPECT_FALSE(controller.getSnapshot(0));
    EXPECT_EQ(controller.totalSnapshopts(), 0);
    EXPECT_FALSE(thumbnail->disposed());
    EXPECT_EQ(removed, 0);
    controller.purgeThumbnails();
    EXPECT_TRUE(thumbnail->disposed());
    EXPECT_FALSE(controller.getThumbnail(0));
    EXPECT_EQ(removed, 1);
    controller.purgeThumbnails();
    EXPECT_EQ(removed, 1);
}

TEST_F(CameraControllerTest, ScaleImageStretchesToAnOpaqueImageOfTheGivenSize)
{
    stage::BitmapData source(2, 1, true, 0);
    source.setPixel32(1, 0, 0xFF00FF00);
    const auto scaled = CameraController::scaleImage(source, 8, 4);
    EXPECT_EQ(QSize(scaled->width(), scaled->height()), QSize(8, 4));
    EXPECT_FALSE(scaled->transparent());
    EXPECT_EQ(scaled->getPixel32(1, 3), 0xFF000000u); // transparent over black
    EXPECT_EQ(scaled->getPixel32(6, 3), 0xFF00FF00u); // no smoothing: the pixel as it was
    EXPECT_EQ(scaled->getPixel32(4, 0), 0xFF00FF00u);
}
