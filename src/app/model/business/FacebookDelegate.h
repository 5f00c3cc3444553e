#pragma once

#include "app/model/data/facebook/FacebookPostData.h"
#include "stage/core/Subscription.h"
#include "stage/display/Forward.h"
#include "stage/platform/FacebookClient.h"

#include <QStringList>
#include <memory>
#include <optional>

class WebNavigationBar;

// The app's one connection to Facebook. A share calls initFacebook, waits for
// "facebook_authentication_complete" on the bus and then calls post. Meanwhile
// a "Sharing" dialog says it connects; a web view under a back bar shows
// until a kept session is found or Facebook's log-in ends (a log-in without a
// session starts another); the result is told in a dialog that replaces it.
// The dialog's Cancel ends the share: nothing of it acts afterwards. The back
// bar's button closes the dialog and the web view but leaves the share
// running. With no application id in the build, or no Facebook client on the
// device, a share says so in a dialog and nothing opens.
class FacebookDelegate {
    class SingletonEnforcer;

public:
    static FacebookDelegate& getInstance();
    // Only getInstance holds the token; any other construction throws
    // std::logic_error("You cannot instantiate this class.").
    explicit FacebookDelegate(const SingletonEnforcer* token);
    ~FacebookDelegate();

    // Starts a share on the surface (the stage the app is on), which shows the
    // web view and the back bar.
    void initFacebook(stage::Stage& surface);
    // Starts Facebook's log-in (the delegate's own next step when no session is kept).
    void loginUser(stage::Stage& surface);
    // Sends the record's message, with its image as a photo post, else as a status post.
    void post(const FacebookPostData& data);
    // Hides the back bar and takes the web view off the surface.
    void removeWebView();

    // The band at the top of the surface left to the back bar, in screen pixels (whole).
    static int NAV_HEIGHT();
    static inline const QString SHARING = QStringLiteral("Sharing");
    static inline const QString CONNECTING_TEXT = QStringLiteral("Connecting to Facebook, please wait...");
    static inline const QString POSTED_TEXT = QStringLiteral("Your message was posted to Facebook.");
    static inline const QString NOT_POSTED_TEXT = QStringLiteral("Your message could not be posted to Facebook.");
    static inline const QString NOT_SET_UP_TEXT = QStringLiteral("Facebook sharing is not set up in this build of Bumblekin.");

    const std::shared_ptr<stage::WebView>& webView() const { return m_webView; }
    const std::shared_ptr<WebNavigationBar>& backBar() const { return _backMenuOnly; }

private:
    using Session = std::optional<stage::FacebookClient::Session>;

    // Callbacks of the client that arrive for this share, and not after a cancel.
    bool current(unsigned share) const { return share == m_share && !_canceled; }
    void sessionArrived(unsigned share, const Session& session);
    void posted(unsigned share, const stage::FacebookClient::Result& result);
    std::shared_ptr<stage::WebView> openWebView();
    void showBackBar();
    void cancel();

    std::weak_ptr<stage::DisplayObject> _stage;
    std::shared_ptr<stage::WebView> m_webView;
    // The web view's bar with its Back button, made once for each surface.
    std::shared_ptr<WebNavigationBar> _backMenuOnly;
    std::weak_ptr<stage::DisplayObject> m_backBarSurface;
    stage::Subscription m_backPress;
    bool _canceled = false;
    // Which share the client's callbacks belong to: each initFacebook starts a new one.
    unsigned m_share = 0;
    const QStringList _extendedPermissions { QStringLiteral("publish_stream"), QStringLiteral("user_website"), QStringLiteral("user_status"),
        QStringLiteral("user_about_me") };

    static const SingletonEnforcer s_token;
};
