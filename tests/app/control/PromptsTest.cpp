/*
 * Starts an app on a prepared user file, taps the buttons of its prompts and checks what was
 * shown, what was stored and what was handed to the platform. The fixture keeps one storage folder
 * and at most one app, so a second start on the same folder shows what an earlier answer left on
 * disk. The dialog list keeps growing during a run, while the shown text is only the prompt now on
 * screen; both are compared as header and body joined by a bar. Tests that loop over cases renew
 * the folder first, so that no count or flag carries over.
 */
#include "PromptApp.h"

#include "BuildSettings.h"
#include "app/control/Prompts.h"
#include "app/events/ApplicationEvent.h"
#include "app/model/business/FacebookDelegate.h"
#include "app/view/homescreen/HomeScreen.h"
#include "app/view/homescreen/HomeStatusBar.h"
#include "support/LogCapture.h"
#include "view/settings/SettingsForm.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QUrl>
#include <gtest/gtest.h>

// The prompts of a running app: when each comes, what it says and what its buttons do.
namespace {
const QString STAGE_MESSAGE_HEADER = QStringLiteral("Happy Birthday Mia");

// The three words follow the baby's gender: him, his, he for a boy and her, her, she otherwise.
// The name Mia is fixed, so user files and forms must use it too.
QString stageMessage(const QString& him, const QString& his, const QString& he)
{
    return STAGE_MESSAGE_HEADER + " | At 3 months old, Mia has entered a new stage of development. So we’ve added some activities to help " + him
        + " display " + his + " new abilities! As " + he
        + " enters this new stage, proper nutrition is more important than ever. You can learn more about Nurtola’s tailored formulas designed to "
          "meet Mia’s changing nutritional needs.";
}
const QString WELCOME = Prompts::WELCOME_HEADER + " | " + Prompts::WELCOME_BODY;
const QString RATING = QStringLiteral("Rate Bumblekin | Please take a moment to let us know what you think of our app.\r Thank you!.");

class PromptsTest : public ::testing::Test {
protected:
    // Starts the app (again) on the test's storage folder; the app of a previous start ends first.
    PromptApp& start(QSize size = QSize(480, 800))
    {
        // Without this reset make_unique would build the new app before the assignment destroys
        // the old one, and two apps would be alive on one folder.
        app.reset();
        app = std::make_unique<PromptApp>(storage.path(), size);
        app->start();
        return *app;
    }
    PromptApp& start(const UserFile& file)
    {
        PromptApp::write(storage.path(), file);
        return start();
    }
    // A first run whose setup is saved through the profile form with that birthday.
    PromptApp& setUp(const QString& month, const QString& day, const QString& year)
    {
        // Despite its name this is no gtest hook: tests call it themselves with a birthday. It
        // writes no user file, so it counts as a first run only while the folder holds none.
        PromptApp& first = start();
        SettingsForm form(first.app);
        form.fillIn("Sam", "Mia", "radioBtnGirl", month, day, year);
        form.done();
        return first;
    }
    // An install that has never run.
    void freshStorage()
    {
        // The app ends before its folder is deleted. The folder is then made again under the same
        // path, because later starts keep asking the same QTemporaryDir for it.
        app.reset();
        storage.remove();
        ASSERT_TRUE(QDir().mkpath(storage.path()));
    }
    // A failed assertion leaves only this helper; the calling test goes on.
    void removeUserFile() const { ASSERT_TRUE(QFile::remove(QDir(storage.path()).filePath(DataModel::APPLICATION_DATA_FILE_PATH))); }

    QTemporaryDir storage;
    std::unique_ptr<PromptApp> app;
};
} // namespace

TEST_F(PromptsTest, TheStageMessageComesOnceAndAgainAfterAProfileSave)
{
    start(UserFile { .ageDays = 100, .babyGender = "male" });
    EXPECT_EQ(app->dialogs(), QStringList { stageMessage("him", "his", "he") });
    EXPECT_EQ(app->buttonLabels(), (QStringList { "Learn More", "No Thanks" }));
    app->tapButton("No Thanks");
    EXPECT_EQ(app->shown(), "");

    // The second start gets no new user file, so it reads what the first one stored, including
    // that the message was already shown.
    start();
    app->wait(3000);
    EXPECT_EQ(app->dialogs(), QStringList {});

    // The same birthday saved again: still exactly three months old.
    ASSERT_TRUE(DataModel::applicationData->saveSettings("Sam", "Mia", "male", "8", 14, 2026));
    // The month in the save counts from zero: "8" with day 14 is September 14, the birthday the
    // setup tests below call 100 days old. Read as August it would be 131 days, too old for this
    // message.
    EXPECT_EQ(app->dialogs(), QStringList { stageMessage("him", "his", "he") });
    EXPECT_EQ(app->shown(), stageMessage("him", "his", "he"));
}

