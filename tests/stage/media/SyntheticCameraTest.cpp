/*
 * Drives SyntheticCamera with a ManualClock, so a second of video passes within one advance() and
 * frame counts and times can be checked exactly. Between start() and stop() the camera publishes a
 * frame per period to its onFrame() listeners and keeps the latest. The later tests reach cameras
 * through SyntheticCameraProvider, by index and by name, and look at their scenes after the turn
 * that the app gives them. Scenes are judged by colour margins and shares of pixels, so small
 * changes in the drawing do not break them.
 */
#include "stage/media/SyntheticCamera.h"
#include "stage/media/SyntheticCameraProvider.h"

#include <gtest/gtest.h>

using namespace stage;

namespace {

class SyntheticCameraTest : public ::testing::Test {
protected:
    // Declared before the loop, which refers to it.
    ManualClock m_clock;
    RunLoop m_loop { m_clock };
};

// The picture turned the way the app turns a camera in that position.
QImage upright(const Camera& camera, const QImage& frame)
{
    // A positive angle turns clockwise, so the two positions are turned in opposite directions,
    // and any position other than Front is treated like Back. A frame of 400 by 240 becomes 240 by
    // 400.
    return frame.transformed(QTransform().rotate(camera.position() == CameraPosition::Front ? -90 : 90));
}

// These three compare channels with a margin instead of naming exact colours. For example, red
// 250, green 200, blue 150 is peachy, because 250 > 230 and 200 > 180, but it is not greenish.
bool greenish(QRgb p) { return qGreen(p) > qRed(p) + 20 && qGreen(p) > qBlue(p) + 20; }
bool peachy(QRgb p) { return qRed(p) > qGreen(p) + 30 && qGreen(p) > qBlue(p) + 30; }
bool skyBlue(QRgb p) { return qBlue(p) > qRed(p) + 40; }

}

TEST_F(SyntheticCameraTest, FramesArriveAtTheFrameRateInTheAskedSize)
{
    for (double fps : { 15.0, 24.0, 30.0 }) {
        SyntheticCamera camera(QStringLiteral("Back camera"), CameraPosition::Back, m_loop);
        camera.setMode(400, 240, fps);
        std::vector<double> times;
        auto sub = camera.onFrame([&](const QImage& frame) {
            EXPECT_EQ(frame.size(), QSize(400, 240));
            times.push_back(m_loop.now());
        });
        // The clock runs on from one rate to the next, so times are measured from here.
        const double start = m_loop.now();
        camera.start();
        const double period = 1000.0 / fps;
        // Half a period more than a second lets the last frame in despite rounding and keeps the
        // next one out. At 15 fps the period is 66.67 ms: frame 15 is due at 1000 ms, frame 16 at
        // 1066.67, and the advance ends at 1033.33.
        m_loop.advance(1000 + period / 2);
        ASSERT_EQ(times.size(), static_cast<size_t>(fps)) << fps;
        // The first frame comes one full period after start(), not at once, hence i + 1.
        for (size_t i = 0; i < times.size(); ++i)
            EXPECT_NEAR(times[i] - start, (i + 1) * period, 1e-6) << fps;
        EXPECT_EQ(camera.frameCount(), static_cast<std::uint64_t>(fps));
        EXPECT_EQ(camera.latestFrame().size(), QSize(400, 240));
    }
}

TEST_F(SyntheticCameraTest, NoFramesBeforeStartOrAfterStop)
{
    SyntheticCamera camera(QStringLiteral("Back camera"), CameraPosition::Back, m_loop);
    int frames = 0;
    auto sub = camera.onFrame([&](const QImage&) { ++frames; });
    m_loop.advance(1000);
    EXPECT_EQ(frames, 0);
    EXPECT_TRUE(camera.latestFrame().isNull());

    camera.start();
    // No mode was set, so this also pins the default rate of 15 frames a second. The 10 ms on top
    // leave room for rounding.
    m_loop.advance(1010);
    EXPECT_EQ(frames, 15);
    camera.stop();
    EXPECT_FALSE(camera.active());
    EXPECT_TRUE(camera.latestFrame().isNull());
    m_loop.advance(1000);
    EXPECT_EQ(frames, 15);
}

