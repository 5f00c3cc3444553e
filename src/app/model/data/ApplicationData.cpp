/*
 * Keeps the user's profile, counters and memories in step with one XML file in the storage folder.
 * load() reads the file into a document, deals with a missing, damaged or unreadable one, copies
 * the values into members and announces them on the bus. A save goes the other way: readForSave()
 * reads the file afresh, the method changes its own nodes and writeDocument() writes the whole, so
 * nodes a save does not touch survive. The use count of a start is written on another thread,
 * which finishCountingUse() must see through before the file is read or written again.
 */
#include "app/model/data/ApplicationData.h"

#include "app/control/EventController.h"
#include "app/events/ApplicationEvent.h"
#include "app/events/ViewEvent.h"
#include "app/model/DataModel.h"
#include "app/model/data/ActivityPhotoStore.h"
#include "app/util/AppLog.h"
#include "app/util/AppTime.h"
#include "app/util/DateManipulation.h"
#include "app/util/UtilFunc.h"
#include "app/util/XmlText.h"
#include "app/view/modal/ModalWindow.h"
#include "stage/display/BitmapData.h"
#include "stage/media/ImageQueue.h"
#include "stage/platform/AtomicFile.h"
#include "stage/platform/FileReader.h"
#include "stage/platform/Platform.h"
#include "stage/platform/XmlReader.h"
#include "stage/platform/XmlWriter.h"

#include <QDir>
#include <QLocale>
#include <QScopeGuard>
#include <algorithm>
#include <future>
#include <limits>
#include <thread>
#include <pugixml.hpp>
#include <utility>

namespace {
// The root, its children and each memory get a line of their own.
constexpr int kIndentedLevels = 3;

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

void dispatch(const QString& type, std::any data = {})
{
    ApplicationEvent event(type, std::move(data));
    EventController::getInstance().dispatchEvent(event);
}

void request(const QString& type, std::any data = {})
{
    ViewEvent event(type, std::move(data));
    EventController::getInstance().dispatchEvent(event);
}

// A missing or disposed bitmap gives a null image, which writeRun() takes as no photo.
QImage pixelsOf(const std::shared_ptr<stage::BitmapData>& bitmap)
{
    return bitmap && !bitmap->disposed() ? bitmap->image() : QImage();
}

pugi::xml_node completedActivitiesOf(pugi::xml_document& doc)
{
    // readFile() has made sure of the root. A document without the list gets an empty one, so
    // callers can append to the result at once.
    pugi::xml_node root = doc.child("App-data");
    pugi::xml_node list = root.child("completedActivities");
    return list ? list : root.append_child("completedActivities");
}

// Deletes one photo file of a memory; whatever stops it is a debug line only.
void removePhotoFile(const QString& path)
{
    // A memory without a photo has empty paths; that is no failure to log.
    if (path.isEmpty())
        return;
    QString error;
    if (!ActivityPhotoStore::remove(path, &error))
        stage::Log::debug(appLog(), QStringLiteral("photo not deleted: %1").arg(error));
}

void buildFirstRunDocument(pugi::xml_document& doc)
{
    // The document may still hold nodes of a damaged file; it is emptied so that just these
    // defaults remain.
    doc.reset();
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

// A birthday outside any real one (before 1900, or years ahead of the clock)
// is no birthday: such a number is damage, not a date.
std::optional<QDateTime> birthdayFromText(const QString& text, double nowMs)
{
    bool ok = false;
    const qint64 ms = text.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    // Midnight in the device's time zone, worked out once and kept.
    static const qint64 earliest = QDateTime(QDate(1900, 1, 1), QTime(0, 0)).toMSecsSinceEpoch();
    const QDateTime latest = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(nowMs)).addYears(ApplicationData::BIRTHDAY_YEARS_AHEAD);
    if (ms < earliest || ms > latest.toMSecsSinceEpoch())
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(ms);
}

std::shared_ptr<CompletedActivityData> memoryFrom(const pugi::xml_node& node)
{
    auto record = std::make_shared<CompletedActivityData>();
    record->title = XmlText::childText(node, "title");
    record->imageAssetPath = XmlText::childText(node, "image");
    record->thumbnailAssetPath = XmlText::childText(node, "thumbnail");
    record->videoAssetPath = XmlText::childText(node, "video");
    record->comment = XmlText::childText(node, "comment");
    record->id = XmlText::attribute(node, "id");
    record->dateCompleted = XmlText::dateValue(node, "date");
    QStringList milestones;
    for (pugi::xml_node m = node.child("milestones").child("milestone"); m; m = m.next_sibling("milestone"))
        milestones.append(XmlText::text(m));
    // The list is set even when the node holds no milestones; it is then empty.
    record->milestones = std::move(milestones);
    return record;
}

// Below this many memories a thread would cost more than it saves.
constexpr size_t kMemoriesPerThread = 1000;
constexpr size_t kMostThreads = 4;

// The memories of the list, read by a few threads side by side when there are
// many: each only reads the document and fills records of its own.
CompletedActivityList memoriesIn(const pugi::xml_node& list)
{
    std::vector<pugi::xml_node> nodes;
    for (pugi::xml_node node = list.child("completedActivity"); node; node = node.next_sibling("completedActivity"))
        nodes.push_back(node);
    // All places exist before a thread starts, so each fills its own range without a lock or a
    // reallocation, and the file's order is kept.
    CompletedActivityList memories(nodes.size());
    const auto read = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            memories[i] = memoryFrom(nodes[i]);
    };
    // hardware_concurrency() may give 0, and the clamp below needs an upper bound no smaller than
    // 1.
    const size_t cores = std::max<size_t>(1, std::thread::hardware_concurrency());
    // With 8 cores, 999 memories take one thread, 2500 take two and 10,000 take four.
    const size_t threads = std::clamp<size_t>(nodes.size() / kMemoriesPerThread, 1, std::min(kMostThreads, cores));
    // Rounded up so that the shares cover the list: 2501 on two threads gives 1251 and 1250. An
    // empty list gives a share of 0, and the loop below ends before its first step.
    const size_t share = (nodes.size() + threads - 1) / threads;
    std::vector<std::future<void>> others;
    for (size_t from = share; from < nodes.size(); from += share)
        others.push_back(std::async(std::launch::async, read, from, std::min(from + share, nodes.size())));
    // The calling thread reads the first share itself, so a single share needs no async call.
    read(0, std::min(share, nodes.size()));
    // get() waits for each reader and passes on an exception thrown in it.
    for (auto& other : others)
        other.get();
    return memories;
}
}

