/*
 * Runs ImageQueue over real files in a temporary folder. start() gives the files to a thread pool,
 * and the results come back through the run loop, where the queue becomes complete and fires its
 * Complete event. The tests steer both halves: m_pool.waitForDone() ends the reading, while
 * runPosted() or advance() delivers what was read. Where the order does not matter, pumpUntil()
 * turns the loop while the workers are still busy.
 */
#include "stage/media/ImageQueue.h"

#include "stage/media/JpegCodec.h"
#include "support/LogCapture.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QFile>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace stage;

namespace {

class ImageQueueTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running without a folder.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // Returns the path, which is also the key for ImageQueue::image(). The file is closed when it
    // goes out of scope, so its bytes are written out before a queue reads them. The check is an
    // EXPECT because an ASSERT cannot be used in a function that returns a value.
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
        // After ten seconds the loop just ends without failing the test, so callers check their
        // condition again afterwards.
        const QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired()) {
            m_loop.runPosted();
            QThread::yieldCurrentThread();
        }
    }

    // The order of these members matters. The loop refers to the clock and so comes after it. The
    // pool comes last and is destroyed first, and its destructor waits for the workers while the
    // loop and the folder still exist.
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
    // The photos are JPEG: a picture of another format in a photo's place is not one.
    QByteArray png;
    QBuffer pngBuffer(&png);
    pngBuffer.open(QIODevice::WriteOnly);
    QImage(8, 8, QImage::Format_RGB32).save(&pngBuffer, "PNG");
    const QString other = writeFile("other.jpg", png);

    LogCapture log;
    // Six entries, but red is listed twice and three files are unusable, so two pictures count as
    // loaded.
    ImageQueue queue({ red, corrupt, blue, missing, red, other }, m_loop, &m_pool);
    int completions = 0;
    auto sub = queue.on(Events::Complete, [&](Event&) { ++completions; });
    queue.start();
    pumpUntil([&] { return queue.complete(); });

    ASSERT_TRUE(queue.complete());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(queue.loadedCount(), 2);
    EXPECT_EQ(queue.image(red).size(), QSize(40, 30));
    EXPECT_EQ(queue.image(blue).size(), QSize(20, 50));
    // Read from the middle of the picture, and with some room below 255 because JPEG does not keep
    // colours exactly.
    EXPECT_GT(qRed(queue.image(red).pixel(20, 15)), 240);
    EXPECT_GT(qBlue(queue.image(blue).pixel(10, 25)), 240);
    EXPECT_TRUE(queue.image(corrupt).isNull());
    EXPECT_TRUE(queue.image(missing).isNull());
    EXPECT_TRUE(queue.image(other).isNull());
    EXPECT_TRUE(log.contains(corrupt));
    EXPECT_TRUE(log.contains(missing));
    EXPECT_TRUE(log.contains(other));
    EXPECT_FALSE(log.contains(red));

    // Gives a late or repeated result the chance to show itself: the workers finish, the loop runs
    // on, and the event must not fire again.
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
    // The worker has finished, but the loop has not turned since, so the queue must still look
    // unloaded. Only runPosted() may change what the loop's thread sees.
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
    // Even with nothing to load, start() must not fire the event from inside itself, so a caller
    // can still do its own work after the call.
    EXPECT_EQ(completions, 0);
    m_loop.runPosted();
    EXPECT_EQ(completions, 1);
    // Starting a completed queue again must not complete it a second time.
    queue.start();
    m_loop.advance(100);
    EXPECT_EQ(completions, 1);
}

TEST_F(ImageQueueTest, NothingHappensBeforeStart)
{
    const QString path = writeJpeg("one.jpg", { 8, 8 }, Qt::green);
    ImageQueue queue({ path }, m_loop, &m_pool);
    // Had the constructor already handed out work, it would end here and be delivered by the next
    // line.
    m_pool.waitForDone();
    m_loop.advance(100);
    EXPECT_FALSE(queue.started());
    EXPECT_FALSE(queue.complete());
    EXPECT_EQ(queue.loadedCount(), 0);
}

