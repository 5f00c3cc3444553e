#pragma once

#include <QTest>
#include <gtest/gtest.h>

// Waits for what the window does on its own clock, running its events meanwhile
// (5 seconds unless a time in milliseconds follows), and checks it with Google
// Test. Qt Test's QTRY_, QVERIFY and QCOMPARE report to a Qt Test log that a
// Google Test program has not got, and so fail without a word.
#define ASSERT_EVENTUALLY(condition, ...) ASSERT_TRUE(QTest::qWaitFor([&] { return bool(condition); } __VA_OPT__(, ) __VA_ARGS__))
#define EXPECT_EVENTUALLY_EQ(actual, expected, ...)                                              \
    do {                                                                                        \
        static_cast<void>(QTest::qWaitFor([&] { return (actual) == (expected); } __VA_OPT__(, ) __VA_ARGS__)); \
        EXPECT_EQ(actual, expected);                                                            \
    } while (false)
