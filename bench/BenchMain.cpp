#include "stage/core/Runtime.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <benchmark/benchmark.h>

// Painting, text and image plugins need a Qt application; the offscreen platform needs no display.
// The app's debug lines stay off unless QT_LOGGING_RULES turns them on. The shells the
// benchmarks make own runtimes of their own; this one serves the rest.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QLoggingCategory::setFilterRules(QStringLiteral("bumblekin.*.debug=false"));
    QGuiApplication app(argc, argv);
    stage::Runtime runtime;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
