#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>
#include <iostream>

namespace {

// The probe's output, after it ran to its end on this display.
QString probe(const QString& scenario)
{
    QProcess program;
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(BUMBLEKIN_WINDOW_MEMORY_PROBE), { scenario });
    EXPECT_TRUE(program.waitForStarted());
    EXPECT_TRUE(program.waitForFinished(120000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    const QString output = QString::fromLocal8Bit(program.readAllStandardOutput());
    std::cout << output.toStdString();
    return output;
}

} // namespace

// The window's peak memory as a person swipes through the carousel and opens the
// menu; the figures are printed for the record, not held to a number here.
TEST(WindowMemory, PeakMemoryIsPrintedAroundSwipesAndTheMenu)
{
    const QString output = probe(QStringLiteral("swipes"));
    EXPECT_TRUE(output.contains(QLatin1String("peak memory on the home screen: ")));
    EXPECT_TRUE(output.contains(QLatin1String("peak memory after 24 swipes and the menu: ")));
}

TEST(WindowMemory, PeakMemoryIsPrintedAfterATourWithFiveThousandMemories)
{
    const QString output = probe(QStringLiteral("tour"));
    for (const char* screen : { "memories_screen", "memory_image_viewer_screen", "settings_screen", "about_screen", "learn_about_nurtola_screen",
             "activity_all", "activity_list", "activity_description", "activity_steps", "activity_funny_face", "activity_complete", "web_screen" })
        EXPECT_TRUE(output.contains(QStringLiteral("visited %1,").arg(QLatin1String(screen)))) << screen;
    EXPECT_TRUE(output.contains(QLatin1String("peak memory after a tour of every screen with 5,000 memories: ")));
}
