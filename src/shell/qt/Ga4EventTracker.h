#pragma once

#include "stage/platform/AnalyticsTracker.h"

#include <QJsonObject>
#include <QString>
#include <memory>

class AnalyticsHitQueue;

// Builds GA4 Measurement Protocol events for the client's property and hands
// them to its queue, one event per request: a screen view is "screen_view"
// with "screen_name", an event is EVENT_NAME with "event_category" and
// "event_action". A body holds only the random client id and those strings,
// each cut to the service's limit on parameter values.
class Ga4EventTracker final : public stage::AnalyticsTracker {
public:
    // The queue is the client's; once the client is gone, sends throw.
    Ga4EventTracker(QString clientId, std::weak_ptr<AnalyticsHitQueue> queue);

    void sendScreenView(const QString& screenName) override;
    void sendEvent(const QString& category, const QString& action) override;

    // One name for every category and action: names made from them (an
    // activity's title, say) would soon pass the service's limit on distinct names.
    static inline const QString EVENT_NAME = QStringLiteral("app_event");
    static inline const QString SCREEN_VIEW_NAME = QStringLiteral("screen_view");
    // The service's limit on a parameter value, in characters.
    static constexpr int MAX_PARAMETER_LENGTH = 100;

private:
    void send(const QString& name, const QJsonObject& parameters);

    QString m_clientId;
    std::weak_ptr<AnalyticsHitQueue> m_queue;
};
