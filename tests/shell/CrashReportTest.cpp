#include "CrashReport.h"

#include <csignal>
#include <gtest/gtest.h>

namespace {

void crashWith(int signal)
{
    CrashReport::install();
    std::raise(signal);
}

} // namespace

// A crash prints its signal and the stack it came from, and the process still
// dies of that signal, as the shell and a parent waiting for it expect.
TEST(CrashReport, AFatalSignalPrintsItsNameAndStackAndStillEndsTheProcessByIt)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's own report stands in for this one";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const struct {
        int signal;
        const char* printed;
    } cases[] = {
        { SIGSEGV, "bumblekin: Segmentation fault; where it happened, innermost first:\n.*shell_tests" },
        { SIGBUS, "bumblekin: Bus error; where" },
        { SIGFPE, "bumblekin: Floating point exception; where" },
        { SIGABRT, "bumblekin: Aborted; where" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.signal);
        EXPECT_EXIT(crashWith(c.signal), testing::KilledBySignal(c.signal), c.printed);
    }
#endif
}
