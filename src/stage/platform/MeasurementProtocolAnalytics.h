#pragma once

#include "stage/platform/AnalyticsProvider.h"

#include <QString>
#include <QUrl>
#include <memory>

namespace stage {

class AnalyticsHitQueue;

// The device's analytics: Universal Analytics measurement-protocol hits
// POSTed over HTTPS to the collection endpoint, asynchronously on the app
// thread. The random client id is kept in a key-value store of private
// storage, so every start of the app reports as the same install.
class MeasurementProtocolAnalytics final : public AnalyticsProvider {
public:
    struct Settings {
        // Empty: $BUMBLEKIN_ANALYTICS_ENDPOINT, else DEFAULT_ENDPOINT.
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

    MeasurementProtocolAnalytics();
    explicit MeasurementProtocolAnalytics(Settings settings);
    ~MeasurementProtocolAnalytics() override;

    // A Qt application to deliver network signals, an http(s) endpoint, and TLS for https.
    bool supported() const override;
    std::unique_ptr<AnalyticsTracker> createTracker(const QString& propertyId) override;

    const QUrl& endpoint() const { return m_settings.endpoint; }
    int pendingHits() const;
    int hitsInFlight() const;

    static inline const QString DEFAULT_ENDPOINT = QStringLiteral("https://www.google-analytics.com/collect");
    static inline const QString CLIENT_ID_KEY = QStringLiteral("clientId");

private:
    QString clientId() const;

    Settings m_settings;
    std::shared_ptr<AnalyticsHitQueue> m_queue;
};

} // namespace stage