TEST_F(ImageQueueTest, DestroyingTheQueueWhileItLoadsIsSafe)
{
    // Qt's reader reports a file cut short from inside the load, on the worker's
    // thread: holding that report holds the worker there until the queue is gone.
    static QSemaphore inside;
    static QSemaphore release;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {
        // Runs on the thread that reports the message. The first semaphore tells the test that a
        // worker has arrived, the second keeps that worker waiting.
        inside.release();
        release.acquire();
    });
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(Qt::magenta);
    const QByteArray bytes = JpegCodec::encode(picture);
    const QString cut = writeFile("cut.jpg", bytes.left(bytes.size() / 2));

    int completions = 0;
    bool held = false;
    {
        // The loop goes too, right after the queue: the worker must not post to either.
        ManualClock clock;
        RunLoop loop(clock);
        auto queue = std::make_unique<ImageQueue>(QStringList { cut }, loop, &m_pool);
        auto sub = queue->on(Events::Complete, [&](Event&) { ++completions; });
        queue->start();
        // Kept in a variable and checked at the end: a fatal assertion here would leave the worker
        // blocked and the handler installed.
        held = inside.tryAcquire(1, 10000);
        queue.reset();
    }
    // Each message takes one permit and a load may report several, so there are plenty. The pool
    // can only become idle after this, and the old handler returns only once no worker can be
    // inside this one.
    release.release(1000);
    m_pool.waitForDone();
    qInstallMessageHandler(previous);
    EXPECT_TRUE(held);
    EXPECT_EQ(completions, 0);
}

TEST_F(ImageQueueTest, DestroyingTheQueueWithResultsOnTheWayIsSafe)
{
    const QStringList paths { writeJpeg("a.jpg", { 8, 8 }, Qt::red), writeJpeg("b.jpg", { 8, 8 }, Qt::blue) };
    int completions = 0;
    auto queue = std::make_unique<ImageQueue>(paths, m_loop, &m_pool);
    auto sub = queue->on(Events::Complete, [&](Event&) { ++completions; });
    queue->start();
    // Both files are read now, but their results still wait for a turn of the loop. The queue goes
    // before that turn, so the results find nobody to give themselves to.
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
        // Taken before the queue goes. QImage shares its pixels by reference count, so the copy
        // outlives the queue.
        kept = queue->image(path);
        queue.reset();
    });
    queue->start();
    // Asks the pointer and not complete(), because the queue no longer exists once its listener
    // has run.
    pumpUntil([&] { return !queue; });
    EXPECT_FALSE(queue);
    EXPECT_EQ(kept.size(), QSize(8, 8));
}

TEST_F(ImageQueueTest, FilesThatAreNoPlainPhotoFileAreSkippedUnread)
{
    const QString good = writeJpeg("good.jpg", { 8, 8 }, Qt::green);
    // A photo followed by more than the limit of anything: its start alone would decode.
    const QString large = writeJpeg("large.jpg", { 8, 8 }, Qt::green);
    // Grows the file to one byte over the limit; the valid JPEG at its start stays as it was.
    ASSERT_TRUE(QFile::resize(large, ImageQueue::MaxFileBytes + 1));
    const QString link = m_dir.filePath("link.jpg");
    ASSERT_TRUE(QFile::link(good, link));
    // A pipe would hold its worker for as long as nothing writes to it.
    const QString pipe = m_dir.filePath("pipe.jpg");
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    LogCapture log;
    ImageQueue queue({ good, large, link, pipe }, m_loop, &m_pool);
    queue.start();
    pumpUntil([&] { return queue.complete(); });
    ASSERT_TRUE(queue.complete());
    EXPECT_EQ(queue.loadedCount(), 1);
    EXPECT_FALSE(queue.image(good).isNull());
    // The link leads to the good photo, so it is refused for the kind of file it is and not for
    // its contents.
    for (const QString& skipped : { large, link, pipe }) {
        EXPECT_TRUE(queue.image(skipped).isNull()) << skipped.toStdString();
        EXPECT_TRUE(log.contains(QStringLiteral("ImageQueue skipped %1").arg(skipped))) << skipped.toStdString();
    }
}
