#pragma once

#include <QFunctionPointer>
#include <QString>

// A library of the program's own that it loads only when first needed (the web
// engine's, the cameras'): from beside the program in the build tree, else from
// the installation's library folder (lib/bumblekin under the prefix, where the
// build put it). Once loaded it stays for the rest of the run: the threads and
// objects it makes may outlive whatever asked for them.
class ProgramLibrary {
public:
    // The function named symbol of the library fileName, or null with why in problem.
    static QFunctionPointer resolve(const char* fileName, const char* symbol, QString& problem);
};
