/*
 * Replaces a file as a whole: write fills a temporary file in the target's own folder, flushes it
 * and renames it over the target, so a reader opening the path finds the old content or the new,
 * not a mix. keepDamaged moves a file aside under a dated name. removeLeftovers deletes
 * temporaries that an interrupted write left behind, and knows them by the shape of name that
 * temporaryName gives.
 */
#include "stage/platform/AtomicFile.h"

#include "stage/core/RunLoop.h"
#include "stage/platform/FileHandle.h"

#include <QDateTime>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace stage {

namespace {
constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;
constexpr int kTemporaryAttempts = 100;

// The result is false in every case, so a caller can report and return in one statement.
bool fail(QString* error, const QString& what, int errorCode)
{
    if (error)
        *error = QStringLiteral("%1: %2").arg(what, qt_error_string(errorCode));
    return false;
}

// A target notes.json gives a name such as notes.json.a8Kd2Z. The pattern in removeLeftovers
// expects exactly this ending, so the two must change together.
QByteArray temporaryName(const QByteArray& target)
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = target + '.';
    for (int i = 0; i < 6; ++i)
        name += kLetters[QRandomGenerator::system()->bounded(static_cast<int>(sizeof kLetters - 1))];
    return name;
}

// Creates a file that did not exist (O_EXCL: never an existing file or a link).
int createTemporary(int folder, const QByteArray& target, QByteArray& name)
{
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        name = temporaryName(target);
        const int fd = ::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kOwnerOnly);
        // Only a name already taken is worth another try with new letters; any other error goes
        // straight back, with errno set for the caller's message.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool writeAll(int fd, QByteArrayView bytes)
{
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        // write may take fewer bytes than offered: if 4 of 10 are taken, the next round offers the
        // remaining 6.
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write of zero bytes sets no errno, so one is supplied for the message.
            if (written == 0)
                errno = EIO;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}
}

bool AtomicFile::write(const QString& path, const QByteArray& bytes, QString* error, FolderFlush flush)
{
    return write(path, { QByteArrayView(bytes) }, error, flush);
}

bool AtomicFile::write(const QString& path, std::initializer_list<QByteArrayView> pieces, QString* error, FolderFlush flush)
{
    const QFileInfo info(path);
    const QByteArray target = QFile::encodeName(info.fileName());
    // The later steps work relative to this handle, so the temporary and the target stay in one
    // folder even if the path is renamed meanwhile.
    FileHandle folder(::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder)
        return fail(error, QStringLiteral("cannot open the folder"), errno);
    QByteArray temporary;
    FileHandle file(createTemporary(folder.get(), target, temporary));
    if (!file)
        return fail(error, QStringLiteral("cannot create a temporary file"), errno);
    const auto discard = [&](const QString& what) {
        // Saved first, because unlinkat may overwrite errno.
        const int cause = errno;
        ::unlinkat(folder.get(), temporary.constData(), 0);
        return fail(error, what, cause);
    };
    // Whatever the umask, the file is the owner's alone.
    if (::fchmod(file.get(), kOwnerOnly) != 0)
        return discard(QStringLiteral("cannot make the file private"));
    for (const QByteArrayView piece : pieces)
        if (!writeAll(file.get(), piece))
            return discard(QStringLiteral("cannot write"));
    // Must come before the rename; otherwise a power cut could leave the target's name on a file
    // whose data never reached the disk.
    if (::fsync(file.get()) != 0)
        return discard(QStringLiteral("cannot flush the file to disk"));
    if (!file.close())
        return discard(QStringLiteral("cannot close the file"));
    // The rename replaces the name itself: a link there is replaced, not followed.
    if (::renameat(folder.get(), temporary.constData(), folder.get(), target.constData()) != 0)
        return discard(QStringLiteral("cannot replace the file"));
    // The target is already replaced at this point, so a failure here returns false with the new
    // content in place and no temporary to remove.
    if (flush == FolderFlush::Now && ::fsync(folder.get()) != 0)
        return fail(error, QStringLiteral("cannot flush the folder to disk"), errno);
    return true;
}

QString AtomicFile::keepDamaged(const QString& path, QString* error)
{
    const qint64 nowMs = RunLoop::hasInstance() ? static_cast<qint64>(RunLoop::instance().clock().epochMs()) : QDateTime::currentMSecsSinceEpoch();
    const QString base = path + QStringLiteral(".damaged-") + QDateTime::fromMSecsSinceEpoch(nowMs).toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 1;; ++n) {
        // The names tried are base, then base-2, base-3 and so on, for files set aside within the
        // same second.
        const QString kept = n == 1 ? base : QStringLiteral("%1-%2").arg(base).arg(n);
        const QByteArray keptName = QFile::encodeName(kept);
        struct stat existing {};
        // lstat also finds a link that points nowhere; stat would report that name as free, and
        // the rename would replace the link.
        if (::lstat(keptName.constData(), &existing) == 0)
            continue;
        if (errno != ENOENT) {
            fail(error, QStringLiteral("cannot look for a free name"), errno);
            return {};
        }
        if (::rename(QFile::encodeName(path).constData(), keptName.constData()) != 0) {
            fail(error, QStringLiteral("cannot rename"), errno);
            return {};
        }
        // O_NONBLOCK keeps the open from waiting when the name is a pipe. If the open fails, the
        // file has still been moved and its new name is returned.
        FileHandle copy(::open(keptName.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
        if (copy)
            ::fchmod(copy.get(), kOwnerOnly);
        return kept;
    }
}

int AtomicFile::removeLeftovers(const QString& folder)
{
    // The target's own name has a dot (App-data.xml, analytics.json); the
    // temporary adds one more and six letters or digits.
    static const QRegularExpression temporary(QStringLiteral("^[^.]+(\\.[^.]+)+\\.[A-Za-z0-9]{6}$"));
    int removed = 0;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // A match that cannot be deleted is passed over and not counted.
        if (temporary.match(it.fileName()).hasMatch() && ::unlink(QFile::encodeName(file).constData()) == 0)
            ++removed;
    }
    return removed;
}

} // namespace stage
