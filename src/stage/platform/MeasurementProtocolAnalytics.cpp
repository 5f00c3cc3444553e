/*
 * Settles the settings once at construction, builds one hit queue from them, and hands that queue
 * to each tracker it creates. The counts of pending and running hits are the queue's, so they
 * cover the trackers together. The client id comes from the key-value store whenever a tracker is
 * created.
 */
#include "stage/platform/MeasurementProtocolAnalytics.h"

#include "stage/platform/AnalyticsHitQueue.h"
#include "stage/platform/KeyValueStore.h"
#include "stage/platform/MeasurementProtocolTracker.h"
#include "stage/platform/Platform.h"

#include <QCoreApplication>
#include <QSslSocket>
#include <QUuid>

namespace stage {

namespace {
MeasurementProtocolAnalytics::Settings resolved(MeasurementProtocolAnalytics::Settings settings)
{
    // An endpoint set by the caller wins, then a non-empty environment variable, then the default.
    if (settings.endpoint.isEmpty()) {
        const QString fromEnvironment = qEnvironmentVariable("BUMBLEKIN_ANALYTICS_ENDPOINT");
        settings.endpoint = QUrl(fromEnvironment.isEmpty() ? MeasurementProtocolAnalytics::DEFAULT_ENDPOINT : fromEnvironment);
    }
    if (settings.appVersion.isEmpty())
        settings.appVersion = QStringLiteral(BUMBLEKIN_VERSION);
    return settings;
}
}

MeasurementProtocolAnalytics::MeasurementProtocolAnalytics()
    : MeasurementProtocolAnalytics(Settings {})
{
}

// m_queue is built from the resolved m_settings, so m_settings must stay declared before it:
// members are initialized in the order of their declaration.
MeasurementProtocolAnalytics::MeasurementProtocolAnalytics(Settings settings)
    : m_settings(resolved(std::move(settings)))
    , m_queue(std::make_shared<AnalyticsHitQueue>(m_settings.endpoint,
          AnalyticsHitQueue::Limits { m_settings.maxPendingHits, m_settings.maxHitsInFlight, m_settings.timeoutMs }))
{
}

MeasurementProtocolAnalytics::~MeasurementProtocolAnalytics() = default;

bool MeasurementProtocolAnalytics::supported() const
{
    const QUrl& url = m_settings.endpoint;
    if (!QCoreApplication::instance() || !url.isValid() || url.host().isEmpty())
        return false;
    // QUrl keeps schemes in lower case, so an exact comparison is enough. Anything but https and
    // http, such as "ftp", is unsupported.
    if (url.scheme() == QLatin1String("https"))
        return QSslSocket::supportsSsl();
    return url.scheme() == QLatin1String("http");
}

std::unique_ptr<AnalyticsTracker> MeasurementProtocolAnalytics::createTracker(const QString& propertyId)
{
    MeasurementProtocolTracker::Identity identity { propertyId, clientId(), m_settings.appName, m_settings.appVersion };
    return std::make_unique<MeasurementProtocolTracker>(std::move(identity), m_queue);
}

int MeasurementProtocolAnalytics::pendingHits() const
{
    return m_queue->pendingCount();
}

int MeasurementProtocolAnalytics::hitsInFlight() const
{
    return m_queue->inFlightCount();
}

QString MeasurementProtocolAnalytics::clientId() const
{
    KeyValueStore& store = Platform::keyValueStore(m_settings.storeName);
    // A kept text that is not a UUID parses to the null one and is replaced like a missing id.
    if (const auto kept = store.value(CLIENT_ID_KEY); kept && !QUuid::fromString(*kept).isNull())
        return *kept;
    const QString fresh = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // A failed write is not reported: the fresh id is still returned and serves this run, but the
    // next start may draw another.
    store.setValue(CLIENT_ID_KEY, fresh);
    return fresh;
}

} // namespace stage
