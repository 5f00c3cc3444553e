// A stored photo or thumbnail can be damaged or replaced: the image queue must
// load any file content without crashing, hanging or growing without bound, and
// give either a picture within the codec's limits or no picture and a debug line.
#include "FuzzSupport.h"

#include "stage/core/Clock.h"
#include "stage/core/RunLoop.h"
#include "stage/media/ImageQueue.h"
#include "stage/media/JpegCodec.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QStringList>
#include <QThreadPool>
#include <cstddef>
#include <cstdint>

namespace {
const char* const MediaCategory = "bumblekin.stage.media";

// The media debug lines of one load. They come on the run loop's thread (this
// one); Qt's reader warns from the worker, and those are dropped.
QStringList& mediaLines()
{
    static QStringList lines;
    return lines;
}

void keepMediaLines(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtDebugMsg && context.category && qstrcmp(context.category, MediaCategory) == 0)
        mediaLines().append(text);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureFuzzApplication();
    static const bool logging = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("bumblekin.*.debug=false\n%1.debug=true").arg(QLatin1String(MediaCategory)));
        qInstallMessageHandler(keepMediaLines);
        return true;
    }();
    (void)logging;
    // Kept for the whole run, as the runtime is.
    static stage::ManualClock* clock = new stage::ManualClock;
    static stage::RunLoop* loop = new stage::RunLoop(*clock);
    static QThreadPool* pool = [] {
        auto* threads = new QThreadPool;
        threads->setMaxThreadCount(1);
        threads->setExpiryTimeout(-1);
        return threads;
    }();

    const QString path = QDir(fuzzFolder()).filePath(QStringLiteral("image1.jpg"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();

    mediaLines().clear();
    stage::ImageQueue queue({ path }, *loop, pool);
    int completions = 0;
    auto completed = queue.on(stage::Events::Complete, [&](stage::Event&) { ++completions; });
    queue.start();
    // The pool's one thread takes its tasks in turn: once this one runs, the load
    // has ended. (waitForDone would end the thread too, and a new thread for
    // every input upsets the leak checker.)
    QSemaphore loaded;
    pool->start([&loaded] { loaded.release(); });
    loaded.acquire();
    loop->runPosted();
    fuzzCheck(queue.complete() && completions == 1, "the queue completes once when its file is done");

    const QImage image = queue.image(path);
    if (image.isNull()) {
        fuzzCheck(mediaLines().size() == 1 && mediaLines().first().contains(path), "a file with no picture gives one debug line naming it");
    } else {
        fuzzCheck(mediaLines().isEmpty(), "a picture gives no debug line");
        fuzzCheck(image.format() == QImage::Format_ARGB32_Premultiplied, "the picture is in the renderer's format");
        fuzzCheck(qint64(image.width()) * image.height() <= stage::JpegCodec::MaxPixels, "the picture is within the size limit");
    }
    return 0;
}
