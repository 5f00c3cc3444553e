#include "support/QtWarningCheck.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

// Text layout, fonts and images need a Qt application; the offscreen platform needs no display.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new QtWarningCheck);
    return RUN_ALL_TESTS();
}
