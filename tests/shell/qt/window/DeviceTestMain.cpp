#include "support/QtWarningCheck.h"
#include "support/RuntimePerTest.h"

#include <QApplication>
#include <gtest/gtest.h>

// The device shell's widgets need a real window system: these run under a virtual X server.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Death tests run their statement in a child without the per-test runtime: this one serves there.
    stage::Runtime processRuntime;
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new QtWarningCheck);
    ::testing::UnitTest::GetInstance()->listeners().Append(new RuntimePerTest);
    return RUN_ALL_TESTS();
}
