#include "stage/media/ImageQueue.h"

#include "stage/core/Log.h"
#include "stage/media/JpegCodec.h"
#include "stage/platform/FileReader.h"

#include <QSet>
#include <QThreadPool>
#include <atomic>
#include <mutex>

namespace stage {

// What the workers share with the queue. When the queue goes, workers stop
// posting to the run loop and results already posted find no owner.
struct ImageQueue::Shared {
    std::mutex mutex;
    RunLoop* loop; // guarded by mutex; null once the queue is gone
    ImageQueue* owner; // read and written on the run loop's thread only
    std::atomic<bool> cancelled { false };

    Shared(RunLoop& runLoop, ImageQueue* queue)
        : loop(&runLoop)
        , owner(queue)
    {
    }

    void post(std::function<void()> fn)
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (loop)
            loop->post(std::move(fn));
    }
};

namespace {
QImage decodeFile(const QString& path, QString* error)
{
    const FileReader::Result file = FileReader::read(path, ImageQueue::MaxFileBytes, FileReader::Links::Refuse);
    if (file.status != FileReader::Status::Read) {
        *error = file.error;
        return {};
    }
    QImage image = JpegCodec::decode(file.bytes, error);
    // Converted here, off the app thread, to the one pixel format the renderer draws
    // (in place where the decoded format allows).
    if (!image.isNull())
        image = std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return image;
}
}

ImageQueue::ImageQueue(QStringList paths, RunLoop& loop, QThreadPool* pool)
    : m_paths(std::move(paths))
    , m_pool(pool ? pool : QThreadPool::globalInstance())
    , m_shared(std::make_shared<Shared>(loop, this))
{
}

ImageQueue::~ImageQueue()
{
    m_shared->cancelled = true;
    m_shared->owner = nullptr;
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->loop = nullptr;
}

void ImageQueue::start()
{
    if (m_started)
        return;
    m_started = true;
    const QSet<QString> unique(m_paths.begin(), m_paths.end());
    m_pending = static_cast<int>(unique.size());
    if (unique.isEmpty()) {
        m_shared->post([shared = m_shared] {
            if (shared->owner)
                shared->owner->finishIfDone();
        });
        return;
    }
    for (const QString& path : unique)
        loadInBackground(path);
}

void ImageQueue::loadInBackground(const QString& path)
{
    std::shared_ptr<RunLoop::BackgroundWork> work = m_shared->loop->beginBackgroundWork();
    m_pool->start([shared = m_shared, path, work = std::move(work)] {
        if (shared->cancelled)
            return;
        QString error;
        const QImage image = decodeFile(path, &error);
        shared->post([shared, path, image, error] {
            if (shared->owner)
                shared->owner->finishLoad(path, image, error);
        });
    });
}

void ImageQueue::finishLoad(const QString& path, const QImage& image, const QString& error)
{
    if (image.isNull())
        Log::debug(mediaLog(), QStringLiteral("ImageQueue skipped %1: %2").arg(path, error));
    else
        m_images.insert(path, image);
    --m_pending;
    finishIfDone();
}

void ImageQueue::finishIfDone()
{
    if (m_pending > 0 || m_complete)
        return;
    m_complete = true;
    // Last: a listener may destroy the queue.
    Event complete(Events::Complete);
    dispatchEvent(complete);
}

} // namespace stage
