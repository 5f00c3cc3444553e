/*
 * Opens the file, checks the open descriptor and reads to the end, holding the size limit both
 * before and during the read. Because fstat asks about the descriptor and not the path, the checks
 * apply to the very file that is read, even if the name is replaced meanwhile.
 */
#include "stage/platform/FileReader.h"

#include "stage/platform/FileHandle.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace stage {

namespace {
FileReader::Result failed(FileReader::Status status, const QString& error)
{
    return { status, {}, error };
}
}

FileReader::Result FileReader::read(const QString& path, qint64 maxBytes, Links links)
{
    // Non-blocking, so that a pipe put in the file's place cannot hang the reader.
    int flags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if (links == Links::Refuse)
        flags |= O_NOFOLLOW;
    FileHandle file(::open(QFile::encodeName(path).constData(), flags));
    if (!file) {
        if (errno == ENOENT)
            return failed(Status::Missing, qt_error_string(errno));
        // O_NOFOLLOW concerns the last part of the path only; links among the folders above it are
        // still followed.
        if (errno == ELOOP && links == Links::Refuse)
            return failed(Status::Unreadable, QStringLiteral("it is a symbolic link"));
        return failed(Status::Unreadable, qt_error_string(errno));
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        return failed(Status::Unreadable, qt_error_string(errno));
    // Opening a folder or a pipe for reading can succeed, so the kind is checked here.
    if (!S_ISREG(info.st_mode))
        return failed(Status::Unreadable, QStringLiteral("it is not a regular file"));
    const QString tooLarge = QStringLiteral("it is larger than %1 bytes").arg(maxBytes);
    if (info.st_size > maxBytes)
        return failed(Status::TooLarge, tooLarge);

    QByteArray bytes;
    // One byte over the limit tells a file that grew while it was read.
    bytes.resize(static_cast<qsizetype>(info.st_size) + 1);
    qsizetype filled = 0;
    for (;;) {
        // A 10-byte file gets an 11-byte buffer: one read fills 10, the next finds the end. If the
        // file grew, the full buffer is enlarged, to at most maxBytes + 1. It always gains room,
        // since read asked for zero bytes would return 0 and look like the end.
        if (filled == bytes.size()) {
            if (filled > maxBytes)
                return failed(Status::TooLarge, tooLarge);
            bytes.resize(std::min<qsizetype>(bytes.size() * 2 + 4096, static_cast<qsizetype>(maxBytes) + 1));
        }
        const ssize_t got = ::read(file.get(), bytes.data() + filled, static_cast<size_t>(bytes.size() - filled));
        // A signal interrupted the call before any byte came; nothing is lost by asking again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return failed(Status::Unreadable, qt_error_string(errno));
        if (got == 0)
            break;
        filled += got;
    }
    if (filled > maxBytes)
        return failed(Status::TooLarge, tooLarge);
    bytes.truncate(filled);
    return { Status::Read, bytes, {} };
}

} // namespace stage
