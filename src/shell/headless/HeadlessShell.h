#pragma once

#include "shell/headless/HeadlessOptions.h"
#include "shell/headless/HeadlessOutput.h"
#include "shell/headless/HeadlessTextInputs.h"
#include "shell/headless/HeadlessWebViews.h"
#include "stage/core/Clock.h"
#include "stage/core/RunLoop.h"
#include "stage/core/Runtime.h"
#include "stage/core/Subscription.h"
#include "stage/display/Forward.h"
#include "stage/render/Renderer.h"

#include <QImage>
#include <iostream>
#include <memory>

namespace headless {

class HeadlessAnalytics;

// The shell of scripted runs: a manual clock that moves only when the script
// waits, the run loop at the chosen frame rate, and a stage of the chosen
// screen size for the app to build on. Input is synthetic and pictures are
// painted only when asked for. While it lives, its analytics is the installed
// one, writing hits as hand-off lines, native text inputs made are
// HeadlessNativeTextInputs in its registry, and the device's cameras are the
// options' count of synthetic cameras on its loop, links handed to the system
// are open-url lines, web views are HeadlessWebViews writing web-view lines
// and Facebook is a HeadlessFacebookClient writing facebook lines. It owns
// the runtime all of that lives in, the current one while it lives. The
// process must already have a Qt GUI application (on the offscreen platform)
// for fonts and images.
class HeadlessShell {
public:
    // Hand-off lines go to handOffs, which is borrowed and must outlive the shell.
    explicit HeadlessShell(HeadlessOptions options, std::ostream& handOffs = std::cout);
    ~HeadlessShell();
    HeadlessShell(const HeadlessShell&) = delete;
    HeadlessShell& operator=(const HeadlessShell&) = delete;

    const HeadlessOptions& options() const { return m_options; }
    stage::ManualClock& clock() { return m_clock; }
    stage::RunLoop& runLoop() { return m_loop; }
    stage::Stage& stage() { return *m_stage; }
    HeadlessOutput& output() { return m_output; }
    HeadlessTextInputs& textInputs() { return m_textInputs; }
    HeadlessWebViews& webViews() { return *m_webViews; }

    // The stage as it looks now, painted again only when something changed.
    const QImage& frame();
    // What a person would see: the frame with the shown native inputs over
    // it, as the system draws them above the app.
    QImage screenPicture();

    // Runs the script the options name until its end, `exit` or the app asking
    // to quit. Returns the exit status: 0, or 1 when the script could not be
    // read or a command failed (the reason goes to errors).
    int runScript(std::ostream& errors = std::cerr);

private:
    // First, so that it goes last: everything below is made in it.
    stage::Runtime m_runtime;
    HeadlessOptions m_options;
    stage::ManualClock m_clock;
    stage::RunLoop m_loop;
    // Before the stage, so the inputs in the display tree go before their registry.
    HeadlessTextInputs m_textInputs;
    std::shared_ptr<stage::Stage> m_stage;
    HeadlessOutput m_output;
    // After the output its views write to, so it goes first.
    std::shared_ptr<HeadlessWebViews> m_webViews;
    std::shared_ptr<HeadlessAnalytics> m_analytics;
    stage::Subscription m_analyticsInstalled;
    stage::Renderer m_renderer;
    QImage m_frame;
    stage::Subscription m_nativeTextInputMaker;
    stage::Subscription m_camerasInstalled;
    stage::Subscription m_urlOpener;
    stage::Subscription m_webViewMaker;
    stage::Subscription m_facebookInstalled;
};

} // namespace headless
