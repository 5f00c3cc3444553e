/*
 * Holds the storage folder, the installation folder and the opened key-value stores in one State
 * of the current runtime. Setting the storage folder drops the open stores, makes the folder
 * owner-only and then clears up after interrupted saves. It has to come before makeStorageFolder()
 * and keyValueStore(), which both build on that path. Folders inside the storage folder are made
 * level by level through open handles rather than by whole paths.
 */
#include "stage/platform/Platform.h"

#include "stage/core/Log.h"
#include "stage/core/Runtime.h"
#include "stage/platform/AtomicFile.h"
#include "stage/platform/AtomicFilePair.h"
#include "stage/platform/FileHandle.h"
#include "stage/platform/KeyValueStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace stage {

namespace {
struct State {
    QString storage;
    QString install;
    QHash<QString, std::shared_ptr<KeyValueStore>> stores;
};
State& state()
{
    return Runtime::current().service<State>();
}

constexpr mode_t kOwnerOnlyFolder = S_IRWXU;

// Creates the folder and each missing parent owner-only, and makes the folder
// owner-only even when it was there already (made by someone else, say).
void makeOwnerOnlyFolder(const QString& folder)
{
    // Walks up to the nearest folder that exists, putting each missing path in front so that
    // parents are made before children: with only /a there, /a/b/c gives /a/b, then /a/b/c.
    QStringList missing;
    for (QDir dir(folder); !dir.exists() && !dir.isRoot(); dir = QDir(QFileInfo(dir.path()).path()))
        missing.prepend(dir.path());
    for (const QString& path : missing) {
        const QByteArray name = QFile::encodeName(path);
        // EEXIST is no failure here: the folder may have appeared since the walk above.
        if (::mkdir(name.constData(), kOwnerOnlyFolder) != 0 && errno != EEXIST) {
            Log::debug(storageLog(), QStringLiteral("cannot create the folder %1: %2").arg(path, qt_error_string(errno)));
            return;
        }
        ::chmod(name.constData(), kOwnerOnlyFolder); // whatever the umask
    }
    if (::chmod(QFile::encodeName(folder).constData(), kOwnerOnlyFolder) != 0)
        Log::debug(storageLog(), QStringLiteral("cannot make the folder %1 owner-only: %2").arg(folder, qt_error_string(errno)));
}
}

QString Platform::storageFolder()
{
    return state().storage;
}

void Platform::setStorageFolder(const QString& folder)
{
    state().storage = QDir(folder).absolutePath();
    // The open stores were made with the former folder; the next request for a name opens it in
    // the new one.
    state().stores.clear();
    makeOwnerOnlyFolder(state().storage);
    if (const int removed = AtomicFile::removeLeftovers(state().storage))
        Log::debug(storageLog(), QStringLiteral("removed %1 temporary files that interrupted saves left behind").arg(removed));
    if (const int ended = AtomicFilePair::finishInterrupted(state().storage))
        Log::debug(storageLog(), QStringLiteral("ended %1 saves of two files that were interrupted").arg(ended));
}

QString Platform::makeStorageFolder(const QString& relativePath, QString* error)
{
    const auto fail = [error](const QString& what) {
        if (error)
            *error = what;
        return QString();
    };
    // Empty parts are kept, so an empty path and a leading, trailing or doubled slash each give an
    // empty level, which the loop refuses.
    const QStringList levels = relativePath.split(QLatin1Char('/'));
    FileHandle folder(::open(QFile::encodeName(state().storage).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder)
        return fail(QStringLiteral("cannot open the storage folder: %1").arg(qt_error_string(errno)));
    for (const QString& level : levels) {
        if (level.isEmpty() || level == QLatin1String(".") || level == QLatin1String(".."))
            return fail(QStringLiteral("not a folder inside the storage folder: %1").arg(relativePath));
        const QByteArray name = QFile::encodeName(level);
        // Made relative to the open handle of the level above, so renaming a parent meanwhile
        // cannot lead the walk into another folder.
        const bool made = ::mkdirat(folder.get(), name.constData(), kOwnerOnlyFolder) == 0;
        if (!made && errno != EEXIST)
            return fail(QStringLiteral("cannot create %1: %2").arg(level, qt_error_string(errno)));
        // O_NOFOLLOW: a link in a level's place is refused, not gone through.
        FileHandle next(::openat(folder.get(), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next)
            return fail(QStringLiteral("%1 is not a folder of the storage folder: %2").arg(level, qt_error_string(errno)));
        // A level that was there already keeps its permissions.
        if (made)
            ::fchmod(next.get(), kOwnerOnlyFolder); // whatever the umask
        folder = std::move(next);
    }
    return QDir(state().storage).filePath(relativePath);
}

QString Platform::installFolder()
{
    return state().install;
}

void Platform::setInstallFolder(const QString& folder)
{
    state().install = QDir(folder).absolutePath();
}

// The map owns the store, so the reference must not be kept past setStorageFolder() or reset(),
// which both empty the map.
KeyValueStore& Platform::keyValueStore(const QString& name)
{
    auto& stores = state().stores;
    auto it = stores.find(name);
    if (it == stores.end())
        it = stores.insert(name, std::make_shared<KeyValueStore>(state().storage, name));
    return *it.value();
}

void Platform::reset()
{
    state().stores.clear();
}

} // namespace stage
