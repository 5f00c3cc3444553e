#include "app/model/data/ApplicationData.h"

#include "app/control/EventController.h"
#include "app/events/ApplicationEvent.h"
#include "app/model/DataModel.h"
#include "app/util/AppTime.h"
#include "app/util/DateManipulation.h"
#include "app/util/UtilFunc.h"
#include "app/util/XmlText.h"
#include "stage/core/Log.h"
#include "stage/platform/AtomicFile.h"
#include "stage/platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <pugixml.hpp>
#include <sstream>

namespace {
// Whole-number text as a number; anything else reads as empty (0).
double integerValue(const QString& text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    return ok ? static_cast<double>(value) : 0;
}

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

void dispatch(const QString& type)
{
    ApplicationEvent event(type);
    EventController::getInstance().dispatchEvent(event);
}

void buildFirstRunDocument(pugi::xml_document& doc)
{
    pugi::xml_node root = doc.append_child("App-data");
    XmlText::setChildText(root, "firstRun", QStringLiteral("true"));
    XmlText::setChildText(root, "totalUses", QStringLiteral("1"));
    XmlText::setChildText(root, "parentName", QStringLiteral("Your First Name"));
    XmlText::setChildText(root, "babyName", QStringLiteral("Baby's First Name"));
    XmlText::setChildText(root, "babyGender", QString());
    XmlText::setChildText(root, "birthday", QString());
    XmlText::setChildText(root, "alreadyRated", QStringLiteral("false"));
    XmlText::setChildText(root, "noThanksCounter", QStringLiteral("0"));
    XmlText::setChildText(root, "dayCountStartDate", QString());
    XmlText::setChildText(root, "tapInCount", QString());
    root.append_child("completedActivities");
}
}

QString ApplicationData::filePath() const
{
    return QDir(stage::Platform::storageFolder()).filePath(DataModel::APPLICATION_DATA_FILE_PATH);
}

bool ApplicationData::readDocument(pugi::xml_document& doc) const
{
    QByteArray bytes;
    if (!QFile::exists(filePath()) || !stage::AtomicFile::read(filePath(), bytes))
        return false;
    const auto result = doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()), pugi::parse_default, pugi::encoding_utf8);
    return result && doc.child("App-data");
}

bool ApplicationData::writeDocument(const pugi::xml_document& doc) const
{
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_indent | pugi::format_no_declaration, pugi::encoding_utf8);
    QString error;
    if (!stage::AtomicFile::write(filePath(), QByteArray::fromStdString(out.str()), &error)) {
        stage::Log::debug(QStringLiteral("user data not written: %1").arg(error));
        return false;
    }
    return true;
}

void ApplicationData::keepDamagedFile(const QString& reason) const
{
    const QString kept = filePath() + QStringLiteral(".damaged-") + AppTime::now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QFile::remove(kept);
    QFile::rename(filePath(), kept);
    stage::Log::debug(QStringLiteral("user data file damaged (%1); kept as %2, starting afresh").arg(reason, kept));
}

void ApplicationData::load(ScreenBase* mc)
{
    pugi::xml_document doc;
    bool haveDocument = false;
    if (QFile::exists(filePath())) {
        QByteArray bytes;
        QString error;
        if (!stage::AtomicFile::read(filePath(), bytes, &error)) {
            keepDamagedFile(error);
        } else {
            const auto result = doc.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()), pugi::parse_default, pugi::encoding_utf8);
            if (!result)
                keepDamagedFile(QString::fromUtf8(result.description()));
            else if (!doc.child("App-data"))
                keepDamagedFile(QStringLiteral("no App-data root element"));
            else
                haveDocument = true;
        }
    }
    if (haveDocument) {
        pugi::xml_node root = doc.child("App-data");
        if (XmlText::childText(root, "firstRun") == QLatin1String("false") && !mc) {
            const double uses = integerValue(XmlText::childText(root, "totalUses")) + 1;
            XmlText::setChildText(root, "totalUses", XmlText::formatNumber(uses));
            writeDocument(doc);
        }
    } else {
        doc.reset();
        buildFirstRunDocument(doc);
        writeDocument(doc);
    }
    parseIntoMemory(doc);
    dispatch(ApplicationEvent::APPLICATION_DATA_READY);
}

