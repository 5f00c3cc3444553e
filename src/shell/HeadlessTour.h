#pragma once

#include "shell/headless/HeadlessOptions.h"

#include <QString>

struct CommandLine;

// "--tour DIR": the shipped tour script on a fixed December morning (a --now
// of the caller's own still wins), its pictures written into DIR. Unless
// --storage names one, each tour starts on a fresh storage folder of its own,
// DIR/storage, so a second tour into the same folder is a first run again.
class HeadlessTour {
public:
    // Makes DIR and the tour's storage folder ready and returns the options
    // the tour runs with. Throws HeadlessOptions::Error when DIR/storage holds
    // something that no tour made, which it will not delete.
    static headless::HeadlessOptions prepare(const CommandLine& command);

    static inline const QString STORAGE_FOLDER = QStringLiteral("storage");
    // The file that marks a storage folder as a tour's own.
    static inline const QString MARKER_FILE = QStringLiteral(".bumblekin-tour");
};
