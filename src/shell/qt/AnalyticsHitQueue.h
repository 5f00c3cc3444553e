#pragma once

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QUrl>
#include <deque>
#include <memory>
#include <vector>

class QNetworkReply;

// Posts hits to the collection endpoint from the app thread without ever
// waiting for the network: a few requests at a time, and a bounded number of
// hits waiting behind them (when full, the oldest gives way). A failed
// request is a debug line "track error : <message>"; hits are not retried.
class AnalyticsHitQueue {
public:
    // Counts below 1 are taken as 1.
    struct Limits {
        int maxPending;
        int maxInFlight;
        int timeoutMs;
    };
    // Where every hit goes and how its body is encoded. The URL's query may
    // hold a secret, so it never appears in a debug line.
    struct Destination {
        QUrl url;
        QByteArray contentType;
    };

    AnalyticsHitQueue(Destination destination, Limits limits);
    ~AnalyticsHitQueue();
    AnalyticsHitQueue(const AnalyticsHitQueue&) = delete;
    AnalyticsHitQueue& operator=(const AnalyticsHitQueue&) = delete;

    void send(QByteArray body);
    // Sends through a queue that a tracker holds weakly; throws
    // std::runtime_error once the client that owned it is gone.
    static void sendThrough(const std::weak_ptr<AnalyticsHitQueue>& queue, QByteArray body);

    int pendingCount() const { return static_cast<int>(m_pending.size()); }
    int inFlightCount() const { return static_cast<int>(m_inFlight.size()); }

private:
    void post(const QByteArray& body);
    void finished(QNetworkReply* reply);
    QString failureOf(const QNetworkReply& reply) const;

    Destination m_destination;
    Limits m_limits;
    QNetworkAccessManager m_network;
    std::deque<QByteArray> m_pending;
    // Owned by m_network; each one is forgotten when it finishes.
    std::vector<QNetworkReply*> m_inFlight;
};
