/*
 * Each send builds one form-encoded body and passes it to the shared queue through a weak pointer.
 * The two public sends differ only in hit type and content fields; the rest comes from the
 * identity fixed at construction. The size is checked before the hand-over, so an oversized hit
 * throws and never reaches the queue.
 */
#include "shell/qt/MeasurementProtocolTracker.h"

#include "shell/qt/AnalyticsHitQueue.h"

#include <QUrl>
#include <stdexcept>

namespace {
// Keys go in as they stand; values are percent-encoded, so "a&b" under "ec" becomes ec=a%26b and
// cannot split the body.
void append(QByteArray& body, const QByteArray& key, const QString& value)
{
    if (!body.isEmpty())
        body += '&';
    body += key + '=' + QUrl::toPercentEncoding(value);
}
}

MeasurementProtocolTracker::MeasurementProtocolTracker(Identity identity, std::weak_ptr<AnalyticsHitQueue> queue)
    : m_identity(std::move(identity))
    , m_queue(std::move(queue))
{
}

void MeasurementProtocolTracker::sendScreenView(const QString& screenName)
{
    send(QStringLiteral("screenview"), { { "cd", screenName } });
}

void MeasurementProtocolTracker::sendEvent(const QString& category, const QString& action)
{
    send(QStringLiteral("event"), { { "ec", category }, { "ea", action } });
}

void MeasurementProtocolTracker::send(const QString& hitType, const Fields& content)
{
    QByteArray body;
    append(body, "v", QStringLiteral("1"));
    append(body, "tid", m_identity.propertyId);
    append(body, "cid", m_identity.clientId);
    append(body, "t", hitType);
    for (const auto& [key, value] : content)
        append(body, key, value);
    append(body, "an", m_identity.appName);
    append(body, "av", m_identity.appVersion);
    if (body.size() > MAX_HIT_BYTES)
        throw std::length_error(QStringLiteral("a %1 hit of %2 bytes is over the service's limit of %3").arg(hitType).arg(body.size()).arg(MAX_HIT_BYTES).toStdString());
    AnalyticsHitQueue::sendThrough(m_queue, std::move(body));
}
