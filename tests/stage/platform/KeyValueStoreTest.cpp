/*
 * Checks a store of named strings kept in a JSON file, above all what becomes of that file when
 * something is wrong. A failed save returns false and leaves the old file whole, with the new
 * value still held in memory. Damaged content is moved aside and the store starts empty, whereas a
 * link or an unreadable file stays in place and saving is refused. Each test prepares the file
 * before it builds the store on it.
 */
#include "stage/platform/KeyValueStore.h"
#include "support/FailingDisk.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using stage::KeyValueStore;

namespace {
using TestFiles::contentOf;
using TestFiles::put;

const QByteArray STORED = "{\"reachedThreeMonths\": \"true\"}";
} // namespace

TEST(KeyValueStore, AFullDiskIsReportedAndTheFileKeepsItsValues)
{
    SmallFileSystem disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.skipReason().toStdString();
    const QString path = QDir(disk.path()).filePath("bumblekinData.json");
    put(path, STORED);
    KeyValueStore store(disk.path(), "bumblekinData");
    // The disk is filled after the file and the store are made, so the save is the step that runs
    // out of room.
    disk.fill();
    LogCapture log;
    EXPECT_FALSE(store.setValue("reachedSixMonths", QString(5000, 't')));
    EXPECT_EQ(store.value("reachedSixMonths"), QString(5000, 't')); // still holds for this run
    EXPECT_EQ(contentOf(path), STORED);
    EXPECT_TRUE(log.contains("not written")) << log.lines().join('\n').toStdString();
}

TEST(KeyValueStore, AWriteErrorIsReportedAndTheFileKeepsItsValues)
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("bumblekinData.json");
    put(path, STORED);
    KeyValueStore store(folder.path(), "bumblekinData");
    // The stored object alone takes 30 bytes, so the file with one more key cannot fit in 16.
    FileSizeLimit limit(16);
    EXPECT_FALSE(store.setValue("reachedSixMonths", "true"));
    EXPECT_EQ(contentOf(path), STORED);
}

// A store that is a link is never written through, and what it points to stays as it was.
TEST(KeyValueStore, ALinkIsNeitherReadNorWrittenThrough)
{
    QTemporaryDir storage;
    QTemporaryDir outside;
    const QString target = QDir(outside.path()).filePath(".profile");
    put(target, "{\"clientId\": \"from elsewhere\"}");
    const QString path = QDir(storage.path()).filePath("analytics.json");
    ASSERT_TRUE(QFile::link(target, path));

    KeyValueStore store(storage.path(), "analytics");
    // The target holds a valid value for this key, so a store that followed the link would return
    // "from elsewhere".
    EXPECT_FALSE(store.value("clientId"));
    // Unlike AtomicFile::write, which puts a file in the link's place, the store refuses to save
    // and keeps the link.
    EXPECT_FALSE(store.setValue("clientId", "8d6f3a52-3f6b-4a8e-9a3b-3c2f1e0d9b7a"));
    EXPECT_EQ(contentOf(target), "{\"clientId\": \"from elsewhere\"}");
    EXPECT_TRUE(QFileInfo(path).isSymLink());
}

TEST(KeyValueStore, ADamagedStoreIsKeptAsideAndStartsEmpty)
{
    // Three kinds of damage: JSON cut off within a value, valid JSON that is an array and not an
    // object, and a file one byte over the size limit.
    const QByteArray damaged[] = { "{\"reachedThreeMonths\": \"tr", "[\"true\"]", QByteArray(KeyValueStore::kMaxFileBytes + 1, ' ') };
    for (const QByteArray& bytes : damaged) {
        // Only the first 40 bytes go into the trace, since the last case is as large as the limit.
        SCOPED_TRACE(bytes.left(40).toStdString());
        QTemporaryDir storage;
        const QString path = QDir(storage.path()).filePath("bumblekinData.json");
        put(path, bytes);
        KeyValueStore store(storage.path(), "bumblekinData");
        EXPECT_FALSE(store.value("reachedThreeMonths"));
        const QStringList kept = QDir(storage.path()).entryList({ "bumblekinData.json.damaged-*" });
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(contentOf(QDir(storage.path()).filePath(kept[0])), bytes);
        EXPECT_TRUE(store.setValue("reachedThreeMonths", "false"));
        // A second store on the same folder has to read the file, so this shows the value was
        // saved and not just held in memory.
        EXPECT_EQ(KeyValueStore(storage.path(), "bumblekinData").value("reachedThreeMonths"), "false");
    }
}

// A store that is there but cannot be read is not damage: it is left as it is.
TEST(KeyValueStore, AStoreThatCannotBeReadIsNotWrittenOver)
{
    for (const bool directory : { false, true }) {
        SCOPED_TRACE(directory ? "a folder in its place" : "no permission to read");
        QTemporaryDir storage;
        const QString path = QDir(storage.path()).filePath("bumblekinData.json");
        if (directory) {
            // The entry inside shows afterwards that the folder was neither removed nor replaced.
            ASSERT_TRUE(QDir().mkpath(QDir(path).filePath("inside")));
        } else {
            put(path, STORED);
            QFile::setPermissions(path, QFileDevice::Permissions());
            // The superuser can read a file whatever its mode, so the store must run as an
            // ordinary user, who has to own the file for the case to be the usual one.
            AsOrdinaryUser::handOver(path);
        }
        // That user needs to be able to write in the folder; otherwise the save would fail for
        // that reason and the test would prove nothing.
        AsOrdinaryUser::handOver(storage.path());
        {
            // Declared before the store, so the store is also destroyed while the ordinary user is
            // in effect.
            AsOrdinaryUser user;
            KeyValueStore store(storage.path(), "bumblekinData");
            EXPECT_FALSE(store.setValue("reachedThreeMonths", "false"));
        }
        if (directory) {
            EXPECT_TRUE(QFileInfo::exists(QDir(path).filePath("inside")));
        } else {
            // The file has no permissions at all by now, so reading must be allowed again before
            // its content can be compared.
            QFile::setPermissions(path, QFileDevice::ReadOwner);
            EXPECT_EQ(contentOf(path), STORED);
        }
        // One entry means that no damaged copy was put beside the store.
        EXPECT_EQ(QDir(storage.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);
    }
}
