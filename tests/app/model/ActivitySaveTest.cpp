#include "app/control/CameraController.h"
#include "app/events/ApplicationEvent.h"
#include "app/model/data/ConfigurationData.h"
#include "app/util/AppTime.h"
#include "app/util/XmlText.h"
#include "app/view/modal/ModalWindow.h"
#include "stage/media/JpegCodec.h"
#include "stage/platform/XmlReader.h"
#include "support/FailingDisk.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"
#include "view/homescreen/HomeApp.h"

#include <QDeadlineTimer>
#include <QImageReader>
#include <QPainter>
#include <QThread>
#include <gtest/gtest.h>
#include <pugixml.hpp>

// Saving a run as a memory, with its photo files, in the real app at home:
// the calls the activity screens make, the dialogs the user sees and what
// lands in the storage folder.
namespace {
using TestFiles::contentOf;
using TestFiles::put;

constexpr QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser;
constexpr QFileDevice::Permissions kOwnerFolder = kOwnerFile | QFileDevice::ExeOwner | QFileDevice::ExeUser;

// A photo of a run: a picture with detail, as a camera gives, so its JPEG is a real size.
std::shared_ptr<stage::BitmapData> picture(int width, int height, QColor colour)
{
    auto bitmap = std::make_shared<stage::BitmapData>(width, height, false);
    QPainter painter(&bitmap->image());
    painter.fillRect(bitmap->image().rect(), colour);
    for (int y = 0; y < height; y += 7)
        for (int x = (y / 7) % 5; x < width; x += 11)
            painter.fillRect(x, y, 3, 3, QColor::fromHsv((x * 7 + y * 3) % 360, 200, 220));
    return bitmap;
}

ActivitySave withPhoto(QString comment = {}, QStringList milestones = {})
{
    return { std::move(comment), std::move(milestones), picture(720, 1200, QColor(0xB5, 0xEA, 0xF7)), picture(199, 331, QColor(0xA5, 0xC5, 0x4C)) };
}

class ActivitySaveTest : public ::testing::Test {
protected:
    ActivitySaveTest()
    {
        home.wait(HomeApp::ARRIVAL_MS);
        activity = DataModel::configurationData->activities.front();
        activity->sessionId = QStringLiteral("123456789");
        auto& bus = EventController::getInstance();
        m_listening.push_back(bus.on(ApplicationEvent::ACTIVITY_DATA_SAVED, [this](stage::Event&) { events << "saved"; }));
        m_listening.push_back(bus.on<ApplicationEvent>(ApplicationEvent::IMAGE_DELETED,
            [this](ApplicationEvent& e) { events << "deleted " + XmlText::formatNumber(std::any_cast<double>(e.data)); }));
        m_listening.push_back(bus.on(ApplicationEvent::IMAGE_ASSETS_READY, [this](stage::Event&) { events << "images ready"; }));
    }

    ApplicationData& data() { return *DataModel::applicationData; }
    // Saves as a screen does and lets the delay pass.
    void save(ActivitySave what = {})
    {
        data().saveActivityData(*activity, std::move(what));
        home.wait(ApplicationData::SAVE_DELAY_MS);
    }
    // Takes in what the image queue's workers hand back until it has ended; the
    // deadline only guards against a hang.
    void waitForImages()
    {
        const QDeadlineTimer deadline(10000);
        while (!events.contains("images ready") && !deadline.hasExpired()) {
            home.app.shell.runLoop().runPosted();
            QThread::yieldCurrentThread();
        }
    }
    QString storage() const { return home.app.storagePath(); }
    QString activityFolder() const { return QDir(storage()).filePath("media/activities/activity" + activity->id); }
    QStringList photoFiles() const { return QDir(activityFolder()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    QString dialog() const
    {
        const auto& windows = home.app.viewController()->modalWindows();
        if (windows.empty())
            return QStringLiteral("none");
        const auto& window = windows.front();
        return (window->headerField() ? window->headerField()->text() : QString())
            + (window->bodyField() ? QStringLiteral(" | ") + window->bodyField()->text() : QString());
    }
    // The memories the file holds.
    std::vector<pugi::xml_node> memories()
    {
        const QByteArray bytes = contentOf(QDir(storage()).filePath("App-data.xml"));
        m_document.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()));
        std::vector<pugi::xml_node> found;
        for (auto node : m_document.child("App-data").child("completedActivities").children("completedActivity"))
            found.push_back(node);
        return found;
    }
    static QString text(const pugi::xml_node& node, const char* child) { return QString::fromUtf8(node.child(child).text().get()); }

