/*
 * Runs the whole app on a fixed clock and checks the text form of its accessible tree: role,
 * quoted name, then states such as checked, focused or back. A test starts on the first-run form
 * or at home with a saved profile, goes on by pressing controls by name or sending keys, and
 * compares the lines it then reads. The later tests follow the keyboard focus: its order, the
 * scrolling it causes, and the ring drawn round it. The waits let screens and dialogs finish their
 * changes before the tree is read.
 */
#include "AccessibleScreens.h"
#include "support/PixelCount.h"
#include "support/SavedProfile.h"
#include "support/QtPrinters.h"

#include "app/view/activity/ActivityFunnyFaceScreen.h"
#include "app/view/modal/ModalWindow.h"
#include "shell/headless/HeadlessTextInput.h"
#include "stage/access/KeyboardFocus.h"
#include "stage/platform/NativeTextInput.h"

namespace {

// A fixed date keeps the baby's age, and the text and activities that follow from it, the same on
// every run.
const QDateTime kNow(QDate(2026, 12, 23), QTime(9, 30));

// Decodes as UTF-8, because the expected names hold characters such as ’ and ®.
QStringList lines(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* line : list)
        out << QString::fromUtf8(line);
    return out;
}

// The real app read as a screen reader reads it, screen by screen.
struct AccessibleNamesTest : ::testing::Test {
    // With no saved profile written, the app opens on the form.
    void startFirstRun()
    {
        app.start();
        app.wait(3000);
    }
    // The profile has to be in storage before start(), or the app would come up as on a first run.
    void startAtHome(const SavedProfile& profile = {})
    {
        writeSavedProfile(app.storagePath(), kNow, profile);
        app.start();
        app.wait(3000);
    }
    // The home screen's fifth page, all activities, with its bubble turned and back.
    void turnToTheLastPage()
    {
        // Four turns lead from the first page to the fifth, so the home screen must be on its
        // first page. Each turn gets time to end before the next key.
        for (int page = 0; page < 4; ++page) {
            key(Qt::Key_Right);
            app.wait(1500);
        }
        app.wait(5000);
    }
    // From the play-time list: the funny faces' steps, then their Next.
    void openTheFunnyFaces()
    {
        // The play-time list must be open and the baby old enough for this entry to be in it;
        // callers use an age of 120 days.
        screens.press(QStringLiteral("Copycat Faces Pull a funny face with your ..."));
        screens.press(QStringLiteral("Play"));
        screens.press(QStringLiteral("Next"), 3000);
    }
    // The baby's photo, then after the pause the parent's.
    void takeTheFunnyFacePair()
    {
        // The first wait is the longer one, as it has to span the pause before the second photo
        // can be taken.
        screens.press(QStringLiteral("Take the photo"), 8000);
        screens.press(QStringLiteral("Take the photo"), 3000);
    }
    // A key that ends the open dialog, and the dialog's way out; true when it has gone.
    bool dialogClosedBy(int code)
    {
        // The wait covers the dialog's closing; asked at once, the window could still be in the
        // list.
        key(code);
        app.wait(600);
        return app.viewController()->modalWindows().empty();
    }
    // A full key stroke, then one frame's time at 60 a second so that its effect is in place when
    // the test reads on.
    void key(int code)
    {
        app.shell.stage().keyDown(code);
        app.shell.stage().keyUp(code);
        app.wait(1000.0 / 60);
    }

    // Comes before screens, which is built from it.
    AppHarness app { kNow };
    AccessibleScreens screens { app };
};

