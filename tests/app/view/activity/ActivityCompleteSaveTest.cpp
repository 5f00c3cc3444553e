#include "OpenComplete.h"

#include "app/control/CameraController.h"
#include "app/control/Prompts.h"
#include "app/util/StringUtils.h"
#include "app/view/activity/ActivitiesBottomNavigation.h"
#include "app/view/activity/ActivityMilestoneModule.h"
#include "app/view/homescreen/HomeScreen.h"
#include "support/EnvironmentVariable.h"

#include <QImageReader>
#include <gtest/gtest.h>

// Play Another saves the run again, with what the parent added here, and returns home.
namespace {
QString handOffs(const ActivityApp& app)
{
    return QString::fromStdString(app.app.handOffs());
}

// Earlier runs saved as the steps screen's Done saves them.
void saveEarlierRuns(ActivityApp& app, int count)
{
    for (int i = 0; i < count; ++i) {
        auto run = copyOf(app, "8");
        run->sessionId = QString::number(1000 + i);
        DataModel::applicationData->saveActivityData(*run);
        app.wait(ApplicationData::SAVE_DELAY_MS);
    }
}

QString dialogHeader(ActivityApp& app)
{
    const auto& windows = app.app.viewController()->modalWindows();
    return windows.empty() || !windows.front()->headerField() ? QString() : windows.front()->headerField()->text();
}
}

TEST(ActivityCompleteSave, AnUntouchedInputSavesNoMemoryAndTracksNone)
{
    ActivityApp app;
    ActivityCompleteScreen* screen = openComplete(app, "1");
    ASSERT_TRUE(screen);
    const QString session = screen->data()->sessionId;
    playAnother(app, *screen);
    const SavedUserData saved(app.app.storagePath());
    ASSERT_EQ(saved.memories.size(), 1u);
    EXPECT_EQ(QString::fromUtf8(saved.memories[0].attribute("sessionId").value()), session);
    EXPECT_EQ(SavedUserData::text(saved.memories[0], "comment"), "");
    EXPECT_TRUE(SavedUserData::milestones(saved.memories[0]).isEmpty());
    EXPECT_EQ(SavedUserData::text(saved.memories[0], "image"), "");
    const QString title = StringUtils::stripTags(app.activity("1")->title);
    EXPECT_TRUE(handOffs(app).contains("analytics event " + title + " | Play Another\n"));
    EXPECT_FALSE(handOffs(app).contains("Activity Describe Memory"));
    // Home again, every screen of the run gone.
    EXPECT_EQ(app.app.viewController()->screenQueue().size(), 1u);
    EXPECT_TRUE(app.newest<HomeScreen>());
    EXPECT_EQ(app.app.viewController()->currentScreen(), app.app.viewController()->screenQueue().front());
}

// A memory typed with markup is saved as typed and tracked; the run saved by the
// steps' Done before the screen opened is replaced, not joined by a second memory.
TEST(ActivityCompleteSave, ATypedMemoryIsSavedWithItsTagsInPlaceOfTheEarlierSave)
{
    ActivityApp app;
    const auto activity = app.activity("1");
    ActivityStepScreen* steps = openSteps(app, activity);
    ASSERT_TRUE(steps);
    app.tap(*steps->bottomNavigation()->doneButton());
    app.wait(ApplicationData::SAVE_DELAY_MS + ActivityApp::SLIDE_MS);
    ASSERT_EQ(SavedUserData(app.app.storagePath()).memories.size(), 1u);
    auto* screen = app.newest<ActivityCompleteScreen>();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->data(), activity);
    typeMemory(app, *screen, "She <b>laughed</b> & kicked");
    playAnother(app, *screen);
    const SavedUserData saved(app.app.storagePath());
    ASSERT_EQ(saved.memories.size(), 1u);
    EXPECT_EQ(SavedUserData::text(saved.memories[0], "comment"), "She <b>laughed</b> & kicked");
    EXPECT_EQ(QString::fromUtf8(saved.memories[0].attribute("sessionId").value()), activity->sessionId);
    const QString tracked = handOffs(app);
    const QString title = StringUtils::stripTags(activity->title);
    EXPECT_LT(tracked.indexOf(title + " | Play Another\n"), tracked.indexOf("Generic Activity | Activity Describe Memory\n"));
    EXPECT_EQ(tracked.count("Activity Describe Memory"), 1);
}

