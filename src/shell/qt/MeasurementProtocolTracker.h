#pragma once

#include "stage/platform/AnalyticsTracker.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <utility>
#include <vector>

class AnalyticsHitQueue;

// Builds Universal Analytics measurement-protocol hits for one property and
// hands them to the client's queue. A hit carries only the property, the
// random client id, the app's name and version and the strings passed in.
class MeasurementProtocolTracker final : public stage::AnalyticsTracker {
public:
    struct Identity {
        QString propertyId;
        QString clientId;
        QString appName;
        QString appVersion;
    };

    // The queue is the client's; once the client is gone, sends throw.
    MeasurementProtocolTracker(Identity identity, std::weak_ptr<AnalyticsHitQueue> queue);

    void sendScreenView(const QString& screenName) override;
    void sendEvent(const QString& category, const QString& action) override;

    // The service drops a hit whose body is larger than this.
    static constexpr int MAX_HIT_BYTES = 8192;

private:
    using Fields = std::vector<std::pair<QByteArray, QString>>;
    void send(const QString& hitType, const Fields& content);

    Identity m_identity;
    std::weak_ptr<AnalyticsHitQueue> m_queue;
};
