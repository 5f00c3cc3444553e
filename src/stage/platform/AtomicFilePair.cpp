/*
 * Stages both new contents in a fresh folder beside the targets, then renames them out in a fixed
 * order. What the staging folder still holds is the only record of how far a write came: with the
 * "1-" file there, the pair counts as old, and with just the "2-" file there, as half replaced.
 * write leaves a staging folder behind when its second rename fails, and finishInterrupted reads
 * that record to complete or drop the pair. The prefixes, the folder's name pattern and the order
 * of the renames must therefore change together in both methods.
 */
#include "stage/platform/AtomicFilePair.h"

#include "stage/platform/AtomicFile.h"
#include "stage/platform/FileHandle.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace stage {

namespace {
constexpr mode_t kOwnerOnlyFolder = S_IRWXU;
constexpr int kStagingAttempts = 100;
const QString kFirst = QStringLiteral("1-");
const QString kSecond = QStringLiteral("2-");

bool fail(QString* error, const QString& what, int errorCode)
{
    if (error)
        *error = QStringLiteral("%1: %2").arg(what, qt_error_string(errorCode));
    return false;
}

// A slash would let a rename reach another folder, and the dot names are folders themselves:
// "a.b.jpg" passes, "a/b.jpg" does not.
bool isPlainName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") && !name.contains(QLatin1Char('/'));
}

// A new folder beside the pair (never an existing one or a link); its name, or empty.
QString makeStagingFolder(int folder, const QString& firstName)
{
    static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < kStagingAttempts; ++attempt) {
        QString name = firstName + QStringLiteral(".pair-");
        // sizeof counts the closing zero byte, so one is taken off: 62 characters, and bounded
        // gives 0 to 61. finishInterrupted's pattern expects exactly six of these characters.
        for (int i = 0; i < 6; ++i)
            name += QLatin1Char(kLetters[QRandomGenerator::system()->bounded(static_cast<int>(sizeof kLetters - 1))]);
        // mkdirat fails with EEXIST on whatever already has the name, even a dangling link, so a
        // success means that the folder is this call's own.
        if (::mkdirat(folder, QFile::encodeName(name).constData(), kOwnerOnlyFolder) == 0)
            return name;
        // Only a taken name is worth another draw; a full disk or a missing permission would fail
        // each time.
        if (errno != EEXIST)
            return {};
    }
    return {};
}

// Removes the staging folder with the files in it; the links there are removed, not followed.
void removeStagingFolder(const QString& path)
{
    // System also lists broken links, and Hidden the dot names; one entry left behind would make
    // rmdir fail. Subfolders are not listed, so a folder that has one stays.
    const QDir staging(path);
    for (const QString& name : staging.entryList(QDir::Files | QDir::Hidden | QDir::System))
        ::unlink(QFile::encodeName(staging.filePath(name)).constData());
    ::rmdir(QFile::encodeName(path).constData());
}

bool renameInto(int folder, const QString& staging, const QString& stagedName, const QString& name)
{
    // Both paths are relative to the open descriptor, so the rename stays in that folder even when
    // its own path changes meanwhile.
    const QByteArray from = QFile::encodeName(staging + QLatin1Char('/') + stagedName);
    return ::renameat(folder, from.constData(), folder, QFile::encodeName(name).constData()) == 0;
}
}

bool AtomicFilePair::write(const QString& folder, const File& first, const File& second, QString* error)
{
    // With equal names the second rename would replace the first file. No system call has failed
    // here, so EINVAL supplies the error text.
    if (!isPlainName(first.name) || !isPlainName(second.name) || first.name == second.name)
        return fail(error, QStringLiteral("not two file names of one folder"), EINVAL);
    FileHandle dir(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir)
        return fail(error, QStringLiteral("cannot open the folder"), errno);
    const QString staging = makeStagingFolder(dir.get(), first.name);
    if (staging.isEmpty())
        return fail(error, QStringLiteral("cannot create a staging folder"), errno);
    const QString stagingPath = QDir(folder).filePath(staging);
    QString why;
    // For use before the first rename only: afterwards the staging folder holds the sole copy of
    // the second file's new content.
    const auto discard = [&](const QString& what) {
        removeStagingFolder(stagingPath);
        if (error)
            *error = what;
        return false;
    };
    // Each is whole and on the disk before either name changes. The names change
    // in the order they are made (the file system journals them so), and one flush
    // of the folder after the last makes them all last: three flushes in all.
    const auto stage = [&](const QString& name, const QByteArray& bytes) {
        return AtomicFile::write(QDir(stagingPath).filePath(name), bytes, &why, AtomicFile::FolderFlush::ByCaller);
    };
    // For "a.jpg" and "b.jpg" the staging folder, say "a.jpg.pair-Ab3dE9", gets "1-a.jpg" and then
    // "2-b.jpg".
    if (!stage(kFirst + first.name, first.bytes))
        return discard(first.name + QStringLiteral(": ") + why);
    if (!stage(kSecond + second.name, second.bytes))
        return discard(second.name + QStringLiteral(": ") + why);
    if (!renameInto(dir.get(), staging, kFirst + first.name, first.name)) {
        // Kept now, because the system calls of the clean-up may overwrite errno.
        const int cause = errno;
        removeStagingFolder(stagingPath);
        return fail(error, QStringLiteral("cannot replace %1").arg(first.name), cause);
    }
    // From here on the pair is new: what stops it now is finished at the next start.
    if (!renameInto(dir.get(), staging, kSecond + second.name, second.name))
        return fail(error, QStringLiteral("cannot replace %1").arg(second.name), errno);
    ::rmdir(QFile::encodeName(stagingPath).constData());
    // Coming after the rmdir, this flush covers the removal of the staging folder as well as both
    // renames.
    if (::fsync(dir.get()) != 0)
        return fail(error, QStringLiteral("cannot flush the folder to disk"), errno);
    return true;
}

int AtomicFilePair::finishInterrupted(const QString& folder)
{
    static const QRegularExpression stagingName(QStringLiteral("^.+\\.pair-[A-Za-z0-9]{6}$"));
    // Collected first and handled afterwards, so that no folder is removed while the iterator is
    // still walking the tree.
    QStringList stagings;
    // NoSymLinks keeps a link with a matching name from being taken for a staging folder and
    // emptied.
    QDirIterator it(folder, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (stagingName.match(it.fileName()).hasMatch())
            stagings << path;
    }
    int ended = 0;
    for (const QString& path : stagings) {
        const QDir staging(path);
        const QStringList files = staging.entryList(QDir::Files | QDir::Hidden | QDir::System);
        const bool firstStaged = std::any_of(files.begin(), files.end(), [](const QString& name) { return name.startsWith(kFirst); });
        const auto second = std::find_if(files.begin(), files.end(), [](const QString& name) { return name.startsWith(kSecond); });
        // With both files staged, neither name had changed, so the old pair stays and the staged
        // files are dropped. With "2-b.jpg" alone, it is renamed to "b.jpg", the name without its
        // two-character prefix.
        if (!firstStaged && second != files.end()) {
            // The first file is in place already: the second follows it.
            const QString parent = QFileInfo(path).absolutePath();
            FileHandle dir(::open(QFile::encodeName(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
            if (dir && renameInto(dir.get(), staging.dirName(), *second, second->mid(kSecond.size())))
                ::fsync(dir.get());
        }
        removeStagingFolder(path);
        // Counted by the result: a folder that could not be removed is left out.
        if (!QFileInfo::exists(path))
            ++ended;
    }
    return ended;
}

} // namespace stage
