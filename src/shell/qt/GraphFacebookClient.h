#pragma once

#include "shell/qt/FacebookLogin.h"
#include "stage/platform/FacebookClient.h"

#include <QNetworkAccessManager>
#include <QUrl>
#include <memory>

class QNetworkReply;

// The device's Facebook client: the log-in in the app's web view
// (FacebookLogin), the session kept in the private storage (the key-value
// store "facebookSession", written owner-only), and Graph API calls on Qt
// Network with TLS checked as always. A call with a picture is a multipart
// upload (the picture as a JPEG file named by the "fileName" parameter); any
// other is a form post (or a query for GET); the session's token is added as
// "access_token" where the parameters lack one. A reply is a success when it
// is an HTTP success holding a JSON object without "error"; a redirect is
// never followed (the call fails with its status). A reply saying
// the token is no good (OAuthException 190) forgets the kept session, so the
// next share logs in again. No debug line ever holds the token.
class GraphFacebookClient final : public stage::FacebookClient, public std::enable_shared_from_this<GraphFacebookClient> {
public:
    struct Settings {
        // The Graph API's base address, its version included. Only https, or
        // plain http to the loopback address (tests), is ever called.
        QUrl graphUrl;
        FacebookLogin::Addresses login {
            .dialog = QUrl(QStringLiteral("https://www.facebook.com/v19.0/dialog/oauth")),
            .redirect = QUrl(QStringLiteral("https://www.facebook.com/connect/login_success.html")),
        };
        int timeoutMs = 60000;
    };

    static inline const QString SESSION_STORE = QStringLiteral("facebookSession");

    explicit GraphFacebookClient(Settings settings);
    ~GraphFacebookClient() override;

    void init(const QString& appId, SessionCallback callback) override;
    void setSessionKeeping(bool keep) override { m_keepSession = keep; }
    void login(SessionCallback callback, const QStringList& permissions, std::shared_ptr<stage::WebView> webView) override;
    QString accessToken() const override;
    void api(const QString& path, const Parameters& parameters, const QString& method, ResultCallback callback) override;
    void postData(const QString& path, const Parameters& parameters, ResultCallback callback) override;

    // Whether calls may go to that address.
    static bool isSafeGraphUrl(const QUrl& url);

private:
    std::optional<Session> keptSession() const;
    void keep(const Session& session);
    void forgetKeptSession();
    void loggedIn(const std::optional<Session>& session, const SessionCallback& callback);
    void answered(QNetworkReply* reply, const QString& call, const ResultCallback& callback);
    // Calls back later on the app thread, as every answer comes.
    void later(std::function<void()> fn);
    // The text with the token, wherever it stands, cut out.
    QString withoutToken(QString text) const;

    Settings m_settings;
    QString m_appId;
    bool m_keepSession = true;
    std::optional<Session> m_session;
    std::unique_ptr<FacebookLogin> m_login;
    QNetworkAccessManager m_network;
};
