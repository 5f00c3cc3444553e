#pragma once

#include "stage/core/Subscription.h"
#include "stage/platform/NativeView.h"

#include <QUrl>
#include <functional>
#include <memory>

namespace stage {

// A web page view of the operating system over the stage (a NativeView),
// made by the running shell (WebView::create).
//
// Every address the view is to go to, its own loads and the page's links and
// redirects alike, is first raised on it as a cancelable "locationChanging"
// (LocationChangeEvent): a listener that prevents its default keeps the view
// where it is (a log-in watching for its redirect does). Of what is left,
// http and https pages load in the view; a link of any other scheme goes to
// UrlLauncher (mail, phone) and the view stays on its page. Each page the
// view then shows is raised as "locationChange". A page that cannot be
// reached (offline, unknown host, a certificate that does not check out)
// shows a page of the app's own that says so and offers to try again, or the
// offline copy kept for that address.
class WebView : public NativeView {
public:
    using Maker = std::function<std::shared_ptr<WebView>()>;

    // The maker serves until the subscription ends; one installed later serves
    // instead while it lasts.
    [[nodiscard]] static Subscription install(Maker maker);
    static bool installed();
    // A new view, not yet attached. Throws std::logic_error when no shell installed a maker.
    static std::shared_ptr<WebView> create();

    // A page of the app's own (an absolute file path) shown in place of the address when that
    // cannot be reached: what a family must be able to read offline.
    static void setOfflinePage(const QUrl& address, const QString& file);
    // The file kept for the address (its fragment aside), or empty.
    static QString offlinePage(const QUrl& address);

    WebView();
    ~WebView() override;

    // Goes to the address, as a link to it would.
    void loadUrl(const QUrl& url);
    // The address of the page shown (empty before the first).
    QUrl location() const { return m_location; }
    // Gives the page the keyboard focus; does nothing while the view is not shown.
    void assignFocus();

protected:
    // Implementations call this before going to any address: false when a
    // listener kept the view where it is or the address is not one for the view
    // (then handed to the system where it is launchable).
    bool navigationAllowed(const QUrl& url);
    // Implementations call this once the view shows the page of an address.
    void locationChanged(const QUrl& url);

    // What an implementation does; none of these is called once disposed.
    // Loads an address that was allowed.
    virtual void load(const QUrl& url) = 0;
    // Called only while shown.
    virtual void takeFocus() = 0;

private:
    QUrl m_location;
};

} // namespace stage