// The file's document, built in the text read from it rather than in a copy
// of it, so the text lives as long as the document; and, for a start that may
// write the file back with its count alone changed, the file's bytes as read.
struct ApplicationData::FileDocument {
    // Declared before doc and so destroyed after it: the nodes point into these bytes, which must
    // not be changed or replaced while doc is in use.
    QByteArray text;
    pugi::xml_document doc;
    QByteArray source;
};

ApplicationData::ApplicationData() = default;

ApplicationData::~ApplicationData() = default;

QString ApplicationData::filePath() const
{
    return QDir(stage::Platform::storageFolder()).filePath(DataModel::APPLICATION_DATA_FILE_PATH);
}

ApplicationData::FileState ApplicationData::readFile(FileDocument& file, QString& problem, Source source) const
{
    // The size limit is the one writeFailure() holds its output to, so a file written here is not
    // too large to read back.
    auto read = stage::FileReader::read(filePath(), stage::XmlReader::kMaxBytes, stage::FileReader::Links::Refuse);
    problem = read.error;
    switch (read.status) {
    case stage::FileReader::Status::Missing:
        return FileState::Missing;
    case stage::FileReader::Status::Unreadable:
        return FileState::Unreadable;
    // Too large is treated as damage: load() tries to move the file aside instead of leaving it in
    // place.
    case stage::FileReader::Status::TooLarge:
        return FileState::Damaged;
    case stage::FileReader::Status::Read:
        break;
    }
    if (source == Source::Kept)
        file.source = read.bytes; // the parse below writes to a copy of its own
    file.text = std::move(read.bytes);
    if (!stage::XmlReader::parseInPlace(file.text, file.doc, &problem))
        return FileState::Damaged;
    // Well-formed XML with another root is damage as well, since parsing and saving start at this
    // element.
    if (!file.doc.child("App-data")) {
        problem = QStringLiteral("no App-data root element");
        return FileState::Damaged;
    }
    return FileState::Read;
}

