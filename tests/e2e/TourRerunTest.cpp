#include "HeadlessProgram.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QStringList Pictures { "01-splash.png", "02-profile-form.png", "03-month-picker.png", "04-profile-filled.png",
    "05-welcome.png", "06-home-activity-count.png", "07-home-moment.png", "08-menu.png", "09-next-moment-count.png" };

QImage picture(const QString& folder, const QString& name)
{
    return QImage(QDir(folder).filePath(name)).convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Each tour is a first run on a storage folder of its own, so a second tour
// into the same folder draws the same pictures as the first.
TEST(TourRerun, ASecondTourIntoTheSameFolderIsAFirstRunAgain)
{
    QTemporaryDir folder;
    QTemporaryDir firstPictures;
    const HeadlessRun first = runHeadless({ "--tour", folder.path() });
    ASSERT_EQ(first.exitCode, 0) << first.errors.toStdString();
    for (const QString& name : Pictures)
        ASSERT_TRUE(QFile::copy(QDir(folder.path()).filePath(name), QDir(firstPictures.path()).filePath(name))) << name.toStdString();

    const HeadlessRun second = runHeadless({ "--tour", folder.path() });
    ASSERT_EQ(second.exitCode, 0) << second.errors.toStdString();
    for (const QString& name : Pictures) {
        SCOPED_TRACE(name.toStdString());
        const QImage again = picture(folder.path(), name);
        EXPECT_FALSE(again.isNull());
        EXPECT_EQ(again, picture(firstPictures.path(), name));
    }
}

// A storage folder that no tour made is never emptied; one given by --storage is used as it is.
TEST(TourRerun, LeavesStorageThatIsNotItsOwnAlone)
{
    QTemporaryDir folder;
    QDir(folder.path()).mkpath("storage");
    const QString keep = QDir(folder.path()).filePath("storage/notes.txt");
    QFile notes(keep);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("mine");
    notes.close();

    const HeadlessRun refused = runHeadless({ "--tour", folder.path() });
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_TRUE(refused.errors.contains("was not made by a tour")) << refused.errors.toStdString();
    EXPECT_TRUE(QFile::exists(keep));
    EXPECT_FALSE(QFile::exists(QDir(folder.path()).filePath("01-splash.png")));

    QTemporaryDir storage;
    const HeadlessRun given = runHeadless({ "--tour", folder.path(), "--storage", storage.path() });
    ASSERT_EQ(given.exitCode, 0) << given.errors.toStdString();
    EXPECT_TRUE(QFile::exists(QDir(storage.path()).filePath("App-data.xml")));
    EXPECT_EQ(QDir(folder.path()).entryList({ "storage" }, QDir::Dirs), QStringList { "storage" });
    EXPECT_TRUE(QFile::exists(keep));
}
