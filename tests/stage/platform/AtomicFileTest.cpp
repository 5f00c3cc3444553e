/*
 * Checks the replacing of a single file as a whole, the setting aside of damaged files and the
 * removal of temporaries. Both failure tests go through one helper, which puts the old file in
 * place and lets the caller break the disk around the write. The names carry the rules for the
 * rest: a temporary is the file's name with a dot and six characters added, while a kept copy adds
 * "damaged-" and a time.
 */
#include "stage/platform/AtomicFile.h"
#include "support/FailingDisk.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

using stage::AtomicFile;

namespace {
using TestFiles::contentOf;
using TestFiles::put;

// Hidden files count too, so a temporary cannot go unnoticed by having a name that starts with a
// dot.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

const QByteArray OLD = "<App-data><parentName>Ann</parentName></App-data>\n";
// Under the size where a buffered writer keeps everything for its last flush.
const QByteArray NEW = QByteArray("<App-data><parentName>") + QByteArray(3000, 'b') + "</parentName></App-data>\n";

// A write that fails, even in its last flush, says so and keeps the old file
// whole; the temporary goes with it. `broken` runs the write on a broken disk.
void expectAFailedWriteKeepsTheOldFile(const QString& folder, const std::function<bool(const std::function<bool()>&)>& broken)
{
    const QString path = QDir(folder).filePath("App-data.xml");
    // The old file has to be written while the disk still works, before `broken` runs.
    put(path, OLD);
    QString error;
    // The write is handed over as a callback so that the fault can be in place during the write
    // and, where it is a local object, end before the file is read again.
    EXPECT_FALSE(broken([&] { return AtomicFile::write(path, NEW, &error); }));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(contentOf(path), OLD);
    QStringList left = filesIn(folder);
    // A file named "filler" belongs to the disk's setup, not to the write, and is left out of the
    // count.
    left.removeAll("filler");
    EXPECT_EQ(left, QStringList { "App-data.xml" });
}

} // namespace

TEST(AtomicFile, AWriteErrorIsReportedAndKeepsTheOldFile)
{
    QTemporaryDir folder;
    expectAFailedWriteKeepsTheOldFile(folder.path(), [](const std::function<bool()>& write) {
        // The old file is 50 bytes and fits under this limit; the new one is 3047 bytes and
        // cannot.
        FileSizeLimit limit(64);
        return write();
    });
}

TEST(AtomicFile, AFullFileSystemIsReportedAndKeepsTheOldFile)
{
    SmallFileSystem disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.skipReason().toStdString();
    expectAFailedWriteKeepsTheOldFile(disk.path(), [&disk](const std::function<bool()>& write) {
        // Filling the disk any earlier would leave no room for the old file that the helper writes
        // first.
        disk.fill();
        return write();
    });
}

// A link in the file's place is replaced by the file: what it points to is never written.
TEST(AtomicFile, ALinkInTheFilesPlaceIsReplacedNotFollowed)
{
    QTemporaryDir storage;
    QTemporaryDir outside;
    const QString target = QDir(outside.path()).filePath(".profile");
    put(target, "export PATH=/usr/bin\n");
    const QString path = QDir(storage.path()).filePath("analytics.json");
    ASSERT_TRUE(QFile::link(target, path));

    ASSERT_TRUE(AtomicFile::write(path, "{\"clientId\": \"x\"}"));
    EXPECT_EQ(contentOf(target), "export PATH=/usr/bin\n");
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(contentOf(path), "{\"clientId\": \"x\"}");
}

TEST(AtomicFile, AKeptCopyNeverReplacesAnEarlierOneAndIsTheOwnersAlone)
{
    QTemporaryDir storage;
    const QString path = QDir(storage.path()).filePath("App-data.xml");
    QStringList kept;
    for (const QByteArray& damage : { QByteArray("<App-data>one"), QByteArray("<App-data>two"), QByteArray("<App-data>three") }) {
        put(path, damage);
        // Group and others may read the damaged file, so the copy is the owner's alone only if
        // keepDamaged takes those rights away.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther | QFileDevice::ReadGroup);
        const QString copy = AtomicFile::keepDamaged(path);
        ASSERT_FALSE(copy.isEmpty());
        // The damaged file is moved, not copied, which frees its name for the next round.
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_EQ(contentOf(copy), damage);
        EXPECT_EQ(QFile::permissions(copy) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
        kept << copy;
    }
    // All three within the same second: three names, three contents.
    kept.removeDuplicates();
    EXPECT_EQ(kept.size(), 3);
    EXPECT_TRUE(QFileInfo(kept[0]).fileName().startsWith("App-data.xml.damaged-")) << kept[0].toStdString();
}

TEST(AtomicFile, LeftoversOfInterruptedWritesAreRemovedAndNothingElse)
{
    QTemporaryDir storage;
    const QDir dir(storage.path());
    QDir().mkpath(dir.filePath("media/activities/activity2"));
    // One of them lies in a nested folder, so the removal must go through the folders below the
    // storage folder too.
    const QStringList leftovers { "App-data.xml.Ab12Cd", "analytics.json.zz09QQ", "media/activities/activity2/image5.jpg.a1B2c3" };
    // These are near misses: "App-data.xml.Ab12C" ends in five characters instead of six,
    // "notes.Ab12Cd" has the six but after a name without an extension, and the damaged copies
    // have a longer ending. Removing one of those copies would lose the user's only record of the
    // damaged data.
    const QStringList kept { "App-data.xml", "App-data.xml.damaged-20261223-093000", "App-data.xml.damaged-20261223-093000-2",
        "bumblekinData.json", "media/activities/activity2/image5.jpg", "notes.Ab12Cd", "App-data.xml.Ab12C" };
    for (const QString& name : leftovers + kept)
        put(dir.filePath(name), "x");
    // The result is the number of files removed, here 3.
    EXPECT_EQ(AtomicFile::removeLeftovers(storage.path()), leftovers.size());
    for (const QString& name : leftovers)
        EXPECT_FALSE(QFile::exists(dir.filePath(name))) << name.toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(QFile::exists(dir.filePath(name))) << name.toStdString();
}
