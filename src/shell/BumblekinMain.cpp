// bumblekin: the app in its device window, or with --headless on the scripted driver.
#include "AppLauncher.h"
#include "shell/headless/HeadlessOptions.h"
#include "shell/headless/HeadlessShell.h"
#include "shell/qt/DeviceShell.h"
#include "stage/display/Stage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <iostream>

namespace {
bool hasFlag(int argc, char** argv, const char* flag)
{
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], flag) == 0)
            return true;
    return false;
}

// "--tour DIR": the shipped tour script on a fresh storage folder, pictures into DIR.
// Its clock starts on a fixed morning so the pictures are the same on every run
// (a "--now" of the caller's own still wins: the later one counts).
QStringList tourArguments(QStringList arguments, QString& tourFolder)
{
    const int at = arguments.indexOf(QStringLiteral("--tour"));
    if (at < 0)
        return arguments;
    tourFolder = at + 1 < arguments.size() ? arguments.at(at + 1) : QStringLiteral(".");
    arguments.remove(at, std::min<qsizetype>(2, arguments.size() - at));
    QDir().mkpath(tourFolder);
    arguments.prepend(QStringLiteral("2026-12-23T08:00:00"));
    arguments.prepend(QStringLiteral("--now"));
    arguments << QStringLiteral("--storage") << QDir(tourFolder).filePath(QStringLiteral("storage"));
    arguments << QStringLiteral("--script") << QDir(AppLauncher::findInstallFolder()).filePath(QStringLiteral("tour.txt"));
    return arguments;
}

int runHeadless(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString tourFolder;
    QStringList arguments = app.arguments().mid(1);
    arguments = tourArguments(arguments, tourFolder);
    headless::HeadlessOptions options;
    try {
        options = headless::HeadlessOptions::parse(arguments);
    } catch (const headless::HeadlessOptions::Error& e) {
        std::fprintf(stderr, "bumblekin: %s\n", e.what());
        return 2;
    }
    if (!tourFolder.isEmpty())
        QDir::setCurrent(tourFolder);
    headless::HeadlessShell shell(options);
    auto main = AppLauncher::launch(shell.stage(), options.storageDir);
    return shell.runScript();
}

int runDevice(int argc, char** argv)
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Bumblekin"));
    headless::HeadlessOptions options;
    try {
        options = headless::HeadlessOptions::parse(app.arguments().mid(1));
    } catch (const headless::HeadlessOptions::Error& e) {
        std::fprintf(stderr, "bumblekin: %s\n", e.what());
        return 2;
    }
    const bool storageGiven = app.arguments().contains(QStringLiteral("--storage"))
        || std::any_of(app.arguments().begin(), app.arguments().end(), [](const QString& a) { return a.startsWith(QLatin1String("--storage=")); });
    DeviceShell shell(options.size, options.fps);
    auto main = AppLauncher::launch(shell.stage(), storageGiven ? options.storageDir : AppLauncher::defaultStorageFolder());
    shell.show();
    return app.exec();
}
}

int main(int argc, char** argv)
{
    if (hasFlag(argc, argv, "--headless"))
        return runHeadless(argc, argv);
    return runDevice(argc, argv);
}
