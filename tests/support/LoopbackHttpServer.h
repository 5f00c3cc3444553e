#pragma once

#include <QByteArray>
#include <QHash>
#include <QTcpServer>
#include <QUrl>
#include <QUrlQuery>
#include <functional>
#include <memory>
#include <vector>

class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1: it keeps every request it receives
// and answers each as its handler says (or holds the answer back until
// released, or drops the connection).
class LoopbackHttpServer {
public:
    struct Request {
        QByteArray method;
        // The request target: path and query.
        QByteArray path;
        // Header names in lower case.
        QHash<QByteArray, QByteArray> headers;
        QByteArray body;

        QByteArray contentType() const { return headers.value("content-type"); }
        // The body's fields of a form post.
        QUrlQuery fields() const { return QUrlQuery(QString::fromUtf8(body)); }
        QString field(const QString& key) const { return fields().queryItemValue(key, QUrl::FullyDecoded); }
    };
    struct Reply {
        enum class Kind { Answer, Close, Hold };
        Kind kind = Kind::Answer;
        int status = 200;
        QByteArray contentType {};
        QByteArray body {};
        // Sent as the Location header when set (a redirect).
        QByteArray location {};
    };
    using Handler = std::function<Reply(const Request&)>;

    // Listens on any free port, or on the one given.
    explicit LoopbackHttpServer(Handler handler, quint16 port = 0);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool listening() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }
    // http://127.0.0.1:PORT followed by path.
    QUrl url(const QString& path = QStringLiteral("/")) const;
    const std::vector<Request>& requests() const { return m_requests; }
    int heldCount() const { return static_cast<int>(m_held.size()); }
    // Answers every held request with 200 and no body.
    void releaseHeld();

    // A port on which nothing listens (it was free a moment ago).
    static quint16 unusedPort();

private:
    struct Connection {
        QTcpSocket* socket;
        QByteArray buffer;
    };
    void accept();
    void read(Connection& connection);
    // Takes one whole request off the buffer; false when it is not all there yet.
    static bool takeRequest(QByteArray& buffer, Request& request);
    void answer(QTcpSocket* socket, const Reply& reply);

    Handler m_handler;
    QTcpServer m_server;
    std::vector<Request> m_requests;
    // The sockets belong to m_server.
    std::vector<std::unique_ptr<Connection>> m_connections;
    std::vector<QTcpSocket*> m_held;
};
