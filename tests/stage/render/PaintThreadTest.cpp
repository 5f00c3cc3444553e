#include "stage/render/PaintThread.h"

#include <QScopeGuard>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace stage;

TEST(PaintThread, EveryRunIsOnOneThreadOfTheGlobalPool)
{
    PaintThread painter;
    std::vector<QThread*> threads;
    for (int i = 0; i < 3; ++i)
        painter.run([&] { threads.push_back(QThread::currentThread()); });
    ASSERT_EQ(threads.size(), 3u);
    EXPECT_NE(threads[0], QThread::currentThread());
    EXPECT_TRUE(QThreadPool::globalInstance()->contains(threads[0]));
    EXPECT_EQ(threads[1], threads[0]);
    EXPECT_EQ(threads[2], threads[0]);
}

TEST(PaintThread, WhatTheWorkThrowsReachesTheCallerAndTheNextRunStillRuns)
{
    PaintThread painter;
    EXPECT_THROW(painter.run([] { throw std::runtime_error("no paint"); }), std::runtime_error);
    bool ran = false;
    painter.run([&] { ran = true; });
    EXPECT_TRUE(ran);
}

// On one core the pool has room for one thread: the thread held for painting
// must not take it from the work that other parts hand to the pool.
TEST(PaintThread, ThePoolKeepsItsRoomForOtherWorkWhileTheThreadIsHeld)
{
    QThreadPool* pool = QThreadPool::globalInstance();
    const int room = pool->maxThreadCount();
    const auto restore = qScopeGuard([&] { pool->setMaxThreadCount(room); });
    pool->setMaxThreadCount(1);
    {
        PaintThread painter;
        painter.run([] { });
        QSemaphore done;
        pool->start([&] { done.release(); });
        EXPECT_TRUE(done.tryAcquire(1, 10000));
    }
    EXPECT_EQ(pool->maxThreadCount(), 1);
}
