#include "stage/platform/Platform.h"
#include "support/KilledWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <pugixml.hpp>

// A writer killed at any moment leaves the old or the new document, never a torn one.
TEST(AtomicSave, KilledWriterAlwaysLeavesAWholeFileWithEverySavedRecord)
{
    QTemporaryDir storage;
    const QString file = QDir(storage.path()).filePath("App-data.xml");
    long lastSeen = 0;
    for (int round = 0; round < 15; ++round) {
        const std::optional<long> reported = killWriterMidSave(QStringLiteral(BUMBLEKIN_DATA_WRITER), { storage.path() });
        ASSERT_TRUE(reported);
        const long printed = *reported;

        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_buffer(bytes.constData(), bytes.size())) << "round " << round << ": torn file";
        const long stored = QString::fromUtf8(doc.child("App-data").child("parentName").text().get()).toLong();
        // The file holds at least the last save the writer reported (it may hold one more).
        EXPECT_GE(stored, printed) << "round " << round;
        EXPECT_LE(stored, printed + 1) << "round " << round;
        lastSeen = std::max(lastSeen, stored);
    }
    EXPECT_GT(lastSeen, 0);

    // A kill between a temporary's creation and its rename leaves a copy of the
    // family's data behind (one such is planted in case no kill hit that moment):
    // the next start removes them all, and keeps the file.
    QFile planted(file + ".q7Zr2x");
    ASSERT_TRUE(planted.open(QIODevice::WriteOnly));
    planted.close();
    stage::Platform::setStorageFolder(storage.path());
    const QStringList left = QDir(storage.path()).entryList(QDir::Files | QDir::Hidden);
    EXPECT_EQ(left, QStringList { "App-data.xml" });
    stage::Platform::reset();
}
