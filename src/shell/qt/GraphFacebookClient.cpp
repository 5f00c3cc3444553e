/*
 * Logs in to Facebook, keeps the session between runs and sends Graph API calls. init() restores a
 * stored session for the app id, login() replaces it through a FacebookLogin, and api() adds its
 * token to the parameters and sends them as a query, a form or a multipart body. Replies come back
 * to answered(), which makes each a success or a failure and drops the session when the service
 * rejects the token. These steps share m_session, and init() has to run before login(), since the
 * dialog and the store both use the app id.
 */
#include "shell/qt/GraphFacebookClient.h"

#include "stage/core/Log.h"
#include "stage/core/RunLoop.h"
#include "stage/platform/KeyValueStore.h"
#include "stage/platform/Platform.h"

#include <QBuffer>
#include <QHostAddress>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QUrlQuery>
#include <algorithm>

namespace {
const QString ACCESS_TOKEN = QStringLiteral("access_token");
const QString FILE_NAME = QStringLiteral("fileName");
constexpr int INVALID_TOKEN = 190;

bool holds(const stage::FacebookClient::Parameters& parameters, const QString& name)
{
    return std::any_of(parameters.begin(), parameters.end(), [&](const auto& parameter) { return parameter.first == name; });
}

bool holdsPicture(const stage::FacebookClient::Parameters& parameters)
{
    return std::any_of(parameters.begin(), parameters.end(), [](const auto& parameter) { return std::holds_alternative<QImage>(parameter.second); });
}

QByteArray jpeg(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 90);
    return bytes;
}

// A form-data header value's name or file name, which must not end the quoted string.
QString quoted(QString text)
{
    text.remove(QLatin1Char('"')).remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Texts become plain fields and images JPEG parts. The last text parameter called "fileName" names
// every picture and is also sent as a field itself. The caller takes over the form.
QHttpMultiPart* multipart(const stage::FacebookClient::Parameters& parameters)
{
    auto* form = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QString fileName = QStringLiteral("photo.jpg");
    for (const auto& [name, value] : parameters)
        if (name == FILE_NAME && std::holds_alternative<QString>(value))
            fileName = std::get<QString>(value);
    for (const auto& [name, value] : parameters) {
        QHttpPart part;
        if (const auto* picture = std::get_if<QImage>(&value)) {
            part.setHeader(QNetworkRequest::ContentDispositionHeader,
                QStringLiteral("form-data; name=%1; filename=%2").arg(quoted(name), quoted(fileName)));
            part.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("image/jpeg"));
            part.setBody(jpeg(*picture));
        } else {
            part.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=%1").arg(quoted(name)));
            part.setBody(std::get<QString>(value).toUtf8());
        }
        form->append(part);
    }
    return form;
}

// Names and values are percent-encoded here because QUrlQuery leaves a plus as it stands, which a
// form reader takes for a space: "a+b" goes out as "a%2Bb". Pictures are left out.
QByteArray formBody(const stage::FacebookClient::Parameters& parameters)
{
    QUrlQuery query;
    for (const auto& [name, value] : parameters)
        if (const auto* text = std::get_if<QString>(&value))
            query.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(name)), QString::fromLatin1(QUrl::toPercentEncoding(*text)));
    return query.toString(QUrl::FullyEncoded).toLatin1();
}
}

GraphFacebookClient::GraphFacebookClient(Settings settings)
    : m_settings(std::move(settings))
{
    // Every call carries the token: a redirect must not send it anywhere else,
    // so it is answered as the failure it is.
    m_network.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

GraphFacebookClient::~GraphFacebookClient() = default;

bool GraphFacebookClient::isSafeGraphUrl(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    // Only a numeric loopback address passes; a name such as "localhost" does not parse as a
    // QHostAddress.
    return url.scheme() == QLatin1String("http") && QHostAddress(url.host()).isLoopback();
}

void GraphFacebookClient::init(const QString& appId, SessionCallback callback)
{
    m_appId = appId;
    // The app id must be set first, because keptSession() compares it with the stored one.
    m_session = keptSession();
    later([callback = std::move(callback), session = m_session] { callback(session); });
}

void GraphFacebookClient::login(SessionCallback callback, const QStringList& permissions, std::shared_ptr<stage::WebView> webView)
{
    // A new log-in replaces one still under way, whose callback then never runs.
    m_login = std::make_unique<FacebookLogin>(m_settings.login, m_appId, permissions, std::move(webView),
        [this, callback = std::move(callback)](const std::optional<Session>& session) { loggedIn(session, callback); });
    m_login->start();
}

void GraphFacebookClient::loggedIn(const std::optional<Session>& session, const SessionCallback& callback)
{
    // A log-in that ends without a session leaves the earlier one in place.
    if (session) {
        m_session = session;
        if (m_keepSession)
            keep(*session);
    }
    // The log-in is over; the callback may start the next one.
    const SessionCallback done = callback;
    // Moved out first, so that a login() made from the callback finds m_login free while this
    // log-in lives until the callback returns.
    std::unique_ptr<FacebookLogin> finished = std::move(m_login);
    done(session);
}

QString GraphFacebookClient::accessToken() const
{
    return m_session ? m_session->accessToken : QString();
}

void GraphFacebookClient::api(const QString& path, const Parameters& parameters, const QString& method, ResultCallback callback)
{
    const QString call = method.toUpper() + QLatin1Char(' ') + path;
    if (!isSafeGraphUrl(m_settings.graphUrl)) {
        later([callback = std::move(callback)] { callback({ std::nullopt, QStringLiteral("the Graph API address is not https") }); });
        return;
    }
    // The token goes into a copy, and an access_token given by the caller wins over the session's.
    Parameters sent = parameters;
    if (!holds(sent, ACCESS_TOKEN) && m_session)
        sent.emplace_back(ACCESS_TOKEN, m_session->accessToken);

    QUrl url = m_settings.graphUrl;
    // setPath() replaces the whole path, so the base's own goes in front: "/v1" and "/me" give
    // "/v1/me". The given path must bring its leading slash.
    url.setPath(url.path() + path);
    QNetworkRequest request;
    request.setTransferTimeout(m_settings.timeoutMs);
    QNetworkReply* reply = nullptr;
    if (method.compare(QLatin1String("GET"), Qt::CaseInsensitive) == 0) {
        url.setQuery(QString::fromLatin1(formBody(sent)));
        request.setUrl(url);
        reply = m_network.get(request);
    } else if (holdsPicture(sent)) {
        request.setUrl(url);
        QHttpMultiPart* form = multipart(sent);
        reply = m_network.sendCustomRequest(request, method.toUpper().toLatin1(), form);
        // Qt reads the form while it sends, so the form has to live as long as the reply, which
        // now deletes it.
        form->setParent(reply);
    } else {
        request.setUrl(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
        reply = m_network.sendCustomRequest(request, method.toUpper().toLatin1(), formBody(sent));
    }
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply, call, callback = std::move(callback)] { answered(reply, call, callback); });
}