    HomeApp home;
    std::shared_ptr<ActivityData> activity;
    QStringList events;

private:
    pugi::xml_document m_document;
    std::vector<stage::Subscription> m_listening;
};
}

// Done without a photo: the window shows for 500 ms, then the memory is saved
// without files, the window closes and the save is announced.
TEST_F(ActivitySaveTest, ARunWithoutAPhotoIsSavedAfterTheWindowWithoutFiles)
{
    data().saveActivityData(*activity);
    EXPECT_EQ(dialog(), "Saving Activity");
    home.wait(ApplicationData::SAVE_DELAY_MS - 1);
    EXPECT_TRUE(memories().empty());
    EXPECT_TRUE(events.isEmpty());
    const double savedAt = std::floor(AppTime::nowMs() + 1);
    home.wait(1);
    EXPECT_EQ(events, QStringList { "saved" });
    EXPECT_EQ(dialog(), "none");

    const auto saved = memories();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(QString::fromUtf8(saved[0].attribute("id").value()), activity->id);
    EXPECT_EQ(QString::fromUtf8(saved[0].attribute("sessionId").value()), "123456789");
    EXPECT_EQ(saved[0].attribute("date").as_double(), savedAt);
    EXPECT_EQ(text(saved[0], "title"), activity->title);
    for (const char* empty : { "image", "thumbnail", "comment", "video" })
        EXPECT_EQ(text(saved[0], empty), "") << empty;
    EXPECT_FALSE(saved[0].child("milestones").first_child());
    EXPECT_FALSE(QFileInfo::exists(QDir(storage()).filePath("media")));
    ASSERT_EQ(data().totalCompletedActivities(), 1);
    EXPECT_EQ(data().completedActivites->back()->dateCompleted, savedAt);
    EXPECT_FALSE(data().completedActivites->back()->isMilestone());
}

// The steps screen saves, then the completion screen saves the same run again:
// one memory, the newest, and one pair of files written twice under the same names.
TEST_F(ActivitySaveTest, TwoSavesOfOneRunLeaveOneMemoryAndOnePairOfFiles)
{
    save(withPhoto());
    const QStringList pair { "image123456789.jpg", "thumbnail123456789.jpg" };
    EXPECT_EQ(photoFiles(), pair);
    const QByteArray firstPhoto = contentOf(QDir(activityFolder()).filePath(pair[0]));
    home.wait(1000);
    // The memories screen reloads the file in between: the run is still known as itself.
    data().load(home.home());
    auto second = withPhoto("Giggles all round", { "Lifts head" });
    second.image = picture(720, 1200, QColor(0xF4, 0xB1, 0x83)); // retaken
    save(second);
    EXPECT_EQ(events, (QStringList { "saved", "saved" }));

    const auto saved = memories();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(text(saved[0], "comment"), "Giggles all round");
    EXPECT_EQ(QString::fromUtf8(saved[0].child("milestones").child("milestone").text().get()), "Lifts head");
    EXPECT_EQ(text(saved[0], "image"), QDir(activityFolder()).filePath(pair[0]));
    EXPECT_EQ(text(saved[0], "thumbnail"), QDir(activityFolder()).filePath(pair[1]));
    EXPECT_EQ(photoFiles(), pair);
    EXPECT_NE(contentOf(QDir(activityFolder()).filePath(pair[0])), firstPhoto);
    ASSERT_EQ(data().totalCompletedActivities(), 1);
    EXPECT_EQ(data().completedActivites->front()->comment, "Giggles all round");
    EXPECT_TRUE(data().completedActivites->front()->isMilestone());

    // The family's photos are theirs alone, and so are the folders on the way.
    for (const QString& file : pair)
        EXPECT_EQ(QFile::permissions(QDir(activityFolder()).filePath(file)), kOwnerFile) << file.toStdString();
    for (const char* folder : { "media", "media/activities" })
        EXPECT_EQ(QFile::permissions(QDir(storage()).filePath(folder)), kOwnerFolder) << folder;
    EXPECT_EQ(QFile::permissions(activityFolder()), kOwnerFolder);
    QImageReader photo(QDir(activityFolder()).filePath(pair[0]));
    EXPECT_EQ(photo.format(), "jpeg");
    EXPECT_EQ(photo.size(), QSize(720, 1200));
}

