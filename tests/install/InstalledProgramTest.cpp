#include "Installation.h"
#include "support/LoopbackHttpServer.h"
#include "support/PixelCount.h"
#include "support/SavedProfile.h"
#include "support/Shots.h"

#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointF>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

namespace {

// A headless run of a program on a fresh storage folder; the script's pictures land in folder.
ProgramRun runHeadless(const QString& program, const QString& folder, const QString& script, const QDateTime& now)
{
    QFile file(QDir(folder).filePath(QStringLiteral("script.txt")));
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(script.arg(folder).toUtf8());
    file.close();
    return runToEnd(program,
        { QStringLiteral("--headless"), QStringLiteral("--storage"), QDir(folder).filePath(QStringLiteral("storage")), QStringLiteral("--now"),
            now.toString(Qt::ISODate), QStringLiteral("--script"), file.fileName() });
}

// The centre of the top-most visible text field of a display tree dump with that text.
std::optional<QPointF> centreOfText(const QJsonObject& node, const QString& text)
{
    const QJsonArray children = node.value(QStringLiteral("children")).toArray();
    for (qsizetype i = children.size() - 1; i >= 0; --i)
        if (const auto found = centreOfText(children[i].toObject(), text))
            return found;
    if (node.value(QStringLiteral("text")).toString() != text)
        return std::nullopt;
    const QJsonObject bounds = node.value(QStringLiteral("bounds")).toObject();
    const auto at = [&](const char* key) { return bounds.value(QLatin1String(key)).toDouble(); };
    return QPointF(at("x") + at("w") / 2, at("y") + at("h") / 2);
}

// Whether a pixel is of about that colour.
bool near(QRgb pixel, QRgb colour)
{
    return qAbs(qRed(pixel) - qRed(colour)) < 8 && qAbs(qGreen(pixel) - qGreen(colour)) < 8 && qAbs(qBlue(pixel) - qBlue(colour)) < 8;
}

// The share of pixels of two pictures of one size that differ visibly.
double differingShare(const QImage& a, const QImage& b)
{
    const QImage first = a.convertToFormat(QImage::Format_RGB32);
    const QImage second = b.convertToFormat(QImage::Format_RGB32);
    qint64 differing = 0;
    for (int y = 0; y < first.height(); ++y)
        for (int x = 0; x < first.width(); ++x) {
            const QRgb p = first.pixel(x, y);
            const QRgb q = second.pixel(x, y);
            differing += std::max({ std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q)) }) > 40;
        }
    return double(differing) / (double(first.width()) * first.height());
}

struct InstalledProgram : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(Installation::get().installed()) << Installation::get().log().toStdString(); }

    const Installation& installation = Installation::get();
};

} // namespace

// Started from the prefix, the program reads its catalogue and art there: a
// headless run draws exactly what the build tree's program draws.
TEST_F(InstalledProgram, HeadlessItDrawsWhatTheBuildTreesProgramDraws)
{
    const QString script = QStringLiteral("wait 600\nshot %1/splash.png\nwait 2000\nshot %1/form.png\nexit\n");
    const QDateTime morning(QDate(2026, 12, 23), QTime(8, 0));
    QTemporaryDir built, installed;
    const ProgramRun builtRun = runHeadless(QStringLiteral(BUMBLEKIN_EXECUTABLE), built.path(), script, morning);
    const ProgramRun installedRun = runHeadless(installation.program(), installed.path(), script, morning);
    ASSERT_EQ(builtRun.exitCode, 0) << builtRun.output.toStdString();
    ASSERT_EQ(installedRun.exitCode, 0) << installedRun.output.toStdString();
    for (const QString picture : { "splash.png", "form.png" }) {
        SCOPED_TRACE(picture.toStdString());
        const QImage fromBuild(QDir(built.path()).filePath(picture));
        const QImage fromInstallation(QDir(installed.path()).filePath(picture));
        ASSERT_FALSE(fromBuild.isNull());
        EXPECT_EQ(fromInstallation, fromBuild);
    }
    // The form's grass is drawn: the art was there to draw.
    const QColor grass = QImage(QDir(installed.path()).filePath(QStringLiteral("form.png"))).pixelColor(240, 790);
    EXPECT_GT(grass.green(), grass.red() + 30) << grass.name().toStdString();
    EXPECT_GT(grass.green(), grass.blue() + 30) << grass.name().toStdString();
}

