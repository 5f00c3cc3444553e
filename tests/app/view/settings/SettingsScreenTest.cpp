/*
 * Checks the profile form inside a running app: prompts, validation, the date picker, saving and
 * the slide to the next screen. FirstRunForm starts an app that has no profile yet, while
 * LaterVisitForm keeps one storage folder across two harnesses, so the second run reads what the
 * first one saved. Both wait out the splash before they wrap the app in a SettingsForm, which does
 * the tapping and typing. Results are read from the form's data, the events on the bus, the
 * recorded dialogs and the saved file. EventController and DataModel are shared by the whole
 * process, so one harness is let go before the next is made.
 */
#include "SettingsForm.h"
#include "support/FailingDisk.h"
#include "support/TestFiles.h"

#include "app/control/Prompts.h"
#include "app/model/DataModel.h"
#include "app/model/data/ApplicationData.h"
#include "app/model/data/activity/AgeGroup.h"
#include "app/model/data/events/ScreenEventData.h"
#include "app/view/homescreen/HomeScreen.h"
#include "app/view/homescreen/MomentView.h"
#include "app/view/menu/Menu.h"
#include "app/view/modal/ModalButton.h"
#include "stage/text/TextField.h"

namespace {
// Several expectations hang on this date: the year list 2024 to 2026, the age groups, and 24
// December 2026 being refused as a birthday.
const QDateTime kNow(QDate(2026, 12, 23), QTime(9, 30));
// What a first setup with a baby of six months or more is greeted with.
const QString kWelcome = Prompts::WELCOME_HEADER + " | " + Prompts::WELCOME_BODY;

// Milliseconds since the epoch for the start of a day in local time. The month counts from 1 here,
// unlike the form's data and saveSettings, where "4" is May.
qint64 localMidnight(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(0, 0)).toMSecsSinceEpoch();
}

// The first run of an install: the splash, then the form with the first-time flag.
class FirstRunForm : public ::testing::Test {
protected:
    // Can be called again within a test to begin from a new first run. The old form goes before
    // the app it refers to, and the old app goes before the new one is built, because they would
    // share the event bus and the model.
    void start(const QDateTime& now = kNow)
    {
        form.reset();
        app.reset();
        app = std::make_unique<AppHarness>(now);
        app->start();
        // Long enough for the splash to give way to the form.
        app->wait(3000);
        form = std::make_unique<SettingsForm>(*app);
        ASSERT_TRUE(form->screen());
    }
    QString label(const char* name) const { return form->screen()->asset()->find<stage::TextField>(QString(name))->text(); }

    // The form holds a reference to the app; declared after it, it is destroyed first.
    std::unique_ptr<AppHarness> app;
    std::unique_ptr<SettingsForm> form;
};
}

TEST_F(FirstRunForm, OpensAfterTheSplashWithTheWelcomeHeaderAndThePromptsInPlace)
{
    start();
    auto screen = form->screen();
    EXPECT_TRUE(screen->firstTimeSetup());
    // Only the form is queued: the splash has already left.
    EXPECT_EQ(app->viewController()->screenQueue().size(), 1u);
    // Frame 2 is the first-time header; a later visit shows frame 1.
    EXPECT_EQ(screen->asset()->child<stage::MovieClip>(QStringLiteral("header"))->currentFrame(), 2);
    EXPECT_EQ(form->nameInput(0).text(), "Your First Name");
    EXPECT_EQ(form->nameInput(1).text(), "Baby's First Name");
    // Neither gender is chosen beforehand.
    EXPECT_FALSE(form->part("selected").visible());
    EXPECT_EQ(label("monthTF_label"), "Month");
    EXPECT_EQ(form->nameInput(0).nativeInput().settings().maxChars, SettingsScreen::NAME_MAX_CHARS);
    // The inputs sit in their boxes once the form has arrived.
    for (auto [index, box] : { std::pair { 0, "parentNameTf" }, std::pair { 1, "babyNameTf" } }) {
        const QRectF boxBounds = form->part(box).getBounds(nullptr);
        const QRect input = form->nameInput(index).nativeInput().viewPort();
        EXPECT_EQ(input.x(), 50);
        EXPECT_EQ(input.y(), boxBounds.y() + 20);
        EXPECT_EQ(input.width(), 370);
        EXPECT_TRUE(boxBounds.contains(QRectF(input))) << box;
    }
}

