#pragma once

#include "stage/core/Runtime.h"

#include <QGuiApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

// Text and art need a Qt application; the offscreen platform needs no display. The app's
// debug lines about refused input would drown the fuzzer's own output. One runtime
// serves the whole run.
inline void ensureFuzzApplication()
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = { name, nullptr };
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QLoggingCategory::setFilterRules(QStringLiteral("bumblekin.*.debug=false"));
        return new QGuiApplication(argc, argv);
    }();
    static stage::Runtime* runtime = new stage::Runtime;
    (void)app;
    (void)runtime;
}

// A property every input must keep; a broken one is a finding.
inline void fuzzCheck(bool holds, const char* property)
{
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", property);
        std::abort();
    }
}

// A folder for the files of one fuzz target: in memory where the system has a
// tmpfs, so that the app's flushes to disk cost nothing.
inline QString fuzzFolder()
{
    static QTemporaryDir folder(QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm/bumblekin-fuzz-XXXXXX")
                                                                                   : QDir::tempPath() + QStringLiteral("/bumblekin-fuzz-XXXXXX"));
    return folder.path();
}
