// Whatever comes back from the Graph API (status line, headers and body, as
// raw bytes from a loopback server), the device's Facebook client must answer
// its call once with a success or a failure, never crash or hang, keep the
// token out of every failure and log line, and keep the session unless the
// reply was a failure.
#include "FuzzSupport.h"

#include "shell/qt/GraphFacebookClient.h"
#include "stage/core/Clock.h"
#include "stage/core/RunLoop.h"
#include "stage/platform/KeyValueStore.h"
#include "stage/platform/Platform.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QMutex>
#include <QNetworkProxyFactory>
#include <QTcpServer>
#include <QTcpSocket>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace {
const QString APP_ID = QStringLiteral("123456789012345");
const QString TOKEN = QStringLiteral("EAAJfuzzTOKEN0123456789abcdef");

// Every message of the run, from any thread (Qt Network has its own).
QStringList& messages()
{
    static QStringList lines;
    return lines;
}

QMutex& messagesMutex()
{
    static QMutex mutex;
    return mutex;
}

void keepMessage(QtMsgType, const QMessageLogContext&, const QString& text)
{
    QMutexLocker lock(&messagesMutex());
    messages().append(text);
}

bool loggedToken()
{
    QMutexLocker lock(&messagesMutex());
    for (const QString& line : messages())
        if (line.contains(TOKEN))
            return true;
    return false;
}

// A reply may redirect anywhere: every address but the loopback server's goes
// to a proxy that refuses at once, so the run never leaves the machine (nor
// waits on a name lookup).
class LoopbackOnly : public QNetworkProxyFactory {
public:
    explicit LoopbackOnly(quint16 port)
        : m_port(port)
    {
    }
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery& query) override
    {
        if (query.peerHostName() == QLatin1String("127.0.0.1") && query.peerPort() == m_port)
            return { QNetworkProxy::NoProxy };
        return { QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 1) };
    }

private:
    quint16 m_port;
};

// Answers each connection with the reply once its request has come whole
// (headers and the body their Content-Length gives), then closes it.
class RawReplyServer {
public:
    RawReplyServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
            }
        });
    }

    quint16 port() const { return m_server.serverPort(); }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/v19.0").arg(port())); }
    void setReply(QByteArray reply) { m_reply = std::move(reply); }

private:
    void read(QTcpSocket* socket)
    {
        QByteArray request = socket->property("request").toByteArray() + socket->readAll();
        socket->setProperty("request", request);
        const qsizetype headersEnd = request.indexOf("\r\n\r\n");
        if (headersEnd < 0)
            return;
        qsizetype length = 0;
        for (const QByteArray& line : request.left(headersEnd).split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        if (request.size() < headersEnd + 4 + length)
            return;
        socket->write(m_reply);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QByteArray m_reply;
};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureFuzzApplication();
    // All kept for the whole run, as the runtime is: one network thread throughout.
    static const bool logging = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("bumblekin.*.debug=false\nbumblekin.facebook.debug=true"));
        qInstallMessageHandler(keepMessage);
        stage::Platform::setStorageFolder(fuzzFolder());
        return true;
    }();
    (void)logging;
    static stage::ManualClock* clock = new stage::ManualClock(1.8e12);
    static stage::RunLoop* loop = new stage::RunLoop(*clock);
    static RawReplyServer* server = [] {
        auto* made = new RawReplyServer;
        QNetworkProxyFactory::setApplicationProxyFactory(new LoopbackOnly(made->port()));
        return made;
    }();
    static auto* client = new std::shared_ptr<GraphFacebookClient>(
        std::make_shared<GraphFacebookClient>(GraphFacebookClient::Settings { .graphUrl = server->url(), .timeoutMs = 10000 }));

    // A logged-in user, as a kept session gives one at the start.
    stage::KeyValueStore& store = stage::Platform::keyValueStore(GraphFacebookClient::SESSION_STORE);
    store.setValue(QStringLiteral("appId"), APP_ID);
    store.setValue(QStringLiteral("expires"), QStringLiteral("0"));
    store.setValue(QStringLiteral("access_token"), TOKEN);
    bool initialised = false;
    (*client)->init(APP_ID, [&](const std::optional<stage::FacebookClient::Session>&) { initialised = true; });
    loop->advance(1);
    fuzzCheck(initialised && (*client)->accessToken() == TOKEN, "the kept session is in use");

    {
        QMutexLocker lock(&messagesMutex());
        messages().clear();
    }
    server->setReply(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    int answers = 0;
    stage::FacebookClient::Result result;
    (*client)->postData(QStringLiteral("/me/feed"), { { QStringLiteral("message"), QStringLiteral("Tummy time today") } },
        [&](const stage::FacebookClient::Result& answer) {
            ++answers;
            result = answer;
        });
    while (answers == 0)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    QCoreApplication::processEvents();
    loop->advance(1);

    fuzzCheck(answers == 1, "one answer for one call");
    fuzzCheck(result.success.has_value() != !result.failure.isEmpty(), "a success or a failure that says why");
    fuzzCheck(!result.failure.contains(TOKEN), "no token in a failure");
    fuzzCheck(!loggedToken(), "no token in a log line");
    fuzzCheck(!result.success || (*client)->accessToken() == TOKEN, "a success keeps the session");
    return 0;
}