// Names, gender and birthday are all missing here, yet one dialog comes up. The prompts are what
// the inputs hold as text, so this also shows that a prompt does not pass for a name.
TEST_F(FirstRunForm, DoneOnTheUntouchedFormAsksForTheParentsNameOnly)
{
    start();
    form->done();
    EXPECT_EQ(form->dialogs, QStringList { "Oops! | Please enter your name." });
    const auto& window = app->viewController()->modalWindows().front();
    ASSERT_EQ(window->buttons()->size(), 1u);
    EXPECT_EQ((*window->buttons())[0]->label(), "Okay");
    EXPECT_EQ((*window->buttons())[0]->type(), ModalButton::CANCEL_BUTTON);
    // The inputs are frozen into pictures while the dialog is up, since live ones would be drawn
    // over it. Closing the dialog has to bring both back.
    EXPECT_TRUE(form->nameInput(0).frozen());
    EXPECT_TRUE(form->nameInput(1).frozen());

    form->okay();
    EXPECT_TRUE(app->viewController()->modalWindows().empty());
    EXPECT_FALSE(form->nameInput(0).frozen());
    EXPECT_FALSE(form->nameInput(1).frozen());
    EXPECT_EQ(form->savedElement("firstRun"), "true");
}

// With only the parent's name given, the baby's name is asked for although gender and birthday are
// missing too. Each of the other cases leaves out a single answer, so its message must name
// exactly that one.
TEST_F(FirstRunForm, ChecksRunInOrderAndTheFirstFailureIsTheOnlyMessage)
{
    struct Case {
        const char* what;
        std::function<void(SettingsForm&)> fill;
        QString message;
    };
    // Used by the later cases to get past the two name checks.
    const auto names = [](SettingsForm& f) {
        f.enterName(0, "Ann");
        f.enterName(1, "Leo");
    };
    const Case cases[] = {
        { "parent only", [](SettingsForm& f) { f.enterName(0, "Ann"); }, "Please enter your baby's name." },
        { "names and a birthday, no gender",
            [&](SettingsForm& f) {
                names(f);
                f.choose("monthTF", "May");
                f.choose("dayTF", "3");
                f.choose("yearTF", "2026");
            },
            "Please select your baby's gender." },
        { "day and month, no year",
            [&](SettingsForm& f) {
                names(f);
                f.tap("radioBtnGirl");
                // The date parts can be chosen in any order; here the day comes before the month.
                f.choose("dayTF", "3");
                f.choose("monthTF", "May");
            },
            "Please select your baby's birthday year." },
        { "year and month, no day",
            [&](SettingsForm& f) {
                names(f);
                f.tap("radioBtnBoy");
                f.choose("yearTF", "2025");
                f.choose("monthTF", "May");
            },
            "Please select your baby's birthday day." },
        { "year and day, no month",
            [&](SettingsForm& f) {
                names(f);
                f.tap("radioBtnBoy");
                f.choose("yearTF", "2025");
                f.choose("dayTF", "3");
            },
            "Please select your baby's birthday month." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new app for each case, so that no answers or dialogs carry over from the one before.
        start();
        c.fill(*form);
        form->done();
        EXPECT_EQ(form->dialogs, QStringList { "Oops! | " + c.message });
        EXPECT_EQ(form->savedElement("firstRun"), "true"); // nothing saved
    }
}

// Follows one input through focus, typing, clearing and blur. The prompt is shown only while the
// input is empty and without focus.
TEST_F(FirstRunForm, AnEmptiedInputShowsItsPromptAgainAndIsRefused)
{
    start();
    NativeText& parent = form->nameInput(0);
    form->focus(0);
    EXPECT_EQ(parent.text(), ""); // the prompt goes on focus
    app->shell.textInputs().focused()->type("Ann");
    form->blur();
    // The name has reached the form's data by the time the input loses focus.
    EXPECT_EQ(form->screen()->formData().value("ParentName"), "Ann");

    form->typeOver(0, "");
    form->blur();
    EXPECT_EQ(parent.text(), "Your First Name");
    EXPECT_EQ(form->screen()->formData().value("ParentName"), "Ann"); // the form keeps the earlier name
    form->focus(0);
    EXPECT_EQ(parent.text(), "");
    form->blur();
    EXPECT_EQ(parent.text(), "Your First Name");

    form->enterName(1, "Leo");
    form->done();
    // Refused even though the form's data still holds "Ann": what counts is the input as it stands
    // now, not the last name taken from it.
    EXPECT_EQ(form->dialogs, QStringList { "Oops! | Please enter your name." });
}

TEST_F(FirstRunForm, GenderButtonsShowOneDot)
{
    start();
    // Both buttons have a child named "selected", so the dot is looked up inside its own button
    // rather than in the whole form.
    auto dot = [&](const char* button) { return form->screen()->asset()->child<stage::Container>(QString(button))->childByName(u"selected"); };
    form->tap("radioBtnBoy");
    EXPECT_TRUE(dot("radioBtnBoy")->visible());
    EXPECT_EQ(form->screen()->formData().value("gender"), "male");
    form->tap("radioBtnGirl");
    EXPECT_FALSE(dot("radioBtnBoy")->visible());
    EXPECT_TRUE(dot("radioBtnGirl")->visible());
    EXPECT_EQ(form->screen()->formData().value("gender"), "female");
}

TEST_F(FirstRunForm, ThePickerFreezesTheInputsAndItsChoiceFillsTheLabel)
{
    start();
    form->tap("monthTF");
    // Frozen as soon as the picker is opened, before it has faded in.
    EXPECT_TRUE(form->nameInput(0).frozen());
    EXPECT_TRUE(form->nameInput(1).frozen());
    app->wait(600);
    form->tap(*form->screen()->datePicker()->rows()[1]);
    // The data keeps the month as an index from 0, so February is "1", while the label shows its
    // name.
    EXPECT_EQ(form->screen()->formData().value("Month"), "1");
    EXPECT_EQ(label("monthTF_label"), "February");
    // The system draws live inputs above everything: they wait until the picker has faded out.
    for (const double step : { 100, 150, 100 }) {
        app->wait(step);
        EXPECT_TRUE(form->nameInput(0).frozen());
        EXPECT_TRUE(form->nameInput(1).frozen());
        EXPECT_TRUE(form->screen()->datePicker()->visible());
    }
    // 500 after the choice the picker has gone, and only now may the inputs be live again.
    app->wait(150);
    EXPECT_FALSE(form->screen()->datePicker()->visible());
    EXPECT_FALSE(form->nameInput(0).frozen());
    EXPECT_FALSE(form->nameInput(1).frozen());
    EXPECT_TRUE(form->nameInput(0).nativeInput().shown());

    // Each date part gets a new picker; the one before is let go. Every month has 31 days to choose from.
    std::weak_ptr<DropDownMenuCarousel> first = form->screen()->datePicker();
    form->choose("dayTF", "30");
    EXPECT_TRUE(first.expired());
    // February was chosen above, yet the list still runs to 31; days past a month's end are
    // carried over when the birthday is worked out.
    EXPECT_EQ(form->screen()->datePicker()->rows().size(), 31u);
    EXPECT_EQ(form->screen()->formData().value("Day"), "30");
    EXPECT_EQ(label("dayTF_label"), "30");
}

// Back leaves the picker as a person expects of a list that covers the form:
// it fades out with nothing chosen, and the app stays open even where Back ends it.
TEST_F(FirstRunForm, TheBackKeyClosesAnOpenPickerWithoutChoosing)
{
    // Set up by hand instead of with start, because the architecture has to be set before the app
    // starts.
    app = std::make_unique<AppHarness>(kNow);
    app->shell.stage().setCpuArchitecture("ARM");
    app->start();
    app->wait(3000);
    form = std::make_unique<SettingsForm>(*app);
    // A month is chosen first, so that there is a value that Back could wrongly change.
    form->choose("monthTF", "May");
    ASSERT_EQ(label("monthTF_label"), "May");

    int choices = 0;
    form->tap("monthTF");
    app->wait(600);
    // Held here so that its state can still be read after it has closed.
    auto picker = form->screen()->datePicker();
    auto chosen = picker->on(ViewEvent::SETTING_SCREEN_DATE_EVENT, [&](stage::Event&) { ++choices; });
    app->shell.stage().keyDown(Qt::Key_Back);
    app->shell.stage().keyUp(Qt::Key_Back);
    EXPECT_FALSE(app->shell.stage().quitRequested());
    // Still fading at 200, gone at 450; the inputs stay frozen in between, as they do after a
    // choice.
    app->wait(200);
    EXPECT_TRUE(picker->visible());
    EXPECT_LT(picker->alpha(), 1);
    EXPECT_TRUE(form->nameInput(0).frozen());
    app->wait(250);
    EXPECT_FALSE(picker->visible());
    EXPECT_EQ(choices, 0);
    EXPECT_EQ(label("monthTF_label"), "May");
    // May, counted from 0, is unchanged.
    EXPECT_EQ(form->screen()->formData().value("Month"), "4");
    EXPECT_FALSE(form->nameInput(0).frozen());
    EXPECT_FALSE(form->nameInput(1).frozen());

    // With no picker open, Back does what it always did there.
    app->shell.stage().keyDown(Qt::Key_Back);
    EXPECT_TRUE(app->shell.stage().quitRequested());
}

// Year list from the current year, whenever in the year the form is opened.
TEST_F(FirstRunForm, TheYearPickerOffersExactlyThreeYearsEndingWithThisOne)
{
    // The first moment of a year, the last minutes of one and an ordinary day. At 23:58 on 31
    // December 2025 the list must be 2023, 2024, 2025; the wait for the splash takes seconds, so
    // the year does not turn during the test.
    for (const QDateTime& now : { QDateTime(QDate(2026, 1, 1), QTime(0, 0)), QDateTime(QDate(2025, 12, 31), QTime(23, 58)), kNow }) {
        SCOPED_TRACE(now.toString(Qt::ISODate).toStdString());
        start(now);
        const int year = now.date().year();
        const QStringList expected { QString::number(year - 2), QString::number(year - 1), QString::number(year) };
        EXPECT_EQ(form->screen()->yearList(), expected);
        form->tap("yearTF");
        QStringList rows;
        // The rows are there as soon as the picker opens, so there is no need to wait for the
        // fade.
        for (const auto& row : form->screen()->datePicker()->rows())
            rows << row->name();
        EXPECT_EQ(rows, expected);
    }
}

TEST_F(FirstRunForm, SavingStoresTheProfileAndOpensTheHomeScreen)
{
    start();
    // Both ways of leaving the form are listened for: a first setup must announce that it is
    // complete and must not also ask for the previous screen.
    QStringList bus;
    std::vector<stage::Subscription> subs;
    for (const QString& type : { ViewEvent::INITIAL_SETUP_COMPLETE, ViewEvent::SHOW_PREVIOUS_SCREEN })
        subs.push_back(EventController::getInstance().on(type, [&](stage::Event& e) { bus << e.type(); }));

    form->fillIn("Ann", "Leo", "radioBtnBoy", "May", "3", "2026");
    // The baby's name is changed and Done tapped while the input still has focus.
    form->typeOver(1, "Leonie");
    form->tap("radioBtnGirl");
    form->done();

    EXPECT_EQ(form->dialogs, QStringList { kWelcome });
    EXPECT_EQ(bus, QStringList { "INITIAL_SETUP_COMPLETE" });
    EXPECT_EQ(form->savedElement("firstRun"), "false");
    EXPECT_EQ(form->savedElement("parentName"), "Ann");
    EXPECT_EQ(form->savedElement("babyName"), "Leonie");
    EXPECT_EQ(form->savedElement("babyGender"), "female");
    // The picked "May" is index 4 in the form and month 5 here.
    EXPECT_EQ(form->savedElement("birthday"), QString::number(localMidnight(2026, 5, 3)));
    EXPECT_EQ(DataModel::applicationData->babyName, "Leonie");
    // From 3 May to 23 December 2026 is a little over seven months.
    EXPECT_EQ(DataModel::ageGroup, "6-12 months");

    // The home screen slides in and the setup is gone for good.
    std::weak_ptr<SettingsScreen> setup = form->screen();
    app->wait(600);
    const auto& queue = app->viewController()->screenQueue();
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<HomeScreen>(queue.front()));
    EXPECT_TRUE(setup.expired());
}

