/*
 * Checks how a command line becomes a HeadlessOptions value and how a bad one is refused. The
 * plain tests hand arguments to parse and compare the resulting fields. The parameterised suite at
 * the end feeds lists that must be rejected and compares the whole text of the thrown Error, so
 * rewording a message breaks it. No shell is started here.
 */
#include "shell/headless/HeadlessOptions.h"

#include <gtest/gtest.h>

using headless::HeadlessOptions;

TEST(HeadlessOptions, DefaultsFollowTheDriverContract)
{
    // Nothing but the mode switch is given, so the values checked below are the ones parse leaves
    // when no option sets them.
    const HeadlessOptions options = HeadlessOptions::parse(QStringList { QStringLiteral("--headless") });
    EXPECT_EQ(options.size, QSize(480, 800));
    EXPECT_EQ(options.fps, 60);
    EXPECT_EQ(options.cameras, 2);
    EXPECT_FALSE(options.now.has_value());
    EXPECT_TRUE(options.scriptPath.isEmpty());
    EXPECT_EQ(options.storageDir, HeadlessOptions::defaultStorageDir());
}

TEST(HeadlessOptions, DefaultStorageIsUnderTheXdgDataHome)
{
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", "/tmp/bumblekin-xdg-test");
    const QString dir = HeadlessOptions::defaultStorageDir();
    // The old value goes back before the check, because the environment is shared by the whole
    // process. A null QByteArray means the variable was not set at all, and it is then removed
    // rather than set to an empty string.
    if (saved.isNull())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", saved);
    EXPECT_EQ(dir, QStringLiteral("/tmp/bumblekin-xdg-test/bumblekin"));
}

TEST(HeadlessOptions, ParsesEveryOption)
{
    // The lone dash after --script is taken as a value although it starts like an option.
    const HeadlessOptions options = HeadlessOptions::parse(QStringList {
        "--headless", "--storage", "/tmp/store", "--size", "720x1280", "--now", "2024-03-05T07:30:00",
        "--cameras", "0", "--fps", "24", "--script", "-" });
    EXPECT_EQ(options.storageDir, QStringLiteral("/tmp/store"));
    EXPECT_EQ(options.size, QSize(720, 1280));
    // An ASSERT, because the lines below dereference the optional and must not run when it is
    // empty.
    ASSERT_TRUE(options.now.has_value());
    EXPECT_EQ(*options.now, QDateTime(QDate(2024, 3, 5), QTime(7, 30, 0)));
    EXPECT_EQ(options.now->timeSpec(), Qt::LocalTime);
    EXPECT_EQ(options.cameras, 0);
    EXPECT_EQ(options.fps, 24);
    EXPECT_EQ(options.scriptPath, QStringLiteral("-"));
}

TEST(HeadlessOptions, AcceptsNameEqualsValueAndEitherOrientation)
{
    // The separator may be a capital X, a width above the height is kept in the order given, and
    // the frame rate may be a fraction.
    const HeadlessOptions options = HeadlessOptions::parse(QStringList { "--size=1280X720", "--script=run.txt", "--fps=29.97" });
    EXPECT_EQ(options.size, QSize(1280, 720));
    EXPECT_EQ(options.scriptPath, QStringLiteral("run.txt"));
    EXPECT_DOUBLE_EQ(options.fps, 29.97);
}

TEST(HeadlessOptions, ArgvSkipsTheProgramName)
{
    // The count of 4 includes the program name. Left in the list, it would be refused as an
    // unknown option, as 'script.txt' is in the cases below.
    const char* argv[] = { "bumblekin", "--headless", "--cameras", "1" };
    EXPECT_EQ(HeadlessOptions::parse(4, argv).cameras, 1);
}

struct BadArguments {
    QStringList arguments;
    const char* message;
};

class HeadlessOptionsRejects : public testing::TestWithParam<BadArguments> { };

TEST_P(HeadlessOptionsRejects, WithAMessageNamingTheProblem)
{
    try {
        // The result is dropped because the call is expected to throw. If it returns, FAIL prints
        // the arguments that got through.
        HeadlessOptions::parse(GetParam().arguments);
        FAIL() << "accepted " << GetParam().arguments.join(' ').toStdString();
    } catch (const HeadlessOptions::Error& error) {
        EXPECT_STREQ(error.what(), GetParam().message);
    }
}

// Some cases look valid at first sight. '0x800' is a width of 0 and a height of 800, and
// 2024-02-30 has the right shape but is no real day. '--script=' carries an empty value, which is
// reported differently from a missing one. After --storage, the next argument '--size' is not
// swallowed as a value, while the '-1' after --cameras is read as one and then refused as a count.
INSTANTIATE_TEST_SUITE_P(BadValues, HeadlessOptionsRejects,
    testing::Values(
        BadArguments { { "--size", "abc" }, "--size expects WxH, got 'abc'" },
        BadArguments { { "--size", "480x" }, "--size expects WxH, got '480x'" },
        BadArguments { { "--size", "0x800" }, "--size expects WxH, got '0x800'" },
        BadArguments { { "--size", "480x800x2" }, "--size expects WxH, got '480x800x2'" },
        BadArguments { { "--size", "-480x800" }, "--size expects WxH, got '-480x800'" },
        BadArguments { { "--now", "2024-02-30T10:00:00" }, "--now expects YYYY-MM-DDTHH:MM:SS, got '2024-02-30T10:00:00'" },
        BadArguments { { "--now", "2024-03-05 07:30:00" }, "--now expects YYYY-MM-DDTHH:MM:SS, got '2024-03-05 07:30:00'" },
        BadArguments { { "--now", "2024-03-05T7:30" }, "--now expects YYYY-MM-DDTHH:MM:SS, got '2024-03-05T7:30'" },
        BadArguments { { "--cameras", "-1" }, "--cameras expects a count of 0 or more, got '-1'" },
        BadArguments { { "--cameras", "two" }, "--cameras expects a count of 0 or more, got 'two'" },
        BadArguments { { "--fps", "0" }, "--fps expects a frame rate above 0 and at most 1000, got '0'" },
        BadArguments { { "--fps", "fast" }, "--fps expects a frame rate above 0 and at most 1000, got 'fast'" },
        BadArguments { { "--script=" }, "--script expects a file or '-', got ''" },
        BadArguments { { "--size" }, "--size needs a value" },
        BadArguments { { "--storage", "--size", "480x800" }, "--storage needs a value" },
        BadArguments { { "--zoom", "2" }, "unknown option '--zoom'" },
        BadArguments { { "script.txt" }, "unknown option 'script.txt'" }));
