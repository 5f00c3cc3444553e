// The user data reader must load any file content (damaged files are kept
// aside), and what it writes back must read back the same.
#include "FuzzSupport.h"
#include "app/model/data/ApplicationData.h"
#include "app/view/ScreenBase.h"
#include "stage/core/Clock.h"
#include "stage/core/RunLoop.h"
#include "stage/platform/Platform.h"

#include <QDir>
#include <QFile>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureFuzzApplication();
    static const QString storage = fuzzFolder();
    // A fixed time keeps a run repeatable for the same input. The loop refers to the clock, so the
    // clock is declared first and outlives it.
    static stage::ManualClock clock(1.7e12);
    static stage::RunLoop loop(clock);
    static const bool storageSet = [] {
        stage::Platform::setStorageFolder(storage);
        return true;
    }();
    (void)storageSet;
    QDir(storage).removeRecursively();
    QDir().mkpath(storage);
    QFile file(QDir(storage).filePath("App-data.xml"));
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();

    ApplicationData userData;
    userData.load();
    // If saving fails there is nothing to compare, and the input ends without a finding.
    if (!userData.saveRate())
        return 0;
    ScreenBase reloadingScreen; // a reload counts no use
    ApplicationData again;
    again.load(&reloadingScreen);
    // Only the second load is asked about damage: the fuzzer's bytes may be damaged, the app's own
    // output may not.
    fuzzCheck(!again.takeLoadProblem(), "a file the app wrote reads back undamaged");
    // The comparison is with what the first load made of the input, not with the raw bytes, since
    // reading may drop or replace damaged parts.
    fuzzCheck(again.parentName == userData.parentName && again.babyName == userData.babyName
            && again.babyGender == userData.babyGender && again.birthday == userData.birthday,
        "the profile reads back as written");
    fuzzCheck(again.totalUses == userData.totalUses && again.tapInCount == userData.tapInCount
            && again.noThanksCounter == userData.noThanksCounter && again.alreadyRated == userData.alreadyRated,
        "the counters read back as written");
    // This compares the number of memories, not their contents.
    fuzzCheck(again.totalCompletedActivities() == userData.totalCompletedActivities(), "every memory reads back");
    return 0;
}
