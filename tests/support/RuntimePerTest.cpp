/*
 * Makes a stage runtime as each test starts and destroys it when the test ends.
 */
#include "support/RuntimePerTest.h"

void RuntimePerTest::OnTestStart(const ::testing::TestInfo&)
{
    m_runtime = std::make_unique<stage::Runtime>();
}

void RuntimePerTest::OnTestEnd(const ::testing::TestInfo&)
{
    m_runtime.reset();
}
