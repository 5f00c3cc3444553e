/*
 * Follows a tap on Done from the steps screen to the saved memory and the request for the
 * completion screen. Results are read back from the user data file and the media folder as well as
 * from the model, so a save that only reached memory would not pass. The save runs after a delay,
 * so each test taps, waits past SAVE_DELAY_MS and only then looks at files, dialogs and requests.
 * The tests cover a run without a photo, a second Done in the same run, and a save that fails and
 * is tried again.
 */
#include "OpenSteps.h"

#include "app/Main.h"
#include "app/control/CameraController.h"
#include "app/model/data/ApplicationData.h"
#include "app/view/activity/ActivitiesBottomNavigation.h"
#include "app/view/modal/ModalWindow.h"
#include "support/TestFiles.h"

#include <QDirIterator>
#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace {
// The memories in the user data file, as "<id> <sessionId> image=<path> thumbnail=<path> comment=<text> milestones=<n>".
QStringList memoriesInFile()
{
    pugi::xml_document doc;
    const QByteArray xml = TestFiles::contentOf(DataModel::applicationData->filePath());
    // A file that does not parse gives one marker entry instead of an empty list, so it cannot
    // pass for a file without memories.
    if (!doc.load_buffer(xml.constData(), static_cast<std::size_t>(xml.size())))
        return { "<unreadable>" };
    QStringList memories;
    // The first arg call fills %1 to %5 in one pass and leaves %6 for the number of child nodes
    // under milestones. Missing elements read as empty text, and a missing milestones node counts
    // as 0.
    for (pugi::xml_node node : doc.child("App-data").child("completedActivities").children("completedActivity"))
        memories << QStringLiteral("%1 %2 image=%3 thumbnail=%4 comment=%5 milestones=%6")
                        .arg(QString::fromUtf8(node.attribute("id").value()), QString::fromUtf8(node.attribute("sessionId").value()),
                            QString::fromUtf8(node.child_value("image")), QString::fromUtf8(node.child_value("thumbnail")),
                            QString::fromUtf8(node.child_value("comment")))
                        .arg(std::distance(node.child("milestones").begin(), node.child("milestones").end()));
    return memories;
}

QStringList filesUnder(const QString& folder)
{
    QStringList files;
    for (QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        files << QDir(folder).relativeFilePath(it.next());
    // QDirIterator promises no order, so the paths are sorted to make them comparable with a fixed
    // list. A folder that does not exist gives an empty list.
    files.sort();
    return files;
}

QString dialogHeader(const ActivityApp& app)
{
    // The marker text lets a test compare for the absence of a dialog in the same way as for a
    // header.
    const auto& windows = app.app.viewController()->modalWindows();
    return windows.empty() ? QStringLiteral("no dialog") : windows.front()->headerField()->text();
}

void tapDone(ActivityApp& app, const ActivityStepScreen& steps)
{
    app.tap(*steps.bottomNavigation()->doneButton());
}
}

TEST(ActivityStepDone, DoneWithoutAPhotoSavesTheRunWithoutFilesAndThenAsksForTheCompletionScreen)
{
    ActivityApp app;
    const auto activity = app.activity("1");
    ActivityStepScreen* steps = openSteps(app, activity);
    ASSERT_TRUE(steps);
    tapDone(app, *steps);
    EXPECT_TRUE(QString::fromStdString(app.app.handOffs()).contains("analytics event Tummy Time Hello | Done\n"));
    // The saving window covers the screen meanwhile; nothing is asked for yet.
    EXPECT_EQ(dialogHeader(app), ApplicationData::SAVING_ACTIVITY_TEXT);
    EXPECT_TRUE(memoriesInFile().isEmpty());
    EXPECT_TRUE(app.requests.isEmpty());

    // The extra 50 ms carry the clock past the delayed save, so that its outcome can be checked.
    app.wait(ApplicationData::SAVE_DELAY_MS + 50);
    EXPECT_EQ(memoriesInFile(), QStringList { QStringLiteral("1 %1 image= thumbnail= comment= milestones=0").arg(activity->sessionId) });
    EXPECT_TRUE(filesUnder(app.app.storagePath() + "/media").isEmpty());
    EXPECT_EQ(dialogHeader(app), "no dialog");
    EXPECT_EQ(app.requests, QStringList { "activity_complete" });
    // Compares pointers: the completion screen is asked for with the very record the steps were
    // opened with, not an equal copy.
    EXPECT_EQ(std::any_cast<std::shared_ptr<ActivityData>>(app.lastRequest->data), activity);
    EXPECT_EQ(DataModel::applicationData->totalCompletedActivities(), 1);
}

