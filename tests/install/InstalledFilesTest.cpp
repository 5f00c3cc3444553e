#include "BuildSettings.h"
#include "Installation.h"
#include "WindowApp.h"
#include "shell/qt/CameraStack.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLibrary>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace {

// The keys of a desktop entry's main group.
QMap<QString, QString> desktopEntryKeys(const QString& path)
{
    QMap<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    bool mainGroup = false;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('[')))
            mainGroup = line == QLatin1String("[Desktop Entry]");
        else if (const qsizetype equals = line.indexOf(QLatin1Char('=')); mainGroup && equals > 0)
            keys.insert(line.left(equals), line.mid(equals + 1));
    }
    return keys;
}

// The validators' findings of the kinds that matter: errors and warnings, not hints.
QStringList complaints(const QString& output)
{
    static const QRegularExpression serious(QStringLiteral("^\\s*[EW]: |: (error|warning): "));
    QStringList found;
    for (const QString& line : output.split(QLatin1Char('\n')))
        if (serious.match(line).hasMatch())
            found << line;
    return found;
}

struct InstalledFiles : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(Installation::get().installed()) << Installation::get().log().toStdString(); }

    const Installation& installation = Installation::get();
    const QString id = QString::fromLatin1(BuildSettings::APP_ID);
};

} // namespace

// The menu entry passes the freedesktop validator, starts the installed program
// by its full path and shows the installed icon; the program names itself as
// the entry does, so the window system ties its windows to the entry.
TEST_F(InstalledFiles, TheDesktopEntryIsValidAndNamesTheInstalledProgramAndIcon)
{
    const QString entry = installation.data(QStringLiteral("applications/%1.desktop").arg(id));
    ASSERT_TRUE(QFile::exists(entry)) << installation.log().toStdString();
    const ProgramRun validation = runToEnd(QStringLiteral("desktop-file-validate"), { entry });
    EXPECT_EQ(validation.exitCode, 0) << validation.output.toStdString();
    EXPECT_EQ(validation.output.trimmed(), QString()) << validation.output.toStdString();

    const QMap<QString, QString> keys = desktopEntryKeys(entry);
    EXPECT_EQ(keys.value(QStringLiteral("Type")), QStringLiteral("Application"));
    EXPECT_EQ(keys.value(QStringLiteral("Exec")), installation.program());
    EXPECT_TRUE(QFileInfo(installation.program()).isExecutable());
    EXPECT_EQ(keys.value(QStringLiteral("Icon")), id);
    pugi::xml_document icon;
    ASSERT_TRUE(icon.load_file(installation.data(QStringLiteral("icons/hicolor/scalable/apps/%1.svg").arg(id)).toLocal8Bit().constData()));
    EXPECT_STREQ(icon.document_element().name(), "svg");
    EXPECT_STREQ(icon.document_element().attribute("viewBox").value(), "0 0 128 128");

    WindowApp::nameApplication();
    EXPECT_EQ(QGuiApplication::desktopFileName() + QStringLiteral(".desktop"), QFileInfo(entry).fileName());
    EXPECT_EQ(keys.value(QStringLiteral("StartupWMClass")), QGuiApplication::applicationName());
}

// The store's metadata passes AppStream's validator (hints aside: the stand-in
// id's top-level domain is a reserved one it does not know) and describes this
// version of the app with the screenshots the build rendered.
TEST_F(InstalledFiles, TheStoreMetadataIsValidAndShowsThisVersionWithTheRenderedScreenshots)
{
    const QString metainfo = installation.data(QStringLiteral("metainfo/%1.metainfo.xml").arg(id));
    ASSERT_TRUE(QFile::exists(metainfo)) << installation.log().toStdString();
    const ProgramRun validation = runToEnd(QStringLiteral("appstreamcli"), { QStringLiteral("validate"), QStringLiteral("--no-net"), metainfo });
    EXPECT_EQ(validation.exitCode, 0) << validation.output.toStdString();
    EXPECT_EQ(complaints(validation.output), QStringList()) << validation.output.toStdString();
    const ProgramRun tree = runToEnd(QStringLiteral("appstreamcli"), { QStringLiteral("validate-tree"), QStringLiteral("--no-net"), installation.prefix() });
    EXPECT_EQ(tree.exitCode, 0) << tree.output.toStdString();

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(metainfo.toLocal8Bit().constData()));
    const pugi::xml_node component = doc.child("component");
    EXPECT_EQ(QString::fromUtf8(component.child_value("id")), id);
    // The store page the app links to ("Rate It Now") is this component's, its id's case kept on the way out.
    EXPECT_EQ(QUrl(QString::fromUtf8(BuildSettings::STORE_PAGE_URL.builtIn)).toString(QUrl::FullyEncoded),
        QStringLiteral("appstream:") + QString::fromUtf8(component.child_value("id")));
    const QString launchable = QString::fromUtf8(component.child_value("launchable"));
    EXPECT_EQ(launchable, id + QStringLiteral(".desktop"));
    EXPECT_TRUE(QFile::exists(installation.data(QStringLiteral("applications/") + launchable)));
    EXPECT_STREQ(component.child("releases").child("release").attribute("version").value(), BuildSettings::VERSION);
    EXPECT_STREQ(component.child("content_rating").attribute("type").value(), "oars-1.1");

    // Each screenshot is a rendered picture of the size it says, under the address the release publishes them at.
    const QDir rendered(QStringLiteral(BUMBLEKIN_SCREENSHOTS_DIR));
    QSet<QString> shown;
    int defaults = 0;
    for (const pugi::xml_node screenshot : component.child("screenshots").children("screenshot")) {
        const pugi::xml_node image = screenshot.child("image");
        const QUrl address(QString::fromUtf8(image.child_value()));
        SCOPED_TRACE(address.toString().toStdString());
        EXPECT_EQ(address.adjusted(QUrl::RemoveFilename | QUrl::StripTrailingSlash), QUrl(QStringLiteral(BUMBLEKIN_SCREENSHOTS_URL)));
        EXPECT_NE(QString::fromUtf8(screenshot.child_value("caption")), QString());
        const QImage picture(rendered.filePath(address.fileName()));
        EXPECT_EQ(picture.size(), QSize(image.attribute("width").as_int(), image.attribute("height").as_int()));
        shown.insert(address.fileName());
        defaults += QString::fromUtf8(screenshot.attribute("type").value()) == QStringLiteral("default");
    }
    EXPECT_EQ(defaults, 1);
    const QStringList pictures = rendered.entryList({ QStringLiteral("*.png") }, QDir::Files);
    EXPECT_EQ(shown, QSet<QString>(pictures.begin(), pictures.end()));
    EXPECT_GE(shown.size(), 3);
}

// The camera library is installed beside the web engine's and loads on its
// own, needing nothing of the program: what the window loads on its first camera.
TEST_F(InstalledFiles, TheCameraLibraryLoadsOnItsOwn)
{
    QLibrary library(installation.cameraLibrary());
    const auto make = reinterpret_cast<CameraStack::Make>(library.resolve(CameraStack::MAKE_SYMBOL));
    ASSERT_NE(make, nullptr) << library.errorString().toStdString();
    const std::unique_ptr<CameraStack> stack(make());
    EXPECT_NE(stack, nullptr);
}
