#include "support/TestProgram.h"

#include "support/QtWarningCheck.h"
#include "support/RuntimePerTest.h"

#include <gtest/gtest.h>

int TestProgram::run(int& argc, char** argv)
{
    // Death tests run their statement in a child without the per-test runtime: this one serves there.
    stage::Runtime processRuntime;
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new QtWarningCheck);
    ::testing::UnitTest::GetInstance()->listeners().Append(new RuntimePerTest);
    return RUN_ALL_TESTS();
}