TEST_F(AccessibleNamesTest, TheFirstRunFormReadsTopToBottomWithItsHeadingNamedInputsAndControls)
{
    startFirstRun();
    EXPECT_EQ(screens.lines(), lines({
        "heading 'Welcome to Bumblekin!'",
        "text 'Let’s set up your baby’s profile to begin.'",
        "text 'Your first name'",
        "input 'Your first name'",
        "text 'Baby’s first name'",
        "input 'Baby’s first name'",
        "text 'Baby’s gender'",
        "radio 'Boy' unchecked",
        "radio 'Girl' unchecked",
        "text 'Baby’s birthday'",
        "button 'Month'",
        "button 'Day'",
        "button 'Year'",
        "button 'Done'",
    }));

    // A press through the tree is a finger's tap: the gender is chosen, the picker opens and chooses.
    screens.press(QStringLiteral("Girl"));
    // Both radios are read, as choosing one must leave the other unchecked.
    EXPECT_TRUE(screens.lines().contains(QStringLiteral("radio 'Girl' checked")));
    EXPECT_TRUE(screens.lines().contains(QStringLiteral("radio 'Boy' unchecked")));
    screens.press(QStringLiteral("Month"));
    const QStringList picker = screens.lines();
    ASSERT_FALSE(picker.isEmpty());
    // The open picker comes first in the tree, and its entries are indented as children of the
    // list.
    EXPECT_EQ(picker.front(), QStringLiteral("list 'Baby’s birthday'"));
    EXPECT_EQ(picker.mid(1, 2), lines({ "  item 'January'", "  item 'February'" }));
    screens.press(QStringLiteral("March"));
    // The button takes the chosen month as its name, so the choice can be heard on the form.
    EXPECT_TRUE(screens.lines().contains(QStringLiteral("button 'March'")));
}

TEST_F(AccessibleNamesTest, AnOpenDialogIsAllThereIsAndBackTapsItsWayOut)
{
    startFirstRun();
    // The name is still empty, so Done brings up the complaint instead of leaving the form.
    screens.press(QStringLiteral("Done"));
    // The whole tree is compared: the form behind the dialog must not be readable while it is
    // open.
    EXPECT_EQ(screens.lines(), lines({
        "dialog 'Oops!'",
        "  heading 'Oops!'",
        "  text 'Please enter your name.'",
        "  button 'Okay' back",
    }));
    EXPECT_TRUE(dialogClosedBy(Qt::Key_Back));
    // The form is back in the tree once the dialog has gone.
    EXPECT_EQ(screens.lines().front(), QStringLiteral("heading 'Welcome to Bumblekin!'"));
}

TEST_F(AccessibleNamesTest, TheHomeScreenAndItsMenu)
{
    startAtHome();
    app.wait(5000); // the bubble has turned and come back
    EXPECT_EQ(screens.lines(), lines({
        "button 'Menu'",
        "heading 'play time'",
        "button 'Play time activities'",
        "button '0'",
        "text 'Mia is 7 weeks old'",
    }));
    screens.press(QStringLiteral("Menu"), 600);
    // The entries come first among the controls; what follows them is not checked.
    EXPECT_EQ(screens.controls().mid(0, 4), lines({ "button 'Home'", "button 'Settings'", "button 'About'", "button 'Memories'" }));
    // While the menu is open, the button that opened it must not be offered again.
    EXPECT_FALSE(screens.controls().contains(QStringLiteral("button 'Menu'")));
}

TEST_F(AccessibleNamesTest, AnActivitysStepsScreenReadsItsTitleStepsAndControls)
{
    startAtHome();
    app.wait(5000);
    screens.press(QStringLiteral("Play time activities"));
    // Only the first entry is compared, so the rest of the list may change without breaking this
    // test.
    EXPECT_EQ(screens.lines().mid(0, 4), lines({
        "button 'Menu'",
        "button 'Back' back",
        "heading 'It’s play time!'",
        "item 'Tummy Time Hello Lie down on the floor face to ...'",
    }));
    screens.press(QStringLiteral("Tummy Time Hello Lie down on the floor face to ..."));
    screens.press(QStringLiteral("Play"));
    EXPECT_EQ(screens.lines(), lines({
        "button 'Menu'",
        "button 'Back' back",
        "heading 'Tummy Time Hello'",
        "text '1'",
        "text 'Spread a blanket on the floor and lay your baby on her tummy while she is awake and alert.'",
        "text '2'",
        "text 'Lie down in front of her so your faces are level, about a foot apart.'",
        "text '3'",
        "text 'Talk, sing or make soft sounds to encourage her to lift her head.'",
        "text '4'",
        "text 'Stop when your baby tires or fusses, and try again later in the day.'",
        "button 'Take a Photo'",
        "button 'Done'",
    }));
    // The camera covers the steps: only it is there.
    screens.press(QStringLiteral("Take a Photo"));
    EXPECT_EQ(screens.lines(), lines({ "dialog 'Camera'", "  button 'Take the photo'" }));
    // The memory's box stands under a word of praise, but is called what it is.
    screens.press(QStringLiteral("Take the photo"), 2000);
    const QStringList completion = screens.lines();
    // indexOf() gives -1 when the input is missing, and 0 would leave no line before it; asking
    // for more than 0 rules out both and makes box - 1 a valid index.
    const qsizetype box = completion.indexOf(QStringLiteral("input 'Your memory'"));
    ASSERT_GT(box, 0) << completion.join('\n').toStdString();
    EXPECT_TRUE(completion[box - 1].startsWith(QStringLiteral("text '"))) << completion[box - 1].toStdString();
}

