/*
 * Sets up usage reporting for one analytics property and makes the trackers that feed it. The
 * constructor fills in missing settings, tells from the property id which of two protocols applies
 * and creates the queue for that destination; createTracker() picks the matching tracker and hands
 * it the queue and the stored client id. Whether the settings can work at all is for supported()
 * to say, as neither of the other two asks it.
 */
#include "shell/qt/MeasurementProtocolAnalytics.h"

#include "BuildSettings.h"
#include "shell/qt/AnalyticsHitQueue.h"
#include "shell/qt/Ga4EventTracker.h"
#include "shell/qt/MeasurementProtocolTracker.h"
#include "stage/platform/Analytics.h"
#include "stage/platform/KeyValueStore.h"
#include "stage/platform/Platform.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSslSocket>
#include <QUrlQuery>
#include <QUuid>
#include <stdexcept>

namespace {

MeasurementProtocolAnalytics::Settings resolved(MeasurementProtocolAnalytics::Settings settings)
{
    // An endpoint in the settings wins, then the environment variable, then the default of the
    // protocol that the property id calls for.
    if (settings.endpoint.isEmpty()) {
        const QString fromEnvironment = qEnvironmentVariable("BUMBLEKIN_ANALYTICS_ENDPOINT");
        const QString service = MeasurementProtocolAnalytics::isGa4MeasurementId(settings.propertyId)
            ? MeasurementProtocolAnalytics::GA4_ENDPOINT
            : MeasurementProtocolAnalytics::DEFAULT_ENDPOINT;
        settings.endpoint = QUrl(fromEnvironment.isEmpty() ? service : fromEnvironment);
    }
    if (settings.appVersion.isEmpty())
        settings.appVersion = QString::fromLatin1(BuildSettings::VERSION);
    return settings;
}

// The secret travels in the URL, so only characters that need no escaping are taken.
bool isApiSecret(const QString& secret)
{
    static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9_-]+$"));
    return form.match(secret).hasMatch();
}

AnalyticsHitQueue::Destination destinationOf(const MeasurementProtocolAnalytics::Settings& settings)
{
    if (!MeasurementProtocolAnalytics::isGa4MeasurementId(settings.propertyId))
        return { settings.endpoint, QByteArrayLiteral("application/x-www-form-urlencoded") };
    QUrl url = settings.endpoint;
    // Starting from the endpoint's own query keeps its items: "?a=1" becomes
    // "?a=1&measurement_id=...&api_secret=...".
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("measurement_id"), settings.propertyId);
    query.addQueryItem(QStringLiteral("api_secret"), settings.apiSecret);
    url.setQuery(query);
    return { url, QByteArrayLiteral("application/json") };
}

} // namespace

// The queue is built from the resolved settings, so m_settings has to be declared before m_queue.
MeasurementProtocolAnalytics::MeasurementProtocolAnalytics(Settings settings)
    : m_settings(resolved(std::move(settings)))
    , m_queue(std::make_shared<AnalyticsHitQueue>(destinationOf(m_settings),
          AnalyticsHitQueue::Limits { m_settings.maxPendingHits, m_settings.maxHitsInFlight, m_settings.timeoutMs }))
{
}

MeasurementProtocolAnalytics::~MeasurementProtocolAnalytics() = default;

bool MeasurementProtocolAnalytics::isGa4MeasurementId(const QString& propertyId)
{
    return propertyId.startsWith(QLatin1String("G-")) && stage::Analytics::isPropertyId(propertyId);
}

bool MeasurementProtocolAnalytics::supported() const
{
    if (!stage::Analytics::isPropertyId(m_settings.propertyId) || (isGa4() && !isApiSecret(m_settings.apiSecret)))
        return false;
    const QUrl& url = m_settings.endpoint;
    if (!QCoreApplication::instance() || !url.isValid() || url.host().isEmpty())
        return false;
    // Whether Qt can do TLS depends on the libraries found at run time; plain http needs none.
    if (url.scheme() == QLatin1String("https"))
        return QSslSocket::supportsSsl();
    return url.scheme() == QLatin1String("http");
}

std::unique_ptr<stage::AnalyticsTracker> MeasurementProtocolAnalytics::createTracker(const QString& propertyId)
{
    // For GA4 the queue's URL already names the property, so a tracker for another id would report
    // to the wrong one.
    if (propertyId != m_settings.propertyId)
        throw std::invalid_argument("this device reports only to the analytics property it was set up for");
    if (isGa4())
        return std::make_unique<Ga4EventTracker>(clientId(), m_queue);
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
    stage::KeyValueStore& store = stage::Platform::keyValueStore(m_settings.storeName);
    // A missing value or one that is no UUID is replaced and stored, so later calls return the
    // same id.
    if (const auto kept = store.value(CLIENT_ID_KEY); kept && !QUuid::fromString(*kept).isNull())
        return *kept;
    const QString fresh = QUuid::createUuid().toString(QUuid::WithoutBraces);
    store.setValue(CLIENT_ID_KEY, fresh);
    return fresh;
}
