#include "stage/platform/Platform.h"

#include "stage/core/Log.h"
#include "stage/core/Runtime.h"
#include "stage/platform/AtomicFile.h"
#include "stage/platform/KeyValueStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cerrno>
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
    QStringList missing;
    for (QDir dir(folder); !dir.exists() && !dir.isRoot(); dir = QDir(QFileInfo(dir.path()).path()))
        missing.prepend(dir.path());
    for (const QString& path : missing) {
        const QByteArray name = QFile::encodeName(path);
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
    state().stores.clear();
    makeOwnerOnlyFolder(state().storage);
    if (const int removed = AtomicFile::removeLeftovers(state().storage))
        Log::debug(storageLog(), QStringLiteral("removed %1 temporary files that interrupted saves left behind").arg(removed));
}

QString Platform::installFolder()
{
    return state().install;
}

void Platform::setInstallFolder(const QString& folder)
{
    state().install = QDir(folder).absolutePath();
}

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