bool ApplicationData::readForSave(FileDocument& file)
{
    finishCountingUse(); // a save must start from the counted file, and not race its write
    QString problem;
    // m_unreadable means that memory holds first-run defaults while the user's file is still on
    // disk, so saving is refused until a load clears the flag. A missing file is refused too: a
    // save does not create one.
    if (m_unreadable || readFile(file, problem) != FileState::Read) {
        stage::Log::debug(appLog(), QStringLiteral("user data not saved: the file is missing or cannot be read"));
        return false;
    }
    return true;
}

// Gives the reason of a failure, or none on success, and leaves the logging to reportWrite(). It
// uses nothing of an object, so countUse() can run it on another thread.
std::optional<QString> ApplicationData::writeFailure(const QString& path, std::initializer_list<QByteArrayView> pieces)
{
    qsizetype size = 0;
    for (const QByteArrayView piece : pieces)
        size += piece.size();
    // A file larger than its reading takes would be kept aside as damaged at the next start.
    if (size > stage::XmlReader::kMaxBytes)
        return QStringLiteral("it would be larger than %1 bytes").arg(stage::XmlReader::kMaxBytes);
    QString error;
    if (!stage::AtomicFile::write(path, pieces, &error))
        return error;
    return std::nullopt;
}

std::optional<QString> ApplicationData::writeFailure(const QString& path, const pugi::xml_document& doc)
{
    const QByteArray bytes = stage::XmlWriter::write(doc, kIndentedLevels);
    return writeFailure(path, { QByteArrayView(bytes) });
}

// Raises totalUses in the document and starts the write in the background. When textAsWritten()
// gives nothing, the write holds a reference to file.doc, so the document must live and stay
// unchanged until finishCountingUse() has run; otherwise the write owns copies of what it needs.
std::future<std::optional<QString>> ApplicationData::countUse(FileDocument& file) const
{
    pugi::xml_node root = file.doc.child("App-data");
    const qint64 uses = XmlText::countValue(XmlText::childText(root, "totalUses"));
    // A count at the largest 64-bit value stays there rather than overflow.
    const QString count = XmlText::countText(uses < std::numeric_limits<qint64>::max() ? uses + 1 : uses);
    // Asked before the next line replaces the node's text, while document and source still agree.
    const auto written = stage::XmlReader::textAsWritten(file.text, file.source, root.child("totalUses"));
    XmlText::setChildText(root, "totalUses", count);
    // Writing and syncing the file takes about as long as reading it into
    // memory: both only read what they are given, so they run side by side.
    if (!written)
        return std::async(std::launch::async, qOverload<const QString&, const pugi::xml_document&>(&ApplicationData::writeFailure), filePath(),
            std::cref(file.doc));
    // The file as it is with the number alone replaced: nothing to serialise, and the rest stays as written.
    return std::async(std::launch::async, [path = filePath(), source = file.source, run = *written, text = XmlText::utf8(count)] {
        // The pieces are the bytes before the number, the new number and the bytes after it. The
        // number may change length: 9 becomes 10, and the file grows by one byte.
        const QByteArrayView bytes(source);
        return writeFailure(path, { bytes.first(run.offset), text, bytes.sliced(run.offset + run.size) });
    });
}

bool ApplicationData::reportWrite(const std::optional<QString>& failure)
{
    if (failure)
        stage::Log::debug(appLog(), QStringLiteral("user data not written: %1").arg(*failure));
    return !failure;
}

bool ApplicationData::writeDocument(const pugi::xml_document& doc) const
{
    return reportWrite(writeFailure(filePath(), doc));
}

