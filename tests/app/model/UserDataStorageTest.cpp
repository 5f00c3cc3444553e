#include "app/control/EventController.h"
#include "app/events/ApplicationEvent.h"
#include "app/model/DataModel.h"
#include "app/model/data/ApplicationData.h"
#include "stage/platform/Platform.h"
#include "stage/platform/XmlReader.h"
#include "support/AppTestEnvironment.h"
#include "support/FailingDisk.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

// How the user data file stands up to what a phone's storage can do to it:
// full disks, write errors, links, damage and files that cannot be read.
namespace {
using TestFiles::contentOf;
using TestFiles::put;

class UserDataStorage : public ::testing::Test {
protected:
    AppTestEnvironment env;
    QString path() const { return QDir(stage::Platform::storageFolder()).filePath("App-data.xml"); }

    // Saves a profile, then saves another one on a broken disk: the save says
    // it failed, and neither the file nor memory holds the unsaved profile.
    void expectAFailedSaveChangesNothing(const std::function<bool(const std::function<bool()>&)>& broken)
    {
        ApplicationData data;
        data.load();
        ASSERT_TRUE(data.saveSettings("Ann", "Leo", "male", "5", 14, 2026));
        const QByteArray saved = contentOf(path());
        const auto birthday = data.birthday;

        // A long name, so the file is well over a page but under a buffered writer's buffer.
        EXPECT_FALSE(broken([&] { return data.saveSettings(QString(3000, 'B'), "Mia", "female", "1", 2, 2025); }));
        EXPECT_EQ(contentOf(path()), saved);
        EXPECT_EQ(data.parentName, "Ann");
        EXPECT_EQ(data.babyName, "Leo");
        EXPECT_EQ(data.babyGender, "male");
        EXPECT_EQ(data.birthday, birthday);

        // A later save that works writes what was saved before, not the failed profile.
        ASSERT_TRUE(data.saveRate());
        ApplicationData reloaded;
        reloaded.load();
        EXPECT_EQ(reloaded.parentName, "Ann");
        EXPECT_EQ(reloaded.babyName, "Leo");
    }
};
} // namespace

TEST_F(UserDataStorage, AFailedSaveOnAFullDiskChangesNothing)
{
    SmallFileSystem disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.skipReason().toStdString();
    stage::Platform::setStorageFolder(disk.path());
    expectAFailedSaveChangesNothing([&disk](const std::function<bool()>& save) {
        disk.fill();
        const bool saved = save();
        QFile::remove(QDir(disk.path()).filePath("filler"));
        return saved;
    });
}

TEST_F(UserDataStorage, AFailedSaveOnAWriteErrorChangesNothing)
{
    expectAFailedSaveChangesNothing([](const std::function<bool()>& save) {
        FileSizeLimit limit(1024);
        return save();
    });
}

// The storage folder holds the files themselves: a link there is never
// written through, at start-up or by a save.
TEST_F(UserDataStorage, ALinkInPlaceOfTheFileIsNeverWrittenThrough)
{
    QTemporaryDir outside;
    const QString target = QDir(outside.path()).filePath(".profile");
    const QByteArray shellProfile = "<App-data><firstRun>false</firstRun><parentName>export PATH=/usr/bin</parentName></App-data>";
    put(target, shellProfile);
    ASSERT_TRUE(QFile::link(target, path()));

    ApplicationData data;
    data.load();
    EXPECT_EQ(data.takeLoadProblem(), ApplicationData::LoadProblem::Unreadable);
    EXPECT_NE(data.parentName, "export PATH=/usr/bin");
    EXPECT_FALSE(data.saveSettings("Ann", "Leo", "male", "5", 14, 2026));
    EXPECT_EQ(contentOf(target), shellProfile);
    EXPECT_TRUE(QFileInfo(path()).isSymLink());

    // A link that turns up after the start is not written through either.
    QFile::remove(path());
    ApplicationData later;
    later.load();
    ASSERT_TRUE(later.saveSettings("Ann", "Leo", "male", "5", 14, 2026));
    QFile::remove(path());
    ASSERT_TRUE(QFile::link(target, path()));
    EXPECT_FALSE(later.saveSettings("Bea", "Leo", "male", "5", 14, 2026));
    EXPECT_FALSE(later.saveRate());
    EXPECT_EQ(contentOf(target), shellProfile);
}

