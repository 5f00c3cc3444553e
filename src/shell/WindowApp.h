#pragma once

#include "shell/headless/HeadlessOptions.h"
#include "shell/qt/DeviceShell.h"

#include <memory>

class Main;

// The app in its device window, as a plain `bumblekin` starts it: the device
// shell at the options' size and frame rate with the analytics of this build,
// the app on its stage with the options' storage folder. The process must
// already have a QApplication.
class WindowApp {
public:
    // Gives the process the app's names on the desktop, before a window shows:
    // the window system matches its windows with the app's desktop entry (and
    // so its icon and store page) by them.
    static void nameApplication();

    explicit WindowApp(const headless::HeadlessOptions& options);
    ~WindowApp();
    WindowApp(const WindowApp&) = delete;
    WindowApp& operator=(const WindowApp&) = delete;

    DeviceShell& shell() { return m_shell; }
    const std::shared_ptr<Main>& main() const { return m_main; }

private:
    DeviceShell m_shell;
    std::shared_ptr<Main> m_main;
};
