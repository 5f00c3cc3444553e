#pragma once

#include <QTest>
#include <gtest/gtest.h>

// Fails the test in which a Qt Test check failed: outside a Qt Test run such a
// check only leaves the test's function, and the test would pass. Qt Test never
// forgets a failure, so only the first test with one is caught.
class QtTestFailureCheck : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo&) override { m_failedBefore = QTest::currentTestFailed(); }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        if (!m_failedBefore && QTest::currentTestFailed())
            ADD_FAILURE() << "a Qt Test check (QTRY_, QVERIFY, QCOMPARE) failed and left the test; use Eventually.h";
    }

private:
    bool m_failedBefore = false;
};
