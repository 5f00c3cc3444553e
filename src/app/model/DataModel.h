#pragma once

#include "app/model/data/activity/ActivityData.h"

#include <QString>
#include <memory>
#include <optional>
#include <span>

class ConfigurationData;
class ApplicationData;
class Stylesheet;

// The four per-moment lists of one age group, in MomentType::groupOrder().
using ActivityGroups = std::vector<ActivityDataList>;
// Activities looked at where they are, in a list of the catalogue's or a filter's.
using ActivityDataView = std::span<const std::shared_ptr<ActivityData>>;

// The app's one static model: loaded data, the baby's age, screen ids, filters, stage flags.
class DataModel {
public:
    static inline std::shared_ptr<ConfigurationData> configurationData;
    static inline std::shared_ptr<ApplicationData> applicationData;
    static inline std::shared_ptr<const ActivityGroups> zeroToThreeMonthsActivities;
    static inline std::shared_ptr<const ActivityGroups> threeToSixMonthsActivities;
    static inline std::shared_ptr<const ActivityGroups> sixToTwelveMonthsActivities;
    static inline QString ageGroup = QStringLiteral("0-3 months");
    static inline int daysOld = 0;
    static inline int monthsOld = 0;
    static inline std::shared_ptr<Stylesheet> styleSheet;

    static inline const QString CONFIGURATION_FILE_PATH = QStringLiteral("App-config.xml");
    static inline const QString APPLICATION_DATA_FILE_PATH = QStringLiteral("App-data.xml");
    static inline const QString SHARED_OBJECT_DATA = QStringLiteral("bumblekinData");
    static inline const QString MONTH_DATE = QStringLiteral("Month");
    static inline const QString DAY_DATE = QStringLiteral("Day");
    static inline const QString YEAR_DATE = QStringLiteral("Year");
    // Settings built into the app (BuildSettings.h). The Facebook application
    // id is empty when none is set up.
    static QString FACEBOOK_APP_ID();
    static QString APP_LANDING_PAGE();
    static QString PRIVACY_POLICY_URL();

    static inline const QString HOME_SCREEN = QStringLiteral("home_screen");
    static inline const QString MEMORIES_SCREEN = QStringLiteral("memories_screen");
    static inline const QString MEMORY_IMAGE_VIEWER_SCREEN = QStringLiteral("memory_image_viewer_screen");
    static inline const QString ABOUT_SCREEN = QStringLiteral("about_screen");
    static inline const QString LEARN_ABOUT_NURTOLA_SCREEN = QStringLiteral("learn_about_nurtola_screen");
    static inline const QString SETTINGS_SCREEN = QStringLiteral("settings_screen");
    static inline const QString ACTIVITY_LIST = QStringLiteral("activity_list");
    static inline const QString ACTIVITY_DESCRIPTION = QStringLiteral("activity_description");
    static inline const QString ACTIVITY_STEPS = QStringLiteral("activity_steps");
    static inline const QString ACTIVITY_CAMERA = QStringLiteral("activity_camera");
    static inline const QString ACTIVITY_COMPLETE = QStringLiteral("activity_complete");
    static inline const QString ACTIVITY_ALL = QStringLiteral("activity_all");
    static inline const QString ACTIVITY_FUNNY_FACE = QStringLiteral("activity_funny_face");
    static inline const QString WEB_SCREEN = QStringLiteral("web_screen");

    // The activities of exactly that age group, split by moment; cached per group.
    // An unknown group writes "Unknown age group" and gives none.
    static std::shared_ptr<const ActivityGroups> gatherActivitiesForAgeGroup(const QString& ageGroup);
    // The whole catalogue as loaded (none before it is).
    static const ActivityDataList& catalogue();
    // The filters read the list they are given where it is and copy only what passes.
    // filteredData none means the whole catalogue.
    static ActivityDataList getActivitiesByMomentType(const QString& momentType, std::optional<ActivityDataView> filteredData = std::nullopt);
    static ActivityDataList getActivitiesByAgeGroup(const QString& age, std::optional<ActivityDataView> filteredData = std::nullopt);
    // The activities suitable for a baby of that age group: its own and all younger ones;
    // none when no list is given.
    static std::optional<ActivityDataList> getActivitiesByAgeGroupAccumulative(const QString& age, std::optional<ActivityDataView> filteredData = std::nullopt);
    // The moment's activities that suit the baby's present age group, in catalogue order:
    // what a moment's list shows and its bubble counts.
    static ActivityDataList activitiesForMoment(const QString& momentType);

    // The age rule: days (nearest whole day), 30-day months and the age group.
    static void applyAgeRule(double birthdayMs, double nowMs);
    // A fresh run identifier: a random whole number below 1,000,000,000 in decimal.
    static QString newSessionId();

    static bool reachedThreeMonths();
    static void setReachedThreeMonths(bool value);
    static bool reachedSixMonths();
    static void setReachedSixMonths(bool value);

    // The age values of a baby without a birthday.
    static void resetAge();
    // Forgets the caches and age values (tests that load another catalogue).
    static void reset();
};
