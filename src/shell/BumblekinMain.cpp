// bumblekin: the app in its device window, or with --headless on the scripted driver.
#include "AppLauncher.h"
#include "CommandLine.h"
#include "CrashReport.h"
#include "HeadlessTour.h"
#include "WindowApp.h"
#include "shell/headless/HeadlessShell.h"
#include "shell/qt/DeviceShell.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

namespace {

// The status 2 is shared by a bad command line and a tour that cannot be prepared.
int refuse(const QString& message)
{
    std::fprintf(stderr, "bumblekin: %s\n", qPrintable(message));
    return 2;
}

int runHeadless(int argc, char** argv, const CommandLine& command)
{
    // Qt chooses its platform plugin while the application object is built, so this must come
    // first. It also replaces a value the caller's environment set.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    headless::HeadlessOptions options = command.options;
    if (command.tourFolder) {
        try {
            options = HeadlessTour::prepare(command);
        } catch (const headless::HeadlessOptions::Error& e) {
            return refuse(QString::fromUtf8(e.what()));
        }
        // Comes after prepare(), which has already made a --storage folder absolute; from here on
        // relative paths start in the tour's folder.
        QDir::setCurrent(*command.tourFolder);
    }
    headless::HeadlessShell shell(options);
    // Held in a local declared after the shell, so this reference lasts through the script and is
    // dropped before the shell and its stage.
    auto main = AppLauncher::launch(shell.stage(), options.storageDir);
    return shell.runScript();
}

int runWindow(int argc, char** argv, const CommandLine& command)
{
    DeviceShell::prepareProcess();
    QApplication app(argc, argv);
    WindowApp::nameApplication();
    WindowApp window(command.options);
    window.shell().show();
    return app.exec();
}

} // namespace

int main(int argc, char** argv)
{
    CrashReport::install();
    const CommandLine command = CommandLine::parse(headless::HeadlessOptions::argumentsOf(argc, argv));
    switch (command.action) {
    case CommandLine::Action::Help:
    case CommandLine::Action::Version:
        std::fputs(qPrintable(command.text), stdout);
        return 0;
    case CommandLine::Action::Refuse:
        return refuse(command.text);
    case CommandLine::Action::Headless:
        return runHeadless(argc, argv, command);
    case CommandLine::Action::Window:
        return runWindow(argc, argv, command);
    }
    // Reached only when the action is none of the enumerators, since each case returns.
    return 2;
}
