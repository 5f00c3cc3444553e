#include "stage/platform/Platform.h"

#include "stage/platform/KeyValueStore.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace stage {

namespace {
struct State {
    QString storage;
    QString install;
    QHash<QString, std::shared_ptr<KeyValueStore>> stores;
};
State& state()
{
    static State s;
    return s;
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
    QDir dir;
    if (!dir.exists(state().storage)) {
        dir.mkpath(state().storage);
        QFile::setPermissions(state().storage, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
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