// Started from the prefix in a window, the program shows its art, identifies
// itself as its desktop entry's window and, when a page is opened, loads the
// web engine library from the installation's library folder and shows the
// app's own page (from its installed data) for a page that cannot be reached.
TEST_F(InstalledProgram, InAWindowItShowsItsArtAndOpensPagesWithTheInstalledWebEngine)
{
    // A returning user whose baby has just turned three months: the start shows the stage message, whose Learn More opens a page.
    QTemporaryDir storage, headless;
    const QDateTime now = QDateTime::currentDateTime();
    writeSavedProfile(storage.path(), now, SavedProfile { .ageDays = 100 });

    // Where the message's button is, and what the window should show, from a headless run of the same start.
    ASSERT_TRUE(QDir(headless.path()).mkpath(QStringLiteral("storage")));
    writeSavedProfile(QDir(headless.path()).filePath(QStringLiteral("storage")), now, SavedProfile { .ageDays = 100 });
    const ProgramRun headlessRun = runHeadless(installation.program(), headless.path(),
        QStringLiteral("wait 5000\nshot %1/start.png\ntree %1/start.json\nexit\n"), now);
    ASSERT_EQ(headlessRun.exitCode, 0) << headlessRun.output.toStdString();
    QFile dump(QDir(headless.path()).filePath(QStringLiteral("start.json")));
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    const std::optional<QPointF> learnMore = centreOfText(QJsonDocument::fromJson(dump.readAll()).object(), QStringLiteral("Learn More"));
    ASSERT_TRUE(learnMore) << "the stage message did not show";

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("BUMBLEKIN_ANALYTICS_ENDPOINT"), QStringLiteral("http://127.0.0.1:9/collect"));
    environment.insert(QStringLiteral("BUMBLEKIN_LANDING_PAGE_URL"), QStringLiteral("http://127.0.0.1:%1/learn").arg(LoopbackHttpServer::unusedPort()));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(installation.program(), { QStringLiteral("--storage"), storage.path(), QStringLiteral("--size"), QStringLiteral("480x800") });
    ASSERT_TRUE(program.waitForStarted());
    const auto stop = qScopeGuard([&] {
        program.terminate();
        if (!program.waitForFinished(10000))
            program.kill();
    });

    // Its window, by the process it belongs to, named as the desktop entry's window. (Showing a page
    // makes the window anew, for OpenGL.)
    const auto findWindow = [&] {
        const ProgramRun search = runToEnd(QStringLiteral("xdotool"),
            { QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(program.processId()) });
        return search.exitCode == 0 ? search.output.split(QLatin1Char('\n')).first().trimmed() : QString();
    };
    const QString window = findWindow();
    ASSERT_NE(window, QString()) << QString::fromUtf8(program.readAll()).toStdString();
    const ProgramRun windowClass = runToEnd(QStringLiteral("xprop"), { QStringLiteral("-id"), window, QStringLiteral("WM_CLASS") });
    EXPECT_TRUE(windowClass.output.contains(QStringLiteral(", \"Bumblekin\""))) << windowClass.output.toStdString();
    // A start opens no camera: the camera stack is not loaded.
    const auto mapped = [&] {
        QFile maps(QStringLiteral("/proc/%1/maps").arg(program.processId()));
        return maps.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(maps.readAll()) : QString();
    };
    EXPECT_FALSE(mapped().contains(QStringLiteral("libbumblekin_camera.so")));
    EXPECT_FALSE(mapped().contains(QStringLiteral("libQt6Multimedia")));

    // Once the message has settled, the window shows exactly what the headless run drew.
    const auto shown = [&](const QString& id) { return QGuiApplication::primaryScreen()->grabWindow(id.toULongLong()).toImage(); };
    const QImage expected(QDir(headless.path()).filePath(QStringLiteral("start.png")));
    QImage start;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            start = shown(window);
            return start.size() == expected.size() && differingShare(start, expected) < 0.001;
        },
        15000));
    keepShot(start, QStringLiteral("installed-window"), QStringLiteral("stage-message"));

    // Learn More, clicked again while the message stays: a click as the pointer first comes into the window can go amiss.
    const auto showsTheMessage = [&] {
        const QImage now = shown(findWindow());
        return now.size() == expected.size() && differingShare(now, expected) < 0.01;
    };
    bool clicked = false;
    for (int attempt = 0; attempt < 5 && !clicked; ++attempt) {
        const ProgramRun click = runToEnd(QStringLiteral("xdotool"),
            { QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(qRound(learnMore->x())),
                QString::number(qRound(learnMore->y())), QStringLiteral("click"), QStringLiteral("1") });
        ASSERT_EQ(click.exitCode, 0) << click.output.toStdString();
        clicked = QTest::qWaitFor([&] { return !showsTheMessage(); }, 2000);
    }
    EXPECT_TRUE(clicked);
    const QString library = installation.webEngineLibrary();
    const auto loaded = [&] { return mapped().contains(library); };
    EXPECT_TRUE(QTest::qWaitFor(loaded, 20000)) << library.toStdString() << QString::fromUtf8(program.readAll()).toStdString();
    QString said;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            said += QString::fromUtf8(program.readAll());
            return said.contains(QStringLiteral("could not be loaded"));
        },
        30000))
        << said.toStdString();
    // Then the app's own page for an unreachable one: its light-blue ground and its green retry button.
    QImage page;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            page = shown(findWindow());
            return page.size() == expected.size() && near(page.pixel(8, 400), qRgb(0xDB, 0xF5, 0xFB))
                && countPixels(page, [](QRgb pixel) { return near(pixel, qRgb(0xa5, 0xc5, 0x4c)); }) > 2000;
        },
        30000));
    keepShot(page, QStringLiteral("installed-window"), QStringLiteral("unreachable-page"));
    said += QString::fromUtf8(program.readAll());
    EXPECT_FALSE(said.contains(QStringLiteral("web pages cannot be shown"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("cannot read"))) << said.toStdString();
    EXPECT_EQ(program.state(), QProcess::Running) << said.toStdString();
}
