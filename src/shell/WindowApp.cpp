#include "WindowApp.h"

#include "AppLauncher.h"
#include "app/Main.h"

WindowApp::WindowApp(const headless::HeadlessOptions& options)
    : m_shell(options.size, options.fps)
    , m_main(AppLauncher::launch(m_shell.stage(), options.storageDir))
{
}

WindowApp::~WindowApp()
{
    // The app leaves the stage before the shell that owns the stage goes.
    m_shell.stage().removeChild(m_main.get());
}