// Two damaged files in the same second give two kept copies, each the owner's alone.
TEST_F(UserDataStorage, EveryDamagedFileIsKeptUnderANameOfItsOwn)
{
    const QByteArray damaged[] = { "<App-data><parentName>Ann", "<App-data><parentName>Bea" };
    for (const QByteArray& bytes : damaged) {
        put(path(), bytes);
        QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        ApplicationData data;
        data.load();
        EXPECT_EQ(data.takeLoadProblem(), ApplicationData::LoadProblem::KeptAside);
    }
    const QDir storage(stage::Platform::storageFolder());
    const QStringList kept = storage.entryList({ "App-data.xml.damaged-*" }, QDir::Files, QDir::Name);
    ASSERT_EQ(kept.size(), 2);
    QList<QByteArray> contents;
    for (const QString& name : kept) {
        contents << contentOf(storage.filePath(name));
        EXPECT_EQ(QFile::permissions(storage.filePath(name)) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions())
            << name.toStdString();
    }
    EXPECT_TRUE(contents.contains(damaged[0]));
    EXPECT_TRUE(contents.contains(damaged[1]));
}

// A file no app ever writes (too deep, too large) is damage, kept aside at
// once: it costs no more than its size to look at, and the app opens afresh.
TEST_F(UserDataStorage, AFileBeyondTheLimitsIsKeptAsideAsDamaged)
{
    const QByteArray deep = "<App-data><firstRun>false</firstRun><completedActivities><completedActivity id=\"1\"><comment>"
        + QByteArray("<b>").repeated(10000) + QByteArray("</b>").repeated(10000) + "</comment></completedActivity></completedActivities></App-data>";
    for (const bool large : { false, true }) {
        SCOPED_TRACE(large ? "larger than the limit" : "deeper than the limit");
        if (large) {
            QFile file(path());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("<App-data><firstRun>false</firstRun>");
            ASSERT_TRUE(file.resize(stage::XmlReader::kMaxBytes + 1)); // the rest reads as zeros
        } else {
            put(path(), deep);
        }
        const qint64 size = QFileInfo(path()).size();
        ApplicationData data;
        data.load();
        EXPECT_EQ(data.takeLoadProblem(), ApplicationData::LoadProblem::KeptAside);
        EXPECT_TRUE(data.firstRun);
        const QDir storage(stage::Platform::storageFolder());
        const QStringList kept = storage.entryList({ "App-data.xml.damaged-*" });
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(QFileInfo(storage.filePath(kept[0])).size(), size);
        EXPECT_LT(QFileInfo(path()).size(), 1000);
        QFile::remove(storage.filePath(kept[0]));
    }
}

// A deep file within the limits is written back about its own size, not the square of its depth.
TEST_F(UserDataStorage, ARewriteGrowsWithTheContentNotWithItsDepth)
{
    const int depth = stage::XmlReader::kMaxDepth - 5;
    const QByteArray file = "<App-data><firstRun>false</firstRun><totalUses>7</totalUses><completedActivities><completedActivity id=\"1\"><comment>"
        + QByteArray("<b>").repeated(depth) + QByteArray("</b>").repeated(depth) + "</comment></completedActivity></completedActivities></App-data>";
    put(path(), file);
    ApplicationData data;
    data.load(); // counts this start: the file is written back
    EXPECT_EQ(data.totalUses, 8);
    EXPECT_FALSE(data.takeLoadProblem());
    EXPECT_LT(QFileInfo(path()).size(), file.size() + 100);
}

