// The user data reader must load any file content: damaged files are kept aside.
#include "app/model/data/ApplicationData.h"
#include "stage/core/Clock.h"
#include "stage/core/RunLoop.h"
#include "stage/platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static QTemporaryDir storage;
    static stage::ManualClock clock(1.7e12);
    static stage::RunLoop loop(clock);
    static const bool storageSet = [] {
        stage::Platform::setStorageFolder(storage.path());
        return true;
    }();
    (void)storageSet;
    QDir(storage.path()).removeRecursively();
    QDir().mkpath(storage.path());
    QFile file(QDir(storage.path()).filePath("App-data.xml"));
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();
    ApplicationData userData;
    userData.load();
    userData.saveRate();
    return 0;
}
