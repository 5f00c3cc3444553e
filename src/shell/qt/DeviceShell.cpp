#include "shell/qt/DeviceShell.h"

#include "shell/qt/QtCameraProvider.h"
#include "shell/qt/QtNativeTextInput.h"
#include "shell/qt/QtWebView.h"
#include "stage/media/Cameras.h"
#include "stage/platform/Analytics.h"
#include "stage/platform/FacebookClient.h"
#include "stage/platform/NativeTextInputFactory.h"
#include "stage/platform/UrlLauncher.h"
#include "stage/platform/WebView.h"

#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <cmath>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

void DeviceShell::prepareProcess()
{
#if defined(__GLIBC__)
    // Frames are painted on a thread of their own, photos decoded on whichever pool thread
    // is free, and the window system's and the engine's threads start with the application.
    // The allocator would give each of those threads an arena of its own that keeps what it
    // freed, so the window's memory would creep up with every thread that ever worked; one
    // arena for the process keeps it flat.
    mallopt(M_ARENA_MAX, 1);
#endif
    QtWebView::prepareProcess();
}

DeviceShell::DeviceShell(QSize fullScreenSize, double frameRate, MeasurementProtocolAnalytics::Settings analytics,
    GraphFacebookClient::Settings facebook)
    : m_loop(m_clock, frameRate)
    , m_stage(std::make_shared<stage::Stage>(m_loop, fullScreenSize))
    , m_window(std::make_unique<DeviceWindow>(*m_stage))
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { turn(); });
    // The loop sleeps until its next due time; what makes work due sooner wakes it.
    m_loop.setWakeHandler([this] {
        if (QThread::currentThread() == thread())
            arm();
        else
            QMetaObject::invokeMethod(this, [this] { arm(); }, Qt::QueuedConnection);
    });
    m_afterFrame = m_loop.onAfterFrame([this] { paintIfDirty(); });
    m_nativeTextInputMaker = stage::NativeTextInputFactory::install([this](bool multiline) {
        return keep(std::make_shared<QtNativeTextInput>(multiline, *m_window));
    });
    m_webViewMaker = stage::WebView::install([this] { return keep(std::make_shared<QtWebView>(*m_window)); });
    m_urlOpener = stage::UrlLauncher::install([](const QUrl& url) { QDesktopServices::openUrl(url); });
    m_stage->setQuitHandler([] { QCoreApplication::quit(); });
    m_analyticsInstalled = stage::Analytics::install(std::make_shared<MeasurementProtocolAnalytics>(std::move(analytics)));
    m_facebookInstalled = stage::FacebookClient::install(std::make_shared<GraphFacebookClient>(std::move(facebook)));
    m_camerasInstalled = stage::Cameras::install(std::make_shared<QtCameraProvider>(m_loop));
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            m_stage->activate();
        else if (state == Qt::ApplicationInactive)
            m_stage->deactivate();
    });
    arm();
}

DeviceShell::~DeviceShell()
{
    m_loop.setWakeHandler(nullptr);
    // A view can outlive the shell (a screen that a running tween holds, a
    // service the app keeps): it lets go of its widget while the window is
    // still whole, since a window being destroyed tells its widgets' filters
    // of their ends.
    for (const std::weak_ptr<stage::NativeView>& made : m_nativeViews)
        if (const auto view = made.lock())
            view->dispose();
}

template<class View>
std::shared_ptr<View> DeviceShell::keep(std::shared_ptr<View> view)
{
    std::erase_if(m_nativeViews, [](const std::weak_ptr<stage::NativeView>& made) { return made.expired(); });
    m_nativeViews.push_back(view);
    return view;
}

void DeviceShell::show()
{
    // Device pixels shown one to one where the screen allows, else scaled down to fit.
    QSizeF size = QSizeF(m_stage->fullScreenSize()) / m_window->devicePixelRatioF();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSizeF available = screen->availableGeometry().size() * 0.9;
        const double fit = std::min({ 1.0, available.width() / size.width(), available.height() / size.height() });
        size *= fit;
    }
    m_window->resize(size.toSize());
    m_window->show();
}

void DeviceShell::turn()
{
    m_loop.runDue();
    arm();
}

void DeviceShell::arm()
{
    const double wait = std::max(0.0, m_loop.nextDueTime() - m_loop.now());
    // Nothing due: asleep until input, a call or posted work wakes the loop.
    if (!std::isfinite(wait)) {
        m_timer.stop();
        return;
    }
    m_timer.start(static_cast<int>(std::ceil(std::min(wait, MAX_WAIT_MS))));
}

void DeviceShell::paintIfDirty()
{
    if (m_renderer.renderIfDirty(*m_stage, m_window->frame()))
        m_window->update();
}
