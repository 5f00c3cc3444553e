/*
 * Runs one log-in through a web view and turns the address it comes back to into a session or
 * nothing. The constructor builds the dialog's address with a fresh random state; start() watches
 * the view's location changes, cancels the navigation that reaches the redirect address and hands
 * that URL on to be read. The state must match before a token is accepted, and the outcome reaches
 * the callback in a later turn of the run loop.
 */
#include "shell/qt/FacebookLogin.h"

#include "stage/core/Log.h"
#include "stage/core/RunLoop.h"
#include "stage/platform/LocationChangeEvent.h"
#include "stage/platform/WebView.h"

#include <QRandomGenerator>
#include <QUrlQuery>

namespace {
// 128 random bits from the system's source, as hex.
QString unguessableState()
{
    QByteArray bytes(16, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return QString::fromLatin1(bytes.toHex());
}

QUrl sameAddress(const QUrl& url)
{
    // Leaves scheme, host, port and path to compare, since the answer itself arrives in the query
    // or the fragment.
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
}
}

FacebookLogin::FacebookLogin(Addresses addresses, const QString& appId, const QStringList& permissions, std::shared_ptr<stage::WebView> view,
    stage::FacebookClient::SessionCallback done)
    : m_addresses(std::move(addresses))
    , m_state(unguessableState())
    , m_view(std::move(view))
    , m_done(std::move(done))
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("client_id"), appId);
    query.addQueryItem(QStringLiteral("redirect_uri"), m_addresses.redirect.toString(QUrl::FullyEncoded));
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("token"));
    query.addQueryItem(QStringLiteral("scope"), permissions.join(QLatin1Char(',')));
    query.addQueryItem(QStringLiteral("state"), m_state);
    query.addQueryItem(QStringLiteral("display"), QStringLiteral("touch"));
    m_dialogUrl = m_addresses.dialog;
    m_dialogUrl.setQuery(query);
}

FacebookLogin::~FacebookLogin() = default;

void FacebookLogin::start()
{
    // The watch is set before the dialog loads, so that no navigation of this log-in goes
    // unchecked.
    m_watch = m_view->on(stage::Events::LocationChanging, [this](stage::Event& e) {
        const QUrl& url = static_cast<stage::LocationChangeEvent&>(e).location();
        if (!comesBack(url))
            return;
        e.preventDefault();
        cameBack(url);
    });
    m_view->loadUrl(m_dialogUrl);
}

bool FacebookLogin::comesBack(const QUrl& url) const
{
    return url.scheme() == QLatin1String("https") && sameAddress(url) == sameAddress(m_addresses.redirect);
}

void FacebookLogin::cameBack(const QUrl& url)
{
    // One answer ends the watch, so a second navigation to the redirect address cannot call back
    // again.
    m_watch.reset();
    // The token comes in the fragment; a refusal may come in the query.
    const QUrlQuery answer(url.fragment(QUrl::FullyEncoded));
    const QUrlQuery query(url.query(QUrl::FullyEncoded));
    std::optional<stage::FacebookClient::Session> session;
    const QString token = answer.queryItemValue(QStringLiteral("access_token"), QUrl::FullyDecoded);
    // A refusal carries the state in the query, a token in the fragment.
    const QString state = answer.hasQueryItem(QStringLiteral("state")) ? answer.queryItemValue(QStringLiteral("state"))
                                                                        : query.queryItemValue(QStringLiteral("state"));
    if (state != m_state)
        stage::Log::debug(stage::facebookLog(), QStringLiteral("a log-in answer without this log-in's state was refused"));
    else if (query.hasQueryItem(QStringLiteral("error")) || answer.hasQueryItem(QStringLiteral("error")) || token.isEmpty())
        stage::Log::debug(stage::facebookLog(), QStringLiteral("the log-in ended without a session"));
    else
        session = stage::FacebookClient::Session { token,
            expiryOf(answer.queryItemValue(QStringLiteral("expires_in")), stage::RunLoop::instance().clock().epochMs()) };
    // Later, not from inside the view's own navigation: the answer may end the view.
    stage::RunLoop::instance().callLater(0, [alive = std::weak_ptr<const bool>(m_alive), done = m_done, session] {
        // The closure has its own copies of the callback and the session, so the callback may
        // destroy this log-in while it runs.
        if (alive.lock())
            done(session);
    });
}

double FacebookLogin::expiryOf(const QString& expiresIn, double nowEpochMs)
{
    bool number = false;
    const qint64 seconds = expiresIn.toLongLong(&number);
    // For example, "3600" at 1000000 gives 4600000, while "0", a negative number or text that is
    // no number gives 0.
    return number && seconds > 0 ? nowEpochMs + static_cast<double>(seconds) * 1000 : 0;
}