// mc decides what kind of load this is: null may count a use and keeps the source bytes for that;
// with anything else the file is just read again and the count is left alone.
void ApplicationData::load(ScreenBase* mc)
{
    // A load called by a listener of the one before can find the count's write still running.
    finishCountingUse();
    // Every way through replaces the memories: the old ones go first, so a
    // re-read never holds two copies of them at once.
    completedActivites.reset();
    FileDocument file;
    pugi::xml_document& doc = file.doc;
    QString problem;
    FileState state = readFile(file, problem, mc ? Source::Dropped : Source::Kept);
    if (state == FileState::Damaged) {
        QString error;
        // The result is empty when the file could not be moved. Once moved, the state stays
        // Damaged and a fresh file is written below; if not, it becomes Unreadable and nothing is
        // written.
        const QString kept = stage::AtomicFile::keepDamaged(filePath(), &error);
        if (kept.isEmpty()) {
            // A damaged file that cannot be moved must not be written over either.
            stage::Log::debug(appLog(), QStringLiteral("user data file damaged (%1) and not moved (%2)").arg(problem, error));
            state = FileState::Unreadable;
        } else {
            stage::Log::debug(appLog(), QStringLiteral("user data file damaged (%1); kept as %2, starting afresh").arg(problem, kept));
            m_loadProblem = LoadProblem::KeptAside;
        }
    }
    // Set on each load, so a later one that can read the file lifts the block on saving.
    m_unreadable = state == FileState::Unreadable;
    // The count is written while the app builds its screens on the data, and
    // is through, its failure logged, before load returns (or unwinds past file).
    const auto countWritten = qScopeGuard([this] { finishCountingUse(); });
    switch (state) {
    case FileState::Read:
        // The count stays as it is until saved settings or a saved rating have turned the file's
        // firstRun to "false".
        if (XmlText::childText(doc.child("App-data"), "firstRun") == QLatin1String("false") && !mc)
            m_useCounted = countUse(file);
        break;
    case FileState::Unreadable:
        stage::Log::debug(appLog(), QStringLiteral("user data file unreadable (%1); left as it is, nothing is saved").arg(problem));
        m_loadProblem = LoadProblem::Unreadable;
        // The defaults go into memory alone here; the case below also writes them.
        buildFirstRunDocument(doc);
        break;
    case FileState::Missing:
    case FileState::Damaged:
        buildFirstRunDocument(doc);
        // A failed write is logged, and the app goes on with the defaults in memory.
        writeDocument(doc);
        break;
    }
    // Memory is filled before the event goes out, so listeners find the new values in place.
    parseIntoMemory(doc);
    dispatch(ApplicationEvent::APPLICATION_DATA_READY);
}

void ApplicationData::finishCountingUse()
{
    // get() blocks until the write has ended and leaves the future invalid, so a second call does
    // nothing.
    if (m_useCounted.valid())
        reportWrite(m_useCounted.get());
}

std::optional<ApplicationData::LoadProblem> ApplicationData::takeLoadProblem()
{
    // The problem is handed out once; further calls give none until another load sets it.
    return std::exchange(m_loadProblem, std::nullopt);
}

void ApplicationData::parseIntoMemory(const pugi::xml_document& doc)
{
    const pugi::xml_node root = doc.child("App-data");
    const double nowMs = AppTime::nowMs();
    // Just the exact text "true" counts; a missing or different value is false.
    firstRun = XmlText::childText(root, "firstRun") == QLatin1String("true");
    alreadyRated = XmlText::childText(root, "alreadyRated") == QLatin1String("true");
    totalUses = XmlText::countValue(XmlText::childText(root, "totalUses"));
    noThanksCounter = static_cast<double>(XmlText::countValue(XmlText::childText(root, "noThanksCounter")));
    tapInCount = static_cast<double>(XmlText::countValue(XmlText::childText(root, "tapInCount")));
    parentName = XmlText::childText(root, "parentName");
    babyName = XmlText::childText(root, "babyName");
    babyGender = XmlText::childText(root, "babyGender");

    const QString startText = XmlText::childText(root, "dayCountStartDate");
    QDateTime start = startText.isEmpty() ? QDateTime() : AppTime::fromDateText(startText);
    // With no usable start date the start is set back by the whole review wait: with a wait of 5
    // it lies five days ago, not today.
    if (!start.isValid())
        start = AppTime::now().addDays(-static_cast<qint64>(daysToWaitToShowReview));
    dayCountStartDate = start;
    dayCount = UtilFunc::countDays(nowMs, static_cast<double>(start.toMSecsSinceEpoch()));

    birthday = birthdayFromText(XmlText::childText(root, "birthday"), nowMs);
    if (birthday)
        applyAgeRule();
    else
        DataModel::resetAge(); // a file set aside leaves no birthday; the old one's age must not linger

    // From here on there is a list, perhaps an empty one, where load() had cleared it.
    completedActivites = memoriesIn(root.child("completedActivities"));
}

