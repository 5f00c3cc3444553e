#include "Eventually.h"
#include "CommandLine.h"
#include "WindowApp.h"
#include "WindowDriver.h"
#include "support/SavedProfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace {

// XDG_DATA_HOME set to a fresh folder for as long as the test runs.
struct DataHome {
    DataHome()
        : saved(qgetenv("XDG_DATA_HOME"))
    {
        qputenv("XDG_DATA_HOME", folder.path().toLocal8Bit());
    }
    ~DataHome()
    {
        if (saved.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", saved);
    }
    QString appFolder() const { return QDir(folder.path()).filePath(QStringLiteral("bumblekin")); }

    QTemporaryDir folder;
    QByteArray saved;
};

QString savedIn(const QString& storage, const char* element)
{
    pugi::xml_document doc;
    if (!doc.load_file(QDir(storage).filePath(QStringLiteral("App-data.xml")).toLocal8Bit().constData()))
        return QStringLiteral("<no file>");
    return QString::fromUtf8(doc.child("App-data").child(element).text().get());
}

} // namespace

// A plain `bumblekin`, no options, as `make run` starts it: the profile typed
// into its window lands in the platform's app data folder.
TEST(WindowStart, WithoutOptionsKeepsTheDataInTheXdgDataFolder)
{
    qputenv("BUMBLEKIN_ANALYTICS_ENDPOINT", "http://127.0.0.1:9/collect"); // nothing leaves the machine
    DataHome home;
    const CommandLine command = CommandLine::parse({});
    ASSERT_EQ(command.action, CommandLine::Action::Window);
    WindowApp app(command.options);
    app.shell().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app.shell().window()));
    app.shell().window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&app.shell().window()));
    WindowDriver driver(app.shell(), *app.main());

    ASSERT_EVENTUALLY(driver.form() != nullptr, 6000);
    for (auto [input, name] : { std::pair { driver.form()->parentNameInput(), "Ann" }, std::pair { driver.form()->babyNameInput(), "Leo" } }) {
        QLineEdit* editor = WindowDriver::editor(*input);
        ASSERT_TRUE(editor);
        QTest::mouseClick(editor, Qt::LeftButton);
        ASSERT_EVENTUALLY(editor->hasFocus());
        QTest::keyClicks(editor, QString::fromLatin1(name));
        QTest::keyClick(editor, Qt::Key_Return);
    }
    driver.click(QStringLiteral("radioBtnBoy"));
    driver.choose(QStringLiteral("monthTF"), 0);
    driver.choose(QStringLiteral("dayTF"), 0);
    driver.choose(QStringLiteral("yearTF"), 0);
    driver.click(QStringLiteral("doneBtn"));

    EXPECT_EVENTUALLY_EQ(savedIn(home.appFolder(), "firstRun"), QStringLiteral("false"));
    EXPECT_EQ(savedIn(home.appFolder(), "parentName"), QStringLiteral("Ann"));
    EXPECT_EQ(savedIn(home.appFolder(), "babyName"), QStringLiteral("Leo"));
    EXPECT_EQ(QFile::permissions(home.appFolder()) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions {});
    EXPECT_EQ(QDir(home.folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList { QStringLiteral("bumblekin") });
}

// The real program started by the script `make run` runs, as a first start and
// as a returning family's start: each opens its storage folder and keeps
// running well past its splash and first screen.
TEST(WindowStart, TheRunScriptStartsTheWindowAndItKeepsRunning)
{
    enum class Family { New, Returning };
    for (Family family : { Family::New, Family::Returning }) {
        SCOPED_TRACE(family == Family::New ? "first start" : "returning family");
        DataHome home;
        const QString data = QDir(home.appFolder()).filePath(QStringLiteral("App-data.xml"));
        if (family == Family::Returning) {
            ASSERT_TRUE(QDir().mkpath(home.appFolder()));
            writeSavedProfile(home.appFolder(), QDateTime::currentDateTime());
        }
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.folder.path());
        environment.insert(QStringLiteral("BUMBLEKIN_ANALYTICS_ENDPOINT"), QStringLiteral("http://127.0.0.1:9/collect"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(BUMBLEKIN_RUN_APP), { QStringLiteral(BUMBLEKIN_BUILD_DIR) });
        ASSERT_TRUE(program.waitForStarted());
        const auto started = [&] {
            return family == Family::New ? QFile::exists(data) : savedIn(home.appFolder(), "totalUses") == QLatin1String("3");
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return started() || program.state() == QProcess::NotRunning; }, 15000));
        EXPECT_TRUE(started());
        // The splash, its fade and the first screen's own animations are over by then.
        QTest::qWait(8000);
        EXPECT_EQ(program.state(), QProcess::Running)
            << "exit code " << program.exitCode() << ": " << program.readAllStandardError().toStdString();
        program.terminate();
        program.waitForFinished();
    }
}