void GraphFacebookClient::postData(const QString& path, const Parameters& parameters, ResultCallback callback)
{
    api(path, parameters, QStringLiteral("POST"), std::move(callback));
}

void GraphFacebookClient::answered(QNetworkReply* reply, const QString& call, const ResultCallback& callback)
{
    // This runs inside the reply's own finished signal, so the reply may only be deleted later.
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An answer that is not a JSON object, such as an array, becomes an empty object here and so
    // fails the test below even with status 200.
    const QJsonObject body = QJsonDocument::fromJson(reply->readAll()).object();
    const QJsonObject error = body.value(QStringLiteral("error")).toObject();
    Result result;
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300 && !body.isEmpty() && error.isEmpty()) {
        result.success = body;
        callback(result);
        return;
    }
    if (!error.isEmpty())
        result.failure = QStringLiteral("%1 %2: %3").arg(error.value(QStringLiteral("type")).toString()).arg(error.value(QStringLiteral("code")).toInt()).arg(error.value(QStringLiteral("message")).toString());
    else if (reply->error() != QNetworkReply::NoError)
        result.failure = reply->errorString();
    else
        result.failure = QStringLiteral("an answer that is not a result (HTTP %1)").arg(status);
    // This has to come before the session is dropped below, since withoutToken() looks for the
    // session's token. Qt's error text can quote the request's URL, which holds the token for a
    // GET.
    result.failure = withoutToken(result.failure);
    stage::Log::debug(stage::facebookLog(), QStringLiteral("%1 failed: %2").arg(call, result.failure));
    // The session goes before the callback runs, so accessToken() is already empty there.
    if (error.value(QStringLiteral("code")).toInt() == INVALID_TOKEN) {
        m_session.reset();
        forgetKeptSession();
    }
    callback(result);
}

void GraphFacebookClient::later(std::function<void()> fn)
{
    // The client must be owned by a shared_ptr: otherwise weak_from_this() is empty and no
    // deferred callback runs.
    stage::RunLoop::instance().callLater(0, [alive = weak_from_this(), fn = std::move(fn)] {
        if (alive.lock())
            fn();
    });
}

QString GraphFacebookClient::withoutToken(QString text) const
{
    if (m_session && !m_session->accessToken.isEmpty())
        text.replace(m_session->accessToken, QStringLiteral("..."));
    return text;
}

std::optional<stage::FacebookClient::Session> GraphFacebookClient::keptSession() const
{
    stage::KeyValueStore& store = stage::Platform::keyValueStore(SESSION_STORE);
    const QString token = store.value(ACCESS_TOKEN).value_or(QString());
    if (token.isEmpty() || store.value(QStringLiteral("appId")).value_or(QString()) != m_appId)
        return std::nullopt;
    const double expires = store.value(QStringLiteral("expires")).value_or(QString()).toDouble();
    // An expiry of 0 means that none was given, so such a session is restored whatever the clock
    // says.
    if (expires != 0 && expires <= stage::RunLoop::instance().clock().epochMs())
        return std::nullopt;
    return Session { token, expires };
}

void GraphFacebookClient::keep(const Session& session)
{
    stage::KeyValueStore& store = stage::Platform::keyValueStore(SESSION_STORE);
    store.setValue(QStringLiteral("appId"), m_appId);
    // Fixed notation keeps every digit; the default of six significant digits would turn
    // 1700000123456 into 1.7e+12.
    store.setValue(QStringLiteral("expires"), QString::number(session.expiresEpochMs, 'f', 0));
    store.setValue(ACCESS_TOKEN, session.accessToken);
}

void GraphFacebookClient::forgetKeptSession()
{
    // An empty token is enough for keptSession() to find no session, so the app id and expiry can
    // stay.
    stage::Platform::keyValueStore(SESSION_STORE).setValue(ACCESS_TOKEN, QString());
}
