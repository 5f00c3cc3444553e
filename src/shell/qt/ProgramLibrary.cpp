/*
 * Looks a symbol up in two folders in turn, the program's own first, and returns the first match.
 */
#include "shell/qt/ProgramLibrary.h"

#include "BuildSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QStringList>

QFunctionPointer ProgramLibrary::resolve(const char* fileName, const char* symbol, QString& problem)
{
    const QDir program(QCoreApplication::applicationDirPath());
    QStringList problems;
    for (const QString& folder : { program.path(), program.filePath(QLatin1String(BuildSettings::LIBRARIES_FROM_PROGRAM)) }) {
        QLibrary library(QDir(folder).filePath(QLatin1String(fileName)));
        // resolve loads the library itself, so the hint has to be set before it.
        library.setLoadHints(QLibrary::PreventUnloadHint);
        if (const QFunctionPointer function = library.resolve(symbol))
            return function;
        problems << library.errorString();
    }
    // Holds both folders' errors; on success problem is left untouched.
    problem = problems.join(QStringLiteral("; "));
    return nullptr;
}
