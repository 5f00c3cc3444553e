#include "shell/qt/MeasurementProtocolAnalytics.h"
#include "stage/platform/AnalyticsTracker.h"
#include "stage/platform/Platform.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

using namespace stage;

namespace {

// Storage for the client id while a benchmark runs.
struct Storage {
    Storage()
    {
        Platform::setStorageFolder(folder.path());
    }
    ~Storage()
    {
        Platform::reset();
    }
    QTemporaryDir folder;
};

// Nobody's property.
const QString Property = QStringLiteral("UA-00000000-1");

MeasurementProtocolAnalytics::Settings at(quint16 port)
{
    MeasurementProtocolAnalytics::Settings settings;
    settings.propertyId = Property;
    settings.endpoint = QUrl(QStringLiteral("http://127.0.0.1:%1/collect").arg(port));
    return settings;
}

void waitUntilNothingInFlight(const MeasurementProtocolAnalytics& client)
{
    QTimer wake;
    wake.start(10);
    const QDeadlineTimer bound(5000);
    while (client.hitsInFlight() > 0 && !bound.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// One event hit with a free request slot: the hit is built, queued and its
// request created. Nobody listens on the port, so the refusal is cleared
// between iterations, outside the timing.
void sendHitCreatingItsRequest(benchmark::State& state)
{
    Storage storage;
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 absentPort = probe.serverPort();
    probe.close();
    MeasurementProtocolAnalytics client(at(absentPort));
    auto tracker = client.createTracker(Property);
    for (auto _ : state) {
        tracker->sendEvent(QStringLiteral("Generic Activity"), QStringLiteral("Activity Photo"));
        state.PauseTiming();
        waitUntilNothingInFlight(client);
        state.ResumeTiming();
    }
}
BENCHMARK(sendHitCreatingItsRequest)->Unit(benchmark::kMicrosecond);

// A server that takes connections and never answers: every request slot is
// taken, so each hit waits in the full queue and the oldest gives way.
void sendHitToAServerThatNeverAnswers(benchmark::State& state)
{
    Storage storage;
    QTcpServer silent;
    silent.listen(QHostAddress::LocalHost);
    MeasurementProtocolAnalytics client(at(silent.serverPort()));
    auto tracker = client.createTracker(Property);
    for (auto _ : state)
        tracker->sendEvent(QStringLiteral("Generic Activity"), QStringLiteral("Activity Photo"));
    state.counters["pending"] = client.pendingHits();
    state.counters["inFlight"] = client.hitsInFlight();
}
BENCHMARK(sendHitToAServerThatNeverAnswers)->Unit(benchmark::kMicrosecond);

} // namespace