// Every control of every screen on the way through a run, the menu and the
// memories has a name: a new screen's drawn-art controls need their entries.
TEST_F(AccessibleNamesTest, NoControlOnAnyScreenIsWithoutAName)
{
    // Old enough for the funny faces.
    startAtHome({ .ageDays = 120 });
    app.wait(5000);
    QStringList unnamed;
    // Collects instead of failing at once, so one run names all the gaps it meets. A control
    // without a name prints empty quotes, which gives an entry such as "list: button ''".
    auto check = [&](const char* where) {
        for (const QString& control : screens.controls())
            if (control.contains(QStringLiteral(" ''")))
                unnamed << QString::fromLatin1(where) + QStringLiteral(": ") + control;
    };
    check("home");
    screens.press(QStringLiteral("Play time activities"));
    check("list");
    screens.press(QStringLiteral("Tummy Time Hello Lie down on the floor face to ..."));
    check("description");
    screens.press(QStringLiteral("Play"));
    check("steps");
    screens.press(QStringLiteral("Take a Photo"), 5000);
    check("camera");
    screens.press(QStringLiteral("Take the photo"), 2000);
    check("completion");
    screens.press(QStringLiteral("Share"), 600);
    check("share dialog");
    screens.press(QStringLiteral("Cancel"), 600);
    // Three steps back lead from the completion screen to the play-time list, where
    // openTheFunnyFaces() has to begin.
    screens.press(QStringLiteral("Back"));
    screens.press(QStringLiteral("Back"));
    screens.press(QStringLiteral("Back"));
    openTheFunnyFaces();
    check("funny face");
    takeTheFunnyFacePair();
    check("funny face pair");
    screens.press(QStringLiteral("Menu"), 600);
    check("menu");
    screens.press(QStringLiteral("Memories"));
    check("memories");
    // With no memories saved, a dialog stands over the screen and must be closed before the menu
    // can be reached.
    screens.press(QStringLiteral("Okay"), 600); // none yet
    screens.press(QStringLiteral("Menu"), 600);
    screens.press(QStringLiteral("Settings"));
    check("settings");
    screens.press(QStringLiteral("Menu"), 600);
    screens.press(QStringLiteral("Home"));
    turnToTheLastPage();
    screens.press(QStringLiteral("All activities"));
    check("all activities");
    screens.press(QStringLiteral("Menu"), 600);
    screens.press(QStringLiteral("About"));
    check("about");
    screens.press(QStringLiteral("Learn About Nurtola®"));
    check("learn about");
    screens.press(QStringLiteral("Visit Nurtola Online"));
    check("web page");
    // Compared with an empty list, not by its size, so that a failure prints where each unnamed
    // control was.
    EXPECT_EQ(unnamed, QStringList());
}

