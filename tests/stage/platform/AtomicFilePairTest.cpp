/*
 * Checks that two files written as a pair change together: a success, a failed write or a killed
 * writer must leave both old or both new. Failures come from a file size limit, interruptions from
 * a staging folder laid out by hand or from a writer process that is killed.
 * Platform::setStorageFolder is the step that ends an interrupted write, so the recovery tests
 * call it before they look at the files, and call reset() afterwards because the folder is
 * process-wide state.
 */
#include "stage/platform/AtomicFilePair.h"
#include "stage/platform/Platform.h"
#include "support/FailingDisk.h"
#include "support/KilledWriter.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using stage::AtomicFilePair;

namespace {
using TestFiles::contentOf;
using TestFiles::put;

// Folders and hidden entries are listed too, so a staging folder or temporary left behind makes
// the comparison with the expected names fail.
QStringList entriesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// In name order, as entriesIn sorts its list, because the two lists are compared element by
// element.
const QStringList kPair { "image1.jpg", "thumbnail1.jpg" };

// The first line of a file: the number the writer put in it.
long numberIn(const QString& path)
{
    // An empty file splits into one empty part, so it gives 0, as does a line that is not a
    // number.
    return contentOf(path).split('\n').first().toLong();
}
}

TEST(AtomicFilePair, WritesBothFilesOwnerOnlyAndLeavesNothingElse)
{
    QTemporaryDir folder;
    // Only the photo exists beforehand, so one write covers both replacing a file and creating
    // one.
    put(QDir(folder.path()).filePath("image1.jpg"), "old photo");
    QString error;
    ASSERT_TRUE(AtomicFilePair::write(folder.path(), { "image1.jpg", "new photo" }, { "thumbnail1.jpg", "new thumbnail" }, &error))
        << error.toStdString();
    EXPECT_EQ(contentOf(QDir(folder.path()).filePath("image1.jpg")), "new photo");
    EXPECT_EQ(contentOf(QDir(folder.path()).filePath("thumbnail1.jpg")), "new thumbnail");
    EXPECT_EQ(entriesIn(folder.path()), kPair);
    // Qt reports what the current user may do in the User flags beside the Owner flags, so a file
    // of mode 0600 reads back as all four.
    for (const QString& name : kPair)
        EXPECT_EQ(QFile::permissions(QDir(folder.path()).filePath(name)), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser)
            << name.toStdString();
    // Both names must be plain names within the folder, and they must differ.
    EXPECT_FALSE(AtomicFilePair::write(folder.path(), { "a/b.jpg", "x" }, { "c.jpg", "y" }, &error));
    EXPECT_FALSE(AtomicFilePair::write(folder.path(), { "c.jpg", "x" }, { "c.jpg", "y" }, &error));
}

// Whichever of the two fails to be written, both old files stay as they were.
TEST(AtomicFilePair, AWriteErrorInEitherFileKeepsTheOldPair)
{
    for (const bool firstFails : { true, false }) {
        SCOPED_TRACE(firstFails ? "the first fails" : "the second fails");
        QTemporaryDir folder;
        const QDir dir(folder.path());
        put(dir.filePath("image1.jpg"), "old photo");
        put(dir.filePath("thumbnail1.jpg"), "old thumbnail");
        // At 8192 bytes this is over the limit of 1024 while "small" is under it, so just the
        // chosen file of the pair fails.
        const QByteArray large(8192, 'x');
        QString error;
        {
            FileSizeLimit limit(1024);
            EXPECT_FALSE(AtomicFilePair::write(folder.path(), { "image1.jpg", firstFails ? large : "small" }, { "thumbnail1.jpg", firstFails ? "small" : large }, &error));
        }
        EXPECT_FALSE(error.isEmpty());
        EXPECT_EQ(contentOf(dir.filePath("image1.jpg")), "old photo");
        EXPECT_EQ(contentOf(dir.filePath("thumbnail1.jpg")), "old thumbnail");
        EXPECT_EQ(entriesIn(folder.path()), kPair);
    }
}

TEST(AtomicFilePair, ALinkInAFilesPlaceIsReplacedNotFollowed)
{
    QTemporaryDir folder;
    QTemporaryDir outside;
    const QString target = QDir(outside.path()).filePath("family.jpg");
    put(target, "someone else's photo");
    ASSERT_TRUE(QFile::link(target, QDir(folder.path()).filePath("thumbnail1.jpg")));
    ASSERT_TRUE(AtomicFilePair::write(folder.path(), { "image1.jpg", "photo" }, { "thumbnail1.jpg", "thumbnail" }));
    EXPECT_EQ(contentOf(target), "someone else's photo");
    EXPECT_FALSE(QFileInfo(QDir(folder.path()).filePath("thumbnail1.jpg")).isSymLink());
    EXPECT_EQ(contentOf(QDir(folder.path()).filePath("thumbnail1.jpg")), "thumbnail");
}

