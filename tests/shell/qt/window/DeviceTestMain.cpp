#include "support/QtWarningCheck.h"

#include <QApplication>
#include <gtest/gtest.h>

// The device shell's widgets need a real window system: these run under a virtual X server.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new QtWarningCheck);
    return RUN_ALL_TESTS();
}