TEST_F(AccessibleNamesTest, AllActivitiesHasATabForEachAgeGroupTheSelectedOneCheckedAndItsEntriesAsListItems)
{
    startAtHome();
    turnToTheLastPage();
    // No age filter applies here: the tabs offer the groups, and the one for the 7-week-old baby
    // starts out checked.
    screens.press(QStringLiteral("All activities"));
    const QStringList all = screens.lines();
    EXPECT_EQ(all.mid(0, 8), lines({
        "button 'Menu'",
        "button 'Back' back",
        "heading 'all activities'",
        "tab '0-3 Months' checked",
        "tab '3-6 Months' unchecked",
        "tab '6-12 Months' unchecked",
        "heading 'play time'",
        "item 'Tummy Time Hello Lie down on the floor face to ...'",
    }));
    // The moments below the window are there too, to the last entry.
    EXPECT_TRUE(all.contains(QStringLiteral("heading 'quiet time'")));
    // The last line stands far below the window, so hidden entries are in the tree as well.
    EXPECT_EQ(all.back(), QStringLiteral("item 'Dim the Lights Start a simple evening ...'"));

    screens.press(QStringLiteral("3-6 Months"), 600);
    // Skips Menu and Back to reach the three tabs; the check has moved from the first to the
    // second.
    EXPECT_EQ(screens.controls().mid(2, 3), lines({ "tab '0-3 Months' unchecked", "tab '3-6 Months' checked", "tab '6-12 Months' unchecked" }));
    // An entry pressed through the tree opens its activity, as the screen's tap on it does.
    screens.press(QStringLiteral("Roll Over Rally During tummy time, place a ..."));
    EXPECT_TRUE(screens.lines().contains(QStringLiteral("heading 'Roll Over Rally'")));
}

TEST_F(AccessibleNamesTest, TheFunnyFaceScreenSaysWhichFaceToCopy)
{
    startAtHome({ .ageDays = 120 });
    app.wait(5000);
    screens.press(QStringLiteral("Play time activities"));
    openTheFunnyFaces();
    // The cast gives null if some other screen is showing, and the assertion stops the test before
    // it is used.
    const auto* screen = dynamic_cast<const ActivityFunnyFaceScreen*>(app.viewController()->currentScreen().get());
    ASSERT_TRUE(screen);
    // The expected name is built from the face the screen reports, so the test holds whichever one
    // was selected. A face called "happy" would read "Happy face".
    const QString face = screen->selectedFunnyFace();
    const QString name = face.left(1).toUpper() + face.mid(1) + QStringLiteral(" face");
    EXPECT_EQ(screens.lines(), QStringList({ QStringLiteral("button 'Menu'"), QStringLiteral("button 'Back' back"),
                                   QStringLiteral("image '%1'").arg(name), QStringLiteral("button 'Take the photo'") }));
    EXPECT_EQ(screens.find(name)->description, QStringLiteral("The face to copy"));
    // The joined picture shows the same face small.
    takeTheFunnyFacePair();
    // The photos are taken by now, yet the face must still be named in the joined picture.
    const QStringList pair = screens.lines();
    EXPECT_TRUE(pair.contains(QStringLiteral("image '%1'").arg(name))) << pair.join('\n').toStdString();
    // From the third control on, past Menu and Back.
    EXPECT_EQ(screens.controls().mid(2), lines({ "button 'Retake'", "button 'Save It'" }));
}

TEST_F(AccessibleNamesTest, TheAboutPagesReadTheirTitlesAndSectionsAsHeadingsAndTheWebScreensBarHasItsWayBack)
{
    startAtHome();
    screens.press(QStringLiteral("Menu"), 600);
    screens.press(QStringLiteral("About"));
    EXPECT_EQ(screens.headings(), lines({ "heading 'About Bumblekin'", "heading 'What Bumblekin is'", "heading 'How to use it'",
                              "heading 'Your privacy, in plain words'", "heading 'Learn more'" }));
    EXPECT_EQ(screens.controls(), lines({ "button 'Menu'", "button 'Back' back", "button 'Read the Privacy Policy'",
                                      "button 'Learn About Nurtola®'", "button 'Child Health Information'" }));
    screens.press(QStringLiteral("Learn About Nurtola®"));
    EXPECT_EQ(screens.headings(), lines({ "heading 'Nurtola® and Your Baby'", "heading 'Why we made Bumblekin'", "heading 'Talk to us'" }));
    EXPECT_EQ(screens.controls(), lines({ "button 'Menu'", "button 'Back' back", "button 'Visit Nurtola Online'", "button 'Call Nurtola'" }));
    screens.press(QStringLiteral("Visit Nurtola Online"));
    // The web screen's bar offers no Menu, so Back is the single way out by name.
    EXPECT_EQ(screens.controls(), lines({ "button 'Back' back" }));
    key(Qt::Key_Back);
    app.wait(1500);
    // Back returns to the page that opened the web screen, not to the one before it.
    EXPECT_EQ(screens.headings().value(0), QStringLiteral("heading 'Nurtola® and Your Baby'"));
}

