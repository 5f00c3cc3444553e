#include "support/QtWarningCheck.h"
#include "support/RuntimePerTest.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

// Text layout, fonts and images need a Qt application; the offscreen platform needs no display.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Death tests run their statement in a child without the per-test runtime: this one serves there.
    stage::Runtime processRuntime;
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new QtWarningCheck);
    ::testing::UnitTest::GetInstance()->listeners().Append(new RuntimePerTest);
    return RUN_ALL_TESTS();
}