TEST_F(SyntheticCameraTest, ChangingTheModeWhileRunningRetimesTheFrames)
{
    SyntheticCamera camera(QStringLiteral("Back camera"), CameraPosition::Back, m_loop);
    camera.start();
    m_loop.advance(500);
    int frames = 0;
    // Subscribed only after the first half second, so every frame heard here must already have the
    // new size.
    auto sub = camera.onFrame([&](const QImage& frame) {
        EXPECT_EQ(frame.size(), QSize(100, 60));
        ++frames;
    });
    camera.setMode(100, 60, 40);
    EXPECT_EQ(camera.frameSize(), QSize(100, 60));
    EXPECT_EQ(camera.fps(), 40);
    // At 40 fps the period is 25 ms: frame 40 is due 1000 ms after the change of mode and frame 41
    // only at 1025.
    m_loop.advance(1010);
    EXPECT_EQ(frames, 40);
}

TEST_F(SyntheticCameraTest, AListenerMayStopTheCameraFromItsFrame)
{
    SyntheticCamera camera(QStringLiteral("Back camera"), CameraPosition::Back, m_loop);
    int frames = 0;
    auto sub = camera.onFrame([&](const QImage&) {
        // Stopping from inside the third frame must also cancel the following ones; two seconds
        // would otherwise bring 30.
        if (++frames == 3)
            camera.stop();
    });
    camera.start();
    m_loop.advance(2000);
    EXPECT_EQ(frames, 3);
}

TEST_F(SyntheticCameraTest, AnEndedSubscriptionHearsNoMoreFrames)
{
    SyntheticCamera camera(QStringLiteral("Back camera"), CameraPosition::Back, m_loop);
    int first = 0;
    int second = 0;
    Subscription a = camera.onFrame([&](const QImage&) { ++first; });
    Subscription b = camera.onFrame([&](const QImage&) {
        ++second;
        a.reset();
    });
    camera.start();
    // Holds three frames, at about 67, 133 and 200 ms. The listener a was added first and hears
    // the first frame before b ends it.
    m_loop.advance(230);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 3);
}

TEST_F(SyntheticCameraTest, ThePictureIsAFunctionOfTimeAndMoves)
{
    SyntheticCamera camera(QStringLiteral("Back camera"), CameraPosition::Back, m_loop);
    SyntheticCamera twin(QStringLiteral("Back camera"), CameraPosition::Back, m_loop);
    // Two separate cameras agree, so the picture depends on the time asked for and not on what a
    // camera did before.
    EXPECT_EQ(camera.pictureAt(1234), twin.pictureAt(1234));
    EXPECT_NE(camera.pictureAt(1234), camera.pictureAt(1734));

    camera.start();
    m_loop.advance(1000);
    // At 15 fps the latest frame is the one due at 1000 ms, and it must be the very picture that
    // pictureAt() gives for that time.
    EXPECT_EQ(camera.latestFrame(), twin.pictureAt(1000));
}

TEST_F(SyntheticCameraTest, BackAndFrontShowDifferentScenesStoodUprightByTheAppsTurn)
{
    SyntheticCameraProvider provider(2, m_loop);
    auto back = provider.cameraAt(0);
    auto front = provider.cameraAt(1);
    ASSERT_EQ(back->position(), CameraPosition::Back);
    ASSERT_EQ(front->position(), CameraPosition::Front);
    back->setMode(400, 240, 15);
    front->setMode(400, 240, 15);
    back->start();
    front->start();
    // Long enough for one frame from each camera, due after about 67 ms.
    m_loop.advance(100);

    const QImage backScene = upright(*back, back->latestFrame());
    const QImage frontScene = upright(*front, front->latestFrame());
    ASSERT_EQ(backScene.size(), QSize(240, 400));
    ASSERT_EQ(frontScene.size(), QSize(240, 400));
    // Sky over grass behind, peach in front, both standing the right way up.
    EXPECT_TRUE(skyBlue(backScene.pixel(5, 5)));
    EXPECT_TRUE(greenish(backScene.pixel(5, 395)));
    EXPECT_TRUE(peachy(frontScene.pixel(5, 395)));
    EXPECT_FALSE(peachy(frontScene.pixel(5, 5)));
}

