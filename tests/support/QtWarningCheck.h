#pragma once

#include <QString>
#include <QtGlobal>
#include <gtest/gtest.h>

// Fails the running test on every warning that reaches Qt's logging and no LogCapture of
// the test took: a painter that refused its device or an image Qt could not read is a
// fault, not noise. Messages are still printed as before.
class QtWarningCheck : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo& test) override;
    void OnTestEnd(const ::testing::TestInfo& test) override;

private:
    static void check(QtMsgType type, const QMessageLogContext& context, const QString& text);
};
