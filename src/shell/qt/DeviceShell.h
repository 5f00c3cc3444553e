#pragma once

#include "shell/qt/DeviceWindow.h"
#include "shell/qt/GraphFacebookClient.h"
#include "shell/qt/MeasurementProtocolAnalytics.h"
#include "stage/core/Clock.h"
#include "stage/core/RunLoop.h"
#include "stage/core/Runtime.h"
#include "stage/display/Stage.h"
#include "stage/platform/Forward.h"
#include "stage/render/Renderer.h"

#include <QObject>
#include <QTimer>
#include <memory>
#include <vector>


// The device shell: a steady clock, the run loop driven from Qt's event loop,
// the stage painted into a window after every frame in which something changed,
// native text inputs as Qt editors and web views as QWebEngineViews over that
// window, links handed to the desktop's handlers (QDesktopServices), the
// analytics client for the property the settings name (none by default:
// nothing is sent), the Facebook client for the Graph API the settings name,
// and the device's cameras through Qt Multimedia. It owns
// the runtime all of that lives in, the current one while it lives.
class DeviceShell : public QObject {
public:
    DeviceShell(QSize fullScreenSize, double frameRate, MeasurementProtocolAnalytics::Settings analytics = {},
        GraphFacebookClient::Settings facebook = {});
    ~DeviceShell() override;
    // What the process must settle before its QApplication is made.
    static void prepareProcess();

    stage::Stage& stage() { return *m_stage; }
    stage::RunLoop& loop() { return m_loop; }
    DeviceWindow& window() { return *m_window; }
    // Shows the window at a size that fits the screen, in portrait.
    void show();

private:
    // A QTimer counts in int milliseconds; a call further away is armed for again.
    static constexpr double MAX_WAIT_MS = 24 * 3600 * 1000.0;

    void turn();
    // Sets the timer for the loop's next due time.
    void arm();
    void paintIfDirty();
    // Remembers a native view made for the app, to let go of it with the window.
    template<class View>
    std::shared_ptr<View> keep(std::shared_ptr<View> view);

    // First, so that it goes last: everything below is made in it.
    stage::Runtime m_runtime;
    stage::SteadyClock m_clock;
    stage::RunLoop m_loop;
    std::shared_ptr<stage::Stage> m_stage;
    std::unique_ptr<DeviceWindow> m_window;
    stage::Renderer m_renderer;
    QTimer m_timer;
    stage::Subscription m_afterFrame;
    // The real analytics client is the installed one while the shell lives.
    stage::Subscription m_analyticsInstalled;
    stage::Subscription m_nativeTextInputMaker;
    stage::Subscription m_urlOpener;
    stage::Subscription m_webViewMaker;
    stage::Subscription m_facebookInstalled;
    // Every native view made here that may still live; they belong to the app.
    std::vector<std::weak_ptr<stage::NativeView>> m_nativeViews;
    stage::Subscription m_camerasInstalled;
};
