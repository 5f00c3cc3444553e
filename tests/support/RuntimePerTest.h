#pragma once

#include "stage/core/Runtime.h"

#include <gtest/gtest.h>
#include <memory>

// Gives every test a runtime of its own, so that nothing one test sets up or
// installs (folders, art, tweens, providers) is there for the next.
class RuntimePerTest : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo& test) override;
    void OnTestEnd(const ::testing::TestInfo& test) override;

private:
    std::unique_ptr<stage::Runtime> m_runtime;
};
