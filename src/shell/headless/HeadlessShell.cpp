#include "shell/headless/HeadlessShell.h"

#include "shell/headless/HeadlessAnalytics.h"
#include "shell/headless/HeadlessFacebookClient.h"
#include "shell/headless/HeadlessNativeTextInput.h"
#include "shell/headless/HeadlessWebView.h"
#include "shell/headless/ScriptRunner.h"
#include "stage/display/Stage.h"
#include "stage/media/Cameras.h"
#include "stage/media/SyntheticCameraProvider.h"
#include "stage/platform/Analytics.h"
#include "stage/platform/FacebookClient.h"
#include "stage/platform/NativeTextInputFactory.h"
#include "stage/platform/UrlLauncher.h"
#include "stage/platform/WebView.h"

#include <QDateTime>
#include <QPainter>
#include <fstream>

namespace headless {

namespace {

double startEpochMs(const HeadlessOptions& options)
{
    return static_cast<double>(options.now ? options.now->toMSecsSinceEpoch() : QDateTime::currentMSecsSinceEpoch());
}

} // namespace

// The clock reads m_options, not the options parameter, which has been moved from by then. Members
// are made in the order the header declares them, so the later ones here may use the loop, the
// registry and the output.
HeadlessShell::HeadlessShell(HeadlessOptions options, std::ostream& handOffs)
    : m_options(std::move(options))
    , m_clock(startEpochMs(m_options))
    , m_loop(m_clock, m_options.fps)
    , m_stage(std::make_shared<stage::Stage>(m_loop, m_options.size))
    , m_output(handOffs)
    , m_webViews(std::make_shared<HeadlessWebViews>(m_output))
    , m_analytics(std::make_shared<HeadlessAnalytics>(m_output))
    , m_analyticsInstalled(stage::Analytics::install(m_analytics))
    , m_nativeTextInputMaker(stage::NativeTextInputFactory::install([this](bool multiline) {
        return std::make_shared<HeadlessNativeTextInput>(multiline, m_textInputs);
    }))
    , m_camerasInstalled(stage::Cameras::install(std::make_shared<stage::SyntheticCameraProvider>(m_options.cameras, m_loop)))
    , m_urlOpener(stage::UrlLauncher::install([this](const QUrl& url) { m_output.openUrl(url.toString(QUrl::FullyEncoded)); }))
    , m_webViewMaker(stage::WebView::install([this] { return m_webViews->create(); }))
    , m_facebookInstalled(stage::FacebookClient::install(std::make_shared<HeadlessFacebookClient>(m_output, m_loop)))
{
}

HeadlessShell::~HeadlessShell() = default;

// m_frame starts as a null image of size 0 x 0, so the size test also catches the first call. The
// reference is to the shell's own image, which a later call may repaint.
const QImage& HeadlessShell::frame()
{
    // The first picture, and one after the screen changed size, is painted whatever the dirty flag says.
    if (m_frame.size() != m_stage->fullScreenSize())
        m_renderer.render(*m_stage, m_frame);
    else
        m_renderer.renderIfDirty(*m_stage, m_frame);
    return m_frame;
}

QImage HeadlessShell::screenPicture()
{
    // A copy, which Qt detaches once it is painted on, so the inputs drawn here do not end up in
    // m_frame.
    QImage picture = frame();
    QPainter painter(&picture);
    for (const HeadlessTextInput* input : m_textInputs.onScreen())
        painter.drawImage(input->screenBounds().topLeft(), input->picture());
    return picture;
}

int HeadlessShell::runScript(std::ostream& errors)
{
    const QString& path = m_options.scriptPath;
    if (path.isEmpty())
        return 0;
    ScriptRunner runner(*this);
    ScriptRunner::Result result;
    if (path == QLatin1String("-")) {
        result = runner.run(std::cin);
    } else {
        std::ifstream file(path.toStdString());
        if (!file) {
            errors << "cannot read the script '" << path.toStdString() << "'" << std::endl;
            return 1;
        }
        result = runner.run(file);
    }
    if (result.exitCode != 0)
        errors << (path == QLatin1String("-") ? "standard input" : path.toStdString()) << ": " << result.error.toStdString() << std::endl;
    return result.exitCode;
}

} // namespace headless