void ApplicationData::applyAgeRule() const
{
    // Without a birthday this leaves the age values as they are; parseIntoMemory() resets them
    // itself.
    if (birthday)
        DataModel::applyAgeRule(static_cast<double>(birthday->toMSecsSinceEpoch()), AppTime::nowMs());
}

// Changes the document alone and leaves totalUses and the memories as the file has them. The
// profile is passed in because saveSettings() writes values that are not in the members yet, while
// the counters come from the members.
void ApplicationData::writeProfileAndCounters(pugi::xml_document& doc, const Profile& profile) const
{
    pugi::xml_node root = doc.child("App-data");
    XmlText::setChildText(root, "firstRun", QStringLiteral("false"));
    XmlText::setChildText(root, "parentName", profile.parentName);
    XmlText::setChildText(root, "babyName", profile.babyName);
    XmlText::setChildText(root, "babyGender", profile.babyGender);
    // Without a birthday in memory the file's text stays: it may be one this clock cannot place.
    if (profile.birthday)
        XmlText::setChildText(root, "birthday", QString::number(profile.birthday->toMSecsSinceEpoch()));
    XmlText::setChildText(root, "alreadyRated", boolText(alreadyRated));
    XmlText::setChildText(root, "noThanksCounter", XmlText::countText(noThanksCounter));
    XmlText::setChildText(root, "dayCountStartDate", dayCountStartDate ? AppTime::toDateText(*dayCountStartDate) : QString());
    XmlText::setChildText(root, "tapInCount", XmlText::countText(tapInCount));
}

void ApplicationData::announceSaved() const
{
    // firstRun here is the value in memory, which writing "false" to the file does not change.
    // While it is true a save announces USER_DATA_SAVED alone; otherwise USER_DATA_UPDATED goes
    // out first.
    if (!firstRun)
        dispatch(ApplicationEvent::USER_DATA_UPDATED);
    dispatch(ApplicationEvent::USER_DATA_SAVED);
}

// The file is read, changed and written before memory is touched. On false the members and the age
// values are as before and no save event was sent.
bool ApplicationData::saveSettings(const QString& theParentName, const QString& theBabyName, const QString& theBabyGender,
    const QString& birthMonthIndex, int theBirthDay, int theBirthYear)
{
    FileDocument file;
    if (!readForSave(file))
        return false;
    pugi::xml_document& doc = file.doc;
    Profile profile { theParentName, theBabyName, theBabyGender, DateManipulation::startOfDay(theBirthYear, birthMonthIndex.toInt(), theBirthDay) };
    writeProfileAndCounters(doc, profile);
    if (!writeDocument(doc))
        return false;
    // Only a written profile is kept: a later save must not write an unsaved one.
    parentName = std::move(profile.parentName);
    babyName = std::move(profile.babyName);
    babyGender = std::move(profile.babyGender);
    birthday = std::move(profile.birthday);
    applyAgeRule();
    announceSaved();
    return true;
}

// Writes the members as they stand, so a change to alreadyRated or noThanksCounter must be made
// before the call. The age is worked out again against the present clock.
bool ApplicationData::saveRate()
{
    FileDocument file;
    if (!readForSave(file))
        return false;
    pugi::xml_document& doc = file.doc;
    writeProfileAndCounters(doc, Profile { parentName, babyName, babyGender, birthday });
    if (!writeDocument(doc))
        return false;
    applyAgeRule();
    announceSaved();
    return true;
}

// Writes this one counter from memory and sends no event; the result alone tells whether it was
// written.
bool ApplicationData::saveTapIn()
{
    FileDocument file;
    if (!readForSave(file))
        return false;
    pugi::xml_document& doc = file.doc;
    pugi::xml_node root = doc.child("App-data");
    XmlText::setChildText(root, "tapInCount", XmlText::countText(tapInCount));
    return writeDocument(doc);
}

bool ApplicationData::resetSurveyTimer()
{
    // The counts in memory are cleared before the file is read, so they are 0 even when the save
    // fails.
    dayCount = 0;
    tapInCount = 0;
    FileDocument file;
    if (!readForSave(file))
        return false;
    pugi::xml_document& doc = file.doc;
    pugi::xml_node root = doc.child("App-data");
    XmlText::setChildText(root, "tapInCount", QStringLiteral("0"));
    XmlText::setChildText(root, "dayCountStartDate", AppTime::toDateText(AppTime::now()));
    return writeDocument(doc);
}

