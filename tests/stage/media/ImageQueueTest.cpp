#include "stage/media/ImageQueue.h"

#include "stage/media/JpegCodec.h"
#include "support/LogCapture.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace stage;

namespace {

class ImageQueueTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QString writeJpeg(const QString& name, QSize size, QColor colour)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        return writeFile(name, JpegCodec::encode(image));
    }

    // Turns the loop until done() holds; the deadline only guards against a hang.
    template<class Done>
    void pumpUntil(Done done)
    {
        const QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired()) {
            m_loop.runPosted();
            QThread::yieldCurrentThread();
        }
    }

    QTemporaryDir m_dir;
    ManualClock m_clock;
    RunLoop m_loop { m_clock };
    QThreadPool m_pool;
};

}

TEST_F(ImageQueueTest, LoadsTheGoodFilesSkipsTheBadOnesAndCompletesOnce)
{
    const QString red = writeJpeg("red.jpg", { 40, 30 }, Qt::red);
    const QString blue = writeJpeg("blue.jpg", { 20, 50 }, Qt::blue);
    const QString corrupt = writeFile("corrupt.jpg", "this was never a picture");
    const QString missing = m_dir.filePath("missing.jpg");

    LogCapture log;
    ImageQueue queue({ red, corrupt, blue, missing, red }, m_loop, &m_pool);
    int completions = 0;
    auto sub = queue.on(Events::Complete, [&](Event&) { ++completions; });
    queue.start();
    pumpUntil([&] { return queue.complete(); });

    ASSERT_TRUE(queue.complete());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(queue.loadedCount(), 2);
    EXPECT_EQ(queue.image(red).size(), QSize(40, 30));
    EXPECT_EQ(queue.image(blue).size(), QSize(20, 50));
    EXPECT_GT(qRed(queue.image(red).pixel(20, 15)), 240);
    EXPECT_GT(qBlue(queue.image(blue).pixel(10, 25)), 240);
    EXPECT_TRUE(queue.image(corrupt).isNull());
    EXPECT_TRUE(queue.image(missing).isNull());
    EXPECT_TRUE(log.contains(corrupt));
    EXPECT_TRUE(log.contains(missing));
    EXPECT_FALSE(log.contains(red));

    m_pool.waitForDone();
    m_loop.advance(1000);
    EXPECT_EQ(completions, 1);
}

TEST_F(ImageQueueTest, CompletionArrivesOnTheLoopNotInsideTheWorkers)
{
    const QString path = writeJpeg("one.jpg", { 8, 8 }, Qt::green);
    ImageQueue queue({ path }, m_loop, &m_pool);
    queue.start();
    m_pool.waitForDone();
    EXPECT_FALSE(queue.complete());
    EXPECT_TRUE(queue.image(path).isNull());
    m_loop.runPosted();
    EXPECT_TRUE(queue.complete());
    EXPECT_FALSE(queue.image(path).isNull());
}

TEST_F(ImageQueueTest, AnEmptyListCompletesOnTheNextTurn)
{
    ImageQueue queue({}, m_loop, &m_pool);
    int completions = 0;
    auto sub = queue.on(Events::Complete, [&](Event&) { ++completions; });
    queue.start();
    EXPECT_EQ(completions, 0);
    m_loop.runPosted();
    EXPECT_EQ(completions, 1);
    queue.start();
    m_loop.advance(100);
    EXPECT_EQ(completions, 1);
}

TEST_F(ImageQueueTest, NothingHappensBeforeStart)
{
    const QString path = writeJpeg("one.jpg", { 8, 8 }, Qt::green);
    ImageQueue queue({ path }, m_loop, &m_pool);
    m_pool.waitForDone();
    m_loop.advance(100);
    EXPECT_FALSE(queue.started());
    EXPECT_FALSE(queue.complete());
    EXPECT_EQ(queue.loadedCount(), 0);
}

TEST_F(ImageQueueTest, DestroyingTheQueueWhileItLoadsIsSafe)
{
    // A named pipe holds its worker inside the load until the test writes the picture
    // (Qt's reader warns that it cannot rewind a pipe).
    LogCapture pipeWarnings;
    const QString pipe = m_dir.filePath("pipe.jpg");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::magenta);
    const QByteArray bytes = JpegCodec::encode(picture);

    int completions = 0;
    int writer = -1;
    {
        // The loop goes too, right after the queue: the worker must not post to either.
        ManualClock clock;
        RunLoop loop(clock);
        auto queue = std::make_unique<ImageQueue>(QStringList { pipe }, loop, &m_pool);
        auto sub = queue->on(Events::Complete, [&](Event&) { ++completions; });
        queue->start();
        // Opening the writing end succeeds only once the worker has the pipe open for reading.
        const QDeadlineTimer deadline(10000);
        while (writer < 0 && !deadline.hasExpired()) {
            writer = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
            QThread::yieldCurrentThread();
        }
        ASSERT_GE(writer, 0);
        queue.reset();
    }
    EXPECT_EQ(::write(writer, bytes.constData(), static_cast<size_t>(bytes.size())), bytes.size());
    ::close(writer);
    m_pool.waitForDone();
    EXPECT_EQ(completions, 0);
}

TEST_F(ImageQueueTest, DestroyingTheQueueWithResultsOnTheWayIsSafe)
{
    const QStringList paths { writeJpeg("a.jpg", { 8, 8 }, Qt::red), writeJpeg("b.jpg", { 8, 8 }, Qt::blue) };
    int completions = 0;
    auto queue = std::make_unique<ImageQueue>(paths, m_loop, &m_pool);
    auto sub = queue->on(Events::Complete, [&](Event&) { ++completions; });
    queue->start();
    m_pool.waitForDone();
    queue.reset();

    m_loop.advance(100);
    EXPECT_EQ(completions, 0);
}

TEST_F(ImageQueueTest, AListenerMayDropTheQueueWhenItCompletes)
{
    const QString path = writeJpeg("one.jpg", { 8, 8 }, Qt::green);
    auto queue = std::make_unique<ImageQueue>(QStringList { path }, m_loop, &m_pool);
    QImage kept;
    auto sub = queue->on(Events::Complete, [&](Event&) {
        kept = queue->image(path);
        queue.reset();
    });
    queue->start();
    pumpUntil([&] { return !queue; });
    EXPECT_FALSE(queue);
    EXPECT_EQ(kept.size(), QSize(8, 8));
}
