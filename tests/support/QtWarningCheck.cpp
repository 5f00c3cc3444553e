/*
 * Swaps in a message handler for the length of each test, failing the test on warnings and
 * critical messages, and passes every message on to the handler it replaced.
 */
#include "support/QtWarningCheck.h"

namespace {
QtMessageHandler g_printer = nullptr;
}

void QtWarningCheck::OnTestStart(const ::testing::TestInfo&)
{
    g_printer = qInstallMessageHandler(&QtWarningCheck::check);
}

void QtWarningCheck::OnTestEnd(const ::testing::TestInfo&)
{
    qInstallMessageHandler(g_printer);
}

void QtWarningCheck::check(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtWarningMsg || type == QtCriticalMsg)
        ADD_FAILURE() << "Qt warned (" << (context.category ? context.category : "default") << "): " << text.toStdString();
    g_printer(type, context, text);
}
