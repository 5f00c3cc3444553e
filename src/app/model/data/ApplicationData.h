#pragma once

#include "app/model/data/activity/CompletedActivityData.h"

#include <QDateTime>
#include <QString>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

class ScreenBase;
namespace pugi {
class xml_document;
}

using CompletedActivityList = std::vector<std::shared_ptr<CompletedActivityData>>;

// The user data file App-data.xml in private storage: the profile, the prompt
// counters and the memories. Every change rewrites the file whole, atomically.
class ApplicationData {
public:
    bool appOpened = true;
    bool firstRun = true;
    bool alreadyRated = false;
    double noThanksCounter = 0;
    int totalUses = 0;
    QString parentName;
    QString babyName;
    QString babyGender;
    std::optional<QDateTime> birthday;
    std::optional<CompletedActivityList> completedActivites;
    double daysToWaitToShowReview = 90;
    double dayCount = NAN;
    std::optional<QDateTime> dayCountStartDate;
    double tapInCount = NAN;

    // Reads the file (creating the first-run document when there is none) and
    // announces "application_data_ready". A call with a screen does not count a use.
    void load(ScreenBase* mc = nullptr);
    // birthMonth is the month index as text, "0" for January to "11" for December.
    // False when the file could not be read or written; nothing is announced then.
    bool saveSettings(const QString& theParentName, const QString& theBabyName, const QString& theBabyGender,
        const QString& birthMonth, int birthDay, int birthYear);
    void saveRate();
    void saveTapIn();
    void resetSurveyTimer();

    int totalCompletedActivities() const;
    QString birthMonth() const;
    QString birthDay() const;
    QString birthYear() const;

    QString filePath() const;

private:
    // Reads and parses the file; false when it is missing or cannot be parsed.
    bool readDocument(pugi::xml_document& doc) const;
    bool writeDocument(const pugi::xml_document& doc) const;
    void writeProfileAndCounters(pugi::xml_document& doc) const;
    void parseIntoMemory(const pugi::xml_document& doc);
    void applyAgeRule() const;
    void announceSaved() const;
    void keepDamagedFile(const QString& reason) const;
};
