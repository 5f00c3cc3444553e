#pragma once

#include "stage/core/Subscription.h"
#include "stage/platform/Forward.h"

#include <QImage>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace stage {

// The app's way to Facebook: log-in in a web view, the session kept for later
// shares, and calls of Facebook's web API (the Graph API). The running shell
// installs the client. Every callback comes later, on the app thread, never
// from inside the call that asked for it.
class FacebookClient {
public:
    // A logged-in user's session. The token is a secret: it is never logged.
    struct Session {
        QString accessToken;
        // When it ends, in milliseconds since 1970; 0 when Facebook did not say.
        double expiresEpochMs = 0;

        bool operator==(const Session&) const = default;
    };
    // A session, or none when there is no usable one.
    using SessionCallback = std::function<void(const std::optional<Session>&)>;

    // A text, or a picture that is sent as an uploaded JPEG file.
    using Value = std::variant<QString, QImage>;
    using Parameters = std::vector<std::pair<QString, Value>>;
    // A success result (Facebook's reply) or a failure (what went wrong, for the log).
    struct Result {
        std::optional<QJsonObject> success;
        QString failure;
    };
    using ResultCallback = std::function<void(const Result&)>;

    virtual ~FacebookClient();

    // The client serves until the subscription ends; one installed later serves
    // instead while it lasts.
    [[nodiscard]] static Subscription install(std::shared_ptr<FacebookClient> client);
    // The serving client, or null when no shell installed one.
    static FacebookClient* current();

    // Starts the client for the application id; the callback receives the kept
    // session, or none when no usable one is kept.
    virtual void init(const QString& appId, SessionCallback callback) = 0;
    // On (the default): a log-in's session is kept, and found again by the next init.
    virtual void setSessionKeeping(bool keep) = 0;
    // Shows Facebook's log-in for the permissions in the web view, which the
    // caller has placed; the callback receives the session, or none when the
    // log-in ended without one. A new log-in replaces one under way.
    virtual void login(SessionCallback callback, const QStringList& permissions, std::shared_ptr<WebView> webView) = 0;
    // The current session's access token, or empty.
    virtual QString accessToken() const = 0;
    // A call of the web API: a path ("/me/photos"), its parameters and a method ("POST").
    virtual void api(const QString& path, const Parameters& parameters, const QString& method, ResultCallback callback) = 0;
    // Posts the parameters to a path of the web API, with the current session.
    virtual void postData(const QString& path, const Parameters& parameters, ResultCallback callback) = 0;
};

} // namespace stage
