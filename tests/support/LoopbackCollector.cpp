#include "support/LoopbackCollector.h"

#include <QTcpSocket>

LoopbackCollector::LoopbackCollector(Answer answer)
    : m_answer(answer)
{
    m_server.listen(QHostAddress::LocalHost);
    QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { accept(); });
}

LoopbackCollector::~LoopbackCollector()
{
    for (const auto& connection : m_connections)
        QObject::disconnect(connection->socket, nullptr, nullptr, nullptr);
}

QUrl LoopbackCollector::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/collect").arg(m_server.serverPort()));
}

void LoopbackCollector::releaseHeld()
{
    const std::vector<QTcpSocket*> held = std::move(m_held);
    m_held.clear();
    for (QTcpSocket* socket : held)
        if (socket->state() == QAbstractSocket::ConnectedState)
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
}

void LoopbackCollector::accept()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        m_connections.push_back(std::make_unique<Connection>(Connection { socket, {} }));
        Connection* connection = m_connections.back().get();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, connection] { read(*connection); });
    }
}

void LoopbackCollector::read(Connection& connection)
{
    connection.buffer += connection.socket->readAll();
    Request request;
    while (takeRequest(connection.buffer, request)) {
        m_requests.push_back(request);
        answer(connection.socket);
    }
}

bool LoopbackCollector::takeRequest(QByteArray& buffer, Request& request)
{
    const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return false;
    const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    qsizetype contentLength = 0;
    QByteArray contentType;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        const QByteArray name = lines[i].left(colon).trimmed().toLower();
        const QByteArray value = lines[i].mid(colon + 1).trimmed();
        if (name == "content-length")
            contentLength = value.toLongLong();
        else if (name == "content-type")
            contentType = value;
    }
    const qsizetype bodyStart = headerEnd + 4;
    if (buffer.size() < bodyStart + contentLength)
        return false;
    request = Request { requestLine.value(0), requestLine.value(1), contentType, buffer.mid(bodyStart, contentLength) };
    buffer.remove(0, bodyStart + contentLength);
    return true;
}

void LoopbackCollector::answer(QTcpSocket* socket)
{
    switch (m_answer) {
    case Answer::Ok:
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n");
        break;
    case Answer::ServerError:
        socket->write("HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n\r\n");
        break;
    case Answer::Close:
        socket->abort();
        break;
    case Answer::Hold:
        m_held.push_back(socket);
        break;
    }
}
