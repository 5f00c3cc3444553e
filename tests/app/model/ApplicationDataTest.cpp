/*
 * Runs ApplicationData's loading and saving against a real App-data.xml in the test environment's
 * storage folder, then compares the file with the fields in memory and the events on the bus. A
 * restart is played by calling load() on a new ApplicationData, so what that object shows has come
 * from the file. load() has to come before a save, since without a file the saves return false.
 * Age values are statics of DataModel and events pass through one shared EventController, so
 * several ApplicationData objects in a test act on the same ones.
 */
#include "app/control/EventController.h"
#include "app/events/ApplicationEvent.h"
#include "app/model/DataModel.h"
#include "app/model/data/ApplicationData.h"
#include "app/model/data/activity/AgeGroup.h"
#include "app/util/AppTime.h"
#include "app/view/ScreenBase.h"
#include "support/AppTestEnvironment.h"
#include "support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace {
QString readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// ASSERT_TRUE needs a function returning void and leaves just this helper, so after a failed open
// the test itself runs on.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// An absent element and an empty one both read as "", so a check for "" cannot tell them apart. A
// missing file gives the unparseable marker, since empty input has no root element.
QString element(const QString& path, const char* name)
{
    pugi::xml_document doc;
    const QByteArray bytes = readFile(path).toUtf8();
    if (!doc.load_buffer(bytes.constData(), bytes.size()))
        return "<unparseable>";
    return QString::fromUtf8(doc.child("App-data").child(name).text().get());
}

// Records the bus events the data file sends.
struct BusLog {
    // The listeners capture this, so a log must stay where it was made. Events sent before its
    // construction are not in it.
    BusLog()
    {
        for (const QString& type : { ApplicationEvent::APPLICATION_DATA_READY, ApplicationEvent::USER_DATA_UPDATED, ApplicationEvent::USER_DATA_SAVED })
            subs.push_back(EventController::getInstance().on(type, [this](stage::Event& e) { events << e.type(); }));
    }
    QStringList events;
    std::vector<stage::Subscription> subs;
};

class ApplicationDataTest : public ::testing::Test {
protected:
    AppTestEnvironment env;
    QString path() const { return QDir(env.storagePath()).filePath("App-data.xml"); }
};
}

