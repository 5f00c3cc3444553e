#pragma once

#include <QByteArray>
#include <QTcpServer>
#include <QUrl>
#include <QUrlQuery>
#include <memory>
#include <vector>

class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 standing in for the analytics
// collection endpoint: it keeps every request it receives and answers it as
// told (or holds the answer back until released).
class LoopbackCollector {
public:
    enum class Answer { Ok, ServerError, Close, Hold };

    struct Request {
        QByteArray method;
        QByteArray path;
        QByteArray contentType;
        QByteArray body;
        QUrlQuery fields() const { return QUrlQuery(QString::fromUtf8(body)); }
        QString field(const QString& key) const { return fields().queryItemValue(key, QUrl::FullyDecoded); }
    };

    explicit LoopbackCollector(Answer answer = Answer::Ok);
    ~LoopbackCollector();
    LoopbackCollector(const LoopbackCollector&) = delete;
    LoopbackCollector& operator=(const LoopbackCollector&) = delete;

    QUrl url() const;
    void setAnswer(Answer answer) { m_answer = answer; }
    const std::vector<Request>& requests() const { return m_requests; }
    int heldCount() const { return static_cast<int>(m_held.size()); }
    // Answers every held request with 200.
    void releaseHeld();

private:
    struct Connection {
        QTcpSocket* socket;
        QByteArray buffer;
    };
    void accept();
    void read(Connection& connection);
    // Takes one whole request off the buffer; false when it is not all there yet.
    bool takeRequest(QByteArray& buffer, Request& request);
    void answer(QTcpSocket* socket);

    QTcpServer m_server;
    Answer m_answer;
    std::vector<Request> m_requests;
    // The sockets belong to m_server.
    std::vector<std::unique_ptr<Connection>> m_connections;
    std::vector<QTcpSocket*> m_held;
};