void ApplicationData::parseIntoMemory(const pugi::xml_document& doc)
{
    const pugi::xml_node root = doc.child("App-data");
    const double nowMs = AppTime::nowMs();
    firstRun = XmlText::childText(root, "firstRun") == QLatin1String("true");
    alreadyRated = XmlText::childText(root, "alreadyRated") == QLatin1String("true");
    totalUses = static_cast<int>(integerValue(XmlText::childText(root, "totalUses")));
    noThanksCounter = integerValue(XmlText::childText(root, "noThanksCounter"));
    tapInCount = integerValue(XmlText::childText(root, "tapInCount"));
    parentName = XmlText::childText(root, "parentName");
    babyName = XmlText::childText(root, "babyName");
    babyGender = XmlText::childText(root, "babyGender");

    const QString startText = XmlText::childText(root, "dayCountStartDate");
    QDateTime start = startText.isEmpty() ? QDateTime() : AppTime::fromDateText(startText);
    if (!start.isValid())
        start = AppTime::now().addDays(-static_cast<qint64>(daysToWaitToShowReview));
    dayCountStartDate = start;
    dayCount = UtilFunc::countDays(nowMs, static_cast<double>(start.toMSecsSinceEpoch()));

    birthday.reset();
    bool ok = false;
    const qlonglong birthdayMs = XmlText::childText(root, "birthday").trimmed().toLongLong(&ok);
    if (ok) {
        birthday = QDateTime::fromMSecsSinceEpoch(birthdayMs);
        applyAgeRule();
    } else {
        // A file set aside as damaged leaves no birthday; the old one's age must not linger.
        DataModel::resetAge();
    }

    CompletedActivityList list;
    for (pugi::xml_node node = root.child("completedActivities").child("completedActivity"); node;
         node = node.next_sibling("completedActivity")) {
        auto record = std::make_shared<CompletedActivityData>();
        record->title = XmlText::childText(node, "title");
        record->imageAssetPath = XmlText::childText(node, "image");
        record->thumbnailAssetPath = XmlText::childText(node, "thumbnail");
        record->videoAssetPath = XmlText::childText(node, "video");
        record->comment = XmlText::childText(node, "comment");
        record->id = XmlText::attribute(node, "id");
        record->dateCompleted = XmlText::attribute(node, "date").toDouble();
        QStringList milestones;
        for (pugi::xml_node m = node.child("milestones").child("milestone"); m; m = m.next_sibling("milestone"))
            milestones.append(XmlText::text(m));
        record->milestones = milestones;
        list.push_back(record);
    }
    completedActivites = std::move(list);
}

void ApplicationData::applyAgeRule() const
{
    if (birthday)
        DataModel::applyAgeRule(static_cast<double>(birthday->toMSecsSinceEpoch()), AppTime::nowMs());
}

void ApplicationData::writeProfileAndCounters(pugi::xml_document& doc) const
{
    pugi::xml_node root = doc.child("App-data");
    XmlText::setChildText(root, "firstRun", QStringLiteral("false"));
    XmlText::setChildText(root, "parentName", parentName);
    XmlText::setChildText(root, "babyName", babyName);
    XmlText::setChildText(root, "babyGender", babyGender);
    XmlText::setChildText(root, "birthday", birthday ? QString::number(birthday->toMSecsSinceEpoch()) : QString());
    XmlText::setChildText(root, "alreadyRated", boolText(alreadyRated));
    XmlText::setChildText(root, "noThanksCounter", XmlText::formatNumber(noThanksCounter));
    XmlText::setChildText(root, "dayCountStartDate", dayCountStartDate ? AppTime::toDateText(*dayCountStartDate) : QString());
    XmlText::setChildText(root, "tapInCount", XmlText::formatNumber(std::isnan(tapInCount) ? 0 : tapInCount));
}

void ApplicationData::announceSaved() const
{
    if (!firstRun)
        dispatch(ApplicationEvent::USER_DATA_UPDATED);
    dispatch(ApplicationEvent::USER_DATA_SAVED);
}

bool ApplicationData::saveSettings(const QString& theParentName, const QString& theBabyName, const QString& theBabyGender,
    const QString& birthMonthIndex, int theBirthDay, int theBirthYear)
{
    pugi::xml_document doc;
    if (!readDocument(doc))
        return false;
    parentName = theParentName;
    babyName = theBabyName;
    babyGender = theBabyGender;
    birthday = DateManipulation::startOfDay(theBirthYear, birthMonthIndex.toInt(), theBirthDay);
    writeProfileAndCounters(doc);
    if (!writeDocument(doc))
        return false;
    applyAgeRule();
    announceSaved();
    return true;
}

void ApplicationData::saveRate()
{
    pugi::xml_document doc;
    if (!readDocument(doc))
        return;
    writeProfileAndCounters(doc);
    if (!writeDocument(doc))
        return;
    applyAgeRule();
    announceSaved();
}

void ApplicationData::saveTapIn()
{
    pugi::xml_document doc;
    if (!readDocument(doc))
        return;
    pugi::xml_node root = doc.child("App-data");
    XmlText::setChildText(root, "tapInCount", XmlText::formatNumber(std::isnan(tapInCount) ? 0 : tapInCount));
    writeDocument(doc);
}

void ApplicationData::resetSurveyTimer()
{
    dayCount = 0;
    tapInCount = 0;
    pugi::xml_document doc;
    if (!readDocument(doc))
        return;
    pugi::xml_node root = doc.child("App-data");
    XmlText::setChildText(root, "tapInCount", QStringLiteral("0"));
    XmlText::setChildText(root, "dayCountStartDate", AppTime::toDateText(AppTime::now()));
    writeDocument(doc);
}

int ApplicationData::totalCompletedActivities() const
{
    return completedActivites ? static_cast<int>(completedActivites->size()) : 0;
}

QString ApplicationData::birthMonth() const
{
    return birthday ? QLocale::c().monthName(birthday->date().month(), QLocale::LongFormat) : QString();
}

QString ApplicationData::birthDay() const
{
    return birthday ? QString::number(birthday->date().day()) : QString();
}

QString ApplicationData::birthYear() const
{
    return birthday ? QString::number(birthday->date().year()) : QString();
}
