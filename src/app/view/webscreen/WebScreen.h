#pragma once

#include "app/view/ScreenBase.h"
#include "stage/platform/Forward.h"

class WebNavigationBar;

// A web page inside the app, under a bar with a back button. The bar stands
// on the top level of the display, above every screen and dialog, from the
// moment the screen is on the display until it leaves it, so it does not
// slide; the page is the system's web view below the bar, shown at once, from
// the first showing until the screen is disposed, and hidden while the
// screen moves.
class WebScreen : public ScreenBase {
public:
    explicit WebScreen(QString url = {});
    ~WebScreen() override;

    void onAdded() override;
    void dispose() override;
    void transitionStart() override;
    void transitionComplete() override;

    const QString& url() const { return _url; }
    const std::shared_ptr<stage::WebView>& webView() const { return m_webView; }
    const std::shared_ptr<WebNavigationBar>& navigation() const { return m_navigation; }

protected:
    void onAddedToStage() override;
    void onRemovedFromStage() override;

private:
    void showNavigation();
    void removeNavigation();

    QString _url;
    std::shared_ptr<WebNavigationBar> m_navigation;
    std::shared_ptr<stage::WebView> m_webView;
    stage::Subscription m_back;
};
