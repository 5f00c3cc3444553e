/*
 * Keeps a bounded number of requests running and parks further hits in a queue. A hit is posted at
 * once while a slot is free; otherwise it waits until a finishing request takes the oldest one.
 * Each reply stays in the in-flight list from post to finish, and that list's size decides whether
 * another may start.
 */
#include "shell/qt/AnalyticsHitQueue.h"

#include "stage/core/Log.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <algorithm>
#include <stdexcept>

// With maxPending 0, send() could pop an empty deque; with maxInFlight 0 nothing would ever be
// posted, since only a finishing request starts a waiting hit.
AnalyticsHitQueue::AnalyticsHitQueue(Destination destination, Limits limits)
    : m_destination(std::move(destination))
    , m_limits { std::max(1, limits.maxPending), std::max(1, limits.maxInFlight), limits.timeoutMs }
{
}

AnalyticsHitQueue::~AnalyticsHitQueue()
{
    // Replies still on their way must not call back into a queue that is gone.
    for (QNetworkReply* reply : m_inFlight) {
        // Must come before abort(), which emits finished: the handler would erase from m_inFlight
        // while this loop walks it.
        QObject::disconnect(reply, nullptr, nullptr, nullptr);
        reply->abort();
    }
}

void AnalyticsHitQueue::sendThrough(const std::weak_ptr<AnalyticsHitQueue>& queue, QByteArray body)
{
    // The locked pointer keeps the queue alive until send() returns.
    const std::shared_ptr<AnalyticsHitQueue> open = queue.lock();
    if (!open)
        throw std::runtime_error("the analytics client has closed");
    open->send(std::move(body));
}

void AnalyticsHitQueue::send(QByteArray body)
{
    if (inFlightCount() < m_limits.maxInFlight) {
        post(body);
        return;
    }
    // With maxPending 2 and A, B waiting, a new C drops A and leaves B, C.
    if (pendingCount() >= m_limits.maxPending) {
        m_pending.pop_front();
        stage::Log::debug(stage::analyticsLog(), QStringLiteral("analytics queue full: dropped the oldest waiting hit"));
    }
    m_pending.push_back(std::move(body));
}

void AnalyticsHitQueue::post(const QByteArray& body)
{
    QNetworkRequest request(m_destination.url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, m_destination.contentType);
    request.setTransferTimeout(m_limits.timeoutMs);
    QNetworkReply* reply = m_network.post(request, body);
    m_inFlight.push_back(reply);
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply] { finished(reply); });
}

void AnalyticsHitQueue::finished(QNetworkReply* reply)
{
    // Forgetting the reply first frees its slot for the count check below.
    m_inFlight.erase(std::find(m_inFlight.begin(), m_inFlight.end(), reply));
    const QString failure = failureOf(*reply);
    // Deferred, because this runs inside the reply's own signal.
    reply->deleteLater();
    if (!failure.isEmpty())
        stage::Log::debug(stage::analyticsLog(), QStringLiteral("track error : ") + failure);
    if (!m_pending.empty() && inFlightCount() < m_limits.maxInFlight) {
        const QByteArray next = std::move(m_pending.front());
        m_pending.pop_front();
        post(next);
    }
}

QString AnalyticsHitQueue::failureOf(const QNetworkReply& reply) const
{
    // Without an HTTP answer the attribute is empty and reads as 0, so the checks on error()
    // decide.
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 400)
        return QStringLiteral("the analytics service answered %1 %2")
            .arg(status)
            .arg(reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
    // Nothing else aborts a request, so a cancelled one ran out of time.
    if (reply.error() == QNetworkReply::OperationCanceledError)
        return QStringLiteral("no answer from the analytics service within %1 ms").arg(m_limits.timeoutMs);
    if (reply.error() == QNetworkReply::NoError)
        return {};
    // Qt's own messages may quote the URL, whose query may hold a secret.
    QString message = reply.errorString();
    // Replacing an empty query would insert the dots between all characters of the message.
    if (const QString query = m_destination.url.query(); !query.isEmpty())
        message.replace(query, QStringLiteral("..."));
    return message;
}
