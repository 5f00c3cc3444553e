#include "HeadlessProgram.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

// Loading Qt WebEngine costs a start more than everything else it does: the
// program loads it only when a web view is made, which a start never does.
TEST(StartupLibraries, AStartToItsFirstFrameLoadsNoWebEngine)
{
    QTemporaryDir storage;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LD_DEBUG"), QStringLiteral("files")); // the loader names each library it loads
    const HeadlessRun run = runProgram({ "--headless", "--storage", storage.path(), "--script", "-" }, "frame\n", environment);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    ASSERT_TRUE(run.errors.contains("libQt6Gui")) << "the loader said nothing of what it loaded";
    EXPECT_FALSE(run.errors.contains("WebEngine"));
}
