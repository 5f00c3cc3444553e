/*
 * Turns screen views and events into compact JSON bodies and passes them to the client's queue.
 * Both public sends cut their strings to the length limit and share one private step, which wraps
 * the event and the client id into the request body. The tracker holds the queue weakly, so it
 * does not keep it alive.
 */
#include "shell/qt/Ga4EventTracker.h"

#include "shell/qt/AnalyticsHitQueue.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// At most the service's length, never splitting a character in two.
QString parameterValue(const QString& text)
{
    if (text.size() <= Ga4EventTracker::MAX_PARAMETER_LENGTH)
        return text;
    qsizetype length = Ga4EventTracker::MAX_PARAMETER_LENGTH;
    // Some characters take two UTF-16 units; if the 100th unit is the first half of one, the text
    // is cut to 99.
    if (text.at(length - 1).isHighSurrogate())
        --length;
    return text.left(length);
}

} // namespace

Ga4EventTracker::Ga4EventTracker(QString clientId, std::weak_ptr<AnalyticsHitQueue> queue)
    : m_clientId(std::move(clientId))
    , m_queue(std::move(queue))
{
}

void Ga4EventTracker::sendScreenView(const QString& screenName)
{
    send(SCREEN_VIEW_NAME, { { QStringLiteral("screen_name"), parameterValue(screenName) } });
}

void Ga4EventTracker::sendEvent(const QString& category, const QString& action)
{
    send(EVENT_NAME, { { QStringLiteral("event_category"), parameterValue(category) }, { QStringLiteral("event_action"), parameterValue(action) } });
}

void Ga4EventTracker::send(const QString& name, const QJsonObject& parameters)
{
    const QJsonObject event { { QStringLiteral("name"), name }, { QStringLiteral("params"), parameters } };
    const QJsonObject body { { QStringLiteral("client_id"), m_clientId }, { QStringLiteral("events"), QJsonArray { event } } };
    AnalyticsHitQueue::sendThrough(m_queue, QJsonDocument(body).toJson(QJsonDocument::Compact));
}
