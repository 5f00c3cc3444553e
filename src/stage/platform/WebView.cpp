/*
 * Does the part of a web view that is the same for every implementation: making it through the
 * installed maker, deciding where it may go and reporting where it is. loadUrl() asks
 * navigationAllowed(), which raises the cancelable event, keeps http and https for load() and
 * passes other schemes to UrlLauncher. locationChanged() records the page shown and announces it.
 * Offline pages belong to the runtime, not to a single view.
 */
#include "stage/platform/WebView.h"

#include "stage/core/Installations.h"
#include "stage/core/Log.h"
#include "stage/core/Runtime.h"
#include "stage/platform/LocationChangeEvent.h"
#include "stage/platform/NativeViews.h"
#include "stage/platform/UrlLauncher.h"

#include <QHash>
#include <stdexcept>

namespace stage {

namespace {
Installations<WebView::Maker>& makers()
{
    return Runtime::current().service<Installations<WebView::Maker>>();
}

// Set once by the app, in the runtime it runs in.
QHash<QUrl, QString>& offlinePages()
{
    return Runtime::current().service<QHash<QUrl, QString>>();
}

QUrl withoutFragment(const QUrl& address)
{
    // Storing and looking up both go through this, so "a/b/#top" and "a/b" share one entry.
    return address.adjusted(QUrl::RemoveFragment | QUrl::StripTrailingSlash);
}

bool loadsInside(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}
}

Subscription WebView::install(Maker maker)
{
    return makers().install(std::move(maker));
}

bool WebView::installed()
{
    return makers().current() != nullptr;
}

std::shared_ptr<WebView> WebView::create()
{
    const Maker* current = makers().current();
    if (!current)
        throw std::logic_error("no web view: the shell has not installed a WebView maker");
    // A copy, so a maker that installs or ends another one does not pull the rug.
    const Maker maker = *current;
    auto view = maker();
    NativeViews::remember(view);
    return view;
}

void WebView::setOfflinePage(const QUrl& address, const QString& file)
{
    offlinePages().insert(withoutFragment(address), file);
}

QString WebView::offlinePage(const QUrl& address)
{
    return offlinePages().value(withoutFragment(address));
}

WebView::WebView() = default;

WebView::~WebView() = default;

void WebView::loadUrl(const QUrl& url)
{
    if (!disposed() && navigationAllowed(url))
        load(url);
}

void WebView::assignFocus()
{
    if (shown())
        takeFocus();
}

bool WebView::navigationAllowed(const QUrl& url)
{
    if (disposed())
        return false;
    // Raised before the scheme is looked at, so a listener can also stop a link that would go to
    // the system.
    LocationChangeEvent changing(Events::LocationChanging, url);
    if (!dispatchEvent(changing))
        return false;
    if (loadsInside(url))
        return true;
    // Only the scheme: the rest of a link may be personal (a mail's text).
    Log::debug(webLog(), QStringLiteral("a %1: link goes to the system").arg(url.scheme()));
    UrlLauncher::open(url);
    // False even when the system took the link, because the view itself must not go there.
    return false;
}

void WebView::locationChanged(const QUrl& url)
{
    // A repeated report of the same address, as after a reload, raises nothing.
    if (disposed() || url == m_location)
        return;
    // Stored before the event goes out, so a listener reading location() gets the new address.
    m_location = url;
    LocationChangeEvent change(Events::LocationChange, url);
    dispatchEvent(change);
}

} // namespace stage
