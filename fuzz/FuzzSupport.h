#pragma once

#include <QGuiApplication>
#include <QLoggingCategory>

// Text and art need a Qt application; the offscreen platform needs no display. The app's
// debug lines about refused input would drown the fuzzer's own output.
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
    (void)app;
}
