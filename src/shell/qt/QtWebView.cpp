/*
 * Shows web pages in a pane over the device window and puts up a page of the app's own when an
 * address cannot be reached. load records the address asked for, accepts judges navigations
 * against it, and loadEnded decides whether a failure needs a replacement page. m_ownPageLoading
 * marks that replacement while it loads: it changes what accepts lets through and keeps a failed
 * replacement from causing another.
 */
#include "shell/qt/QtWebView.h"

#include "shell/qt/DeviceWindow.h"
#include "shell/qt/WebEngineLibrary.h"
#include "stage/core/Log.h"
#include "stage/platform/Platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QWidget>
#include <unistd.h>
#include <utility>

namespace {
// The app's page said when an address cannot be reached: an installation file
// with {{address}}, {{site}} and {{reason}} to fill in.
const QString UNREACHABLE_PAGE = QStringLiteral("web/unreachable.html");

QString unreachableReason(bool certificate)
{
    return certificate ? QStringLiteral("The site's security certificate could not be checked, so the page was not opened.")
                       : QStringLiteral("Check that your phone is connected to the internet, then try again.");
}
}

void QtWebView::prepareProcess()
{
    // Chromium does not start as root with its sandbox on, and it reads this variable when it
    // starts, so this must run before the web engine does.
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

// The hooks hold this, so the pane must not outlive this object: the destructor and release both
// reset it. Without a pane m_view is null, and loading and placement then do nothing.
QtWebView::QtWebView(DeviceWindow& window)
    : m_window(&window)
    , m_pane(WebEngineLibrary::makePane(window,
          {
              .accepts = [this](const QUrl& url, bool typed) { return accepts(url, typed); },
              .loadEnded = [this](const std::optional<WebEnginePane::LoadFailure>& failure) { loadEnded(failure); },
              .urlChanged =
                  [this](const QUrl& url) {
                      // Our own pages stand for the address they replace.
                      if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
                          locationChanged(url);
                  },
          }))
    , m_view(m_pane ? m_pane->view() : nullptr)
{
    window.installEventFilter(this);
}

QtWebView::~QtWebView()
{
    // The pane goes first, as its hooks call into this object; the view is tested afterwards, when
    // it may already be gone.
    m_pane.reset();
    if (m_view)
        delete m_view.data();
}

QWidget* QtWebView::widget() const
{
    return m_view;
}

bool QtWebView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        applyPlacement();
    return false;
}

bool QtWebView::accepts(const QUrl& url, bool typed)
{
    // A page given to setHtml arrives as a data address and an offline page as a local file;
    // anything else is refused until the own page has ended.
    if (m_ownPageLoading)
        return url.scheme() == QLatin1String("data") || url.isLocalFile();
    // The exact address given to load passes without the navigation rule. With typed false, the
    // same address has to pass that rule like others.
    if (typed && url == m_allowed)
        return true;
    return navigationAllowed(url);
}

void QtWebView::load(const QUrl& url)
{
    if (!m_view)
        return;
    // Both are set before the pane loads, since accepts reads them. A flag left over from an own
    // page would have this address refused.
    m_allowed = url;
    m_ownPageLoading = false;
    m_pane->load(url);
}

void QtWebView::takeFocus()
{
    if (m_view)
        m_view->setFocus(Qt::OtherFocusReason);
}

void QtWebView::applyPlacement()
{
    if (!m_view || !m_window)
        return;
    if (!shown()) {
        m_view->hide();
        return;
    }
    m_view->setGeometry(m_window->toWindow(QRectF(viewPort())).toRect());
    m_view->show();
    m_view->raise();
}

void QtWebView::release()
{
    if (m_window)
        m_window->removeEventFilter(this);
    m_pane.reset();
    if (m_view) {
        m_view->hide();
        m_view->deleteLater();
        // The widget is deleted later, so the pointer is cleared here for calls that come before
        // that.
        m_view.clear();
    }
}

void QtWebView::loadEnded(const std::optional<WebEnginePane::LoadFailure>& failure)
{
    // However our own page ended, it is not replaced in turn.
    if (std::exchange(m_ownPageLoading, false) || !failure)
        return;
    stage::Log::debug(stage::webLog(), QStringLiteral("a page of %1 could not be loaded: %2").arg(failure->url.host(), failure->description));
    switch (failure->cause) {
    case WebEnginePane::LoadFailure::Cause::Unreachable:
        showUnreachable(failure->url, false);
        break;
    case WebEnginePane::LoadFailure::Cause::Certificate:
        showUnreachable(failure->url, true);
        break;
    case WebEnginePane::LoadFailure::Cause::Other:
        break;
    }
}

void QtWebView::showUnreachable(const QUrl& address, bool certificate)
{
    if (!m_view)
        return;
    const QDir install(stage::Platform::installFolder());
    const QString offline = offlinePage(address);
    // An offline page for this address wins over the general one, but only if its file exists.
    if (!offline.isEmpty() && QFile::exists(offline)) {
        // Set before the load, or accepts would put the local file to the usual navigation rules.
        m_ownPageLoading = true;
        m_pane->load(QUrl::fromLocalFile(offline));
        return;
    }
    QFile file(install.filePath(UNREACHABLE_PAGE));
    // Without the template no page is shown, and the flag stays false as nothing of ours is
    // loading.
    if (!file.open(QIODevice::ReadOnly)) {
        stage::Log::debug(stage::webLog(), QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString()));
        return;
    }
    QString page = QString::fromUtf8(file.readAll());
    // The values are escaped because they land in HTML: an address may hold an & in its query.
    page.replace(QLatin1String("{{address}}"), address.toString(QUrl::FullyEncoded).toHtmlEscaped());
    page.replace(QLatin1String("{{site}}"), address.host().toHtmlEscaped());
    page.replace(QLatin1String("{{reason}}"), unreachableReason(certificate).toHtmlEscaped());
    m_ownPageLoading = true;
    m_pane->setHtml(page);
}