TEST(ActivityStepDone, DoneAgainInTheSameRunLeavesOneMemoryAndAPhotoShownIsSavedWithIt)
{
    ActivityApp app;
    // A completion screen that cannot be built: its request changes nothing, and the steps
    // stay; a photo taken then shows in the photo area and goes with the next Done.
    app.app.viewController()->setScreenFactory(DataModel::ACTIVITY_COMPLETE, [](const std::any&) -> std::shared_ptr<ScreenBase> { return nullptr; });
    const auto activity = app.activity("1");
    ActivityStepScreen* steps = openSteps(app, activity);
    ASSERT_TRUE(steps);
    tapDone(app, *steps);
    app.wait(ApplicationData::SAVE_DELAY_MS + 50);
    takePhoto(app, *steps);
    ASSERT_TRUE(steps->pictureTakeDeleteModule()->pictureBitmap());
    // The first Done has already asked for the completion screen, so the list is cleared to show
    // that the second one asks again.
    app.requests.clear();
    tapDone(app, *steps);
    app.wait(ApplicationData::SAVE_DELAY_MS + 50);
    const QString folder = QStringLiteral("activities/activity1/");
    const QString media = app.app.storagePath() + "/media/";
    // The session id appears in the memory and in both file names. With an id of 123 the image
    // path ends in activities/activity1/image123.jpg and the thumbnail path in thumbnail123.jpg.
    EXPECT_EQ(memoriesInFile(),
        QStringList { QStringLiteral("1 %1 image=%2image%1.jpg thumbnail=%2thumbnail%1.jpg comment= milestones=0").arg(activity->sessionId, media + folder) });
    EXPECT_EQ(filesUnder(media), (QStringList { folder + "image" + activity->sessionId + ".jpg", folder + "thumbnail" + activity->sessionId + ".jpg" }));
    EXPECT_EQ(app.requests, QStringList { "activity_complete" });
    // Two saves were made, but both carry the same activity and session id, so the run counts
    // once.
    EXPECT_EQ(DataModel::applicationData->totalCompletedActivities(), 1);
}

TEST(ActivityStepDone, ASaveThatCannotBeWrittenLeadsNowhereAndDoneTriesAgain)
{
    ActivityApp app;
    ActivityStepScreen* steps = openSteps(app, "1");
    ASSERT_TRUE(steps);
    // The user data file is no longer a file the app can write over.
    const QString dataFile = DataModel::applicationData->filePath();
    // The contents are kept so that the file can be put back exactly for the second attempt.
    const QByteArray saved = TestFiles::contentOf(dataFile);
    ASSERT_TRUE(QFile::remove(dataFile));
    // A folder under the file's own name makes the write fail, because a directory cannot be
    // opened as a file for writing.
    ASSERT_TRUE(QDir().mkdir(dataFile));
    tapDone(app, *steps);
    app.wait(ApplicationData::SAVE_DELAY_MS + 50);
    EXPECT_EQ(dialogHeader(app), ApplicationData::ACTIVITY_NOT_SAVED_HEADER);
    EXPECT_TRUE(app.requests.isEmpty());

    ViewEvent close(ViewEvent::CLOSE_MODAL_WINDOW);
    EventController::getInstance().dispatchEvent(close);
    // rmdir removes only an empty folder, so this also shows that the failed save left nothing
    // inside it.
    ASSERT_TRUE(QDir().rmdir(dataFile));
    TestFiles::put(dataFile, saved);
    tapDone(app, *steps);
    app.wait(ApplicationData::SAVE_DELAY_MS + 50);
    EXPECT_EQ(app.requests, QStringList { "activity_complete" });
    // One memory, not two: the failed attempt leaves no extra entry behind for the next save to
    // write.
    EXPECT_EQ(memoriesInFile().size(), 1);
}
