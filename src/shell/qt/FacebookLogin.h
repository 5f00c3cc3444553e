#pragma once

#include "stage/core/Subscription.h"
#include "stage/platform/FacebookClient.h"

#include <QUrl>
#include <memory>

// Facebook's log-in dialog in a web view, for the token of a client that runs
// on the device (OAuth's implicit grant): the dialog's address names the app,
// the permissions, the address to come back to and a state nobody can guess.
// The way back to that address never loads: its fragment holds the token. An
// address anywhere else is an ordinary page of the log-in. A way back whose
// state is not this log-in's (a page forging one), or that holds an error or
// no token, ends the log-in without a session.
class FacebookLogin {
public:
    struct Addresses {
        QUrl dialog;
        QUrl redirect;
    };

    FacebookLogin(Addresses addresses, const QString& appId, const QStringList& permissions, std::shared_ptr<stage::WebView> view,
        stage::FacebookClient::SessionCallback done);
    ~FacebookLogin();
    FacebookLogin(const FacebookLogin&) = delete;
    FacebookLogin& operator=(const FacebookLogin&) = delete;

    // Shows the dialog. The callback runs once, when the view comes back; it
    // never runs after this object is gone.
    void start();
    // When the session a log-in gives ends: the clock's "now" plus Facebook's
    // seconds, 0 when it gave none.
    static double expiryOf(const QString& expiresIn, double nowEpochMs);

private:
    bool comesBack(const QUrl& url) const;
    void cameBack(const QUrl& url);

    Addresses m_addresses;
    QString m_state;
    QUrl m_dialogUrl;
    std::shared_ptr<stage::WebView> m_view;
    stage::FacebookClient::SessionCallback m_done;
    stage::Subscription m_watch;
    // Gone with this object, so a callback still due then does not run.
    std::shared_ptr<const bool> m_alive = std::make_shared<const bool>(true);
};
