/*
 * Feeds App-data.xml files with odd numbers, references and characters to ApplicationData::load()
 * and checks both the fields in memory and the text on disk. A test writes the file with
 * putFile(), at times patches its bytes, loads it, and reads elements back with element(). A load
 * counts a start and writes the file itself, so the disk can be checked before any save. The
 * birthday tests also put their object in the static DataModel and reset it afterwards.
 */
#include "app/model/DataModel.h"
#include "app/model/data/ApplicationData.h"
#include "app/util/AppTime.h"
#include "app/util/DateManipulation.h"
#include "stage/platform/Platform.h"
#include "support/AppTestEnvironment.h"
#include "support/TestFiles.h"

#include <QDir>
#include <gtest/gtest.h>
#include <pugixml.hpp>

// Values in the user data file are outside input: whatever numbers and
// references it holds, they are read into sane values and written back whole.
namespace {
using TestFiles::contentOf;
using TestFiles::put;

class UserDataValues : public ::testing::Test {
protected:
    AppTestEnvironment env;
    QString path() const { return QDir(stage::Platform::storageFolder()).filePath("App-data.xml"); }

    // A saved profile of Ann and Leo with one memory, around the given elements.
    void putFile(const QString& elements)
    {
        put(path(),
            QStringLiteral("<App-data><firstRun>false</firstRun><parentName>Ann</parentName><babyName>Leo</babyName>%1"
                           "<completedActivities><completedActivity id=\"4\" sessionId=\"9\" date=\"1767000000000\"><title>Splash</title>"
                           "</completedActivity></completedActivities></App-data>")
                .arg(elements)
                .toUtf8());
    }
    QString element(const char* name) const
    {
        // The file is parsed afresh on each call, so the answer is what is on disk now. A missing
        // element gives an empty string.
        pugi::xml_document doc;
        const QByteArray bytes = contentOf(path());
        if (!doc.load_buffer(bytes.constData(), bytes.size()))
            return "<unparseable>";
        return QString::fromUtf8(doc.child("App-data").child(name).text().get());
    }
};
} // namespace

TEST_F(UserDataValues, CountsAreSixtyFourBitWholeNumbers)
{
    // 2147483648 is one past the signed 32-bit range and loads as 2147483649, because the load
    // adds the present start. The largest qint64 has no room for one more and must stay put
    // instead of wrapping to a negative number.
    const struct {
        const char* stored;
        qint64 loaded; // after this start is counted
    } cases[] = {
        { "2147483648", 2147483649 },
        { "9223372036854775806", 9223372036854775807 },
        { "9223372036854775807", 9223372036854775807 }, // the last count there is
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        putFile(QStringLiteral("<totalUses>%1</totalUses><noThanksCounter>%1</noThanksCounter><tapInCount>%1</tapInCount>").arg(c.stored));
        ApplicationData data;
        data.load();
        EXPECT_EQ(data.totalUses, c.loaded);
        EXPECT_EQ(element("totalUses"), QString::number(c.loaded));
        ASSERT_TRUE(data.saveRate());
        ApplicationData again;
        again.load();
        // The second load counts one more start: 2147483649 becomes 2147483650, while the largest
        // value stays.
        EXPECT_EQ(again.totalUses, c.loaded == 9223372036854775807 ? c.loaded : c.loaded + 1);
        EXPECT_GT(again.noThanksCounter, 2e9);
        EXPECT_GT(again.tapInCount, 2e9);
        for (const char* name : { "noThanksCounter", "tapInCount" }) {
            bool whole = false;
            // toLongLong() refuses a form such as 2.14748e+09, so this catches a counter written
            // as a rounded floating-point number.
            element(name).toLongLong(&whole);
            EXPECT_TRUE(whole) << name << " = " << element(name).toStdString();
        }
    }
}

