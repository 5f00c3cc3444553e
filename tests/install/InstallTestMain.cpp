#include "support/TestProgram.h"

#include <QGuiApplication>

// The installed program's window is looked at on the same (virtual) X server as the program's.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    return TestProgram::run(argc, argv);
}
