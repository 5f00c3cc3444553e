// The stage flags' key-value store ("bumblekinData") must open any file
// content, and a set flag must read back with every other value kept.
#include "FuzzSupport.h"
#include "app/model/DataModel.h"
#include "stage/platform/KeyValueStore.h"
#include "stage/platform/Platform.h"

#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureFuzzApplication();
    static const QString storage = fuzzFolder();
    // This removes the folder itself, so it has to be made again before the file can be opened.
    QDir(storage).removeRecursively();
    QDir().mkpath(storage);
    QFile file(QDir(storage).filePath(DataModel::SHARED_OBJECT_DATA + QStringLiteral(".json")));
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();

    stage::Platform::setStorageFolder(storage);
    // Both values are read before the write below, as the baseline for the checks at the end.
    const bool three = DataModel::reachedThreeMonths();
    const auto other = stage::Platform::keyValueStore(DataModel::SHARED_OBJECT_DATA).value(QStringLiteral("other"));
    // Flipping makes the new value differ from the one just read. With true in the file, six
    // becomes false, and a lost write would show up as true after the restart.
    DataModel::setReachedSixMonths(!DataModel::reachedSixMonths());
    const bool six = DataModel::reachedSixMonths();

    stage::Platform::setStorageFolder(storage); // a next start
    fuzzCheck(DataModel::reachedSixMonths() == six, "a set flag reads back");
    fuzzCheck(DataModel::reachedThreeMonths() == three, "the other flag is kept");
    // The value is optional, so a missing "other" must still be missing and not turn into an empty
    // string.
    fuzzCheck(stage::Platform::keyValueStore(DataModel::SHARED_OBJECT_DATA).value(QStringLiteral("other")) == other,
        "values the app does not know are kept");
    stage::Platform::reset();
    return 0;
}
