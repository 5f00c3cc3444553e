#include "support/TestProgram.h"

#include <QGuiApplication>

// Text layout, fonts and images need a Qt application; the offscreen platform needs no display.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return TestProgram::run(argc, argv);
}