TEST_F(SyntheticCameraTest, ModesOutsideTheDevicesRangeAreClamped)
{
    SyntheticCamera camera(QStringLiteral("Back camera"), CameraPosition::Back, m_loop);
    // Each side is clamped by itself: the width rises from 0 to 1 while the height falls to the
    // maximum.
    camera.setMode(0, 100000, 500);
    EXPECT_EQ(camera.frameSize(), QSize(1, SyntheticCamera::MaxSide));
    EXPECT_EQ(camera.fps(), SyntheticCamera::MaxFps);
    camera.setQuality(-1, 400);
    EXPECT_EQ(camera.bandwidth(), 0);
    EXPECT_EQ(camera.quality(), 100);
}

TEST_F(SyntheticCameraTest, ProviderListsItsCamerasByIndexAndName)
{
    SyntheticCameraProvider provider(3, m_loop);
    EXPECT_EQ(provider.count(), 3);
    EXPECT_EQ(provider.names(), (QStringList { "Back camera", "Front camera", "Camera 3" }));
    EXPECT_EQ(provider.cameraAt(2)->position(), CameraPosition::Unknown);
    // Asking twice gives the same camera, not a second one with the same name.
    EXPECT_EQ(provider.cameraAt(0), provider.cameraAt(0));
    EXPECT_EQ(provider.defaultCamera(), provider.cameraAt(0));

    const struct {
        const char* name;
        // An index of -1 means that no camera may be found. With three cameras "3" is one past the
        // end, and "front camera" fails because names are matched with their capitals.
        int index;
    } lookups[] = {
        { "0", 0 }, { "1", 1 }, { "2", 2 }, { "Front camera", 1 }, { "Camera 3", 2 },
        { "3", -1 }, { "-1", -1 }, { "front camera", -1 }, { "", -1 },
    };
    for (const auto& l : lookups) {
        auto expected = l.index >= 0 ? provider.cameraAt(l.index) : nullptr;
        EXPECT_EQ(provider.cameraNamed(QString::fromUtf8(l.name)), expected) << l.name;
    }
    EXPECT_EQ(provider.cameraAt(3), nullptr);
    EXPECT_EQ(provider.cameraAt(-1), nullptr);
    EXPECT_TRUE(provider.nameAt(3).isEmpty());
}

TEST_F(SyntheticCameraTest, ADeviceWithoutCamerasHasNoDefaultCamera)
{
    SyntheticCameraProvider provider(0, m_loop);
    EXPECT_EQ(provider.count(), 0);
    EXPECT_EQ(provider.defaultCamera(), nullptr);
    EXPECT_EQ(provider.cameraNamed("0"), nullptr);
}

TEST_F(SyntheticCameraTest, EveryCameraShowsAPictureOfItsOwn)
{
    SyntheticCameraProvider provider(4, m_loop);
    std::vector<QImage> scenes;
    for (int i = 0; i < provider.count(); ++i) {
        // The cast gives access to pictureAt(), which draws a scene without the camera having been
        // started.
        auto* camera = static_cast<SyntheticCamera*>(provider.cameraAt(i).get());
        camera->setMode(400, 240, 15);
        scenes.push_back(upright(*camera, camera->pictureAt(2000)));
    }
    // Not only the name differs: the colours and where the circle is.
    const auto differingShare = [](const QImage& a, const QImage& b) {
        int differing = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y);
                const QRgb q = b.pixel(x, y);
                // A pixel counts as different when its three channel differences add up to more
                // than 40: 15 + 15 + 15 does, 10 + 10 + 10 does not.
                if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q)) > 40)
                    ++differing;
            }
        return double(differing) / (a.width() * a.height());
    };
    // Compares each pair once, six pairs for four cameras. More than a fifth of the 96000 pixels
    // must differ, which a changed label alone would hardly reach.
    for (size_t i = 0; i < scenes.size(); ++i)
        for (size_t j = i + 1; j < scenes.size(); ++j)
            EXPECT_GT(differingShare(scenes[i], scenes[j]), 0.2) << i << " and " << j;
}