// What a list's window hides is there to Tab to; Tab onto it scrolls it into
// view, where the ring shows it whole and Enter taps it.
TEST_F(AccessibleNamesTest, TabOntoAControlOutOfItsListsWindowScrollsTheListToShowIt)
{
    startAtHome({ .ageDays = 120 });
    app.wait(5000);
    screens.press(QStringLiteral("Play time activities"));
    const QString last = QStringLiteral("Mirror Play Prop a baby-safe mirror in ...");
    ASSERT_TRUE(screens.find(last));
    // The entry is found although it is scrolled out of sight. The tree is asked again at each
    // step, since the answer changes as the list scrolls.
    EXPECT_FALSE(screens.find(last)->inView);
    const QRectF screen(QPointF(0, 0), app.shell.stage().fullScreenSize());
    EXPECT_FALSE(screen.contains(screens.find(last)->bounds));

    // The limit of 20 ends the loop if the focus never arrives; the assertion after it then fails
    // instead of the test hanging.
    for (int tabs = 0; tabs < 20 && !screens.find(last)->focused; ++tabs)
        key(Qt::Key_Tab);
    const auto item = screens.find(last);
    ASSERT_TRUE(item->focused);
    EXPECT_TRUE(item->inView);
    EXPECT_TRUE(screen.contains(item->bounds));
    const auto ring = app.shell.stage().keyboardFocus().ringBounds();
    ASSERT_TRUE(ring);
    // The ring must follow the item to where the scroll has brought it, not stay at its old place.
    EXPECT_EQ(*ring, item->bounds);
    // Enter must act as a tap on the focused entry, which opens its activity.
    key(Qt::Key_Return);
    app.wait(1500);
    EXPECT_TRUE(screens.lines().contains(QStringLiteral("heading 'Mirror Play'")));
}

TEST_F(AccessibleNamesTest, ShiftTabFromTheFirstControlGoesToTheLastOfALongPageAndScrollsToIt)
{
    startAtHome();
    screens.press(QStringLiteral("Menu"), 600);
    screens.press(QStringLiteral("About"));
    // Nothing has the focus yet, so going backwards enters the page at its end.
    key(Qt::Key_Backtab);
    EXPECT_EQ(screens.controls().back(), QStringLiteral("button 'Child Health Information' focused"));
    const auto focused = screens.find(QStringLiteral("Child Health Information"));
    EXPECT_TRUE(focused->inView);
    // Clear of the menu's bar and of the screen's foot.
    EXPECT_GT(focused->bounds.top(), 100);
    EXPECT_LT(focused->bounds.bottom(), app.shell.stage().fullScreenSize().height());
    // Forwards from the last control wraps round to the first.
    key(Qt::Key_Tab);
    EXPECT_EQ(screens.controls().front(), QStringLiteral("button 'Menu' focused"));
}

TEST_F(AccessibleNamesTest, TabWalksTheFormsControlsInReadingOrderAndTypingGoesToAFocusedInput)
{
    startFirstRun();
    key(Qt::Key_Tab);
    EXPECT_EQ(screens.controls().front(), QStringLiteral("input 'Your first name' focused"));
    // The headless shell's input can be typed into from the test; the cast also shows that Tab
    // gave the focus to a real text input.
    auto* typed = dynamic_cast<headless::HeadlessTextInput*>(app.shell.textInputs().focused());
    ASSERT_TRUE(typed);
    typed->type(QStringLiteral("Sam"));
    key(Qt::Key_Tab);
    key(Qt::Key_Tab);
    // The two Tabs passed the second input and stopped on a radio, so no text input may go on
    // receiving the typing.
    EXPECT_EQ(app.shell.textInputs().focused(), nullptr);
    EXPECT_EQ(screens.controls(), lines({
        "input 'Your first name'",
        "input 'Baby’s first name'",
        "radio 'Boy' unchecked focused",
        "radio 'Girl' unchecked",
        "button 'Month'",
        "button 'Day'",
        "button 'Year'",
        "button 'Done'",
    }));
    // Space chooses the focused radio, and the focus stays on it.
    key(Qt::Key_Space);
    EXPECT_TRUE(screens.controls().contains(QStringLiteral("radio 'Boy' checked focused")));
    // Shift+Tab goes back, and from the first control round to the last.
    key(Qt::Key_Backtab);
    // One step back from the radio is the second input, at index 1. Two more pass the first input
    // and wrap round to Done.
    EXPECT_EQ(screens.controls()[1], QStringLiteral("input 'Baby’s first name' focused"));
    key(Qt::Key_Backtab);
    key(Qt::Key_Backtab);
    EXPECT_EQ(screens.controls().back(), QStringLiteral("button 'Done' focused"));
}