namespace {
// A saved profile with memories completed at these dates, as the file holds them.
QByteArray profileWithMemories(const QStringList& dates)
{
    QByteArray file = "<App-data><firstRun>false</firstRun><totalUses>7</totalUses><parentName>Ann</parentName><completedActivities>";
    for (const QString& date : dates)
        file += "<completedActivity id=\"3\" date=\"" + date.toUtf8() + "\"><title>Splash</title><image>/nowhere/photo.jpg</image>"
            + "<comment>She laughed the whole time.</comment><milestones><milestone date=\"" + date.toUtf8()
            + "\">Looks at faces</milestone></milestones></completedActivity>";
    return file + "</completedActivities></App-data>";
}
} // namespace

// The start rewrites the file for its count and nothing else: a second start
// writes the first one's bytes with only the count moved on, and the dates of
// the memories read as they are written, whole or not.
TEST_F(UserDataStorage, AStartWritesItsCountAndKeepsEverythingElse)
{
    put(path(), profileWithMemories({ "1767000000123", "1767000000123.5", "99999999999999999999", " 1767000000456" }));
    ApplicationData first;
    first.load();
    const QByteArray afterFirst = contentOf(path());
    ASSERT_TRUE(afterFirst.contains("<totalUses>8</totalUses>"));

    ApplicationData second;
    second.load();
    EXPECT_EQ(contentOf(path()), QByteArray(afterFirst).replace("<totalUses>8</totalUses>", "<totalUses>9</totalUses>"));
    EXPECT_EQ(second.totalUses, 9);
    ASSERT_EQ(second.totalCompletedActivities(), 4);
    const CompletedActivityList& memories = *second.completedActivites;
    EXPECT_EQ(memories[0]->dateCompleted, 1767000000123.0);
    EXPECT_EQ(memories[1]->dateCompleted, 1767000000123.5);
    EXPECT_EQ(memories[2]->dateCompleted, 1e20);
    EXPECT_EQ(memories[3]->dateCompleted, 1767000000456.0);
    EXPECT_EQ(memories[1]->comment, "She laughed the whole time.");
    EXPECT_EQ(memories[1]->milestones, QStringList { "Looks at faces" });

    // A date that is no whole number still finds its memory in the file.
    ASSERT_TRUE(second.deleteImageByDateCompleted(1767000000123.5));
    const QByteArray afterDelete = contentOf(path());
    EXPECT_EQ(afterDelete.count("<image>/nowhere/photo.jpg</image>"), 3);
    EXPECT_TRUE(afterDelete.contains("date=\"1767000000123.5\""));
}

// A start with many memories writes its count while it reads them: the file
// it leaves holds every memory once, and what it read is what the next start reads.
TEST_F(UserDataStorage, AStartWithManyMemoriesCountsWhileItReadsThem)
{
    QStringList dates;
    for (int i = 0; i < 2000; ++i)
        dates << QString::number(1767000000000LL + i * 60000LL);
    put(path(), profileWithMemories(dates));
    ApplicationData first;
    first.load();
    const QByteArray afterFirst = contentOf(path());
    EXPECT_TRUE(afterFirst.contains("<totalUses>8</totalUses>"));
    EXPECT_EQ(afterFirst.count("<completedActivity "), 2000);
    ASSERT_EQ(first.totalCompletedActivities(), 2000);

    ApplicationData second;
    second.load();
    EXPECT_EQ(second.totalUses, 9);
    ASSERT_EQ(second.totalCompletedActivities(), 2000);
    for (int i : { 0, 1234, 1999 }) {
        const CompletedActivityData& read = *first.completedActivites->at(static_cast<size_t>(i));
        const CompletedActivityData& reread = *second.completedActivites->at(static_cast<size_t>(i));
        EXPECT_EQ(read.dateCompleted, 1767000000000.0 + i * 60000.0);
        EXPECT_EQ(reread.dateCompleted, read.dateCompleted);
        EXPECT_EQ(reread.comment, read.comment);
        EXPECT_EQ(reread.milestones, read.milestones);
    }
}

