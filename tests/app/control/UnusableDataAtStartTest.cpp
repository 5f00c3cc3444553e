/*
 * Puts an unusable App-data.xml into an app's storage, starts the app and checks the one message
 * it gives, the screen that follows and what is left on disk. Unreadable data must stay untouched,
 * while damaged data is set aside under another name. The file has to be in place before the
 * start, and the form helper, which records the dialogs and presses their buttons, can only be
 * made after it.
 */
#include "app/control/ViewController.h"
#include "app/view/settings/SettingsScreen.h"
#include "support/AppHarness.h"
#include "support/FailingDisk.h"
#include "support/TestFiles.h"
#include "view/settings/SettingsForm.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

// What a start tells the user about data it could not use, after the splash,
// before the first screen.
namespace {
using TestFiles::contentOf;
using TestFiles::put;

const QByteArray PROFILE = "<App-data><firstRun>false</firstRun><parentName>Ann</parentName><babyName>Leo</babyName></App-data>";

class UnusableDataAtStart : public ::testing::Test {
protected:
    UnusableDataAtStart()
        : app(std::make_unique<AppHarness>())
    {
    }
    // The form's dialog log hears the dialogs once the root view has built them.
    void start()
    {
        app->start();
        form = std::make_unique<SettingsForm>(*app);
    }
    QString path() const { return QDir(app->storagePath()).filePath("App-data.xml"); }
    QStringList storedFiles() const { return QDir(app->storagePath()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }
    bool onTheForm() const { return std::dynamic_pointer_cast<SettingsScreen>(app->viewController()->currentScreen()) != nullptr; }

    std::unique_ptr<AppHarness> app;
    std::unique_ptr<SettingsForm> form;
};
} // namespace

// Reading is not damage: the file stays as it is, unmoved and unwritten, and the user is told.
TEST_F(UnusableDataAtStart, DataThatCannotBeReadIsLeftAloneAndTheUserIsTold)
{
    for (const bool folder : { false, true }) {
        SCOPED_TRACE(folder ? "a folder in the file's place" : "no permission to read");
        // A new harness per pass: the one from the constructor serves only the single-case test.
        app = std::make_unique<AppHarness>();
        if (folder) {
            ASSERT_TRUE(QDir().mkpath(path()));
        } else {
            put(path(), PROFILE);
            QFile::setPermissions(path(), QFileDevice::Permissions());
            AsOrdinaryUser::handOver(path());
        }
        AsOrdinaryUser::handOver(app->storagePath());
        {
            // Root may read a file whatever its permission bits say, so the permission case proves
            // something only if the start runs as an ordinary user. The scope ends before the
            // checks on disk.
            AsOrdinaryUser user;
            start();
            app->wait(2100);
            EXPECT_EQ(form->dialogs, QStringList { "Sorry! | " + ViewController::DATA_UNREADABLE_TEXT });
            EXPECT_FALSE(onTheForm()); // the first screen waits for the Okay
            form->okay();
            app->wait(600);
            EXPECT_TRUE(onTheForm());
            form->fillIn("Bea", "Mia", "radioBtnGirl", "May", "3", "2026");
            form->done();
            // Saving must fail too: a write that succeeded here would replace data that was never
            // read.
            EXPECT_EQ(form->dialogs.last(), "Oops! | Your profile could not be saved. Please try again.");
        }
        // One entry means that no copy, temporary file or renamed original was left beside it.
        EXPECT_EQ(storedFiles(), QStringList { "App-data.xml" });
        if (!folder) {
            const auto forAnyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
            EXPECT_EQ(QFile::permissions(path()) & forAnyone, QFileDevice::Permissions());
            // Reading is allowed again only now, after the permissions were found unchanged, so
            // that the content can be compared.
            QFile::setPermissions(path(), QFileDevice::ReadOwner);
            EXPECT_EQ(contentOf(path()), PROFILE);
        }
        // The form was built on this app, so it goes first.
        form.reset();
        app.reset();
    }
}

TEST_F(UnusableDataAtStart, ADamagedFileIsToldOnceAndKeptAside)
{
    // Cut off in the middle of an element, so it can be read but is not well-formed XML.
    put(path(), "<App-data><firstRun>false</firstRun><parentName>Ann");
    start();
    app->wait(2100);
    EXPECT_EQ(form->dialogs, QStringList { "Sorry! | " + ViewController::DATA_KEPT_ASIDE_TEXT });
    form->okay();
    // Long enough for a repeated message to turn up before the dialogs are counted.
    app->wait(3000);
    EXPECT_TRUE(onTheForm());
    EXPECT_EQ(form->dialogs.size(), 1);
    EXPECT_EQ(QDir(app->storagePath()).entryList({ "App-data.xml.damaged-*" }).size(), 1);
}