TEST_F(ActivitySaveTest, TwoRunsOfOneActivityLeaveTwoMemoriesAndTwoPairs)
{
    save(withPhoto("first"));
    activity->sessionId = QStringLiteral("42");
    save(withPhoto("second"));
    const auto saved = memories();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(text(saved[0], "comment"), "first");
    EXPECT_EQ(text(saved[1], "comment"), "second");
    EXPECT_EQ(photoFiles(), (QStringList { "image123456789.jpg", "image42.jpg", "thumbnail123456789.jpg", "thumbnail42.jpg" }));
    EXPECT_EQ(data().totalCompletedActivities(), 2);
}

// A photo without its thumbnail is no photo: the memory is saved without files.
TEST_F(ActivitySaveTest, APhotoWithoutItsThumbnailIsSavedAsAMemoryWithoutAPhoto)
{
    auto half = withPhoto();
    half.thumbnail.reset();
    save(half);
    ASSERT_EQ(memories().size(), 1u);
    EXPECT_EQ(text(memories()[0], "image"), "");
    EXPECT_TRUE(photoFiles().isEmpty());
}

// The photo goes, the memory stays; after a restart it shows no photo.
TEST_F(ActivitySaveTest, DeletingByTheCompletionTimeRemovesBothFilesAndClearsThePaths)
{
    save(withPhoto("keep me"));
    home.wait(5000);
    activity->sessionId = QStringLiteral("7");
    save(withPhoto("and my photo"));
    const double date = data().completedActivites->front()->dateCompleted;
    EXPECT_TRUE(data().deleteImageByDateCompleted(date));
    EXPECT_EQ(events.last(), "deleted " + XmlText::formatNumber(date));
    EXPECT_EQ(photoFiles(), (QStringList { "image7.jpg", "thumbnail7.jpg" }));
    const auto saved = memories();
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(text(saved[0], "image"), "");
    EXPECT_EQ(text(saved[0], "thumbnail"), "");
    EXPECT_EQ(text(saved[0], "comment"), "keep me");
    EXPECT_NE(text(saved[1], "image"), "");
    EXPECT_EQ(data().completedActivites->front()->imageAssetPath, "");
    EXPECT_EQ(data().completedActivites->front()->thumbnailAssetPath, "");

    ApplicationData restarted;
    restarted.load();
    EXPECT_EQ(restarted.completedActivites->front()->imageAssetPath, "");
    EXPECT_EQ(restarted.completedActivites->front()->comment, "keep me");
    EXPECT_NE(restarted.completedActivites->back()->imageAssetPath, "");

    // A time no memory has: the file is left as it was, the deletion still announced.
    const QByteArray before = contentOf(QDir(storage()).filePath("App-data.xml"));
    EXPECT_TRUE(data().deleteImageByDateCompleted(12345));
    EXPECT_EQ(events.last(), "deleted 12345");
    EXPECT_EQ(contentOf(QDir(storage()).filePath("App-data.xml")), before);
}

// Paths in the user data file are outside input: a changed file cannot make the
// app delete, or show, anything outside its own photo folder.
TEST_F(ActivitySaveTest, APathOutsideThePhotoFolderIsNeitherDeletedNorLoaded)
{
    save(withPhoto());
    QTemporaryDir outside;
    const QString victim = QDir(outside.path()).filePath("family.jpg");
    put(victim, stage::JpegCodec::encode(picture(20, 20, Qt::red)->image()));
    const QString inStorage = QDir(storage()).filePath("bumblekinData.json");
    put(inStorage, "{}");
    ASSERT_TRUE(QFile::link(outside.path(), QDir(storage()).filePath("media/activities/away")));
    const QString throughLink = QDir(storage()).filePath("media/activities/away/family.jpg");
    const QString fileLink = QDir(activityFolder()).filePath("linked.jpg");
    ASSERT_TRUE(QFile::link(victim, fileLink));
    const QStringList tampered {
        victim,
        QDir(storage()).filePath("media/../bumblekinData.json"),
        throughLink,
        fileLink,
        "media/activities/activity1/image123456789.jpg", // not absolute
        QDir(storage()).filePath("App-data.xml"),
    };

    for (int i = 0; i < tampered.size(); i += 2) {
        QByteArray file = contentOf(QDir(storage()).filePath("App-data.xml"));
        const auto paths = memories();
        file.replace(QByteArray(paths[0].child("image").text().get()), tampered[i].toUtf8());
        file.replace(QByteArray(paths[0].child("thumbnail").text().get()), tampered[i + 1].toUtf8());
        put(QDir(storage()).filePath("App-data.xml"), file);
        data().load(home.home());
        LogCapture log;
        EXPECT_TRUE(data().deleteImageByDateCompleted(data().completedActivites->front()->dateCompleted));
        EXPECT_TRUE(log.contains("photo not deleted")) << tampered[i].toStdString();
        EXPECT_EQ(text(memories()[0], "image"), ""); // the paths go in any case
        save(withPhoto()); // a photo again for the next pair of paths
    }
    EXPECT_TRUE(QFileInfo::exists(victim));
    EXPECT_TRUE(QFileInfo::exists(inStorage));
    EXPECT_TRUE(QFileInfo(fileLink).isSymLink());

    LogCapture log;
    data().getImageAssets(tampered);
    waitForImages();
    EXPECT_EQ(events.count("images ready"), 1);
    for (const QString& path : tampered)
        EXPECT_TRUE(data().imageAsset(path).isNull()) << path.toStdString();
    EXPECT_TRUE(log.contains("not in the photo folder"));
}

