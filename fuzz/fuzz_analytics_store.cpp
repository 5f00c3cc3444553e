// The analytics client's key-value store ("analytics") must open any file
// content, and the tracker's client id must be a kept id or a fresh one that
// the next start reads back.
#include "FuzzSupport.h"
#include "shell/qt/MeasurementProtocolAnalytics.h"
#include "stage/platform/AnalyticsTracker.h"
#include "stage/platform/KeyValueStore.h"
#include "stage/platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QUuid>
#include <cstddef>
#include <cstdint>

namespace {
QString keptClientId()
{
    const auto kept = stage::Platform::keyValueStore(QStringLiteral("analytics")).value(MeasurementProtocolAnalytics::CLIENT_ID_KEY);
    return kept.value_or(QString());
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureFuzzApplication();
    static const QString storage = fuzzFolder();
    QDir(storage).removeRecursively();
    QDir().mkpath(storage);
    QFile file(QDir(storage).filePath(QStringLiteral("analytics.json")));
    if (!file.open(QIODevice::WriteOnly))
        return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();

    stage::Platform::setStorageFolder(storage);
    const QString before = keptClientId();
    MeasurementProtocolAnalytics::Settings settings;
    settings.propertyId = QStringLiteral("UA-12345678-1"); // no hit is sent: nothing is tracked
    settings.endpoint = QUrl(QStringLiteral("http://127.0.0.1:9/collect"));
    MeasurementProtocolAnalytics client(settings);
    const auto tracker = client.createTracker(settings.propertyId);
    fuzzCheck(tracker != nullptr, "a tracker for the client's own property");
    const QString used = keptClientId();
    fuzzCheck(!QUuid::fromString(used).isNull(), "the client id is an id");
    fuzzCheck(QUuid::fromString(before).isNull() || used == before, "a kept id stays");

    stage::Platform::setStorageFolder(storage); // a next start
    fuzzCheck(keptClientId() == used, "the id reads back");
    stage::Platform::reset();
    return 0;
}
