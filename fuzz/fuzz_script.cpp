// The headless driver must carry out or refuse any script against the running
// app, without crashing, hanging or writing outside its own folder.
#include "AppLauncher.h"
#include "FuzzSupport.h"
#include "app/Main.h"
#include "app/model/DataModel.h"
#include "shell/headless/HeadlessShell.h"
#include "shell/headless/ScriptRunner.h"
#include "stage/display/Stage.h"
#include "stage/platform/Platform.h"

#include <QDir>
#include <QRegularExpression>
#include <cstddef>
#include <cstdint>
#include <sstream>

namespace {
// Pictures and tree dumps go to one file of the fuzzer's own, whatever path the script names.
std::string confined(const QByteArray& script, const QString& outputFolder)
{
    static const QRegularExpression blank(QStringLiteral("\\s"));
    QStringList lines = QString::fromUtf8(script).split(QLatin1Char('\n'));
    for (QString& line : lines) {
        const QString command = line.trimmed().section(blank, 0, 0);
        if (command == QLatin1String("shot") || command == QLatin1String("tree"))
            line = command + QLatin1Char(' ') + QDir(outputFolder).filePath(command == QLatin1String("shot") ? "out.png" : "out.json");
    }
    return lines.join(QLatin1Char('\n')).toStdString();
}
}

// Fontconfig keeps its caches until the process ends; that is not a leak of ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureFuzzApplication();
    static const QString work = fuzzFolder();
    const QString storage = QDir(work).filePath("storage");
    QDir(storage).removeRecursively();

    headless::HeadlessOptions options;
    options.storageDir = storage;
    options.size = QSize(240, 400);
    options.now = QDateTime(QDate(2026, 12, 23), QTime(9, 30));
    std::ostringstream handOffs;
    {
        headless::HeadlessShell shell(options, handOffs);
        auto main = AppLauncher::launch(shell.stage(), storage);
        std::istringstream script(confined(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)), work));
        headless::ScriptRunner runner(shell);
        (void)runner.run(script);
        shell.stage().removeChild(main.get());
    }
    stage::Platform::reset();
    DataModel::reset();
    DataModel::configurationData.reset();
    DataModel::applicationData.reset();
    return 0;
}