TEST_F(ApplicationDataTest, FirstStartWritesTheFirstRunDocument)
{
    BusLog bus;
    ApplicationData data;
    data.load();
    EXPECT_EQ(bus.events, QStringList { "application_data_ready" });
    EXPECT_EQ(element(path(), "firstRun"), "true");
    EXPECT_EQ(element(path(), "totalUses"), "1");
    EXPECT_EQ(element(path(), "parentName"), "Your First Name");
    EXPECT_EQ(element(path(), "babyName"), "Baby's First Name");
    EXPECT_EQ(element(path(), "babyGender"), "");
    EXPECT_EQ(element(path(), "birthday"), "");
    EXPECT_EQ(element(path(), "alreadyRated"), "false");
    EXPECT_EQ(element(path(), "noThanksCounter"), "0");
    EXPECT_EQ(element(path(), "dayCountStartDate"), "");
    EXPECT_EQ(element(path(), "tapInCount"), "");
    EXPECT_FALSE(readFile(path()).startsWith("<?xml"));
    EXPECT_TRUE(data.firstRun);
    EXPECT_EQ(data.totalUses, 1);
    // The file has no start date yet, but load() sets 90; before a load the field is 0.
    EXPECT_EQ(data.dayCount, 90);
    EXPECT_EQ(data.tapInCount, 0);
    EXPECT_EQ(data.totalCompletedActivities(), 0);
    EXPECT_EQ(DataModel::ageGroup, "0-3 months");
    EXPECT_EQ(QFile::permissions(path()) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
}

// The stored firstRun decides: while it is true, a new start leaves totalUses at 1. saveSettings
// writes false, so the next load() goes from 1 to 2 and writes the 2 back.
TEST_F(ApplicationDataTest, UsesAreCountedOnlyOnceTheProfileIsSaved)
{
    ApplicationData first;
    first.load();
    ApplicationData beforeSave;
    beforeSave.load(); // the setup was left without saving
    EXPECT_EQ(beforeSave.totalUses, 1);
    EXPECT_TRUE(beforeSave.firstRun);
    ASSERT_TRUE(beforeSave.saveSettings("Ann", "Leo", "male", "5", 1, 2026));
    ApplicationData second;
    second.load();
    EXPECT_EQ(second.totalUses, 2);
    EXPECT_FALSE(second.firstRun);
    EXPECT_EQ(element(path(), "totalUses"), "2");
    ApplicationData reload;
    ScreenBase memoriesScreen;
    reload.load(&memoriesScreen); // a screen's reload counts no use
    EXPECT_EQ(reload.totalUses, 2);
}

TEST_F(ApplicationDataTest, SaveSettingsStoresLocalMidnightAndSendsEvents)
{
    ApplicationData data;
    data.load();
    BusLog bus;
    // The month is text counted from 0, so "11" with day 31 is 31 December. The name holds a tag,
    // a quote and an entity already spelled out, so the comparison after the reload fails if text
    // is escaped twice or not at all.
    ASSERT_TRUE(data.saveSettings("Ann <b>&amp;\"", "Leo 👶", "female", "11", 31, 2012));
    EXPECT_EQ(bus.events, QStringList { "user_data_saved" }); // first run: no update event
    // Midnight in the machine's own zone, so the milliseconds in the file differ between time
    // zones and cannot be written here as a fixed number.
    const QDateTime expected(QDate(2012, 12, 31), QTime(0, 0));
    ASSERT_TRUE(data.birthday);
    EXPECT_EQ(*data.birthday, expected);
    EXPECT_EQ(element(path(), "birthday"), QString::number(expected.toMSecsSinceEpoch()));
    EXPECT_EQ(element(path(), "firstRun"), "false");
    EXPECT_EQ(data.birthMonth(), "December");
    EXPECT_EQ(data.birthDay(), "31");
    EXPECT_EQ(data.birthYear(), "2012");
    EXPECT_TRUE(data.firstRun); // in memory until the next load

    ApplicationData reloaded;
    reloaded.load();
    EXPECT_EQ(reloaded.parentName, "Ann <b>&amp;\"");
    EXPECT_EQ(reloaded.babyName, "Leo 👶");
    EXPECT_EQ(reloaded.babyGender, "female");
    EXPECT_EQ(DataModel::ageGroup, "6-12 months");
    // A second log, because the first still holds the event of the first save. reloaded was loaded
    // with firstRun false, so its save also sends the update event, ahead of the saved one.
    BusLog later;
    ASSERT_TRUE(reloaded.saveSettings("Ann", "Leo", "female", "1", 30, 2026)); // 30 February carries to 2 March
    EXPECT_EQ(later.events, (QStringList { "user_data_updated", "user_data_saved" }));
    EXPECT_EQ(reloaded.birthday->date(), QDate(2026, 3, 2));
}

TEST_F(ApplicationDataTest, SavesWithoutAFileWriteNothingAndStayQuiet)
{
    ApplicationData data;
    BusLog bus;
    // load() was not called, so there is no file to change. A refused save must leave the fields
    // in memory alone too.
    EXPECT_FALSE(data.saveSettings("Ann", "Leo", "male", "0", 1, 2026));
    EXPECT_FALSE(data.saveRate());
    EXPECT_FALSE(data.saveTapIn());
    EXPECT_FALSE(data.resetSurveyTimer());
    EXPECT_TRUE(bus.events.isEmpty());
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_EQ(data.parentName, "");
    EXPECT_EQ(data.tapInCount, 0);
    EXPECT_EQ(data.dayCount, 0);
}

// resetSurveyTimer() writes the current time and a count of 0 to the file but leaves
// dayCountStartDate in memory as load() set it. saveRate() then writes that field out again: the
// file goes from the earlier date to 1 March 2027, 08:15:42, and back to the earlier date.
TEST_F(ApplicationDataTest, SurveyTimerResetIsUndoneByALaterSaveRate)
{
    ApplicationData data;
    data.load();
    ASSERT_TRUE(data.saveSettings("Ann", "Leo", "male", "0", 1, 2026));
    ApplicationData later;
    later.load();
    const QString earlier = AppTime::toDateText(*later.dayCountStartDate);
    env.setNow(QDateTime(QDate(2027, 3, 1), QTime(8, 15, 42)));
    later.resetSurveyTimer();
    EXPECT_EQ(AppTime::fromDateText(element(path(), "dayCountStartDate")), QDateTime(QDate(2027, 3, 1), QTime(8, 15, 42)));
    EXPECT_EQ(element(path(), "tapInCount"), "0");
    ASSERT_TRUE(later.saveRate());
    EXPECT_EQ(element(path(), "dayCountStartDate"), earlier);
}

TEST_F(ApplicationDataTest, EmptyTapInCountReadsZeroAndIsWrittenBack)
{
    ApplicationData data;
    data.load();
    EXPECT_EQ(data.tapInCount, 0);
    data.tapInCount = 3;
    data.saveTapIn();
    EXPECT_EQ(element(path(), "tapInCount"), "3");
}

TEST_F(ApplicationDataTest, UnparseableValuesReadAsEmpty)
{
    // firstRun is false so that this start is counted. The bad values fail in different ways: TRUE
    // is not the lower-case true the file uses, and 1.5e begins like a number but must give 0, not
    // 1.
    writeFile(path(), R"(<App-data><firstRun>false</firstRun><totalUses>many</totalUses><parentName>A</parentName>
        <babyName>B</babyName><babyGender>male</babyGender><birthday>yesterday</birthday><alreadyRated>TRUE</alreadyRated>
        <noThanksCounter>x</noThanksCounter><dayCountStartDate>soon</dayCountStartDate><tapInCount>1.5e</tapInCount>
        <completedActivities><completedActivity id="4" sessionId="9" date="1356912000000"><title>&lt;p&gt;Hi&lt;/p&gt;</title>
        <image/><thumbnail/><comment>fun</comment><video/><milestones/></completedActivity></completedActivities></App-data>)");
    ApplicationData data;
    data.load();
    EXPECT_EQ(data.totalUses, 1); // "many" reads as 0, then this start counts
    EXPECT_FALSE(data.birthday);
    EXPECT_FALSE(data.alreadyRated);
    EXPECT_EQ(data.noThanksCounter, 0);
    EXPECT_EQ(data.tapInCount, 0);
    EXPECT_EQ(data.dayCount, 90);
    ASSERT_EQ(data.totalCompletedActivities(), 1);
    const auto& memory = *data.completedActivites->front();
    EXPECT_EQ(memory.title, "<p>Hi</p>");
    EXPECT_EQ(memory.dateCompleted, 1356912000000.0);
    EXPECT_FALSE(memory.isMilestone());
    // The file carries session 9, but load() does not bring it into the record.
    EXPECT_TRUE(memory.sessionId.isEmpty());
}

TEST_F(ApplicationDataTest, DamagedFileIsKeptAsideAndTheAppStartsAfresh)
{
    writeFile(path(), "<App-data><firstRun>false</firstRun><parentName>Ann");
    LogCapture log;
    ApplicationData data;
    data.load();
    EXPECT_TRUE(data.firstRun);
    EXPECT_TRUE(log.contains("damaged"));
    const QStringList kept = QDir(env.storagePath()).entryList({ "App-data.xml.damaged-*" });
    ASSERT_EQ(kept.size(), 1);
    // load() goes on with a new first-run document, so this copy is where Ann's entries remain.
    EXPECT_EQ(readFile(QDir(env.storagePath()).filePath(kept[0])), "<App-data><firstRun>false</firstRun><parentName>Ann");
    EXPECT_EQ(element(path(), "firstRun"), "true");

    // Well-formed XML, but its root is not App-data, so it gives way to the first-run document as
    // well.
    writeFile(path(), "<Other/>");
    ApplicationData again;
    again.load();
    EXPECT_EQ(element(path(), "parentName"), "Your First Name");
}

TEST(AppTime, DateTextReadsBackToTheSecond)
{
    const QDateTime times[] = { QDateTime(QDate(2026, 12, 23), QTime(2, 57, 17)), QDateTime(QDate(2027, 7, 4), QTime(23, 59, 59)),
        QDateTime(QDate(2024, 2, 29), QTime(0, 0, 1)) };
    for (const QDateTime& t : times) {
        const QString text = AppTime::toDateText(t);
        EXPECT_EQ(AppTime::fromDateText(text), t) << text.toStdString();
    }
    // A day the month lacks is refused here, whereas saveSettings carries it over into the next
    // month.
    EXPECT_FALSE(AppTime::fromDateText("Thu Feb 30 10:00:00 GMT+0000 2026").isValid());
    EXPECT_FALSE(AppTime::fromDateText("").isValid());
}

TEST(CompletedActivityData, XmlEscapesTextAndStampsMilestones)
{
    CompletedActivityData record;
    record.id = "12";
    record.sessionId = "345";
    record.title = "<p class=\"activityDescHeading\">Splash &amp; play</p>";
    record.dateCompleted = 1767000000000;
    record.comment = "She laughed\x01!";
    record.milestones = QStringList { "Sits up" };
    EXPECT_TRUE(record.isMilestone());
    // The argument stamps the milestones, dateCompleted the activity itself; the 500 ms between
    // them show which value went where.
    const QString xml = record.toXML(1767000000500);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(xml.toUtf8().constData()));
    const auto node = doc.child("completedActivity");
    EXPECT_STREQ(node.attribute("date").value(), "1767000000000");
    EXPECT_EQ(QString::fromUtf8(node.child("title").text().get()), record.title);
    EXPECT_STREQ(node.child("comment").text().get(), "She laughed!"); // control characters cannot be stored
    EXPECT_STREQ(node.child("milestones").child("milestone").attribute("date").value(), "1767000000500");
    // A list that is set but empty does not make a milestone.
    record.milestones = QStringList {};
    EXPECT_FALSE(record.isMilestone());
}

TEST_F(ApplicationDataTest, AReloadWithoutABirthdayForgetsTheOldAge)
{
    // 200 days are about six and a half months, inside the 6-12 group. The product,
    // 17,280,000,000, does not fit a 32-bit int, hence the qint64 factor.
    const qint64 birthday = static_cast<qint64>(AppTime::nowMs()) - qint64(200) * 86400000;
    writeFile(path(), QStringLiteral("<App-data><firstRun>false</firstRun><birthday>%1</birthday></App-data>").arg(birthday).toUtf8());
    ApplicationData data;
    data.load();
    ASSERT_EQ(DataModel::ageGroup, AgeGroup::SIX_TO_TWELVE_MONTHS);

    // The same object now loads a file cut off at the birthday, which counts as damaged and is
    // replaced by a first-run document without one. load() has to reset DataModel's statics, or
    // the 200 days would stay.
    writeFile(path(), "<App-data><firstRun>false</firstRun><birthday>");
    data.load();
    EXPECT_FALSE(data.birthday);
    EXPECT_EQ(DataModel::ageGroup, AgeGroup::ZERO_TO_THREE_MONTHS);
    EXPECT_EQ(DataModel::daysOld, 0);
    EXPECT_EQ(DataModel::monthsOld, 0);
}
