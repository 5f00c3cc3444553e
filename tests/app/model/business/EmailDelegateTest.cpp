/*
 * Checks the mail that EmailDelegate composes from the baby's name, the activity and a comment,
 * and the mailto link that carries it out of the app. cases() pairs inputs with the exact texts
 * expected; email() runs under an AppHarness, and openedMail() takes the recorded hand-off apart
 * and decodes it for comparison. The baby's name is not an argument but comes from the shared
 * DataModel::applicationData, so a test sets that first and resets it at the end.
 */
#include "app/model/DataModel.h"
#include "app/model/business/EmailDelegate.h"
#include "app/model/data/ApplicationData.h"
#include "support/AppHarness.h"

#include <QUrl>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

struct MailCase {
    const char* label;
    QString babyName;
    QString activityName;
    QString comment;
    // The texts the mail app must receive, line breaks as CRLF.
    QString subject;
    QString body;
};

QString landing()
{
    return DataModel::APP_LANDING_PAGE();
}

QString secondParagraph(const QString& baby)
{
    return "Bumblekin is full of fun activities to help " + baby
        + " and me grow and learn together - and then share our memories and results with friends and family. Go to " + landing()
        + " to download the Bumblekin app for yourself.\r\n";
}

QString opening(const QString& activity, const QString& baby)
{
    // The sentence is left without its closing mark: the cases add a full stop when there is no
    // comment and a colon when one follows.
    return "I just played " + activity + " with " + baby
        + " using the Bumblekin app from the maker of Nurtola®, and we created a memory to share with you";
}

std::vector<MailCase> cases()
{
    const QString milestone = "We laughed so much!\n\nAnd we're happy to share that Mia also reached the following developmental milestone during "
                              "this activity!\nLifts head when lying on tummy";
    // An empty comment still takes up its line, which is why three line breaks follow the full
    // stop: one before the comment and two after it. The milestone text goes in with bare line
    // feeds and must come out with CRLF. In the last case %26%0A is a name of six plain
    // characters; decoding it once too often would turn it into an ampersand and a line break.
    return {
        { "empty comment", "Mia", "Tummy Time", "", "An update from Mia and me",
            opening("Tummy Time", "Mia") + ".\r\n\r\n\r\n" + secondParagraph("Mia") },
        { "comment", "Mia", "Tummy Time", "She loved it", "An update from Mia and me",
            opening("Tummy Time", "Mia") + ":\r\nShe loved it\r\n\r\n" + secondParagraph("Mia") },
        { "milestone sentence", "Mia", "Tummy Time", milestone, "An update from Mia and me",
            opening("Tummy Time", "Mia") + ":\r\nWe laughed so much!\r\n\r\nAnd we're happy to share that Mia also reached the following "
                                           "developmental milestone during this activity!\r\nLifts head when lying on tummy\r\n\r\n"
                + secondParagraph("Mia") },
        { "reserved characters", "Ana & Bo #1?", "Peek-a-boo 100%", "50% giggles & 2 #tickles? yes=1&no=0", "An update from Ana & Bo #1? and me",
            opening("Peek-a-boo 100%", "Ana & Bo #1?") + ":\r\n50% giggles & 2 #tickles? yes=1&no=0\r\n\r\n" + secondParagraph("Ana & Bo #1?") },
        { "escapes written out", "%26%0A", "Bath", "%25 +", "An update from %26%0A and me",
            opening("Bath", "%26%0A") + ":\r\n%25 +\r\n\r\n" + secondParagraph("%26%0A") },
    };
}

// The header fields of a hand-off line "open-url mailto:?...", decoded.
struct OpenedMail {
    QString link;
    QString recipients;
    QString subject;
    QString body;
    QStringList fieldNames;
};

OpenedMail openedMail(const std::string& handOffs)
{
    OpenedMail mail;
    const QString all = QString::fromStdString(handOffs);
    const QStringList lines = all.split('\n', Qt::SkipEmptyParts);
    // Anything but exactly one mailto hand-off gives an empty mail, which the caller detects by
    // its empty link.
    if (lines.size() != 1 || !lines[0].startsWith("open-url mailto:"))
        return mail;
    mail.link = lines[0].mid(QStringLiteral("open-url ").size());
    const QString rest = mail.link.mid(QStringLiteral("mailto:").size());
    const qsizetype question = rest.indexOf('?');
    mail.recipients = rest.left(question);
    // The split comes before the decoding, so an ampersand inside a name, still written as %26
    // here, is not taken for a field separator.
    for (const QString& field : rest.mid(question + 1).split('&')) {
        const QString name = field.section('=', 0, 0);
        // Everything after the first equals sign belongs to the value. Percent decoding leaves a
        // plus sign alone, so a space sent as + would show up as a difference.
        const QString value = QUrl::fromPercentEncoding(field.section('=', 1).toLatin1());
        mail.fieldNames << name;
        if (name == "subject")
            mail.subject = value;
        else if (name == "body")
            mail.body = value;
    }
    return mail;
}

} // namespace

TEST(EmailDelegateTest, TheMailAppReceivesThePartsTextsUnchanged)
{
    for (const MailCase& c : cases()) {
        SCOPED_TRACE(c.label);
        // A new harness for each case, since openedMail() accepts a single hand-off line and
        // earlier ones would add to it.
        AppHarness app;
        DataModel::applicationData = std::make_shared<ApplicationData>();
        DataModel::applicationData->babyName = c.babyName;
        EmailDelegate::getInstance().email(c.activityName, c.comment);

        const OpenedMail mail = openedMail(app.handOffs());
        ASSERT_FALSE(mail.link.isEmpty()) << app.handOffs();
        EXPECT_EQ(mail.recipients, QString());
        EXPECT_EQ(mail.fieldNames, QStringList({ "subject", "body" }));
        EXPECT_EQ(mail.subject, c.subject);
        EXPECT_EQ(mail.body, c.body);
        DataModel::applicationData.reset();
    }
}

TEST(EmailDelegateTest, TheLinkKeepsEveryReservedCharacterEncoded)
{
    DataModel::applicationData = std::make_shared<ApplicationData>();
    DataModel::applicationData->babyName = "Ana & Bo";
    const QString link = EmailDelegate::mailLink("Bath #2?", "100% fun\nyes");
    DataModel::applicationData.reset();

    const QString fields = link.mid(QStringLiteral("mailto:?").size());
    // The one ampersand left is the separator between subject and body; the one in the name must
    // have become %26.
    EXPECT_EQ(fields.count('&'), 1) << qPrintable(link);
    EXPECT_EQ(fields.count('?'), 0);
    EXPECT_EQ(fields.count('#'), 0);
    EXPECT_FALSE(fields.contains(' '));
    EXPECT_TRUE(link.contains("Ana%20%26%20Bo"));
    // The percent sign becomes %25, the space %20, and the single line feed is widened to CRLF,
    // hence %0D%0A.
    EXPECT_TRUE(link.contains("100%25%20fun%0D%0Ayes"));
    // The link survives the URL parsing on its way to the system as written.
    EXPECT_EQ(QUrl(link, QUrl::StrictMode).toString(QUrl::FullyEncoded), link);
}

TEST(EmailDelegateTest, OnlyGetInstanceMakesOne)
{
    EXPECT_EQ(&EmailDelegate::getInstance(), &EmailDelegate::getInstance());
    try {
        EmailDelegate other(nullptr);
        FAIL() << "a second delegate was made";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "You cannot instantiate this class.");
    }
}
