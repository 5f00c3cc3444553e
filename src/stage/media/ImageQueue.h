#pragma once

#include "stage/core/RunLoop.h"
#include "stage/events/EventDispatcher.h"

#include <QHash>
#include <QImage>
#include <QStringList>
#include <memory>

class QThreadPool;

namespace stage {

// Loads and decodes a list of JPEG files in a thread pool and keeps each
// decoded image under its path. When every load has ended, successful or not,
// it dispatches Events::Complete on itself, once, on the run loop's thread.
// Files that cannot be read or decoded (JpegCodec::decode and its limits) are
// skipped with a debug line; their paths simply yield no image. So are links,
// pipes and anything else that is not a regular file, and files larger than
// MaxFileBytes, none of which is read.
class ImageQueue : public EventDispatcher {
public:
    // Far above the few MiB of the largest photo the codec writes.
    static constexpr qint64 MaxFileBytes = 32 * 1024 * 1024;

    // pool is borrowed (the application's global pool when none is given).
    explicit ImageQueue(QStringList paths, RunLoop& loop = RunLoop::instance(), QThreadPool* pool = nullptr);
    // Loads still running finish in the background and their results are dropped.
    ~ImageQueue() override;

    const QStringList& paths() const { return m_paths; }
    // Starts the loads; a second call does nothing. Completion always comes on a
    // later turn of the run loop, also for an empty list.
    void start();
    bool started() const { return m_started; }
    bool complete() const { return m_complete; }

    // The decoded image of path, or a null image when it was not (or not yet) loaded.
    QImage image(const QString& path) const { return m_images.value(path); }
    int loadedCount() const { return static_cast<int>(m_images.size()); }

private:
    struct Shared;
    void loadInBackground(const QString& path);
    void finishLoad(const QString& path, const QImage& image, const QString& error);
    void finishIfDone();

    QStringList m_paths;
    QThreadPool* m_pool;
    std::shared_ptr<Shared> m_shared;
    QHash<QString, QImage> m_images;
    int m_pending = 0;
    bool m_started = false;
    bool m_complete = false;
};

} // namespace stage
