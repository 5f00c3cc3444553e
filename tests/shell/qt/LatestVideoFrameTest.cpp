/*
 * Checks a one-place hand-over of video frames between threads: put replaces the waiting frame,
 * take empties the place, and the wake callback runs only when put finds it empty.
 */
#include "shell/qt/camera/LatestVideoFrame.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

QVideoFrame numbered(qint64 n)
{
    QVideoFrame frame(QVideoFrameFormat(QSize(2, 2), QVideoFrameFormat::Format_BGRX8888));
    frame.setStartTime(n);
    return frame;
}

}

TEST(LatestVideoFrame, TheNewestWaitingFrameIsTakenAndEachBatchWakesOnce)
{
    LatestVideoFrame latest;
    int wakes = 0;
    latest.setWake([&] { ++wakes; });
    EXPECT_FALSE(latest.take().isValid());
    latest.put(numbered(1));
    latest.put(numbered(2));
    latest.put(numbered(3));
    EXPECT_EQ(wakes, 1);
    EXPECT_EQ(latest.take().startTime(), 3);
    EXPECT_FALSE(latest.take().isValid());

    latest.put(numbered(4));
    EXPECT_EQ(wakes, 2);
    // Without a callback put stays silent, yet frame 4, put before, can still be taken.
    latest.setWake({});
    EXPECT_EQ(latest.take().startTime(), 4);
    latest.put(numbered(5));
    EXPECT_EQ(wakes, 2);
}

TEST(LatestVideoFrame, FramesPutOnAnotherThreadArriveNewerOnlyAndTheLastIsNotLost)
{
    LatestVideoFrame latest;
    // Atomic because the wake runs inside put, so on the sink's thread.
    std::atomic<int> wakes = 0;
    latest.setWake([&] { ++wakes; });
    constexpr int Count = 2000;
    std::thread sink([&] {
        for (int i = 1; i <= Count; ++i)
            latest.put(numbered(i));
    });
    qint64 last = 0;
    int takes = 0;
    // Ends only once frame 2000 is taken, so a lost last frame would keep it running; frames
    // between may be skipped.
    while (last < Count) {
        const QVideoFrame frame = latest.take();
        if (!frame.isValid())
            continue;
        ++takes;
        ASSERT_GT(frame.startTime(), last);
        last = frame.startTime();
    }
    sink.join();
    EXPECT_EQ(last, Count);
    // Never woken for a frame that was already waiting.
    EXPECT_LE(wakes.load(), takes + 1);
}
