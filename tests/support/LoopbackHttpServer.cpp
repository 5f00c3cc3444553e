/*
 * Accepts connections on the loopback address and buffers what each one sends until a whole
 * request is there; the request is then recorded, handed to the handler and answered on the same
 * socket. All of this is driven by Qt signals, so nothing is accepted or read unless Qt's events
 * are being processed.
 */
#include "support/LoopbackHttpServer.h"

#include <QTcpSocket>

namespace {
QByteArray reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}
}

LoopbackHttpServer::LoopbackHttpServer(Handler handler, quint16 port)
    : m_handler(std::move(handler))
{
    m_server.listen(QHostAddress::LocalHost, port);
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { accept(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // The members go in reverse order, so the connections are freed before m_server and its
    // sockets. Cut off here, a socket that signals while it closes cannot reach a freed
    // Connection.
    for (const auto& connection : m_connections)
        QObject::disconnect(connection->socket, nullptr, nullptr, nullptr);
}

QUrl LoopbackHttpServer::url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path));
}

void LoopbackHttpServer::releaseHeld()
{
    const std::vector<QTcpSocket*> held = std::move(m_held);
    m_held.clear();
    // A client that hung up while it waited is passed over.
    for (QTcpSocket* socket : held)
        if (socket->state() == QAbstractSocket::ConnectedState)
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
}

quint16 LoopbackHttpServer::unusedPort()
{
    QTcpServer probe;
    // With no port given the system picks a free one, which the probe gives up again on return.
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

void LoopbackHttpServer::accept()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        // Each Connection has a heap block of its own, so the pointer kept by the lambda stays
        // good when the vector grows.
        m_connections.push_back(std::make_unique<Connection>(Connection { socket, {} }));
        Connection* connection = m_connections.back().get();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, connection] { read(*connection); });
    }
}

void LoopbackHttpServer::read(Connection& connection)
{
    connection.buffer += connection.socket->readAll();
    Request request;
    // One read may bring several requests or only a piece of one; what is left over waits in the
    // buffer for the next readyRead.
    while (takeRequest(connection.buffer, request)) {
        m_requests.push_back(request);
        answer(connection.socket, m_handler(m_requests.back()));
    }
}

bool LoopbackHttpServer::takeRequest(QByteArray& buffer, Request& request)
{
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return false;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    QHash<QByteArray, QByteArray> headers;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    // Without a Content-Length this is 0, and the request ends at its blank line.
    const qsizetype contentLength = headers.value("content-length").toLongLong();
    const qsizetype bodyStart = headerEnd + 4;
    // Nothing has been taken off the buffer yet, so the headers are simply parsed again when more
    // arrives. With headerEnd 50 and a length of 10, the body starts at 54 and 64 bytes are
    // needed.
    if (buffer.size() < bodyStart + contentLength)
        return false;
    request = Request { requestLine.value(0), requestLine.value(1), headers, buffer.mid(bodyStart, contentLength) };
    buffer.remove(0, bodyStart + contentLength);
    return true;
}

void LoopbackHttpServer::answer(QTcpSocket* socket, const Reply& reply)
{
    switch (reply.kind) {
    case Reply::Kind::Answer: {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + " " + reason(reply.status)
            + "\r\nContent-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
        if (!reply.contentType.isEmpty())
            head += "Content-Type: " + reply.contentType + "\r\n";
        if (!reply.location.isEmpty())
            head += "Location: " + reply.location + "\r\n";
        socket->write(head + "\r\n" + reply.body);
        break;
    }
    case Reply::Kind::Close:
        // Drops the connection with nothing written, so the client sees a network error and not a
        // status.
        socket->abort();
        break;
    case Reply::Kind::Hold:
        m_held.push_back(socket);
        break;
    }
}