TEST_F(AccessibleNamesTest, AnOpenedDialogTakesTheKeyboardFocusAndGivesItBackWhenItCloses)
{
    startFirstRun();
    key(Qt::Key_Backtab); // Done
    // The form is empty, so pressing Done by key opens the same complaint as a tap does.
    key(Qt::Key_Return);
    app.wait(600);
    // The dialog's button has the focus without a Tab, so the next key acts on the dialog and not
    // on the form behind.
    EXPECT_EQ(screens.lines().back(), QStringLiteral("  button 'Okay' focused back"));
    key(Qt::Key_Tab); // there is nothing else in the dialog to go to
    EXPECT_EQ(screens.lines().back(), QStringLiteral("  button 'Okay' focused back"));
    EXPECT_TRUE(dialogClosedBy(Qt::Key_Return));
    // The focus returns to the control that opened the dialog, not to the top of the form.
    EXPECT_EQ(screens.controls().back(), QStringLiteral("button 'Done' focused"));
}

TEST_F(AccessibleNamesTest, TheFocusRingIsDrawnInTheSkyBlueAroundTheFocusedControlAndGoesAtATouch)
{
    startFirstRun();
    // Takes any colour within 40 of 00a1e2 in each channel, so slightly blended edge pixels of the
    // ring still count.
    const auto isSky = [](QRgb p) { return qAbs(qRed(p) - 0x00) < 40 && qAbs(qGreen(p) - 0xa1) < 40 && qAbs(qBlue(p) - 0xe2) < 40; };
    const QRect aroundDone = QRect(80, 620, 320, 90);
    // The area may hold some sky blue of its own, so the later counts are measured against this
    // one.
    const int before = countPixels(app.shell.frame(), aroundDone, isSky);
    key(Qt::Key_Backtab);
    const auto ring = app.shell.stage().keyboardFocus().ringBounds();
    ASSERT_TRUE(ring);
    // The ring has to lie inside the counted area, or the pixel counts below would miss part of
    // it.
    EXPECT_TRUE(aroundDone.contains(ring->toRect()));
    EXPECT_GT(countPixels(app.shell.frame(), aroundDone, isSky), before + 400);
    // A touch anywhere takes the ring away; the focus stays for the next key.
    app.shell.stage().pointerPress(QPointF(5, 5));
    app.shell.stage().pointerRelease(QPointF(5, 5));
    EXPECT_FALSE(app.shell.stage().keyboardFocus().ringBounds());
    // Exactly the count from before the key: no trace of the ring is left in the frame.
    EXPECT_EQ(countPixels(app.shell.frame(), aroundDone, isSky), before);
}

TEST_F(AccessibleNamesTest, RightAndLeftTurnTheHomeScreensPagesAsSwipesDo)
{
    startAtHome();
    // value(0) gives an empty string when there is no heading, so a missing one fails the
    // comparison instead of reading past the list.
    const auto heading = [this] { return screens.headings().value(0); };
    EXPECT_EQ(heading(), QStringLiteral("heading 'play time'"));
    key(Qt::Key_Left); // there is no page before the first
    app.wait(1500);
    EXPECT_EQ(heading(), QStringLiteral("heading 'play time'"));
    // The same key pair must lead to the second page and back to the first, with time for each
    // turn to end.
    key(Qt::Key_Right);
    app.wait(1500);
    EXPECT_EQ(heading(), QStringLiteral("heading 'fresh air'"));
    key(Qt::Key_Left);
    app.wait(1500);
    EXPECT_EQ(heading(), QStringLiteral("heading 'play time'"));
}

} // namespace
