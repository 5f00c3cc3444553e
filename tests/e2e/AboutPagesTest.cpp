#include "HeadlessProgram.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A new user's profile for a baby of nine months, saved: the welcome follows.
const char* const FIRST_RUN = R"(wait 2600
focus 0
type Sam
blur
focus 1
type Mia
blur
tap-name radioBtnGirl
tap-name monthTF
wait 600
tap-name March
wait 600
tap-name dayTF
wait 600
tap-name 5
wait 600
tap-name yearTF
wait 600
tap-name 2026
wait 600
tap-name doneBtn
wait 5100
)";

// Pulls the page up a screenful at a time until its end is in view.
QString scrollToTheEnd(int times)
{
    QString lines;
    for (int i = 0; i < times; ++i)
        lines += QStringLiteral("drag 240 700 240 100 200\nwait 3000\n");
    return lines;
}

QStringList classesIn(const QString& tree)
{
    QStringList classes;
    for (const QJsonObject& o : treeObjects(tree))
        classes << o.value("class").toString();
    return classes;
}

} // namespace

// The welcome's tutorial is the about page; from there the brand's page and its
// web site, whose back button goes back the moment it is pressed down. The about
// page's visit is tracked once, however often its pages come and go.
TEST(AboutPages, FromTheWelcomeThroughTheBrandsPageToItsSiteAndBackOnThePress)
{
    QTemporaryDir folder;
    const QDir out(folder.path());
    const QString script = QString::fromLatin1(FIRST_RUN) + QStringLiteral("tap-text See the Tutorial\nwait 600\ntree %1\n").arg(out.filePath("about.json"))
        + scrollToTheEnd(5) + QStringLiteral("tap-name learnAboutBtn\nwait 600\ntree %1\n").arg(out.filePath("learn.json")) + scrollToTheEnd(2)
        + QStringLiteral("tap-name learnBtn\nwait 600\ntree %1\n").arg(out.filePath("web.json"))
        // The web bar's back button, held down and not let go.
        + QStringLiteral("press 76 37\nwait 600\ntree %1\nrelease 76 37\nexit\n").arg(out.filePath("back.json"));
    const HeadlessRun run = runHeadless({ "--storage", out.filePath("storage"), "--now", "2026-12-23T08:00:00" }, script.toUtf8());
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();

    EXPECT_TRUE(classesIn(out.filePath("about.json")).contains("AboutScreen"));
    EXPECT_TRUE(classesIn(out.filePath("learn.json")).contains("LearnAboutNurtolaScreen"));
    EXPECT_TRUE(classesIn(out.filePath("web.json")).contains("WebNavigationBar"));
    const QStringList back = classesIn(out.filePath("back.json"));
    EXPECT_TRUE(back.contains("LearnAboutNurtolaScreen"));
    EXPECT_FALSE(back.contains("WebScreen"));
    EXPECT_FALSE(back.contains("WebNavigationBar"));

    EXPECT_EQ(run.output.count("analytics event About | About Page\n"), 1) << run.output.toStdString();
    EXPECT_EQ(run.output.count("analytics event About | Learn About Nurtola\n"), 1);
    EXPECT_EQ(run.output.count("web-view https://"), 1);
    EXPECT_FALSE(run.errors.contains("Unknown screen"));
}