// A start whose count cannot be written leaves the file exactly as it was and
// still reads every memory in it.
TEST_F(UserDataStorage, AStartThatCannotWriteItsCountLeavesTheFileAsItWas)
{
    QStringList dates;
    for (int i = 0; i < 40; ++i)
        dates << QString::number(1767000000000LL + i * 60000LL);
    const QByteArray file = profileWithMemories(dates);
    put(path(), file);
    LogCapture log;
    ApplicationData data;
    {
        FileSizeLimit limit(static_cast<rlim_t>(file.size()) / 2);
        data.load();
    }
    EXPECT_EQ(contentOf(path()), file);
    EXPECT_EQ(QDir(stage::Platform::storageFolder()).entryList(QDir::Files | QDir::Hidden), QStringList { "App-data.xml" });
    EXPECT_TRUE(log.contains(QStringLiteral("user data not written")));
    EXPECT_FALSE(data.takeLoadProblem());
    EXPECT_EQ(data.parentName, "Ann");
    ASSERT_EQ(data.totalCompletedActivities(), 40);
    EXPECT_EQ(data.completedActivites->back()->dateCompleted, 1767000000000.0 + 39 * 60000.0);

    // The next start that can write counts on from what the file held.
    ApplicationData next;
    next.load();
    EXPECT_EQ(next.totalUses, 8);
}

namespace {
// A saved profile as the app writes it, with its count written as countElement.
QByteArray profileCountedAs(const QByteArray& countElement)
{
    return "<App-data>\n  <firstRun>false</firstRun>\n" + countElement + "  <parentName>Ann</parentName>\n  <completedActivities>\n"
        + "    <completedActivity id=\"3\" date=\"1767000000123\"><title>&lt;p&gt;Splash &amp; splash&lt;/p&gt;</title><image>/nowhere/photo.jpg</image>"
          "<comment>H\u00e9 smiled \U0001F600 all day</comment><milestones><milestone date=\"1767000000123\">Looks at faces</milestone></milestones></completedActivity>\n"
        + "    <completedActivity id=\"4\" date=\"1767000060000\"><title>Bath</title><comment><![CDATA[In <the> tub]]></comment></completedActivity>\n"
        + "  </completedActivities>\n</App-data>\n";
}

QByteArray memoriesIn(const QByteArray& file)
{
    const qsizetype from = file.indexOf("  <completedActivities>");
    return file.mid(from, file.indexOf("  </completedActivities>") - from);
}
} // namespace

// However the count is written, a start counts on from it, writes it back as
// a plain number, and leaves every other byte of the file as it was.
TEST_F(UserDataStorage, AStartCountsItsUseHoweverTheCountIsWritten)
{
    const struct {
        const char* what;
        QByteArray count; // the element's line, "" for none
        qint64 uses;      // the count after the start
    } cases[] = {
        { "a plain number", "  <totalUses>7</totalUses>\n", 8 },
        { "spaces around it", "  <totalUses>  7 </totalUses>\n", 8 },
        { "a character reference", "  <totalUses>&#55;</totalUses>\n", 8 },
        { "a CDATA section", "  <totalUses><![CDATA[7]]></totalUses>\n", 8 },
        { "a comment after it", "  <totalUses>7<!-- seven --></totalUses>\n", 8 },
        { "a line end pugixml changes", "  <totalUses>7\r\n</totalUses>\n", 8 },
        { "an empty element", "  <totalUses/>\n", 1 },
        { "no element", "", 1 },
        { "more than 64 bits hold", "  <totalUses>99999999999999999999</totalUses>\n", 1 },
        { "the largest count", "  <totalUses>9223372036854775807</totalUses>\n", std::numeric_limits<qint64>::max() },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray file = profileCountedAs(c.count);
        put(path(), file);
        ApplicationData data;
        data.load();
        EXPECT_EQ(data.totalUses, c.uses);
        const QByteArray written = contentOf(path());
        const QByteArray counted = "<totalUses>" + QByteArray::number(c.uses) + "</totalUses>";
        EXPECT_EQ(written.count("<totalUses"), 1);
        EXPECT_TRUE(written.contains(counted)) << written.toStdString();
        EXPECT_EQ(memoriesIn(written), memoriesIn(file));
        if (!c.count.isEmpty()) {
            EXPECT_EQ(written, QByteArray(file).replace(c.count, "  " + counted + "\n"));
        }
        ASSERT_EQ(data.totalCompletedActivities(), 2);
        EXPECT_EQ(data.completedActivites->at(0)->title, "<p>Splash & splash</p>");
        EXPECT_EQ(data.completedActivites->at(0)->comment, QString::fromUtf8("H\u00e9 smiled \U0001F600 all day"));
        EXPECT_EQ(data.completedActivites->at(1)->comment, "In <the> tub");

        ApplicationData next;
        next.load();
        EXPECT_EQ(next.totalUses, c.uses < std::numeric_limits<qint64>::max() ? c.uses + 1 : c.uses);
    }
}