TEST_F(UserDataValues, ABirthdayNoBabyCanHaveReadsAsNoneAndKeepsTheRest)
{
    // The two ends of the 64-bit range, the last day before 1900, and one day beyond the furthest
    // birthday ahead that is accepted.
    const QString impossible[] = {
        "9223372036854775807",
        "-9223372036854775808",
        QString::number(QDateTime(QDate(1899, 12, 31), QTime(0, 0)).toMSecsSinceEpoch()),
        QString::number(AppTime::now().addYears(ApplicationData::BIRTHDAY_YEARS_AHEAD).addDays(1).toMSecsSinceEpoch()),
    };
    for (const QString& birthday : impossible) {
        SCOPED_TRACE(birthday.toStdString());
        putFile(QStringLiteral("<birthday>%1</birthday>").arg(birthday));
        // The object goes into DataModel before the load, because the age checked below is static
        // there. The reference to it is valid until the reset() that ends the round.
        DataModel::applicationData = std::make_shared<ApplicationData>();
        ApplicationData& data = *DataModel::applicationData;
        data.load();
        EXPECT_FALSE(data.birthday);
        EXPECT_EQ(DataModel::daysOld, 0);
        EXPECT_EQ(DateManipulation::getBirthdayElapsedWeek(), 0);
        EXPECT_EQ(data.parentName, "Ann");
        EXPECT_EQ(data.totalCompletedActivities(), 1);
        EXPECT_TRUE(data.takeLoadProblem() == std::nullopt); // not a damaged file
        // A save leaves the text for a clock that can place it.
        ASSERT_TRUE(data.saveRate());
        EXPECT_EQ(element("birthday"), birthday);
        DataModel::applicationData.reset();
    }
}

TEST_F(UserDataValues, ABirthdayALittleAheadOfTheClockIsAgeZero)
{
    const QDateTime ahead = AppTime::now().addDays(10);
    putFile(QStringLiteral("<birthday>%1</birthday>").arg(ahead.toMSecsSinceEpoch()));
    auto data = std::make_shared<ApplicationData>();
    DataModel::applicationData = data;
    data->load();
    ASSERT_TRUE(data->birthday);
    EXPECT_EQ(*data->birthday, ahead);
    EXPECT_EQ(DataModel::daysOld, 0);
    EXPECT_EQ(DataModel::monthsOld, 0);
    EXPECT_EQ(DataModel::ageGroup, "0-3 months");
    EXPECT_EQ(DateManipulation::getBirthdayElapsedWeek(), 0);
    DataModel::applicationData.reset();
}

TEST_F(UserDataValues, ReferencesToCharactersXmlCannotHoldAreDroppedNotTheTextAfterThem)
{
    putFile(QStringLiteral("<babyGender>female</babyGender>"));
    QByteArray bytes = contentOf(path());
    // &#0; and &#x1; name characters XML forbids, 1114112 is 0x110000, one past the last code
    // point, and D800 is a surrogate: all four vanish. &#65; becomes A. &amp;#0; is an escaped
    // ampersand before plain text, so it must not be decoded a second time.
    bytes.replace("<parentName>Ann</parentName>", "<parentName>Ann&#0;abelle&#x1; &#65;&amp;#0; &#1114112;&#xD800;&bogus;</parentName>");
    put(path(), bytes);
    ApplicationData data;
    data.load(); // counts this start: the file is written back
    const QString expected = "Annabelle A&#0; &bogus;";
    EXPECT_EQ(data.parentName, expected);
    EXPECT_EQ(element("parentName"), expected);
    EXPECT_EQ(element("babyName"), "Leo");
    ApplicationData again;
    again.load();
    EXPECT_EQ(again.parentName, expected);
}

// Text the file cannot keep as it is (a raw control character, a stored
// carriage return, elements inside a value) is read as a rewrite will keep
// it, so memory and file agree.
TEST_F(UserDataValues, WhatIsReadIsWhatARewriteKeeps)
{
    // The hex escape ends at m, which is no hex digit. The control character and the nested
    // element drop out of the value, leaving female, and the nested Mia must not replace Leo.
    putFile(QStringLiteral("<babyGender>fe\x03ma<babyName>Mia</babyName>le</babyGender>"));
    QByteArray bytes = contentOf(path());
    // A lone carriage return becomes one line feed, and a carriage return followed by a line feed
    // becomes a single line feed too.
    bytes.replace("<babyName>Leo</babyName>", "<babyName>Le&#13;o&#13;&#10;!</babyName>");
    put(path(), bytes);
    ApplicationData data;
    data.load();
    EXPECT_EQ(data.babyGender, "female");
    EXPECT_EQ(data.babyName, "Le\no\n!");
    ASSERT_TRUE(data.saveRate());
    ApplicationData again;
    again.load();
    EXPECT_EQ(again.babyGender, data.babyGender);
    EXPECT_EQ(again.babyName, data.babyName);
}
