#pragma once

#include "shell/headless/HeadlessOptions.h"

#include <QString>
#include <QStringList>
#include <optional>

// What the command line asks the program to do. It is read before any Qt
// application exists, so that help, version and mistakes never need a display.
struct CommandLine {
    enum class Action {
        Window,
        Headless,
        // Print text on standard output and end successfully.
        Help,
        Version,
        // Print text on standard error as one line and end with a failure.
        Refuse,
    };

    Action action = Action::Window;
    headless::HeadlessOptions options;
    // "--tour DIR": the shipped tour with its pictures written into DIR.
    std::optional<QString> tourFolder;
    // Whether --storage named the storage folder (the tour makes its own otherwise).
    bool storageGiven = false;
    QString text;

    // The arguments after the program name.
    static CommandLine parse(const QStringList& arguments);
};