// A file written otherwise than the app writes it (its layout, character
// references) stays as it is written: the start changes its count alone.
TEST_F(UserDataStorage, AStartLeavesTheFileAsItIsWrittenButForItsCount)
{
    const QByteArray file = profileWithMemories({ "1767000000123", "1767000060000" })
                                .replace("<completedActivity ", "\n\t<completedActivity ")
                                .replace("laughed", "laughed &#x1F600;");
    put(path(), file);
    ApplicationData data;
    data.load();
    EXPECT_EQ(contentOf(path()), QByteArray(file).replace("<totalUses>7</totalUses>", "<totalUses>8</totalUses>"));
}

// A start in a folder it cannot write to says so, keeps the file as it was
// and still reads it, whether its count is a plain number or not.
TEST_F(UserDataStorage, AStartInAFolderItCannotWriteToSaysSoAndChangesNothing)
{
    for (const QByteArray& count : { QByteArray("  <totalUses>7</totalUses>\n"), QByteArray("  <totalUses><![CDATA[7]]></totalUses>\n") }) {
        SCOPED_TRACE(count.toStdString());
        const QByteArray file = profileCountedAs(count);
        put(path(), file);
        const QString folder = stage::Platform::storageFolder();
        AsOrdinaryUser::handOver(path());
        AsOrdinaryUser::handOver(folder);
        LogCapture log;
        ApplicationData data;
        {
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            AsOrdinaryUser user;
            data.load();
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
        EXPECT_TRUE(log.contains(QStringLiteral("user data not written"))) << log.lines().join('\n').toStdString();
        EXPECT_EQ(contentOf(path()), file);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList { "App-data.xml" });
        EXPECT_FALSE(data.takeLoadProblem());
        EXPECT_EQ(data.totalCompletedActivities(), 2);

        ApplicationData next;
        next.load();
        EXPECT_EQ(next.totalUses, 8);
    }
}

// What the app saves while it is told the data is ready, as the count of the
// start may still be being written, is saved on top of that count and kept.
TEST_F(UserDataStorage, ASaveAsTheDataIsAnnouncedKeepsTheStartsCount)
{
    put(path(), profileWithMemories({ "1767000000123" }));
    ApplicationData data;
    bool saved = false;
    const stage::Subscription ready = EventController::getInstance().on(ApplicationEvent::APPLICATION_DATA_READY,
        [&](stage::Event&) { saved = data.saveSettings("Bea", "Leo", "male", "5", 14, 2026); });
    data.load();
    ASSERT_TRUE(saved);
    const QByteArray written = contentOf(path());
    EXPECT_TRUE(written.contains("<totalUses>8</totalUses>"));
    EXPECT_TRUE(written.contains("<parentName>Bea</parentName>"));
    EXPECT_TRUE(written.contains("date=\"1767000000123\""));
}
