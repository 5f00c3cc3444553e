/*
 * Runs the program with different arguments and no display, and checks its exit code and both
 * output streams. Requests for help or the version must succeed with nothing on standard error,
 * while mistaken arguments must fail with nothing on standard output.
 */
#include "BuildSettings.h"
#include "HeadlessProgram.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// Help and the version answer on a machine without a display, in either mode.
TEST(CommandLine, HelpAndVersionNeedNoDisplay)
{
    for (const QStringList& arguments : { QStringList { "--help" }, QStringList { "-h" }, QStringList { "--headless", "--help" } }) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const HeadlessRun run = runProgram(arguments, {}, withoutDisplay());
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.output.startsWith("Usage: bumblekin [options]\n")) << run.output.toStdString();
        // Just the presence of these options is checked, so the help's wording and layout can
        // change without touching the test.
        for (const char* option : { "--headless", "--tour <DIR>", "--storage <DIR>", "--size <WxH>", "--now", "--cameras", "--fps", "--script", "--version" })
            EXPECT_TRUE(run.output.contains(option)) << option;
        EXPECT_EQ(run.errors, "");
    }
    for (const QStringList& arguments : { QStringList { "--version" }, QStringList { "-v" }, QStringList { "--headless", "--version" } }) {
        SCOPED_TRACE(arguments.join(' ').toStdString());
        const HeadlessRun run = runProgram(arguments, {}, withoutDisplay());
        EXPECT_EQ(run.exitCode, 0);
        // Compared whole, so any extra line in the output fails; the number comes from the build
        // settings and follows a version change.
        EXPECT_EQ(run.output, QStringLiteral("bumblekin %1\n").arg(BuildSettings::VERSION));
        EXPECT_EQ(run.errors, "");
    }
}

// One mistaken command line and the start of the message it must give, without the program name
// that the test puts in front.
struct Refusal {
    QStringList arguments;
    const char* reason;
};

// A mistake is one line on standard error and a failed exit, before any
// window or headless run starts (so without a display too).
TEST(CommandLine, MistakesAreRefusedWithOneLine)
{
    QTemporaryDir folder;
    for (const Refusal& c : {
             // The cases cover unknown options, a missing value, malformed values, options that
             // need --headless and two that exclude each other. An option with an empty value, as
             // in --tour=, is reported differently from one with no value at all, as in --storage.
             Refusal { { "--zoom", "2" }, "unknown option '--zoom'" },
             Refusal { { "--headless", "--zoom" }, "unknown option '--zoom'" },
             Refusal { { "stray" }, "unknown option 'stray'" },
             Refusal { { "--storage" }, "--storage needs a value" },
             Refusal { { "--size", "wide" }, "--size expects WxH, got 'wide'" },
             Refusal { { "--now", "2026-12-23T08:00:00" }, "--now needs --headless" },
             Refusal { { "--script", "-" }, "--script needs --headless" },
             Refusal { { "--cameras", "0" }, "--cameras needs --headless" },
             Refusal { { "--tour", folder.path() }, "--tour needs --headless" },
             Refusal { { "--headless", "--tour", folder.path(), "--script", "-" }, "--tour runs the shipped tour script" },
             Refusal { { "--headless", "--tour=" }, "--tour expects a folder, got ''" },
             Refusal { { "--headless", "--now", "tomorrow" }, "--now expects YYYY-MM-DDTHH:MM:SS, got 'tomorrow'" },
         }) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const HeadlessRun run = runProgram(c.arguments, {}, withoutDisplay());
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(run.output, "");
        // Only the beginning is compared, so a message may go on after the reason. For --size wide
        // the line must start with: bumblekin: --size expects WxH, got 'wide'.
        EXPECT_TRUE(run.errors.startsWith(QStringLiteral("bumblekin: ") + c.reason)) << run.errors.toStdString();
        // Counting line ends catches a second message or a usage text printed after the first
        // line.
        EXPECT_EQ(run.errors.count('\n'), 1) << run.errors.toStdString();
    }
    EXPECT_TRUE(QDir(folder.path()).isEmpty()); // no tour ran into it
}
