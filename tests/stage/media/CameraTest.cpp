/*
 * Checks what a camera tells its listeners about failures and frames, with a FakeCamera whose
 * frames and failures the tests push in by hand. There is no loop or clock: the listeners run
 * inside push() and breakDown(), so each expectation can follow directly on the call. Each
 * listener lasts as long as its Subscription, which is why the tests keep those in variables.
 */
#include "support/FakeCamera.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

using namespace stage;

namespace {

QImage pixel(QRgb colour)
{
    QImage frame(1, 1, QImage::Format_RGB32);
    frame.setPixel(0, 0, colour);
    return frame;
}

}

TEST(Camera, AFailureEndsTheFramesAndIsToldLoggedAndKeptUntilTheNextStart)
{
    FakeCamera camera;
    camera.start();
    camera.push(pixel(qRgb(255, 0, 0)));
    QStringList heard;
    auto listening = camera.onFailure([&](const QString& reason) {
        heard << reason;
        // The frame pushed above is already gone and failed() already holds when the listener
        // runs, so a listener can ask the camera about its state.
        EXPECT_TRUE(camera.latestFrame().isNull());
        EXPECT_TRUE(camera.failed());
    });
    EXPECT_FALSE(camera.failed());

    LogCapture log;
    camera.breakDown(QStringLiteral("Device busy"));
    EXPECT_EQ(heard, QStringList { "Device busy" });
    EXPECT_EQ(camera.failure(), "Device busy");
    EXPECT_FALSE(camera.active());
    EXPECT_EQ(log.lines(), QStringList { "Camera Fake camera: Device busy" });

    camera.start();
    EXPECT_FALSE(camera.failed());
    EXPECT_TRUE(camera.failure().isEmpty());

    // A failure without a reason of the device's own still says something.
    camera.breakDown(QString());
    EXPECT_EQ(heard.size(), 2);
    EXPECT_FALSE(heard.last().isEmpty());
    EXPECT_TRUE(camera.failed());
}

TEST(Camera, AFailureListenerMayRestartTheCameraOrEndListening)
{
    FakeCamera camera;
    camera.start();
    int first = 0;
    int second = 0;
    Subscription a;
    // Declared before it is assigned, because the lambda ends the very subscription that holds it.
    a = camera.onFailure([&](const QString&) {
        ++first;
        a.reset();
        camera.start();
    });
    Subscription b = camera.onFailure([&](const QString& reason) {
        ++second;
        EXPECT_EQ(reason, "Unplugged");
    });
    camera.breakDown(QStringLiteral("Unplugged"));
    EXPECT_TRUE(camera.active());
    EXPECT_FALSE(camera.failed());
    camera.breakDown(QStringLiteral("Unplugged"));
    // The first breakdown reaches both listeners, and the second only b, since a ended itself: 1
    // and 2. The first listener's start() clears the failure, yet b must still be given the
    // reason.
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);

    b.reset();
    camera.breakDown(QStringLiteral("Unplugged"));
    EXPECT_EQ(second, 2);
}

TEST(Camera, AFrameListenerMayDestroyTheCamera)
{
    auto camera = std::make_unique<FakeCamera>();
    camera->start();
    int later = 0;
    auto first = camera->onFrame([&](const QImage& frame) {
        EXPECT_EQ(frame.pixel(0, 0), qRgb(0, 0, 255));
        // The camera dies while its own push() is still running, and the frame must stay valid for
        // the second listener.
        camera.reset();
    });
    auto second = camera->onFrame([&](const QImage& frame) {
        EXPECT_EQ(frame.pixel(0, 0), qRgb(0, 0, 255));
        ++later;
    });
    camera->push(pixel(qRgb(0, 0, 255)));
    EXPECT_EQ(camera, nullptr);
    // Its listeners were called from a snapshot taken before the first one ran.
    EXPECT_EQ(later, 1);
}
