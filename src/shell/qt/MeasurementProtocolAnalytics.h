#pragma once

#include "stage/platform/AnalyticsProvider.h"

#include <QString>
#include <QUrl>
#include <memory>

class AnalyticsHitQueue;

// The device's analytics extension: hits for the one property this build
// reports to, POSTed over HTTPS asynchronously on the app thread. A GA4
// measurement id ("G-...") with its API secret sends GA4 Measurement Protocol
// events as JSON; a Universal Analytics id ("UA-...") sends that protocol's
// form-encoded hits, for a collector that still takes them. Without a
// property (the default build) the extension is unsupported: no tracker is
// made and nothing leaves the device. The random client id is kept in a
// key-value store of private storage, so every start reports as the same install.
class MeasurementProtocolAnalytics final : public stage::AnalyticsProvider {
public:
    struct Settings {
        // The property hits go to; empty: analytics is not set up.
        QString propertyId;
        // The GA4 property's Measurement Protocol API secret. It goes only
        // into the request URL, never into a debug line.
        QString apiSecret;
        // Empty: $BUMBLEKIN_ANALYTICS_ENDPOINT, else the service's endpoint
        // for the property's protocol (GA4_ENDPOINT or DEFAULT_ENDPOINT).
        QUrl endpoint;
        QString appName = QStringLiteral("Bumblekin");
        // Empty: the version of this build.
        QString appVersion;
        // The key-value store (see Platform::keyValueStore) holding the client id.
        QString storeName = QStringLiteral("analytics");
        int maxPendingHits = 100;
        int maxHitsInFlight = 4;
        int timeoutMs = 10000;
    };

    explicit MeasurementProtocolAnalytics(Settings settings);
    ~MeasurementProtocolAnalytics() override;

    // A property of either protocol (GA4 with its API secret), a Qt
    // application to deliver network signals, an http(s) endpoint, and TLS for https.
    bool supported() const override;
    // Only for the settings' property, whose API secret this is; throws
    // std::invalid_argument for another.
    std::unique_ptr<stage::AnalyticsTracker> createTracker(const QString& propertyId) override;

    const QUrl& endpoint() const { return m_settings.endpoint; }
    int pendingHits() const;
    int hitsInFlight() const;

    static bool isGa4MeasurementId(const QString& propertyId);

    static inline const QString DEFAULT_ENDPOINT = QStringLiteral("https://www.google-analytics.com/collect");
    static inline const QString GA4_ENDPOINT = QStringLiteral("https://www.google-analytics.com/mp/collect");
    static inline const QString CLIENT_ID_KEY = QStringLiteral("clientId");

private:
    bool isGa4() const { return isGa4MeasurementId(m_settings.propertyId); }
    QString clientId() const;

    Settings m_settings;
    std::shared_ptr<AnalyticsHitQueue> m_queue;
};