// Copies what the run needs into the _temp members, shows the saving dialog and returns. The
// writing waits for the timer's single tick, SAVE_DELAY_MS later, when saveRun() takes over, so
// the outcome arrives as an event or a dialog and not as a result.
void ApplicationData::saveActivityData(const ActivityData& data, ActivitySave save)
{
    _tempData = data;
    _tempComment = std::move(save.comment);
    _tempMilestones = std::move(save.milestones);
    // The pixels as they are now: a purge of the camera's photos meanwhile cannot take them.
    _tempImage = pixelsOf(save.image);
    _tempThumbnail = pixelsOf(save.thumbnail);
    request(ViewEvent::DISPLAY_MODAL_WINDOW, std::make_shared<ModalWindow>(SAVING_ACTIVITY_TEXT));
    _waitTimer = std::make_unique<stage::Timer>(SAVE_DELAY_MS, 1);
    m_waitTick = _waitTimer->on(stage::Events::TimerTick, [this](stage::Event&) { saveRun(); });
    _waitTimer->start();
}

void ApplicationData::saveRun()
{
    m_waitTick.reset();
    _waitTimer.reset();
    const bool saved = writeRun();
    // Dropped after a failure too, so another try needs a new saveActivityData() call.
    _tempData.reset();
    _tempImage = QImage();
    _tempThumbnail = QImage();
    // The saving dialog is closed before the failure dialog is asked for; sent after it, this
    // request would be aimed at the wrong one.
    request(ViewEvent::CLOSE_MODAL_WINDOW);
    if (saved) {
        dispatch(ApplicationEvent::ACTIVITY_DATA_SAVED);
        return;
    }
    auto okay = std::make_shared<ModalButton>(
        QStringLiteral("Okay"), [] { request(ViewEvent::CLOSE_MODAL_WINDOW); }, ModalButton::CANCEL_BUTTON);
    request(ViewEvent::DISPLAY_MODAL_WINDOW, std::make_shared<ModalWindow>(ACTIVITY_NOT_SAVED_HEADER, ACTIVITY_NOT_SAVED_TEXT, ModalButtonList { okay }));
}

// Goes from photos to document to memory, and a step that fails returns before the next. So a run
// enters the file after its photos are stored, and enters memory after the file is written.
bool ApplicationData::writeRun()
{
    FileDocument file;
    if (!_tempData || !readForSave(file))
        return false;
    pugi::xml_document& doc = file.doc;
    // One whole-millisecond time serves the record and its node alike;
    // deleteImageByDateCompleted() later finds the memory by exact equality with this number.
    const double now = std::floor(AppTime::nowMs());
    auto record = std::make_shared<CompletedActivityData>();
    record->id = _tempData->id;
    record->sessionId = _tempData->sessionId;
    record->dateCompleted = now;
    record->comment = _tempComment;
    record->title = _tempData->title;
    if (!_tempMilestones.isEmpty())
        record->milestones = _tempMilestones;
    // Photo and thumbnail go together: with one of them missing, the run is saved without either.
    if (!_tempImage.isNull() && !_tempThumbnail.isNull()) {
        QString error;
        const auto encoded = ActivityPhotoStore::encode(_tempImage, _tempThumbnail);
        // write() is called with encoded files alone. When encoding failed, error stays empty and
        // the log line says "not encoded" instead.
        const auto paths = encoded ? ActivityPhotoStore::write(record->id, record->sessionId, *encoded, &error) : std::nullopt;
        if (!paths) {
            stage::Log::debug(appLog(), QStringLiteral("activity not saved: its photo could not be stored (%1)").arg(encoded ? error : QStringLiteral("not encoded")));
            return false;
        }
        record->imageAssetPath = paths->image;
        record->thumbnailAssetPath = paths->thumbnail;
    }
    // A run saved again leaves one memory, the newest; a run without an id replaces nothing.
    // Memories loaded from the file carry no run id: the ones replaced go from memory by
    // their activity and time, as they went from the file.
    std::vector<std::pair<QString, double>> replaced;
    pugi::xml_node list = completedActivitiesOf(doc);
    for (pugi::xml_node node = list.child("completedActivity"); node;) {
        // Taken before the node may be removed, since a removed node has no sibling to go on to.
        const pugi::xml_node next = node.next_sibling("completedActivity");
        if (!record->sessionId.isEmpty() && XmlText::attribute(node, "sessionId") == record->sessionId) {
            // Noted before the node goes, because its id and date are what a loaded memory is
            // matched by below.
            replaced.emplace_back(XmlText::attribute(node, "id"), XmlText::dateValue(node, "date"));
            list.remove_child(node);
        }
        node = next;
    }
    record->appendTo(list, now);
    // After a failed write the list in memory keeps the older memory, as the file does.
    if (!writeDocument(doc))
        return false;
    if (!completedActivites)
        completedActivites.emplace();
    // A memory saved since the load matches by run id, a loaded one by activity and time. If the
    // removed node of run 77 had id 12 and date 5000, the memory with id 12, date 5000 and no run
    // id goes.
    std::erase_if(*completedActivites, [&](const auto& memory) {
        if (!record->sessionId.isEmpty() && memory->sessionId == record->sessionId)
            return true;
        return memory->sessionId.isEmpty()
            && std::find(replaced.begin(), replaced.end(), std::make_pair(memory->id, memory->dateCompleted)) != replaced.end();
    });
    completedActivites->push_back(record);
    return true;
}