// What a write stopped at each moment leaves is ended at the next start: the
// new pair where the first file was already in place, else the old pair.
TEST(AtomicFilePair, AnInterruptedWriteEndsWithTheOldPairOrTheNewOne)
{
    // `staged` names the files complete in the staging folder at that moment, with 1- and 2- for
    // their place in the pair. `photo` and `thumbnail` are the contents expected after recovery,
    // not before it.
    struct Case {
        const char* moment;
        QStringList staged;
        QByteArray photo;
        QByteArray thumbnail;
    };
    const Case cases[] = {
        { "while the first was written", {}, "old photo", "old thumbnail" },
        { "while the second was written", { "1-image1.jpg" }, "old photo", "old thumbnail" },
        { "before the first rename", { "1-image1.jpg", "2-thumbnail1.jpg" }, "old photo", "old thumbnail" },
        { "between the renames", { "2-thumbnail1.jpg" }, "new photo", "new thumbnail" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        QTemporaryDir storage;
        const QDir photos(QDir(storage.path()).filePath("media/activities/activity1"));
        ASSERT_TRUE(QDir().mkpath(photos.path()));
        // Between the renames the first file has left the staging folder and already has its final
        // name. A staged 2- without its 1- is therefore the sign that the new pair must be
        // completed; with both still staged, the old pair stays.
        put(photos.filePath("image1.jpg"), c.staged == QStringList { "2-thumbnail1.jpg" } ? "new photo" : "old photo");
        put(photos.filePath("thumbnail1.jpg"), "old thumbnail");
        // The staging folder lies beside its files, three levels below the storage folder, so
        // recovery has to search the folders inside as well.
        const QDir staging(photos.filePath("image1.jpg.pair-Ab12Cd"));
        ASSERT_TRUE(QDir().mkpath(staging.path()));
        // Its name begins like the staged second file, so recovery must not take this half file
        // for a finished thumbnail.
        put(staging.filePath("2-thumbnail1.jpg.Xy34Zw"), "half a thumbnail"); // a temporary of an unfinished write
        for (const QString& name : c.staged)
            put(staging.filePath(name), name.startsWith("1-") ? "new photo" : "new thumbnail");

        // Everything must be laid out before this call, as the recovery happens within it.
        stage::Platform::setStorageFolder(storage.path());
        EXPECT_EQ(contentOf(photos.filePath("image1.jpg")), c.photo);
        EXPECT_EQ(contentOf(photos.filePath("thumbnail1.jpg")), c.thumbnail);
        EXPECT_EQ(entriesIn(photos.path()), kPair);
        stage::Platform::reset();
    }
}

// A writer killed at any moment leaves one whole pair: both files hold the same number.
TEST(AtomicFilePair, AKilledWriterAlwaysLeavesAMatchingPair)
{
    QTemporaryDir storage;
    const QDir dir(storage.path());
    long lastSeen = 0;
    // The rounds share one folder, so each new writer starts from the pair recovered after the
    // previous kill.
    for (int round = 0; round < 15; ++round) {
        const std::optional<long> reported = killWriterMidSave(QStringLiteral(BUMBLEKIN_PAIR_WRITER), { storage.path() });
        ASSERT_TRUE(reported);
        const long printed = *reported;

        stage::Platform::setStorageFolder(storage.path());
        const long photo = numberIn(dir.filePath("image1.jpg"));
        EXPECT_EQ(numberIn(dir.filePath("thumbnail1.jpg")), photo) << "round " << round;
        // The kill can land after a save was completed but before its number was reported. With 41
        // reported, the pair may therefore hold 41 or 42; less would be a lost save.
        EXPECT_GE(photo, printed) << "round " << round;
        EXPECT_LE(photo, printed + 1) << "round " << round;
        EXPECT_EQ(entriesIn(storage.path()), kPair) << "round " << round;
        lastSeen = std::max(lastSeen, photo);
    }
    // Pairs that all held 0 would match each other too, so at least one round must have got as far
    // as a real number.
    EXPECT_GT(lastSeen, 0);
    stage::Platform::reset();
}
