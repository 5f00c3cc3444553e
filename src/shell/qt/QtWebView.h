#pragma once

#include "shell/qt/WebEnginePane.h"
#include "stage/platform/WebView.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <memory>

class DeviceWindow;
class QWidget;

// The device's web view: a QWebEngineView over the device window, where the
// stage's rectangle shows, kept there as the window resizes. Its page asks
// the stage's rules before every navigation of the main frame; a page that
// cannot be reached is replaced by the app's own page (assets/web), or by the
// offline copy kept for its address. Certificates are checked as the engine
// always does: one that does not check out is a page that cannot be reached.
// The engine is in a library that the first view loads (WebEngineLibrary);
// without it a view shows nothing.
class QtWebView final : public QObject, public stage::WebView {
public:
    // What a process does before its QApplication exists so that web views
    // work: run the engine's renderers without their sandbox when the process
    // runs as root, where the sandbox cannot start.
    static void prepareProcess();

    // The window is borrowed; the view is its child and goes with it.
    explicit QtWebView(DeviceWindow& window);
    ~QtWebView() override;

    // The engine's view (a QWebEngineView); null once disposed, once the
    // window is gone, or when the engine could not be loaded.
    QWidget* widget() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    void load(const QUrl& url) override;
    void takeFocus() override;
    void applyPlacement() override;
    void release() override;

private:
    // The page's main frame asks before it goes to url.
    bool accepts(const QUrl& url, bool typed);
    void loadEnded(const std::optional<WebEnginePane::LoadFailure>& failure);
    // Our page for an address that could not be reached.
    void showUnreachable(const QUrl& address, bool certificate);

    QPointer<DeviceWindow> m_window;
    // Owned; none once released.
    std::unique_ptr<WebEnginePane> m_pane;
    QPointer<QWidget> m_view;
    // The address our own load() asked for, already allowed.
    QUrl m_allowed;
    // Set while one of the app's own pages loads in place of an address.
    bool m_ownPageLoading = false;
};