bool ApplicationData::deleteImageByDateCompleted(double date)
{
    FileDocument file;
    if (!readForSave(file))
        return false;
    pugi::xml_document& doc = file.doc;
    // Stays empty when no date matches; otherwise the loop stops at the first match in file order.
    pugi::xml_node memory;
    for (pugi::xml_node node = completedActivitiesOf(doc).child("completedActivity"); node && !memory; node = node.next_sibling("completedActivity"))
        if (XmlText::dateValue(node, "date") == date)
            memory = node;
    if (memory) {
        // The memory itself stays, with its title, comment and milestones: the files go and the
        // two paths are emptied. A file that cannot be deleted does not stop the change.
        removePhotoFile(XmlText::childText(memory, "image"));
        removePhotoFile(XmlText::childText(memory, "thumbnail"));
        XmlText::setChildText(memory, "image", QString());
        XmlText::setChildText(memory, "thumbnail", QString());
        if (!writeDocument(doc))
            return false;
    } else {
        stage::Log::debug(appLog(), QStringLiteral("no memory completed at %1 to delete the photo of").arg(XmlText::formatNumber(date)));
    }
    // Memory follows once the file is written. When the file has no such memory this still runs,
    // and the call ends in the event and true.
    if (completedActivites) {
        const auto found = std::find_if(completedActivites->begin(), completedActivites->end(), [date](const auto& m) { return m->dateCompleted == date; });
        if (found != completedActivites->end()) {
            (*found)->imageAssetPath.clear();
            (*found)->thumbnailAssetPath.clear();
        }
    }
    dispatch(ApplicationEvent::IMAGE_DELETED, date);
    return true;
}

void ApplicationData::getImageAssets(const QStringList& paths)
{
    QStringList held;
    // A refused path is logged and left out, and the others still load.
    for (const QString& path : paths) {
        if (ActivityPhotoStore::holds(path))
            held << path;
        else
            stage::Log::debug(appLog(), QStringLiteral("image not loaded: %1 is not in the photo folder").arg(path));
    }
    // The old subscription goes before its queue is replaced, so a list asked for earlier can no
    // longer announce itself as ready.
    m_imagesLoaded.reset();
    m_imageQueue = std::make_unique<stage::ImageQueue>(held);
    m_imagesLoaded = m_imageQueue->on(stage::Events::Complete, [](stage::Event&) { dispatch(ApplicationEvent::IMAGE_ASSETS_READY); });
    // Started last, once the subscription is there to hear the end.
    m_imageQueue->start();
}

QImage ApplicationData::imageAsset(const QString& path) const
{
    // Looks in the queue of the latest getImageAssets() call; before the first one the image is
    // null.
    return m_imageQueue ? m_imageQueue->image(path) : QImage();
}

int ApplicationData::totalCompletedActivities() const
{
    // Before a load there is no list, which counts as 0.
    return completedActivites ? static_cast<int>(completedActivites->size()) : 0;
}

QString ApplicationData::birthMonth() const
{
    // The C locale gives the English name, such as "March", whatever the device's language; no
    // birthday gives an empty text.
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
