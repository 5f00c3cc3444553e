// The web engine library: Qt WebEngine behind WebEnginePane, loaded by the
// window when it makes its first web view.
#include "shell/qt/WebEnginePane.h"

#include <QPointer>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <utility>

namespace {

class Pane;

// Hands the main frame's navigations to the pane, and keeps the page's
// console to itself: what a web page writes there is not the app's log.
class Page final : public QWebEnginePage {
public:
    Page(Pane& pane, QObject* parent)
        : QWebEnginePage(parent)
        , m_pane(&pane)
    {
    }
    // The pane is gone: the page goes wherever it is sent until it is deleted.
    void forgetPane() { m_pane = nullptr; }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString&, int, const QString&) override { }

private:
    Pane* m_pane;
};

std::optional<WebEnginePane::LoadFailure> failureOf(const QWebEngineLoadingInfo& info)
{
    if (info.status() != QWebEngineLoadingInfo::LoadFailedStatus)
        return std::nullopt;
    WebEnginePane::LoadFailure failure;
    failure.url = info.url();
    failure.description = QStringLiteral("%1 (%2, %3)").arg(info.errorString()).arg(static_cast<int>(info.errorDomain())).arg(info.errorCode());
    switch (info.errorDomain()) {
    case QWebEngineLoadingInfo::ConnectionErrorDomain:
    case QWebEngineLoadingInfo::DnsErrorDomain:
        failure.cause = WebEnginePane::LoadFailure::Cause::Unreachable;
        break;
    case QWebEngineLoadingInfo::CertificateErrorDomain:
        failure.cause = WebEnginePane::LoadFailure::Cause::Certificate;
        break;
    default:
        break;
    }
    return failure;
}

// The signals are connected through the pane as a QObject, so they end with it.
class Pane final : public QObject, public WebEnginePane {
public:
    Pane(QWidget* parent, Hooks hooks)
        : m_hooks(std::move(hooks))
        , m_view(new QWebEngineView(parent))
        , m_page(new Page(*this, m_view))
    {
        // Our own page takes the place of the engine's error page.
        m_page->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
        m_view->setPage(m_page);
        m_view->hide();
        connect(m_page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
            if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
                m_hooks.loadEnded(failureOf(info));
        });
        connect(m_page, &QWebEnginePage::urlChanged, this, [this](const QUrl& url) { m_hooks.urlChanged(url); });
    }
    ~Pane() override
    {
        if (m_page)
            m_page->forgetPane();
    }

    bool accepts(const QUrl& url, bool typed) const { return m_hooks.accepts(url, typed); }

    QWidget* view() const override { return m_view; }
    void load(const QUrl& url) override
    {
        if (m_view)
            m_view->load(url);
    }
    void setHtml(const QString& html) override
    {
        if (m_view)
            m_view->setHtml(html);
    }

private:
    Hooks m_hooks;
    QPointer<QWebEngineView> m_view;
    QPointer<Page> m_page;
};

bool Page::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    return !isMainFrame || !m_pane || m_pane->accepts(url, type == NavigationTypeTyped);
}

} // namespace

extern "C" Q_DECL_EXPORT WebEnginePane* bumblekin_makeWebEnginePane(QWidget* parent, WebEnginePane::Hooks hooks)
{
    return new Pane(parent, std::move(hooks));
}