// A memory pasted in whole, however long, is kept to the input's limit: a
// memory the size of the user data file's limit would make the next reading of
// the file take it for damaged.
TEST(ActivityCompleteSave, AMemoryIsKeptToItsLimitWhenTypedOrPastedPastIt)
{
    ActivityApp app;
    ActivityCompleteScreen* screen = openComplete(app, "1");
    ASSERT_TRUE(screen);
    QString pasted;
    while (pasted.size() < 100000)
        pasted += QStringLiteral("She laughed and kicked and we sang. ");
    typeMemory(app, *screen, pasted);
    const QString kept = pasted.left(ActivityCompleteScreen::MEMORY_MAX_CHARS);
    EXPECT_EQ(screen->memoryInput()->text(), kept);
    typeMemory(app, *screen, QStringLiteral("!"));
    EXPECT_EQ(screen->memoryInput()->text(), kept);
    playAnother(app, *screen);
    const SavedUserData saved(app.app.storagePath());
    ASSERT_EQ(saved.memories.size(), 1u);
    EXPECT_EQ(SavedUserData::text(saved.memories[0], "comment"), kept);
}

TEST(ActivityCompleteSave, TheMilestoneIsSavedOnlyWhenItsBoxEndsTicked)
{
    for (int taps : { 0, 1, 2, 3 }) {
        SCOPED_TRACE(taps);
        ActivityApp app;
        ActivityCompleteScreen* screen = openComplete(app, "1");
        ASSERT_TRUE(screen);
        for (int i = 0; i < taps; ++i)
            app.tap(*screen->milestoneModule()->checkbox());
        EXPECT_EQ(screen->isMilestone(), taps % 2 == 1);
        playAnother(app, *screen);
        const SavedUserData saved(app.app.storagePath());
        ASSERT_EQ(saved.memories.size(), 1u);
        const QStringList expected = taps % 2 == 1 ? QStringList { app.activity("1")->milestones.front() } : QStringList {};
        EXPECT_EQ(SavedUserData::milestones(saved.memories[0]), expected);
    }
}

// The photo taken in the steps is saved with the memory as its two JPEG files.
TEST(ActivityCompleteSave, ThePhotoIsSavedWithTheMemoryAndThePhotosAreDroppedAtHome)
{
    ActivityApp app(49, QSize(720, 1280));
    ActivityCompleteScreen* screen = completeWithPhoto(app, "1");
    ASSERT_TRUE(screen);
    const QString session = screen->data()->sessionId;
    typeMemory(app, *screen, "Big smile");
    playAnother(app, *screen);
    const SavedUserData saved(app.app.storagePath());
    ASSERT_EQ(saved.memories.size(), 1u);
    const QString image = SavedUserData::text(saved.memories[0], "image");
    const QString thumbnail = SavedUserData::text(saved.memories[0], "thumbnail");
    const QString folder = QDir(app.app.storagePath()).filePath("media/activities/activity1");
    EXPECT_EQ(image, QDir(folder).filePath("image" + session + ".jpg"));
    EXPECT_EQ(thumbnail, QDir(folder).filePath("thumbnail" + session + ".jpg"));
    EXPECT_EQ(QImageReader(image).size(), QSize(720, 1200));
    EXPECT_EQ(QImageReader(thumbnail).size(), QSize(199, 331));
    EXPECT_FALSE(CameraController::getInstance().getSnapshot(0));
    EXPECT_FALSE(CameraController::getInstance().camera());
}

// The rewards invitation comes with the save that makes ten memories, over the home screen.
TEST(ActivityCompleteSave, TheRewardsDialogShowsWhenTheSaveMakesExactlyTen)
{
    for (int earlier : { 8, 9, 10 }) {
        SCOPED_TRACE(earlier);
        ActivityApp app;
        saveEarlierRuns(app, earlier);
        ActivityCompleteScreen* screen = openComplete(app, "1");
        ASSERT_TRUE(screen);
        playAnother(app, *screen);
        EXPECT_EQ(DataModel::applicationData->totalCompletedActivities(), earlier + 1);
        EXPECT_TRUE(app.newest<HomeScreen>());
        EXPECT_EQ(dialogHeader(app), earlier == 9 ? QStringLiteral("Nurtola Cradle Club®") : QString());
    }
}

