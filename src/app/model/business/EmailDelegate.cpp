/*
 * Turns an activity title and a comment into a mailto link and opens it through the system.
 * email() takes the link from mailLink(), which puts the baby's name from DataModel into fixed
 * English sentences and encodes subject and body apart from each other, so the joining "&body="
 * stays syntax. Nothing is kept between calls.
 */
#include "app/model/business/EmailDelegate.h"

#include "app/model/DataModel.h"
#include "app/model/data/ApplicationData.h"
#include "stage/platform/UrlLauncher.h"

#include <QRegularExpression>
#include <QUrl>
#include <stdexcept>

class EmailDelegate::SingletonEnforcer { };

const EmailDelegate::SingletonEnforcer EmailDelegate::s_token;

namespace {
// A header value of a mail link: UTF-8, everything but the unreserved
// characters percent-encoded (so "&", "#", "?", "%" and spaces arrive as
// written), every line break as CRLF, as RFC 6068 asks.
QString headerValue(QString text)
{
    // The two-character break comes first in the pattern, or "\r\n" would match as two breaks and
    // become two line ends.
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    text.replace(lineBreak, QStringLiteral("\r\n"));
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}
}

EmailDelegate::EmailDelegate(const SingletonEnforcer* token)
{
    // Any other address fails, a null pointer too.
    if (token != &s_token)
        throw std::logic_error("You cannot instantiate this class.");
}

EmailDelegate& EmailDelegate::getInstance()
{
    static EmailDelegate instance(&s_token);
    return instance;
}

QString EmailDelegate::mailLink(const QString& activityName, const QString& comment)
{
    const QString baby = DataModel::applicationData ? DataModel::applicationData->babyName : QString();
    const QString subject = QStringLiteral("An update from ") + baby + QStringLiteral(" and me");
    // Without a comment the sentence ends in "."; with "First smile" it ends in ":" and the
    // comment follows on its own line.
    const QString ending = comment.isEmpty() ? QStringLiteral(".\n") : QStringLiteral(":\n") + comment;
    const QString body = QStringLiteral("I just played ") + activityName + QStringLiteral(" with ") + baby
        + QStringLiteral(" using the Bumblekin app from the maker of Nurtola®, and we created a memory to share with you") + ending
        + QStringLiteral("\n\nBumblekin is full of fun activities to help ") + baby
        + QStringLiteral(" and me grow and learn together - and then share our memories and results with friends and family. Go to ")
        + DataModel::APP_LANDING_PAGE() + QStringLiteral(" to download the Bumblekin app for yourself.\n");
    return QStringLiteral("mailto:?subject=") + headerValue(subject) + QStringLiteral("&body=") + headerValue(body);
}

void EmailDelegate::email(const QString& activityName, const QString& comment)
{
    stage::UrlLauncher::open(QUrl(mailLink(activityName, comment), QUrl::StrictMode));
}
