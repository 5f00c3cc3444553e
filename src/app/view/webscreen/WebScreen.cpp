/*
 * Joins two parts with separate lives: the system web view, made in onAdded and kept until
 * disposal, and the navigation bar, which is put on the stage and taken off as the screen comes
 * and goes. Transitions only switch the web view's visibility, so the page stays loaded.
 */
#include "app/view/webscreen/WebScreen.h"

#include "app/control/EventController.h"
#include "app/events/ViewEvent.h"
#include "app/view/webscreen/WebNavigationBar.h"
#include "stage/display/Stage.h"
#include "stage/platform/WebView.h"

#include <QUrl>
#include <cmath>

WebScreen::WebScreen(QString url)
    : _url(std::move(url))
{
    setClassName(QStringLiteral("WebScreen"));
}

WebScreen::~WebScreen()
{
    // Covers a screen destroyed without dispose, which would have cleared the pointer.
    if (m_webView)
        m_webView->dispose();
}

void WebScreen::onAdded()
{
    ScreenBase::onAdded();
    // The page's ground, for the moments the page is not shown (loading, the screen moving).
    graphics().beginFill(0xFFFFFF);
    graphics().drawRect(0, 0, deviceSize.width(), deviceSize.height());
    graphics().endFill();
    // On the top level once the screen is on the display (onAddedToStage, next).
    m_navigation = std::make_shared<WebNavigationBar>();
    // The view port takes whole pixels: a bar 88.6 high gives 89, leaving 911 of a 1000 high
    // device to the page.
    const int top = static_cast<int>(std::round(m_navigation->barHeight()));
    m_webView = stage::WebView::create();
    m_webView->setViewPort(QRect(0, top, static_cast<int>(deviceSize.width()), static_cast<int>(deviceSize.height()) - top));
    if (!_url.isEmpty())
        m_webView->loadUrl(QUrl(_url));
    m_webView->attach();
}

void WebScreen::onAddedToStage()
{
    if (m_navigation)
        showNavigation();
}

void WebScreen::onRemovedFromStage()
{
    removeNavigation();
}

void WebScreen::showNavigation()
{
    stage()->addChild(m_navigation);
    m_back = m_navigation->onBack([] {
        ViewEvent previous(ViewEvent::SHOW_PREVIOUS_SCREEN);
        EventController::getInstance().dispatchEvent(previous);
    });
}

// Runs both on leaving the stage and from dispose; the parent check makes the second run harmless.
void WebScreen::removeNavigation()
{
    m_back.reset();
    if (m_navigation && m_navigation->parent())
        m_navigation->parent()->removeChild(m_navigation.get());
}

void WebScreen::transitionStart()
{
    if (m_webView)
        m_webView->setVisible(false);
}

void WebScreen::transitionComplete()
{
    if (m_webView)
        m_webView->setVisible(true);
}

void WebScreen::dispose()
{
    endLifecycleHooks();
    removeNavigation();
    m_navigation.reset();
    if (m_webView)
        m_webView->dispose();
    m_webView.reset();
}
