#include "shell/qt/WebEngineLibrary.h"

#include "BuildSettings.h"
#include "stage/core/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QStringList>

namespace {
WebEnginePane::Make loadMake()
{
    const QDir program(QCoreApplication::applicationDirPath());
    QStringList problems;
    for (const QString& folder : { program.path(), program.filePath(QLatin1String(BuildSettings::LIBRARIES_FROM_PROGRAM)) }) {
        QLibrary library(QDir(folder).filePath(QLatin1String(WebEnginePane::LIBRARY_NAME)));
        // The engine stays for the rest of the run: its threads outlive any one view.
        library.setLoadHints(QLibrary::PreventUnloadHint);
        if (const auto make = reinterpret_cast<WebEnginePane::Make>(library.resolve(WebEnginePane::MAKE_SYMBOL)))
            return make;
        problems << library.errorString();
    }
    stage::Log::debug(stage::webLog(), QStringLiteral("web pages cannot be shown: %1").arg(problems.join(QStringLiteral("; "))));
    return nullptr;
}
}

std::unique_ptr<WebEnginePane> WebEngineLibrary::makePane(QWidget& parent, WebEnginePane::Hooks hooks)
{
    static const WebEnginePane::Make make = loadMake();
    return make ? std::unique_ptr<WebEnginePane>(make(&parent, std::move(hooks))) : nullptr;
}