TEST_F(PromptsTest, TheStageMessageSpeaksOfADaughterUnlessTheBabyIsABoy)
{
    for (const QString gender : { "female", "" }) {
        SCOPED_TRACE(gender.toStdString());
        freshStorage();
        start(UserFile { .ageDays = 100, .babyGender = gender });
        EXPECT_EQ(app->dialogs(), QStringList { stageMessage("her", "her", "she") });
    }
}

TEST_F(PromptsTest, OnlyABabyOfExactlyThreeMonthsGetsTheStageMessage)
{
    // 89 days is still too young and 120 already too old, so the ages that get the message lie
    // within 90 to 119 days; the 100 used elsewhere is well inside.
    for (const double days : { 89.0, 120.0, 200.0 }) {
        SCOPED_TRACE(days);
        freshStorage();
        start(UserFile { .ageDays = days });
        app->wait(2000);
        EXPECT_EQ(app->dialogs(), QStringList {});
    }
}

TEST_F(PromptsTest, LearnMoreOpensTheLandingPageAndLeavesTheMessageOpen)
{
    start(UserFile { .ageDays = 100 });
    // Drops what the start itself requested, so the comparison below sees only the button's
    // request.
    app->requests.clear();
    app->tapButton("Learn More");
    app->wait(600);
    EXPECT_EQ(app->requests, QStringList { "web_screen " + DataModel::APP_LANDING_PAGE() });
    EXPECT_EQ(app->shown(), stageMessage("her", "her", "she"));
    // Going back from the web page must bring the home screen forward without closing the message,
    // so the same text is expected before and after.
    ViewEvent back(ViewEvent::SHOW_PREVIOUS_SCREEN);
    EventController::getInstance().dispatchEvent(back);
    app->wait(600);
    EXPECT_EQ(app->app.viewController()->currentScreen()->id(), DataModel::HOME_SCREEN);
    EXPECT_EQ(app->shown(), stageMessage("her", "her", "she"));
}

TEST_F(PromptsTest, AFirstSetupWithABabyOfSixMonthsOrMoreIsWelcomedOnce)
{
    setUp("June", "6", "2026"); // 200 days old
    app->wait(2000);
    EXPECT_EQ(app->dialogs(), QStringList { WELCOME });
    EXPECT_EQ(app->app.viewController()->currentScreen()->id(), DataModel::HOME_SCREEN);
    // This refusal is spelled with a comma, unlike the "No Thanks" of the stage message and the
    // rating request. Buttons are tapped by label, so the two spellings are not interchangeable.
    EXPECT_EQ(app->buttonLabels(), (QStringList { "See the Tutorial", "No, Thanks" }));
    app->requests.clear();
    app->tapButton("See the Tutorial");
    EXPECT_EQ(app->shown(), "");
    EXPECT_EQ(app->requests, QStringList { DataModel::ABOUT_SCREEN });
    app->wait(600);
    EXPECT_EQ(app->app.viewController()->currentScreen()->className(), "AboutScreen");
}

TEST_F(PromptsTest, AFirstSetupWithAThreeMonthOldIsWelcomedAfterTheStageMessageIsDeclined)
{
    setUp("September", "14", "2026"); // 100 days old
    // Both prompts are due, but only the stage message has been built so far. The welcome waits
    // for its answer and is on screen directly after the tap, with no further wait.
    EXPECT_EQ(app->dialogs(), QStringList { stageMessage("her", "her", "she") });
    app->tapButton("No Thanks");
    EXPECT_EQ(app->shown(), WELCOME);
    app->tapButton("No, Thanks");
    EXPECT_EQ(app->shown(), "");
}

TEST_F(PromptsTest, AFirstSetupWithABabyOfFourOrFiveMonthsIsNotWelcomed)
{
    // 150 days falls between the two prompts: past the stage message, which has ended by 120 days,
    // and short of the six months that the welcome asks for.
    setUp("July", "26", "2026"); // 150 days old
    app->wait(2000);
    EXPECT_EQ(app->dialogs(), QStringList {});
}

