/*
 * Posts hits to one endpoint, a limited number at a time, and holds further ones in a waiting list
 * of limited length. A reply that finishes frees its place, and the oldest waiting hit takes it. A
 * failed hit is logged and not sent again.
 */
#include "stage/platform/AnalyticsHitQueue.h"

#include "stage/core/Log.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <algorithm>

namespace stage {

// Both counts are at least 1: without a place in flight nothing would be posted, and without a
// waiting place send would pop from an empty list.
AnalyticsHitQueue::AnalyticsHitQueue(QUrl endpoint, Limits limits)
    : m_endpoint(std::move(endpoint))
    , m_limits { std::max(1, limits.maxPending), std::max(1, limits.maxInFlight), limits.timeoutMs }
{
}

AnalyticsHitQueue::~AnalyticsHitQueue()
{
    // Replies still on their way must not call back into a queue that is gone.
    for (QNetworkReply* reply : m_inFlight) {
        QObject::disconnect(reply, nullptr, nullptr, nullptr);
        // abort emits finished before it returns; still connected, that would erase from
        // m_inFlight while this loop walks it.
        reply->abort();
    }
}

void AnalyticsHitQueue::send(QByteArray body)
{
    if (inFlightCount() < m_limits.maxInFlight) {
        post(body);
        return;
    }
    // With maxPending 2 and hits a and b waiting, a new hit c drops a and leaves b, c.
    if (pendingCount() >= m_limits.maxPending) {
        m_pending.pop_front();
        Log::debug(QStringLiteral("analytics queue full: dropped the oldest waiting hit"));
    }
    m_pending.push_back(std::move(body));
}

void AnalyticsHitQueue::post(const QByteArray& body)
{
    QNetworkRequest request(m_endpoint);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    request.setTransferTimeout(m_limits.timeoutMs);
    QNetworkReply* reply = m_network.post(request, body);
    m_inFlight.push_back(reply);
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply] { finished(reply); });
}

void AnalyticsHitQueue::finished(QNetworkReply* reply)
{
    m_inFlight.erase(std::find(m_inFlight.begin(), m_inFlight.end(), reply));
    const QString failure = failureOf(*reply);
    reply->deleteLater();
    if (!failure.isEmpty())
        Log::debug(QStringLiteral("track error : ") + failure);
    if (!m_pending.empty() && inFlightCount() < m_limits.maxInFlight) {
        // Moved out first, since pop_front destroys the element.
        const QByteArray next = std::move(m_pending.front());
        m_pending.pop_front();
        post(next);
    }
}

QString AnalyticsHitQueue::failureOf(const QNetworkReply& reply) const
{
    // Without an HTTP answer the attribute is empty and reads as 0, so the checks further down
    // decide.
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 400)
        return QStringLiteral("the analytics service answered %1 %2")
            .arg(status)
            .arg(reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    // Nothing else aborts a request, so a cancelled one ran out of time.
    if (reply.error() == QNetworkReply::OperationCanceledError)
        return QStringLiteral("no answer from the analytics service within %1 ms").arg(m_limits.timeoutMs);
    if (reply.error() != QNetworkReply::NoError)
        return reply.errorString();
    return {};
}

} // namespace stage
