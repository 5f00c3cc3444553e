#pragma once

#include "stage/platform/WebView.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

class DeviceWindow;
class QWebEngineLoadingInfo;
class QWebEngineView;

// The device's web view: a QWebEngineView over the device window, where the
// stage's rectangle shows, kept there as the window resizes. Its page asks
// the stage's rules before every navigation of the main frame; a page that
// cannot be reached is replaced by the app's own page (assets/web), or by the
// offline copy kept for its address. Certificates are checked as the engine
// always does: one that does not check out is a page that cannot be reached.
class QtWebView final : public QObject, public stage::WebView {
public:
    // What a process does before its QApplication exists so that web views
    // work: share OpenGL contexts with the engine, and run the engine's
    // renderers without their sandbox when the process runs as root, where the
    // sandbox cannot start.
    static void prepareProcess();

    // The window is borrowed; the view is its child and goes with it.
    explicit QtWebView(DeviceWindow& window);
    ~QtWebView() override;

    // The engine's view; null once disposed or once the window is gone.
    QWebEngineView* widget() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    void load(const QUrl& url) override;
    void takeFocus() override;
    void applyPlacement() override;
    void release() override;

private:
    class Page;
    // The page's main frame asks before it goes to url.
    bool accepts(const QUrl& url, bool typed);
    void loadingChanged(const QWebEngineLoadingInfo& info);
    // Our page for an address that could not be reached.
    void showUnreachable(const QUrl& address, bool certificate);

    QPointer<DeviceWindow> m_window;
    QPointer<QWebEngineView> m_view;
    // The address our own load() asked for, already allowed.
    QUrl m_allowed;
    // Set while one of the app's own pages loads in place of an address.
    bool m_ownPageLoading = false;
};