// The birthday is the local start of the chosen day, carried past the month's
// end as calendars do, and may not lie after the present moment. (The clock
// runs on by some seconds while the form is filled in.)
TEST_F(FirstRunForm, BirthdaysCarryPastTheMonthsEndAndMayNotBeInTheFuture)
{
    // A case with a saved value expects success, and welcomed then tells whether the greeting
    // comes up; a younger baby is saved without a dialog.
    struct Case {
        QDateTime now;
        const char *month, *day, *year;
        qint64 saved; // 0: refused
        bool welcomed = false; // six months or more
    };
    // February 2026 has 28 days, so its 30th is 2 March; in the leap year 2024 it is 1 March, and
    // 31 February 2025 is 3 March. The last two cases try the limit on the carried date: at the
    // first moment of 2 March it is accepted, and at 23:50 the evening before it is refused, with
    // ten minutes left so that filling in the form does not cross midnight.
    const Case cases[] = {
        { kNow, "December", "24", "2026", 0 },
        { kNow, "December", "23", "2026", localMidnight(2026, 12, 23) },
        { kNow, "February", "30", "2026", localMidnight(2026, 3, 2), true },
        { kNow, "February", "30", "2024", localMidnight(2024, 3, 1), true },
        { kNow, "February", "31", "2025", localMidnight(2025, 3, 3), true },
        { QDateTime(QDate(2026, 3, 2), QTime(0, 0)), "February", "30", "2026", localMidnight(2026, 3, 2) },
        { QDateTime(QDate(2026, 3, 1), QTime(23, 50)), "February", "30", "2026", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 %2 %3 at %4").arg(c.month, c.day, c.year, c.now.toString(Qt::ISODate)).toStdString());
        start(c.now);
        form->fillIn("Ann", "Leo", "radioBtnGirl", c.month, c.day, c.year);
        form->done();
        if (c.saved) {
            EXPECT_EQ(form->dialogs, c.welcomed ? QStringList { kWelcome } : QStringList {});
            EXPECT_EQ(form->savedElement("birthday"), QString::number(c.saved));
        } else {
            EXPECT_EQ(form->dialogs, QStringList { "Oops! | Please choose a date in the past." });
            EXPECT_EQ(form->savedElement("firstRun"), "true");
            // A refused birthday leaves the saved element empty.
            EXPECT_EQ(form->savedElement("birthday"), "");
        }
    }
}

TEST_F(FirstRunForm, NamesAreTakenUpToTheInputsLimit)
{
    start();
    // 25 characters more than the input takes; the surplus must be cut off at the end, both in the
    // input and in the file.
    const QString longName(SettingsScreen::NAME_MAX_CHARS + 25, QChar('a'));
    form->enterName(0, longName);
    EXPECT_EQ(form->nameInput(0).text(), longName.left(SettingsScreen::NAME_MAX_CHARS));
    form->enterName(1, "Leo");
    form->tap("radioBtnBoy");
    form->choose("monthTF", "May");
    form->choose("dayTF", "3");
    form->choose("yearTF", "2026");
    form->done();
    EXPECT_EQ(form->savedElement("parentName"), longName.left(SettingsScreen::NAME_MAX_CHARS));
}

// The file is removed only after the app has started and the form is filled in, so that the save
// is the one step that fails.
TEST_F(FirstRunForm, AFailedSaveSaysSoAndStaysOnTheForm)
{
    start();
    form->fillIn("Ann", "Leo", "radioBtnBoy", "May", "3", "2026");
    // The user data file has gone: nothing can be saved.
    QFile::remove(QDir(stage::Platform::storageFolder()).filePath("App-data.xml"));
    form->done();
    EXPECT_EQ(form->dialogs, QStringList { "Oops! | Your profile could not be saved. Please try again." });
    // Time enough for a slide to another screen, had one been started.
    app->wait(600);
    EXPECT_EQ(form->screen()->id(), "settings_screen");
    EXPECT_EQ(app->viewController()->screenQueue().size(), 1u);
}

// A full disk: the save says it failed, the form stays, and the file the app
// started with is whole.
TEST_F(FirstRunForm, ASaveOnAFullDiskSaysSoAndKeepsTheFile)
{
    // Not every machine can mount such a disk; where it fails, the test is skipped rather than
    // failed.
    SmallFileSystem disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.skipReason().toStdString();
    // The app has to store its data on the small disk, so it is made here with that path instead
    // of by start.
    app = std::make_unique<AppHarness>(kNow, QSize(480, 800), disk.path());
    app->start();
    app->wait(3000);
    form = std::make_unique<SettingsForm>(*app);
    ASSERT_TRUE(form->screen());
    const QString file = QDir(disk.path()).filePath("App-data.xml");
    // Read before the disk is filled, to compare byte for byte after the failed save.
    const QByteArray firstRun = TestFiles::contentOf(file);
    // Filled after startup, which needs room to write the first file.
    disk.fill();
    form->fillIn("Ann", "Leo", "radioBtnBoy", "May", "3", "2026");
    form->done();
    EXPECT_EQ(form->dialogs, QStringList { "Oops! | Your profile could not be saved. Please try again." });
    EXPECT_EQ(TestFiles::contentOf(file), firstRun);
    // The model has not taken on the new name either: it still holds the prompt a new install
    // begins with.
    EXPECT_EQ(DataModel::applicationData->parentName, "Your First Name");
    app->wait(600);
    EXPECT_EQ(form->screen()->id(), "settings_screen");
}

namespace {
// A later visit: the profile was saved on an earlier run; the form is opened from the menu.
class LaterVisitForm : public ::testing::Test {
protected:
    // Saves straight through the model, without the form. The month is an index from 0, so "4" is
    // May. The harness ends with this function, which leaves the folder free for the app that
    // openForm starts.
    void saveProfile(const QString& parent, const QString& baby, const QString& gender, const QString& month, int day, int year)
    {
        AppHarness first(kNow, QSize(480, 800), storage.path());
        first.start();
        ASSERT_TRUE(DataModel::applicationData->saveSettings(parent, baby, gender, month, day, year));
    }
    // Starts a second app on the same folder, goes to the form by event and waits for the slide to
    // end before wrapping it.
    void openForm()
    {
        app = std::make_unique<AppHarness>(kNow, QSize(480, 800), storage.path());
        app->start();
        app->wait(3000);
        ViewEvent open(ViewEvent::SHOW_NEXT_SCREEN, ScreenEventData(DataModel::SETTINGS_SCREEN));
        EventController::getInstance().dispatchEvent(open);
        app->wait(600);
        form = std::make_unique<SettingsForm>(*app);
        ASSERT_TRUE(form->screen());
    }
    QString label(const char* name) const { return form->screen()->asset()->find<stage::TextField>(QString(name))->text(); }

    // Declared first and so removed last, after the app that uses the folder.
    QTemporaryDir storage;
    std::unique_ptr<AppHarness> app;
    std::unique_ptr<SettingsForm> form;
};
}

// A birth year that the picker no longer offers must still be shown and must survive a save in
// which nothing was touched.
TEST_F(LaterVisitForm, IsPrefilledAndSavesTheSameValuesWhenUnchanged)
{
    saveProfile("Ann", "Leo", "female", "4", 17, 2020); // 17 May 2020: older than the year list
    openForm();
    auto screen = form->screen();
    EXPECT_FALSE(screen->firstTimeSetup());
    EXPECT_EQ(screen->asset()->child<stage::MovieClip>(QStringLiteral("header"))->currentFrame(), 1);
    EXPECT_EQ(form->nameInput(0).text(), "Ann");
    EXPECT_EQ(form->nameInput(1).text(), "Leo");
    EXPECT_TRUE(screen->asset()->child<stage::Container>(QStringLiteral("radioBtnGirl"))->childByName(u"selected")->visible());
    EXPECT_EQ(label("monthTF_label"), "May");
    EXPECT_EQ(label("dayTF_label"), "17");
    EXPECT_EQ(label("yearTF_label"), "2020");
    EXPECT_EQ(screen->yearList(), (QStringList { "2024", "2025", "2026" }));

    // A later visit ends by going back to the previous screen, not with the event of a finished
    // first setup.
    QStringList bus;
    auto back = EventController::getInstance().on(ViewEvent::SHOW_PREVIOUS_SCREEN, [&](stage::Event& e) { bus << e.type(); });
    form->done();
    EXPECT_TRUE(form->dialogs.isEmpty()) << form->dialogs.join("; ").toStdString();
    EXPECT_EQ(bus, QStringList { "previous_screen" });
    EXPECT_EQ(form->savedElement("parentName"), "Ann");
    EXPECT_EQ(form->savedElement("babyName"), "Leo");
    EXPECT_EQ(form->savedElement("babyGender"), "female");
    EXPECT_EQ(form->savedElement("birthday"), QString::number(localMidnight(2020, 5, 17)));
    app->wait(600);
    EXPECT_TRUE(std::dynamic_pointer_cast<HomeScreen>(app->viewController()->currentScreen()));
}

// The names go in through the form, out to the file and back in again in a second app, so both the
// escaping and its reversal are covered.
TEST_F(LaterVisitForm, MarkupQuotesAndEmojiInNamesComeBackUnchanged)
{
    const QString parent = "Ann <b>&amp;\"", baby = "Leo 👶 'Lion' </p>";
    {
        // The inner block ends this app before the second one opens the same folder.
        AppHarness first(kNow, QSize(480, 800), storage.path());
        first.start();
        first.wait(3000);
        SettingsForm firstRun(first);
        firstRun.fillIn(parent, baby, "radioBtnBoy", "March", "9", "2026");
        firstRun.done();
        ASSERT_EQ(firstRun.dialogs, QStringList { kWelcome });
        // Read through the XML parser, the names are already unescaped; the raw bytes are looked
        // at further down, where a typed "&amp;" has to appear as "&amp;amp;".
        EXPECT_EQ(firstRun.savedElement("parentName"), parent);
        EXPECT_EQ(firstRun.savedElement("babyName"), baby);
    }
    QFile file(QDir(storage.path()).filePath("App-data.xml"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString raw = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(raw.contains("Ann &lt;b&gt;&amp;amp;")) << raw.toStdString(); // stored as text, not markup

    openForm();
    EXPECT_EQ(form->nameInput(0).text(), parent);
    EXPECT_EQ(form->nameInput(1).text(), baby);
    EXPECT_TRUE(form->screen()->asset()->child<stage::Container>(QStringLiteral("radioBtnBoy"))->childByName(u"selected")->visible());
}

TEST_F(LaterVisitForm, TheInputsLeaveTheScreenWhileItSlides)
{
    saveProfile("Ann", "Leo", "male", "4", 17, 2026);
    openForm();
    // Kept alive by the test, so that it can still be asked about its native input after the form
    // is gone.
    const std::shared_ptr<NativeText> parent = form->screen()->parentNameInput();
    EXPECT_EQ(parent->nativeInput().viewPort().x(), 50);
    ViewEvent back(ViewEvent::SHOW_PREVIOUS_SCREEN);
    EventController::getInstance().dispatchEvent(back);
    // The inputs are moved at once, before any time passes: x 480 is just past the right edge of a
    // screen 480 wide.
    EXPECT_EQ(parent->nativeInput().viewPort().x(), 480);
    EXPECT_EQ(form->nameInput(1).nativeInput().viewPort().x(), 480);
    app->wait(600);
    // The form has left the queue: its inputs are gone with it.
    EXPECT_TRUE(parent->nativeInput().disposed());
}

// The menu is within reach while the picker fades out: a slide that starts then
// does not bring the live inputs back over the screens that move.
TEST_F(LaterVisitForm, APickerThatFadesOutDuringASlideLeavesTheInputsOffTheScreen)
{
    saveProfile("Ann", "Leo", "male", "4", 17, 2026);
    openForm();
    // Held by the test, as it must outlive its turn as the current screen.
    const std::shared_ptr<SettingsScreen> screen = form->screen();
    form->tap("dayTF");
    app->wait(600);
    form->tap(*screen->datePicker()->rows()[2]);
    // Leaves the picker partway through its fade when the slide begins.
    app->wait(100);
    ViewEvent back(ViewEvent::SHOW_PREVIOUS_SCREEN);
    EventController::getInstance().dispatchEvent(back);
    app->wait(350); // the picker has gone; the form is still on its way out
    // Both conditions have to hold at this moment, or the checks below would not cover the
    // overlap: 450 after the choice the fade is over, and 350 after the event the slide is not.
    ASSERT_FALSE(screen->datePicker()->visible());
    ASSERT_TRUE(app->viewController()->isMoving());
    for (const auto& input : { screen->parentNameInput(), screen->babyNameInput() }) {
        // The end of the fade has thawed the inputs, yet they stay past the right edge.
        EXPECT_FALSE(input->frozen());
        EXPECT_EQ(input->nativeInput().viewPort().x(), 480);
    }
}

// After a save the inputs are pictures in the form; they leave with it rather
// than riding across the screen that comes in.
TEST_F(LaterVisitForm, AfterASaveTheFrozenNamesSlideAwayInTheirBoxes)
{
    saveProfile("Ann", "Leo", "male", "4", 17, 2026);
    openForm();
    const std::shared_ptr<SettingsScreen> screen = form->screen();
    // Tapped directly, because done would wait 600 and the slide would be over.
    form->tap("doneBtn");
    // Samples the slide at 120, 240 and 360.
    for (int step = 0; step < 3; ++step) {
        app->wait(120);
        // Makes sure the form really is moving; at rest the next checks would prove little.
        ASSERT_NE(screen->x(), 0);
        for (auto [input, box] : { std::pair { screen->parentNameInput(), "parentNameTf" }, std::pair { screen->babyNameInput(), "babyNameTf" } }) {
            ASSERT_TRUE(input->frozen());
            // Both bounds are in stage coordinates, so a picture left behind while its box moves
            // would fall outside it.
            EXPECT_TRUE(form->part(box).getBounds(nullptr).contains(input->getBounds(nullptr))) << box << " at step " << step;
        }
    }
}

namespace {
// The digits a home page's back face shows, as a number (-1 when it shows none).
int shownCount(const HomeScreen& home)
{
    const auto number = home.currentAsset()->bubbleBack()->child<stage::Container>(u"number");
    if (!number)
        return -1;
    static const QStringList digits { "NumZeroAsset", "NumOneAsset", "NumTwoAsset", "NumThreeAsset", "NumFourAsset", "NumFiveAsset",
        "NumSixAsset", "NumSevenAsset", "NumEightAsset", "NumNineAsset" };
    int count = 0;
    for (const auto& glyph : number->children())
        count = count * 10 + static_cast<int>(digits.indexOf(glyph->className()));
    return count;
}
}

// The form opened from the menu of the home screen; a new birth year moves the
// baby into another age group. Done returns to one home screen, whose pages count
// the new group's activities, and Home in the menu keeps it.
TEST_F(LaterVisitForm, SavingANewAgeGroupReturnsToOneHomeScreenThatCountsIt)
{
    // The month "11" is December, which makes the birthday 2 December 2026.
    saveProfile("Ann", "Leo", "male", "11", 2, 2026); // three weeks old: "0-3 months"
    app = std::make_unique<AppHarness>(kNow, QSize(480, 800), storage.path());
    app->start();
    app->wait(3000);
    ViewController& navigation = *app->viewController();
    auto firstHome = std::dynamic_pointer_cast<HomeScreen>(navigation.currentScreen());
    ASSERT_TRUE(firstHome);
    // Noted now, for comparison once the profile has changed.
    const int youngCount = shownCount(*firstHome);
    const QString moment = firstHome->currentAsset()->id();
    // Opens the menu from the top of the screen and taps a button in it. The temporary
    // SettingsForm is used only for its taps, which also work while another screen is current.
    auto tapMenu = [&](const char* button) {
        SettingsForm(*app).tapAt({ 240, 35 });
        app->wait(600);
        const auto target = navigation.menu()->findByName(QString::fromLatin1(button));
        ASSERT_TRUE(target);
        SettingsForm(*app).tap(*target);
        app->wait(600);
    };
    tapMenu("settingsButton");
    form = std::make_unique<SettingsForm>(*app);
    ASSERT_TRUE(form->screen());

    // Only the year changes. The baby becomes a year and three weeks old, which is still expected
    // in the 6-12 months group.
    form->choose("yearTF", "2025");
    form->done();
    EXPECT_TRUE(form->dialogs.isEmpty()) << form->dialogs.join("; ").toStdString();
    EXPECT_EQ(DataModel::ageGroup, AgeGroup::SIX_TO_TWELVE_MONTHS);
    // The expected number is worked out from the model, for the moment whose page is showing, so
    // it does not depend on a fixed count of activities.
    const auto suitable = DataModel::getActivitiesByAgeGroupAccumulative(DataModel::ageGroup, DataModel::getActivitiesByMomentType(moment));
    const int olderCount = static_cast<int>(suitable->size());
    // If both groups had the same count, a home screen that was never updated would pass
    // unnoticed.
    ASSERT_NE(olderCount, youngCount);

    // The slide must be over and a single home screen left, at rest at x 0 and still on the page
    // it showed before.
    EXPECT_FALSE(navigation.isMoving());
    EXPECT_EQ(navigation.screenQueue().size(), 1u);
    auto home = std::dynamic_pointer_cast<HomeScreen>(navigation.currentScreen());
    ASSERT_TRUE(home);
    EXPECT_EQ(navigation.screenQueue().front().get(), home.get());
    EXPECT_EQ(home->x(), 0);
    EXPECT_EQ(home->currentAsset()->id(), moment);
    EXPECT_EQ(shownCount(*home), olderCount);

    tapMenu("homeButton");
    EXPECT_EQ(navigation.screenQueue().size(), 1u);
    // The very same object: choosing Home while on the home screen must not put another one in its
    // place.
    EXPECT_EQ(navigation.currentScreen().get(), home.get());
    auto shown = std::dynamic_pointer_cast<HomeScreen>(navigation.currentScreen());
    ASSERT_TRUE(shown);
    EXPECT_EQ(shownCount(*shown), olderCount);
}
