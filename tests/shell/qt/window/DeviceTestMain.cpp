#include "QtTestFailureCheck.h"
#include "shell/qt/DeviceShell.h"
#include "support/TestProgram.h"

#include <QApplication>

// The device shell's widgets need a real window system: these run under a virtual X server.
int main(int argc, char** argv)
{
    DeviceShell::prepareProcess();
    QApplication app(argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new QtTestFailureCheck);
    return TestProgram::run(argc, argv);
}
