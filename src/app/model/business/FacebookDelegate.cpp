/*
 * Runs a Facebook share as a chain of client callbacks, dialogs and bus events. initFacebook()
 * opens a web view and asks the client for a session; sessionArrived() either announces the log-in
 * on the bus or goes on to loginUser(), and posted() reports how post() ended. Each callback
 * carries the number its share had when it was started, and current() drops those of an earlier or
 * cancelled share. The surface is held weakly, so openWebView() gives null once it is gone.
 */
#include "app/model/business/FacebookDelegate.h"

#include "app/Main.h"
#include "app/control/EventController.h"
#include "app/events/ApplicationEvent.h"
#include "app/events/ViewEvent.h"
#include "app/model/DataModel.h"
#include "app/view/modal/ModalWindow.h"
#include "app/view/webscreen/WebNavigationBar.h"
#include "stage/display/BitmapData.h"
#include "stage/display/Stage.h"
#include "stage/platform/WebView.h"

#include <stdexcept>

class FacebookDelegate::SingletonEnforcer { };

const FacebookDelegate::SingletonEnforcer FacebookDelegate::s_token;

namespace {
// A "Sharing" dialog in place of the one that is open.
void showDialog(const QString& body, const std::shared_ptr<ModalButton>& button)
{
    ViewEvent open(ViewEvent::DISPLAY_MODAL_WINDOW, std::make_shared<ModalWindow>(FacebookDelegate::SHARING, body, ModalButtonList { button }));
    EventController::getInstance().dispatchEvent(open);
}

std::shared_ptr<ModalButton> okButton()
{
    return std::make_shared<ModalButton>(QStringLiteral("OK"), std::function<void()>(), ModalButton::CANCEL_BUTTON);
}

void closeDialog()
{
    ViewEvent close(ViewEvent::CLOSE_MODAL_WINDOW);
    EventController::getInstance().dispatchEvent(close);
}
}

FacebookDelegate::FacebookDelegate(const SingletonEnforcer* token)
{
    if (token != &s_token)
        throw std::logic_error("You cannot instantiate this class.");
}

FacebookDelegate::~FacebookDelegate() = default;

FacebookDelegate& FacebookDelegate::getInstance()
{
    static FacebookDelegate instance(&s_token);
    return instance;
}

int FacebookDelegate::NAV_HEIGHT()
{
    // The cast drops the fraction: a scale of 1.5 gives 111, and 1.33 gives 98 from 98.42.
    return static_cast<int>(74 * Main::appScale);
}

void FacebookDelegate::initFacebook(stage::Stage& surface)
{
    // Counting up first makes callbacks still due from the share before stale, even when this one
    // cannot start.
    ++m_share;
    _canceled = false;
    stage::FacebookClient* client = stage::FacebookClient::current();
    const QString appId = DataModel::FACEBOOK_APP_ID();
    if (appId.isEmpty() || !client) {
        // Nothing of this share acts later: it posts nothing.
        _canceled = true;
        showDialog(NOT_SET_UP_TEXT, okButton());
        return;
    }
    showDialog(CONNECTING_TEXT, std::make_shared<ModalButton>(QStringLiteral("Cancel"), [this] { cancel(); }, ModalButton::CANCEL_BUTTON));
    // openWebView() takes the surface from here, so it must be set before the call.
    _stage = surface.sharedFromThis();
    openWebView();
    client->init(appId, [this, share = m_share](const Session& session) { sessionArrived(share, session); });
}

void FacebookDelegate::sessionArrived(unsigned share, const Session& session)
{
    if (!current(share))
        return;
    if (session) {
        // The view and bar go before the event, so a listener that posts at once runs with the
        // log-in already off the surface.
        removeWebView();
        ApplicationEvent complete(ApplicationEvent::FACEBOOK_AUTHENTICATION_COMPLETE);
        EventController::getInstance().dispatchEvent(complete);
        return;
    }
    // A log-in that ended without a session starts another, until one succeeds or the share is cancelled.
    if (const auto surface = std::static_pointer_cast<stage::Stage>(_stage.lock()))
        loginUser(*surface);
}

void FacebookDelegate::loginUser(stage::Stage& surface)
{
    stage::FacebookClient* client = stage::FacebookClient::current();
    if (!client)
        return;
    _stage = surface.sharedFromThis();
    client->setSessionKeeping(true);
    // With the surface gone there is no view, and no log-in starts. m_webView keeps its own
    // reference to the view handed over.
    if (auto view = openWebView())
        client->login([this, share = m_share](const Session& session) { sessionArrived(share, session); }, _extendedPermissions, std::move(view));
}

void FacebookDelegate::post(const FacebookPostData& data)
{
    stage::FacebookClient* client = stage::FacebookClient::current();
    // The flag also stands after a share that found no application id or client.
    if (_canceled || !client)
        return;
    auto done = [this, share = m_share](const stage::FacebookClient::Result& result) { posted(share, result); };
    if (data.image) {
        client->api(QStringLiteral("/me/photos"),
            { { QStringLiteral("access_token"), client->accessToken() }, { QStringLiteral("message"), data.message },
                { QStringLiteral("fileName"), QStringLiteral("FILE_NAME") }, { QStringLiteral("image"), data.image->image() } },
            QStringLiteral("POST"), done);
    } else {
        client->postData(QStringLiteral("/me/feed"), { { QStringLiteral("message"), data.message } }, done);
    }
}

void FacebookDelegate::posted(unsigned share, const stage::FacebookClient::Result& result)
{
    if (!current(share))
        return;
    removeWebView();
    showDialog(result.success ? POSTED_TEXT : NOT_POSTED_TEXT, okButton());
}

std::shared_ptr<stage::WebView> FacebookDelegate::openWebView()
{
    // A view left from an earlier step is disposed even when no new one can be made.
    if (m_webView)
        m_webView->dispose();
    m_webView.reset();
    const auto surface = std::static_pointer_cast<stage::Stage>(_stage.lock());
    if (!surface)
        return nullptr;
    m_webView = stage::WebView::create();
    // The page takes what the bar leaves: on a 640 by 1136 surface with a bar of 74 it starts at y
    // 74 and is 1062 high.
    m_webView->setViewPort(QRect(0, NAV_HEIGHT(), static_cast<int>(surface->stageWidth()), static_cast<int>(surface->stageHeight()) - NAV_HEIGHT()));
    m_webView->attach();
    m_webView->assignFocus();
    showBackBar();
    return m_webView;
}

void FacebookDelegate::showBackBar()
{
    const auto surface = std::static_pointer_cast<stage::Stage>(_stage.lock());
    // The bar is kept between views and made anew when the surface differs; the new subscription
    // then replaces the old one. openWebView() has already checked that the surface exists.
    if (!_backMenuOnly || m_backBarSurface.lock() != surface) {
        _backMenuOnly = std::make_shared<WebNavigationBar>();
        m_backBarSurface = surface;
        // The share goes on: a session or result still to come still acts.
        m_backPress = _backMenuOnly->onBack([this] {
            closeDialog();
            removeWebView();
        });
    }
    surface->addChild(_backMenuOnly); // on top of everything
    _backMenuOnly->setVisible(true);
}

void FacebookDelegate::cancel()
{
    // Set before anything closes, so a callback that arrives during the closing is already
    // refused.
    _canceled = true;
    closeDialog();
    removeWebView();
}

void FacebookDelegate::removeWebView()
{
    // The bar is hidden, not dropped, so the next view on this surface can use it again.
    if (_backMenuOnly)
        _backMenuOnly->setVisible(false);
    if (m_webView)
        m_webView->dispose();
    m_webView.reset();
}