TEST_F(PromptsTest, TheRatingRequestFirstComesAtTheSixthStartCountingTheSetup)
{
    // November 4 makes the baby 49 days old, since September 14 is 100 days. That is too young for
    // the stage message and the welcome, so any dialog in the loop can only come from the use
    // count. The setup is start one, hence the loop from 2.
    setUp("November", "4", "2026");
    for (int run = 2; run <= 6; ++run) {
        SCOPED_TRACE(run);
        start();
        EXPECT_EQ(app->dialogs(), run == 6 ? QStringList { RATING } : QStringList {});
    }
    EXPECT_EQ(app->buttonLabels(), (QStringList { "Rate It Now", "No Thanks" }));
    EXPECT_EQ(app->window()->buttons()->back()->type(), ModalButton::NOTHANKS_BUTTON);
}

TEST_F(PromptsTest, TheRatingRequestComesOnlyToThoseWhoHaveNeitherRatedNorDeclinedThreeTimes)
{
    // totalUses holds the starts before this one: 4 makes this the fifth and asks nothing, 5 makes
    // it the sixth and asks. The later rows keep the count high, so that only the refusals or the
    // rating decide: two refusals still ask, three do not.
    const struct {
        const char* what;
        UserFile file;
        bool asked;
    } cases[] = {
        { "the fifth start", { .totalUses = 4, .alreadyRated = false }, false },
        { "the sixth start", { .totalUses = 5, .alreadyRated = false }, true },
        { "a later start, declined twice", { .totalUses = 40, .alreadyRated = false, .noThanksCounter = 2 }, true },
        { "declined three times", { .totalUses = 40, .alreadyRated = false, .noThanksCounter = 3 }, false },
        { "rated", { .totalUses = 40, .alreadyRated = true }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshStorage();
        start(c.file);
        EXPECT_EQ(app->dialogs(), c.asked ? QStringList { RATING } : QStringList {});
    }
}

TEST_F(PromptsTest, TheThirdNoThanksIsStoredAndTheRequestNeverComesAgain)
{
    // With two refusals already stored, a single tap reaches the limit of three.
    start(UserFile { .totalUses = 5, .alreadyRated = false, .noThanksCounter = 2 });
    ASSERT_EQ(app->shown(), RATING);
    app->tapButton("No Thanks");
    EXPECT_EQ(app->shown(), "");
    EXPECT_EQ(app->savedElement("noThanksCounter"), "3");
    // A refusal is remembered by the counter alone; the rated flag stays false, so it is the
    // counter that silences the starts below.
    EXPECT_EQ(app->savedElement("alreadyRated"), "false");
    for (int run = 0; run < 2; ++run) {
        start();
        EXPECT_EQ(app->dialogs(), QStringList {});
    }
}

TEST_F(PromptsTest, RateItNowOpensTheStorePageAndStoresTheRatingAtOnce)
{
    start(UserFile { .totalUses = 5, .alreadyRated = false });
    app->tapButton("Rate It Now");
    EXPECT_EQ(app->shown(), "");
    const QString page = QUrl(Prompts::storePage()).toString(QUrl::FullyEncoded);
    // The line break in the searched text ends the match at the end of the address, so a longer
    // address that merely begins with this one does not pass.
    EXPECT_NE(app->app.handOffs().find("open-url " + page.toStdString() + "\n"), std::string::npos) << app->app.handOffs();
    // The link names the app's id as its store metadata does, case and all.
    EXPECT_NE(app->app.handOffs().find(std::string("open-url appstream:") + BuildSettings::APP_ID + "\n"), std::string::npos) << app->app.handOffs();
    EXPECT_EQ(app->savedElement("alreadyRated"), "true");
    EXPECT_EQ(app->savedElement("noThanksCounter"), "0");
    // A new app has only the file to go by, so this shows that the stored flag and not the old
    // app's memory holds the request back.
    start();
    EXPECT_EQ(app->dialogs(), QStringList {});
}

// At the start both are due: the rating request replaces the stage message, and
// the rating's save clears the stage flag, so the message comes back after either answer.
TEST_F(PromptsTest, WithAThreeMonthOldTheStageMessageFollowsEitherRatingAnswer)
{
    for (const QString answer : { "No Thanks", "Rate It Now" }) {
        SCOPED_TRACE(answer.toStdString());
        freshStorage();
        start(UserFile { .totalUses = 5, .alreadyRated = false, .ageDays = 100 });
        // The list holds both prompts in the order they were built, although the rating request
        // has already taken the stage message's place on screen.
        EXPECT_EQ(app->dialogs(), (QStringList { stageMessage("her", "her", "she"), RATING }));
        EXPECT_EQ(app->shown(), RATING);
        app->tapButton(answer);
        app->wait(1000);
        EXPECT_EQ(app->shown(), stageMessage("her", "her", "she"));
        EXPECT_TRUE(DataModel::reachedThreeMonths());
    }
}

TEST_F(PromptsTest, AnAnswerThatCannotBeSavedIsTold)
{
    for (const QString answer : { "No Thanks", "Rate It Now" }) {
        SCOPED_TRACE(answer.toStdString());
        freshStorage();
        start(UserFile { .totalUses = 5, .alreadyRated = false });
        // Removed after the start, which needs the file to find the request due, and before the
        // tap, whose save then fails.
        removeUserFile();
        app->tapButton(answer);
        EXPECT_EQ(app->shown(), "Oops! | " + Prompts::RATE_NOT_SAVED_TEXT);
        app->tapButton("Okay");
        EXPECT_EQ(app->shown(), "");
    }
}

namespace {
struct AchievementCase {
    int memories;
    QString body;
};
}

TEST_F(PromptsTest, TheAchievementMessageCountsTheActivitiesPlayed)
{
    // One activity pins the singular; two and thirteen pin the plural.
    const AchievementCase cases[] = {
        { 1, "Sam you've played \r1 activity with Mia." },
        { 2, "Sam you've played \r2 activities with Mia." },
        { 13, "Sam you've played \r13 activities with Mia." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.memories);
        freshStorage();
        start(UserFile { .memories = c.memories });
        auto home = std::dynamic_pointer_cast<HomeScreen>(app->app.viewController()->currentScreen());
        ASSERT_TRUE(home);
        // Presses the status bar's button at its place on the stage, so this test covers the way
        // from touch to message. The other achievement tests dispatch the event themselves.
        const QPointF heart = home->homeStatusBar()->achivementBtn()->getBounds(nullptr).center();
        app->app.shell.stage().pointerPress(heart);
        app->app.shell.stage().pointerRelease(heart);
        ASSERT_EQ(app->dialogs().size(), 1);
        const QString header = app->window()->headerField()->text();
        // The praise is drawn at random, so only its membership in the list can be checked here.
        EXPECT_TRUE(Prompts::PRAISE.contains(header)) << header.toStdString();
        EXPECT_EQ(app->window()->bodyField()->text(), c.body);
        const auto* graphic = app->window()->modalText->findByName(QStringLiteral("label")).get();
        const auto* count = dynamic_cast<const stage::TextField*>(graphic);
        ASSERT_TRUE(count);
        EXPECT_EQ(count->text(), QString::number(c.memories));
        EXPECT_EQ(app->buttonLabels(), (QStringList { "Share on Facebook", "Close" }));
        app->tapButton("Close");
        EXPECT_EQ(app->shown(), "");
        EXPECT_NE(app->app.handOffs().find("analytics event Memories | Close\n"), std::string::npos);
    }
}

TEST_F(PromptsTest, ShareOnFacebookPostsTheCountOnceLoggedIn)
{
    // Set before the starts in the loop and removed after it, so that later tests in the same
    // process run without it.
    qputenv("BUMBLEKIN_FACEBOOK_APP_ID", "123456789012345");
    const struct {
        int memories;
        QString message;
    } cases[] = {
        { 1, "We've played 1 activity on Bumblekin by Nurtola®." },
        { 2, "We've played 2 activities on Bumblekin by Nurtola®." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.memories);
        freshStorage();
        start(UserFile { .memories = c.memories });
        ViewEvent message(ViewEvent::DISPLAY_ACHIEVEMENT_MESSAGE);
        EventController::getInstance().dispatchEvent(message);
        app->tapButton("Share on Facebook");
        app->wait(1000);
        const QString out = QString::fromStdString(app->app.handOffs());
        EXPECT_TRUE(out.contains("analytics event Memories | Share Memories on Facebook\n")) << out.toStdString();
        const QString post = "facebook post /me/feed | message=" + c.message + "\n";
        // Counted rather than searched for, so that posting twice fails as well.
        EXPECT_EQ(out.count(post), 1) << out.toStdString();
        EXPECT_EQ(app->shown(), FacebookDelegate::SHARING + " | " + FacebookDelegate::POSTED_TEXT);
        // A log-in that another share waits for posts nothing of this one.
        ApplicationEvent later(ApplicationEvent::FACEBOOK_AUTHENTICATION_COMPLETE);
        EventController::getInstance().dispatchEvent(later);
        app->wait(1000);
        // The hand-offs keep growing, so a second post would raise the count to 2. The share must
        // therefore answer one log-in and then stop listening.
        EXPECT_EQ(QString::fromStdString(app->app.handOffs()).count(post), 1);
    }
    qunsetenv("BUMBLEKIN_FACEBOOK_APP_ID");
}

TEST_F(PromptsTest, ThePraiseIsChosenFromAllFour)
{
    start(UserFile { .memories = 1 });
    QSet<QString> seen;
    // Each dispatch puts up a new message without closing the last. If the four praises are
    // equally likely, the chance that one is still unseen after 200 draws is about 4 times 0.75 to
    // the power of 200, below 1e-24; the loop normally ends far sooner.
    for (int i = 0; i < 200 && seen.size() < 4; ++i) {
        ViewEvent message(ViewEvent::DISPLAY_ACHIEVEMENT_MESSAGE);
        EventController::getInstance().dispatchEvent(message);
        seen << app->window()->headerField()->text();
    }
    EXPECT_EQ(seen, QSet<QString>(Prompts::PRAISE.begin(), Prompts::PRAISE.end()));
}

TEST_F(PromptsTest, WithNothingPlayedTheAchievementMessageAsksForAnActivity)
{
    // A default user file has no memories, which selects the other message: one button and no
    // sharing.
    start(UserFile {});
    ViewEvent message(ViewEvent::DISPLAY_ACHIEVEMENT_MESSAGE);
    EventController::getInstance().dispatchEvent(message);
    EXPECT_EQ(app->shown(), "Complete some activites! | You will be able to share your achievement on Facebook after you complete an activity with your baby.");
    EXPECT_EQ(app->buttonLabels(), QStringList { "OK" });
    app->tapButton("OK");
    EXPECT_EQ(app->shown(), "");
}

namespace {
// Saves a run of an activity as the completion screen does and lets the save's delay pass.
void saveRun(PromptApp& app, const QString& sessionId)
{
    ActivityData activity;
    activity.id = QStringLiteral("3");
    activity.sessionId = sessionId;
    activity.title = QStringLiteral("<p>Tummy Time</p>");
    DataModel::applicationData->saveActivityData(activity);
    // Stops 20 ms after the save's delay and so before the survey's, unlike a wait for the survey
    // itself; callers time that part on their own.
    app.wait(ApplicationData::SAVE_DELAY_MS + 20);
}

const QString SURVEY = Prompts::SURVEY_HEADER + " | " + Prompts::SURVEY_BODY;
}

TEST_F(PromptsTest, TheSurveyComesASecondAfterTheThirdSaveOnceThreeActivationsAreCounted)
{
    // The age and rating fields stay at their defaults, which raise no prompt, so the dialog list
    // shows only what the save brings.
    start(UserFile { .surveyDays = 95, .memories = 2 });
    for (int i = 0; i < 3; ++i)
        app->app.shell.stage().activate();
    EXPECT_EQ(app->savedElement("tapInCount"), "3");

    saveRun(*app, "1001");
    EXPECT_EQ(app->dialogs(), QStringList { ApplicationData::SAVING_ACTIVITY_TEXT + " | " });
    // The count and the start date are already reset when the survey is still a second away: the
    // waiting period restarts before the survey is shown, not when it is answered.
    EXPECT_EQ(app->savedElement("tapInCount"), "0");
    // The stored date has whole seconds, so the milliseconds of now are taken off: 10:15:30.250
    // becomes 10:15:30.000.
    EXPECT_EQ(AppTime::fromDateText(app->savedElement("dayCountStartDate")), AppTime::now().addMSecs(-AppTime::now().time().msec()));
    // saveRun has used up 20 ms of the delay, so this ends 80 ms before the survey is due, and the
    // next 120 ms end 40 ms after it.
    app->wait(Prompts::SURVEY_DELAY_MS - 100);
    EXPECT_EQ(app->shown(), "");
    app->wait(120);
    EXPECT_EQ(app->shown(), SURVEY);
    EXPECT_EQ(app->buttonLabels(), (QStringList { "Yes, I'll help", "No, Thanks" }));
    const auto& text = app->window()->modalText;
    EXPECT_EQ(text->childAt(0)->className(), "HeaderForeseeAsset") << "the vendor's header tops the text";
    app->tapButton("No, Thanks");
    EXPECT_EQ(app->shown(), "");

    // The second save brings a fourth memory but finds the count at 0 and the start date at today,
    // so only the saving message may appear.
    app->clearDialogs();
    saveRun(*app, "1002");
    app->wait(3000);
    EXPECT_EQ(app->dialogs(), QStringList { ApplicationData::SAVING_ACTIVITY_TEXT + " | " });
}

TEST_F(PromptsTest, TheSurveyWaitsForTwoMemoriesNinetyDaysAndThreeActivations)
{
    // Each row misses exactly one of the three conditions. The save adds a memory before the
    // check: 0 becomes 1, which is too few, while 2 becomes 3.
    const struct {
        const char* what;
        UserFile file;
        int activations;
    } cases[] = {
        { "the first memory saved", { .surveyDays = 95, .memories = 0 }, 3 },
        { "89 days", { .surveyDays = 89, .memories = 2 }, 3 },
        { "two activations", { .surveyDays = 95, .memories = 2 }, 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        freshStorage();
        start(c.file);
        for (int i = 0; i < c.activations; ++i)
            app->app.shell.stage().activate();
        saveRun(*app, "1001");
        app->wait(2000);
        EXPECT_EQ(app->dialogs(), QStringList { ApplicationData::SAVING_ACTIVITY_TEXT + " | " });
    }
}

TEST_F(PromptsTest, YesIllHelpOpensTheSurveyPageWithItsIds)
{
    // The page's own query is kept and the ids are added to it.
    qputenv("BUMBLEKIN_SURVEY_PAGE_URL", "https://survey.example.org/s?lang=en");
    qputenv("BUMBLEKIN_SURVEY_CID", "ABC-123");
    start(UserFile { .surveyDays = 90, .tapInCount = 3, .memories = 1 });
    // Both can be dropped once the app has started, yet the address opened further down carries
    // them; the app must have read them by now.
    qunsetenv("BUMBLEKIN_SURVEY_PAGE_URL");
    qunsetenv("BUMBLEKIN_SURVEY_CID");
    saveRun(*app, "1001");
    app->wait(Prompts::SURVEY_DELAY_MS);
    ASSERT_EQ(app->shown(), SURVEY);
    app->requests.clear();
    app->tapButton("Yes, I'll help");
    EXPECT_EQ(app->shown(), "");
    // The page's address already has a query, so the ids are joined with an ampersand and not with
    // a question mark. This row also sits on the lower limits: 90 days, and one memory that the
    // save makes two.
    EXPECT_EQ(app->requests, QStringList { "web_screen https://survey.example.org/s?lang=en&cid=ABC-123&sid=android_app_link" });
    EXPECT_NE(app->app.handOffs().find("analytics event Foresee Review | Foresee - Yes, I'll help\n"), std::string::npos);
}

// Shown without its waiting period restarted on disk, it would come again at the next start's save.
TEST_F(PromptsTest, TheSurveyIsNotShownWhenItsWaitingPeriodCannotBeRestarted)
{
    PromptApp::write(storage.path(), UserFile { .surveyDays = 95, .tapInCount = 3, .memories = 2 });
    // Built by hand because the fixture's start would construct and start in one go, leaving no
    // moment to add a listener in between.
    app = std::make_unique<PromptApp>(storage.path());
    // Heard before the prompts are: the save itself goes through, the reset after it finds the file gone.
    const auto gone = EventController::getInstance().on(ApplicationEvent::ACTIVITY_DATA_SAVED, [this](stage::Event&) { removeUserFile(); });
    app->start();
    // Opened only after the start, so the message found below must come from the save.
    LogCapture debug;
    saveRun(*app, "1001");
    app->wait(2000);
    EXPECT_EQ(app->dialogs(), QStringList { ApplicationData::SAVING_ACTIVITY_TEXT + " | " });
    EXPECT_TRUE(debug.contains("The survey is not shown"));
}