// The thumbnails come back decoded off the app thread; a file that is gone or
// no JPEG gives no picture and a debug line, and the queue still ends once.
TEST_F(ActivitySaveTest, ImagesLoadOffTheAppThreadAndMissingOrDamagedFilesGiveNone)
{
    save(withPhoto());
    const QString thumbnail = data().completedActivites->front()->thumbnailAssetPath;
    const QString missing = QDir(activityFolder()).filePath("thumbnail1.jpg");
    const QString damaged = QDir(activityFolder()).filePath("thumbnail2.jpg");
    put(damaged, "not a picture");
    const auto loadAll = [&](const QStringList& paths) {
        events.clear();
        data().getImageAssets(paths);
        EXPECT_TRUE(events.isEmpty()); // never before the next turn
        waitForImages();
        home.wait(50);
        EXPECT_EQ(events, QStringList { "images ready" });
    };
    LogCapture log;
    loadAll({ thumbnail, missing, damaged });
    EXPECT_EQ(data().imageAsset(thumbnail).size(), QSize(199, 331));
    EXPECT_TRUE(data().imageAsset(missing).isNull());
    EXPECT_TRUE(data().imageAsset(damaged).isNull());
    EXPECT_TRUE(log.contains("ImageQueue skipped " + missing));
    EXPECT_TRUE(log.contains("ImageQueue skipped " + damaged));
    loadAll({});
}

// A save that cannot be written says so and is not announced: the screen stays,
// the file and the memories keep what they held, and trying again works.
TEST_F(ActivitySaveTest, ASaveThatCannotBeWrittenIsShownAndNotReportedAsSaved)
{
    const QString file = QDir(storage()).filePath("App-data.xml");
    const QByteArray before = contentOf(file);
    struct Case {
        const char* what;
        bool photo;
        std::function<void()> breakIt;
        std::function<void()> mendIt;
        QString comment = QStringLiteral("lost?");
    };
    std::unique_ptr<FileSizeLimit> limit;
    const Case cases[] = {
        { "the photo cannot be written", true, [&] { limit = std::make_unique<FileSizeLimit>(8192); }, [&] { limit.reset(); } },
        { "the user data cannot be written", false, [&] { limit = std::make_unique<FileSizeLimit>(200); }, [&] { limit.reset(); } },
        { "the user data file is gone", true, [&] { QFile::rename(file, file + ".away"); }, [&] { QFile::rename(file + ".away", file); } },
        // Written, the next reading of the file would take it for damaged and start afresh.
        { "the user data would grow past what is read back", false, [] {}, [] {}, QString(stage::XmlReader::kMaxBytes, QLatin1Char('x')) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        c.breakIt();
        data().saveActivityData(*activity, c.photo ? withPhoto(c.comment) : ActivitySave { .comment = c.comment });
        home.wait(ApplicationData::SAVE_DELAY_MS);
        c.mendIt();
        EXPECT_TRUE(events.isEmpty());
        EXPECT_EQ(dialog(), ApplicationData::ACTIVITY_NOT_SAVED_HEADER + " | " + ApplicationData::ACTIVITY_NOT_SAVED_TEXT);
        EXPECT_EQ(contentOf(file), before);
        EXPECT_EQ(data().totalCompletedActivities(), 0);
        if (c.photo) {
            EXPECT_TRUE(photoFiles().isEmpty());
        }
        home.wait(600);
        ASSERT_FALSE(home.app.viewController()->modalWindows().empty());
        const auto& okay = (*home.app.viewController()->modalWindows().front()->buttons())[0];
        home.tap(okay->getBounds(nullptr).center());
        EXPECT_EQ(dialog(), "none");
    }
    save(withPhoto("saved at last"));
    EXPECT_EQ(events, QStringList { "saved" });
    ASSERT_EQ(memories().size(), 1u);
    EXPECT_EQ(text(memories()[0], "comment"), "saved at last");
}
