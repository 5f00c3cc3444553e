#include "shell/qt/QtWebView.h"

#include "shell/qt/DeviceWindow.h"
#include "stage/core/Log.h"
#include "stage/platform/Platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>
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

// Hands the main frame's navigations to the view, and keeps the page's
// console to itself: what a web page writes there is not the app's log.
class QtWebView::Page final : public QWebEnginePage {
public:
    Page(QtWebView& owner, QObject* parent)
        : QWebEnginePage(parent)
        , m_owner(owner)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        return !isMainFrame || m_owner.accepts(url, type == NavigationTypeTyped);
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override { }

private:
    QtWebView& m_owner;
};

void QtWebView::prepareProcess()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

QtWebView::QtWebView(DeviceWindow& window)
    : m_window(&window)
    , m_view(new QWebEngineView(&window))
{
    auto* page = new Page(*this, m_view);
    // Our own page takes the place of the engine's error page.
    page->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    m_view->setPage(page);
    m_view->hide();
    connect(page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) { loadingChanged(info); });
    connect(page, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) {
        // Our own pages stand for the address they replace.
        if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"))
            locationChanged(url);
    });
    window.installEventFilter(this);
}

QtWebView::~QtWebView()
{
    if (m_view)
        delete m_view.data();
}

QWebEngineView* QtWebView::widget() const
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
    if (m_ownPageLoading)
        return url.scheme() == QLatin1String("data") || url.isLocalFile();
    if (typed && url == m_allowed)
        return true;
    return navigationAllowed(url);
}

void QtWebView::load(const QUrl& url)
{
    if (!m_view)
        return;
    m_allowed = url;
    m_ownPageLoading = false;
    m_view->load(url);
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
    if (m_view) {
        m_view->hide();
        m_view->page()->disconnect(this);
        m_view->deleteLater();
        m_view.clear();
    }
}

void QtWebView::loadingChanged(const QWebEngineLoadingInfo& info)
{
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
        return;
    // However our own page ended, it is not replaced in turn.
    if (std::exchange(m_ownPageLoading, false) || info.status() != QWebEngineLoadingInfo::LoadFailedStatus)
        return;
    stage::Log::debug(stage::webLog(), QStringLiteral("a page of %1 could not be loaded: %2 (%3, %4)")
                                           .arg(info.url().host(), info.errorString())
                                           .arg(static_cast<int>(info.errorDomain()))
                                           .arg(info.errorCode()));
    switch (info.errorDomain()) {
    case QWebEngineLoadingInfo::ConnectionErrorDomain:
    case QWebEngineLoadingInfo::DnsErrorDomain:
        showUnreachable(info.url(), false);
        break;
    case QWebEngineLoadingInfo::CertificateErrorDomain:
        showUnreachable(info.url(), true);
        break;
    default:
        break;
    }
}

void QtWebView::showUnreachable(const QUrl& address, bool certificate)
{
    if (!m_view)
        return;
    const QDir install(stage::Platform::installFolder());
    const QString offline = offlinePage(address);
    if (!offline.isEmpty() && QFile::exists(offline)) {
        m_ownPageLoading = true;
        m_view->load(QUrl::fromLocalFile(offline));
        return;
    }
    QFile file(install.filePath(UNREACHABLE_PAGE));
    if (!file.open(QIODevice::ReadOnly)) {
        stage::Log::debug(stage::webLog(), QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString()));
        return;
    }
    QString page = QString::fromUtf8(file.readAll());
    page.replace(QLatin1String("{{address}}"), address.toString(QUrl::FullyEncoded).toHtmlEscaped());
    page.replace(QLatin1String("{{site}}"), address.host().toHtmlEscaped());
    page.replace(QLatin1String("{{reason}}"), unreachableReason(certificate).toHtmlEscaped());
    m_ownPageLoading = true;
    m_view->setHtml(page);
}
