/*
 * Feeds camera frames to a video object and checks what it paints, either straight into an image
 * or by way of the stage's dirty flag. Frames arrive by push from a fake camera or by advancing
 * the loop that times a synthetic one. Attaching makes the camera's latest frame show at once, and
 * attaching null drops the frame and cuts the link.
 */
#include "stage/display/Video.h"

#include "support/FakeCamera.h"
#include "stage/display/Stage.h"
#include "stage/media/SyntheticCamera.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace stage;

namespace {

// Two pixels wide, one high: red then blue.
QImage redThenBlue()
{
    // So small a frame makes stretching easy to check: each source pixel fills half of the video's
    // width.
    QImage frame(2, 1, QImage::Format_ARGB32_Premultiplied);
    frame.setPixel(0, 0, qRgb(255, 0, 0));
    frame.setPixel(1, 0, qRgb(0, 0, 255));
    return frame;
}

QImage paint(const Video& video, QSize size)
{
    QImage target(size, QImage::Format_ARGB32_Premultiplied);
    // Starting transparent lets a test tell unpainted places by their zero alpha.
    target.fill(Qt::transparent);
    QPainter painter(&target);
    video.paintContent(painter);
    return target;
}

class VideoTest : public ::testing::Test {
protected:
    // The loop refers to the clock and the stage to the loop, so they must be built in this order.
    ManualClock m_clock;
    RunLoop m_loop { m_clock };
    std::shared_ptr<Stage> m_stage = std::make_shared<Stage>(m_loop, QSize(480, 800));
};

}

TEST_F(VideoTest, PaintsTheLatestFrameStretchedToItsRectangle)
{
    auto camera = std::make_shared<FakeCamera>();
    Video video(200, 100);
    video.attachCamera(camera);
    camera->push(redThenBlue());

    // The target is larger than the 200 by 100 video, so the later checks can see that nothing
    // spills past x 200 or y 100.
    const QImage picture = paint(video, { 240, 120 });
    EXPECT_EQ(picture.pixel(50, 50), qRgb(255, 0, 0));
    EXPECT_EQ(picture.pixel(150, 50), qRgb(0, 0, 255));
    EXPECT_EQ(picture.pixel(199, 99), qRgb(0, 0, 255));
    EXPECT_EQ(qAlpha(picture.pixel(220, 50)), 0);
    EXPECT_EQ(qAlpha(picture.pixel(100, 110)), 0);
}

TEST_F(VideoTest, SmoothingBlendsTheStretchedFrame)
{
    auto camera = std::make_shared<FakeCamera>();
    Video video(200, 100);
    video.attachCamera(camera);
    camera->push(redThenBlue());
    // Unsmoothed, column 100 is the first of the right half and so pure blue.
    EXPECT_EQ(paint(video, { 200, 100 }).pixel(100, 50), qRgb(0, 0, 255));

    video.setSmoothing(true);
    // The same column now lies in the blend around the seam and must hold a fair share of both
    // colours.
    const QRgb middle = paint(video, { 200, 100 }).pixel(100, 50);
    EXPECT_GT(qRed(middle), 60);
    EXPECT_GT(qBlue(middle), 60);
}

TEST_F(VideoTest, DrawsThroughThePaintersTransformLikeASnapshot)
{
    auto camera = std::make_shared<FakeCamera>();
    Video video(200, 100);
    video.attachCamera(camera);
    camera->push(redThenBlue());

    // A quarter turn clockwise stands the landscape picture upright: red on top, blue below.
    QImage snapshot(100, 200, QImage::Format_ARGB32_Premultiplied);
    snapshot.fill(Qt::black);
    QPainter painter(&snapshot);
    // The rotation applies first and the shift second: (x, y) lands at (100 - y, x), so the red
    // half, x below 100, fills the upper 100 rows.
    painter.setTransform(QTransform().translate(100, 0).rotate(90));
    video.paintContent(painter);
    painter.end();
    EXPECT_EQ(snapshot.pixel(50, 50), qRgb(255, 0, 0));
    EXPECT_EQ(snapshot.pixel(50, 150), qRgb(0, 0, 255));
}

TEST_F(VideoTest, DrawsNothingWithoutACamera)
{
    auto camera = std::make_shared<FakeCamera>();
    // Pushed before the video is attached, so attaching alone must fetch it later on.
    camera->push(redThenBlue());
    Video video(200, 100);
    const QImage empty = paint(video, { 200, 100 });
    EXPECT_EQ(qAlpha(empty.pixel(50, 50)), 0);

    video.attachCamera(camera);
    EXPECT_EQ(paint(video, { 200, 100 }).pixel(50, 50), qRgb(255, 0, 0));
    video.attachCamera(nullptr);
    EXPECT_TRUE(video.frame().isNull());
    EXPECT_EQ(paint(video, { 200, 100 }), empty);
}

TEST_F(VideoTest, ANewFrameMarksTheStageForRepainting)
{
    auto camera = std::make_shared<FakeCamera>();
    auto video = m_stage->addChild(std::make_shared<Video>(200, 100));
    video->attachCamera(camera);
    // Clears whatever adding and attaching marked, so that only the new frame can set the flag.
    m_stage->clearDirty();
    camera->push(redThenBlue());
    EXPECT_TRUE(m_stage->needsRender());

    // Once detached, a frame from the same camera must leave the stage clean.
    video->attachCamera(nullptr);
    m_stage->clearDirty();
    camera->push(redThenBlue());
    EXPECT_FALSE(m_stage->needsRender());
}

TEST_F(VideoTest, ShowsTheFramesOfARunningSyntheticCamera)
{
    auto camera = std::make_shared<SyntheticCamera>(QStringLiteral("Back camera"), CameraPosition::Back, m_loop);
    camera->setMode(400, 240, 15);
    auto video = m_stage->addChild(std::make_shared<Video>(800, 480));
    video->attachCamera(camera);
    camera->start();
    // At 15 frames a second one is due every 66.7 ms, so 100 ms brings just the first, the picture
    // for 1000 / 15.
    m_loop.advance(100);
    // The frame keeps the camera's mode size; the 800 by 480 rectangle matters only when painting.
    EXPECT_EQ(video->frameSize(), QSize(400, 240));
    const QImage first = video->frame();
    EXPECT_EQ(first, camera->pictureAt(1000.0 / 15));

    m_stage->clearDirty();
    // Now at 170 ms, past the second frame at 133.3 and short of the third at 200.
    m_loop.advance(70);
    EXPECT_TRUE(m_stage->needsRender());
    EXPECT_NE(video->frame(), first);
    EXPECT_EQ(video->frame(), camera->latestFrame());
}

TEST_F(VideoTest, BoundsAreItsRectangleAndItIsNoEventTarget)
{
    auto video = m_stage->addChild(std::make_shared<Video>(200, 100));
    video->setPosition(10, 20);
    video->setScale(0.5);
    EXPECT_EQ(video->getBounds(m_stage.get()), QRectF(10, 20, 100, 50));
    video->setWidth(300);
    // The unscaled width is the base: 300 / 200 gives 1.5, replacing the earlier 0.5.
    EXPECT_DOUBLE_EQ(video->scaleX(), 1.5);
    EXPECT_FALSE(video->isInteractive());
    // (30, 30) lies within the video's rectangle, yet the hit goes to the stage.
    EXPECT_EQ(m_stage->hitTarget({ 30, 30 }), m_stage.get());
}