TEST(ActivityCompleteSave, SignMeUpOpensTheSignUpPageAndNoThanksOnlyCloses)
{
    // The page is a build setting, which the environment overrides.
    const EnvironmentVariable page("BUMBLEKIN_REWARDS_SIGN_UP_URL", "https://rewards.example/join");
    for (const char* choice : { "Sign Me Up", "No Thanks" }) {
        SCOPED_TRACE(choice);
        ActivityApp app;
        saveEarlierRuns(app, 9);
        ActivityCompleteScreen* screen = openComplete(app, "1");
        ASSERT_TRUE(screen);
        playAnother(app, *screen);
        const auto& windows = app.app.viewController()->modalWindows();
        ASSERT_EQ(windows.size(), 1u);
        EXPECT_EQ(windows.front()->bodyField()->text(),
            "Register for Nurtola Cradle Club now and get up to $250 in free gifts from the maker of Nurtola®.");
        QStringList buttons;
        for (const auto& button : *windows.front()->buttons())
            buttons << button->label() + " " + button->type();
        EXPECT_EQ(buttons, (QStringList { "Sign Me Up normal_button", "No Thanks cancel_button" }));
        app.requests.clear();
        app.tap(*dialogButton(app, QString::fromLatin1(choice)));
        EXPECT_TRUE(windows.empty());
        const bool signUp = choice == QLatin1String("Sign Me Up");
        EXPECT_TRUE(handOffs(app).contains(signUp ? "analytics event NCC Registration | NCC Sign Me Up\n" : "analytics event NCC Registration | NCC No Thanks\n"));
        EXPECT_EQ(app.requests, signUp ? QStringList { "web_screen" } : QStringList {});
        if (signUp) {
            EXPECT_EQ(std::any_cast<QString>(app.lastRequest->data), "https://rewards.example/join");
            // The web screen comes over the home screen and shows the page.
            app.wait(ActivityApp::SLIDE_MS);
            EXPECT_TRUE(handOffs(app).contains("web-view https://rewards.example/join\n")) << handOffs(app).toStdString();
        }
    }
}

// A survey due with the tenth memory waits for the rewards invitation to be
// answered, rather than taking its place a second after it opened.
TEST(ActivityCompleteSave, ASurveyDueWithTheTenthMemoryComesAfterTheRewardsDialogIsAnswered)
{
    ActivityApp app;
    saveEarlierRuns(app, 9);
    // A fresh install's survey clock started 90 days ago: three activations make the survey due.
    for (int i = 0; i < 3; ++i)
        app.surface().activate();
    ActivityCompleteScreen* screen = openComplete(app, "1");
    ASSERT_TRUE(screen);
    playAnother(app, *screen);
    app.wait(Prompts::SURVEY_DELAY_MS + 2000);
    EXPECT_EQ(dialogHeader(app), QStringLiteral("Nurtola Cradle Club®"));
    ASSERT_TRUE(dialogButton(app, "No Thanks"));
    app.tap(*dialogButton(app, "No Thanks"));
    EXPECT_EQ(dialogHeader(app), QString());
    app.wait(Prompts::SURVEY_DELAY_MS + 20);
    EXPECT_EQ(dialogHeader(app), Prompts::SURVEY_HEADER);
    ASSERT_TRUE(dialogButton(app, "No, Thanks"));
    app.tap(*dialogButton(app, "No, Thanks"));
    app.wait(3000);
    EXPECT_EQ(dialogHeader(app), QString());
}

// Leaving by the way back keeps the record saved before the screen opened as it was.
TEST(ActivityCompleteSave, LeavingWithoutPlayAnotherSavesNothing)
{
    ActivityApp app;
    ActivityCompleteScreen* screen = openComplete(app, "1");
    ASSERT_TRUE(screen);
    typeMemory(app, *screen, "Not kept");
    app.tap(*screen->milestoneModule()->checkbox());
    app.goBack();
    app.wait(1000);
    EXPECT_TRUE(SavedUserData(app.app.storagePath()).memories.empty());
    EXPECT_EQ(DataModel::applicationData->totalCompletedActivities(), 0);
}
