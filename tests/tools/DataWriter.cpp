// Saves the profile over and over in the storage folder given as argument,
// printing each number once its save has returned. Tests kill it mid-save.
#include "app/model/data/ApplicationData.h"
#include "stage/core/Clock.h"
#include "stage/core/RunLoop.h"
#include "stage/core/Runtime.h"
#include "stage/platform/Platform.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    stage::Runtime runtime;
    stage::SteadyClock clock;
    stage::RunLoop loop(clock);
    stage::Platform::setStorageFolder(QString::fromLocal8Bit(argv[1]));
    ApplicationData data;
    data.load();
    for (long i = 1;; ++i) {
        if (!data.saveSettings(QString::number(i), QString(500, QChar('b')), "female", "3", 14, 2026))
            return 1;
        std::printf("%ld\n", i);
        std::fflush(stdout);
    }
}
