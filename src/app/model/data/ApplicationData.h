#pragma once

#include "app/model/data/activity/ActivityData.h"
#include "app/model/data/activity/CompletedActivityData.h"
#include "stage/core/Subscription.h"
#include "stage/core/Timer.h"
#include "stage/display/Forward.h"
#include "stage/media/Forward.h"

#include <QDateTime>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QByteArrayView>
#include <cmath>
#include <future>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

class ScreenBase;
namespace pugi {
class xml_document;
}

using CompletedActivityList = std::vector<std::shared_ptr<CompletedActivityData>>;

// What a run ends with: the memory text, the ticked milestones (none: empty),
// and the photo and its thumbnail (stored only when both are given).
struct ActivitySave {
    QString comment = {};
    QStringList milestones = {};
    std::shared_ptr<stage::BitmapData> image = nullptr;
    std::shared_ptr<stage::BitmapData> thumbnail = nullptr;
};

// The user data file App-data.xml in private storage: the profile, the prompt
// counters and the memories, and the photo files of the memories
// (ActivityPhotoStore). Every change rewrites the file whole, atomically.
// A file that is not well-formed, or larger or deeper than stage::XmlReader's
// limits, is damaged: it is kept aside and the app starts afresh.
class ApplicationData {
public:
    // How long the "Saving Activity" window shows before a run is saved.
    static constexpr double SAVE_DELAY_MS = 500;
    static inline const QString SAVING_ACTIVITY_TEXT = QStringLiteral("Saving Activity");
    static inline const QString ACTIVITY_NOT_SAVED_HEADER = QStringLiteral("Oops!");
    static inline const QString ACTIVITY_NOT_SAVED_TEXT = QStringLiteral("Your activity could not be saved. Please try again.");

    ApplicationData();
    ~ApplicationData();

    bool appOpened = true;
    bool firstRun = true;
    bool alreadyRated = false;
    double noThanksCounter = 0;
    qint64 totalUses = 0;
    QString parentName;
    QString babyName;
    QString babyGender;
    std::optional<QDateTime> birthday;
    std::optional<CompletedActivityList> completedActivites;
    double daysToWaitToShowReview = 90;
    double dayCount = NAN;
    std::optional<QDateTime> dayCountStartDate;
    double tapInCount = NAN;

    // Birthdays the file may hold: from 1 January 1900 to this many years
    // ahead of the clock (a clock set back); others read as no birthday.
    static constexpr int BIRTHDAY_YEARS_AHEAD = 2;

    // What the user must be told about the last load.
    enum class LoadProblem {
        // The file is there but could not be read: nothing on disk is changed
        // and no save writes until a load reads it.
        Unreadable,
        // The file was damaged and is kept aside; the app starts afresh.
        KeptAside,
    };

    // Reads the file (creating the first-run document when there is none) and
    // announces "application_data_ready". A call with a screen does not count a use.
    void load(ScreenBase* mc = nullptr);
    // The problem of the last load, once: a second call gives none.
    std::optional<LoadProblem> takeLoadProblem();

    // The saves return false when the file could not be read or written; the
    // file and memory then keep what they held, nothing is announced, and the
    // reason is a debug line. What the user asked for must tell them so.
    // birthMonth is the month index as text, "0" for January to "11" for December.
    [[nodiscard]] bool saveSettings(const QString& theParentName, const QString& theBabyName, const QString& theBabyGender,
        const QString& birthMonth, int birthDay, int birthYear);
    [[nodiscard]] bool saveRate();
    bool saveTapIn();
    // Clears the counters in memory in any case.
    bool resetSurveyTimer();

    // Shows "Saving Activity", and 500 ms later saves the run as a memory
    // (replacing an earlier memory of the same run), with its photo files when
    // both pictures are given, closes the window and announces
    // "activity_data_saved". A save that cannot be written closes the window,
    // tells the user in a dialog and announces nothing: memory and file keep
    // what they held. Callers listen before calling.
    void saveActivityData(const ActivityData& data, ActivitySave save = {});
    // Deletes the photo and thumbnail of the memory completed at date, clears
    // their paths in the file and in memory and announces "image_deleted" with
    // date. Only files in the storage folder's media folder are ever deleted.
    // False, with nothing announced, when the file cannot be read or written.
    bool deleteImageByDateCompleted(double date);
    // Decodes the image files at paths off the app thread and then announces
    // "image_assets_ready" once; each is then imageAsset(path). Paths outside
    // the media folder, missing files and files that are no image give none.
    void getImageAssets(const QStringList& paths);
    QImage imageAsset(const QString& path) const;

    int totalCompletedActivities() const;
    QString birthMonth() const;
    QString birthDay() const;
    QString birthYear() const;

    QString filePath() const;

private:
    struct Profile {
        QString parentName;
        QString babyName;
        QString babyGender;
        std::optional<QDateTime> birthday;
    };
    enum class FileState { Read, Missing, Unreadable, Damaged };
    // Whether a read keeps the file's bytes as read beside the parsed ones.
    enum class Source { Dropped, Kept };
    struct FileDocument;

    FileState readFile(FileDocument& file, QString& problem, Source source = Source::Dropped) const;
    // The document of a save: false when the file is not there or cannot be read now.
    bool readForSave(FileDocument& file);
    bool writeDocument(const pugi::xml_document& doc) const;
    // What went wrong writing the document to the file, none when it was written.
    static std::optional<QString> writeFailure(const QString& path, const pugi::xml_document& doc);
    static std::optional<QString> writeFailure(const QString& path, std::initializer_list<QByteArrayView> pieces);
    // Counts this start in the document and starts writing it to the file.
    std::future<std::optional<QString>> countUse(FileDocument& file) const;
    // Waits for the count's write, if one runs, and logs what stopped it.
    void finishCountingUse();
    static bool reportWrite(const std::optional<QString>& failure);
    void writeProfileAndCounters(pugi::xml_document& doc, const Profile& profile) const;
    void parseIntoMemory(const pugi::xml_document& doc);
    void applyAgeRule() const;
    void announceSaved() const;
    void saveRun();
    bool writeRun();

    // The save waiting for its delay.
    std::unique_ptr<stage::Timer> _waitTimer;
    std::optional<ActivityData> _tempData;
    QString _tempComment;
    QStringList _tempMilestones;
    QImage _tempImage;
    QImage _tempThumbnail;
    stage::Subscription m_waitTick;
    std::unique_ptr<stage::ImageQueue> m_imageQueue;
    stage::Subscription m_imagesLoaded;

    bool m_unreadable = false;
    std::optional<LoadProblem> m_loadProblem;
    // The write of a start's count, running while the data is announced.
    std::future<std::optional<QString>> m_useCounted;
};
