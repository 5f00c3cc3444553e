#pragma once

#include "app/model/DataModel.h"
#include "stage/core/Clock.h"
#include "stage/core/RunLoop.h"
#include "stage/platform/Platform.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <memory>

// A fresh private storage folder, a manual clock at a chosen local time and a
// reset data model, for tests of the app's data layer.
class AppTestEnvironment {
public:
    explicit AppTestEnvironment(const QDateTime& now = QDateTime(QDate(2026, 12, 23), QTime(9, 30)))
        : clock(static_cast<double>(now.toMSecsSinceEpoch()))
        , loop(clock, 60)
    {
        stage::Platform::setStorageFolder(storage.path());
        stage::Platform::setInstallFolder(QStringLiteral(BUMBLEKIN_SOURCE_ASSETS));
        DataModel::reset();
        DataModel::configurationData.reset();
        DataModel::applicationData.reset();
    }
    ~AppTestEnvironment()
    {
        stage::Platform::reset();
        DataModel::reset();
    }
    void setNow(const QDateTime& now)
    {
        clock.setStartEpochMs(static_cast<double>(now.toMSecsSinceEpoch()) - clock.nowMs());
    }
    QString storagePath() const { return storage.path(); }

    QTemporaryDir storage;
    stage::ManualClock clock;
    stage::RunLoop loop;
};
