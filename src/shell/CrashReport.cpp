#include "CrashReport.h"

#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <unistd.h>

namespace {

constexpr int kFatalSignals[] = { SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT };

const char* nameOf(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return "Segmentation fault";
    case SIGBUS:
        return "Bus error";
    case SIGILL:
        return "Illegal instruction";
    case SIGFPE:
        return "Floating point exception";
    case SIGABRT:
        return "Aborted";
    }
    return "Fatal signal";
}

void say(const char* text)
{
    // Nothing to do about a failed write while the process dies.
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text, std::strlen(text));
}

// Only calls that are safe inside a signal handler.
void report(int signal)
{
    say("bumblekin: ");
    say(nameOf(signal));
    say("; where it happened, innermost first:\n");
    void* frames[64];
    ::backtrace_symbols_fd(frames, ::backtrace(frames, 64), STDERR_FILENO);
    // The handler was reset on entry: the signal, raised again, ends the process once this returns.
    std::raise(signal);
}

} // namespace

void CrashReport::install()
{
#if defined(__SANITIZE_ADDRESS__)
    return;
#else
    // The first backtrace() loads the unwinder; that must not happen in a dying process.
    void* warmUp[1];
    ::backtrace(warmUp, 1);
    // A stack of its own, so that running out of stack is reported too.
    static char handlerStack[64 * 1024];
    stack_t stack {};
    stack.ss_sp = handlerStack;
    stack.ss_size = sizeof handlerStack;
    ::sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_handler = report;
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : kFatalSignals)
        ::sigaction(signal, &action, nullptr);
#endif
}
