/*
 * Works the app in its real window the way assistive technology and keyboard users do, and checks
 * what they would find. The fixture installs noteTold before the window opens, so accessibility
 * events collect in g_told, while tree, find and press walk and operate the live accessibility
 * interfaces. The key and tabTo helpers send real key events and look at which control has the
 * focus. A test calls start first, with or without a saved profile, then waits for each screen
 * before acting on it, since the app runs on its own clock. What ends up stored is read back from
 * the storage directory.
 */
#include "Eventually.h"
#include "MainInWindow.h"
#include "WindowDriver.h"
#include "support/SavedProfile.h"
#include "support/SavedUserData.h"

#include "app/model/DataModel.h"
#include "app/view/ScreenBase.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

namespace {

// What Qt's accessibility tells screen readers, written down as it is told.
QStringList g_told;

// Qt takes a plain function as its handler, which is why the record is a global. The name is read
// while the event is delivered, so an entry keeps the name of that moment, as in "focus Okay"; an
// event without an interface leaves the name empty. Events are not passed on to the handler this
// one replaces.
void noteTold(QAccessibleEvent* event)
{
    QAccessibleInterface* told = event->accessibleInterface();
    const QString name = told ? told->text(QAccessible::Name) : QString();
    switch (event->type()) {
    case QAccessible::DialogStart:
        g_told << QStringLiteral("dialog start ") + name;
        break;
    case QAccessible::DialogEnd:
        g_told << QStringLiteral("dialog end ") + name;
        break;
    case QAccessible::Focus:
        g_told << QStringLiteral("focus ") + name;
        break;
    case QAccessible::NameChanged:
        g_told << QStringLiteral("name ") + name;
        break;
    case QAccessible::StateChanged:
        g_told << QStringLiteral("state ") + name;
        break;
    default:
        break;
    }
}

QString roleName(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::Button: return QStringLiteral("button");
    case QAccessible::RadioButton: return QStringLiteral("radio");
    case QAccessible::CheckBox: return QStringLiteral("check");
    case QAccessible::ListItem: return QStringLiteral("item");
    case QAccessible::List: return QStringLiteral("list");
    case QAccessible::StaticText: return QStringLiteral("text");
    case QAccessible::Heading: return QStringLiteral("heading");
    case QAccessible::Dialog: return QStringLiteral("dialog");
    case QAccessible::EditableText: return QStringLiteral("input");
    // A role without a word here shows up as its number, so an unexpected role makes a tree
    // comparison fail visibly.
    default: return QString::number(role);
    }
}

// The real app in its window on the real clock, read and worked through Qt's
// accessibility interfaces as a screen reader in the same process would, and
// with the keyboard alone.
struct AccessibilityDeviceTest : ::testing::Test, MainInWindow {
    void SetUp() override
    {
        // The record is global and outlives a test, so each test empties it before listening.
        g_told.clear();
        m_handler = QAccessible::installUpdateHandler(&noteTold);
    }
    void start(bool returningUser)
    {
        // The profile has to be in the storage before the app opens: with it the tests arrive at
        // the home screen, without it at the first-run form.
        if (returningUser)
            writeSavedProfile(storage.path(), QDateTime::currentDateTime());
        ASSERT_TRUE(open());
        // Qt tells nothing unless assistive technology listens (ctest runs these under an accessibility bus).
        ASSERT_EVENTUALLY(QAccessible::isActive()) << "no accessibility bus: run through with-accessibility-bus";
    }
    void TearDown() override
    {
        // The window closes while noteTold is still installed; only then does the earlier handler
        // come back.
        close();
        QAccessible::installUpdateHandler(m_handler);
    }

    WindowDriver driver() const { return WindowDriver(*shell, *main); }
    QAccessibleInterface* window() const { return QAccessible::queryAccessibleInterface(&shell->window()); }
    // Puts one part into a line that tests can compare, such as "radio 'Girl' unchecked" or
    // "button 'Okay' focused".
    static QString line(QAccessibleInterface* part)
    {
        QString text = roleName(part->role()) + QStringLiteral(" '") + part->text(QAccessible::Name) + QLatin1Char('\'');
        const QAccessible::State state = part->state();
        // Only checkable parts say whether they are checked, so a plain button carries neither
        // word.
        if (state.checkable)
            text += state.checked ? QStringLiteral(" checked") : QStringLiteral(" unchecked");
        if (state.focused)
            text += QStringLiteral(" focused");
        return text;
    }
    // Walks depth first, writing each part before its children and indenting by two spaces a
    // level, so the list has the reading order.
    static void read(QAccessibleInterface* parent, QStringList& out, const QString& indent)
    {
        for (int i = 0; i < parent->childCount(); ++i) {
            QAccessibleInterface* part = parent->child(i);
            if (!part)
                continue;
            // The links must agree in both directions, from parent to child and back, because a
            // screen reader moves both ways.
            EXPECT_EQ(part->parent(), parent) << line(part).toStdString();
            EXPECT_EQ(parent->indexOfChild(part), i);
            out << indent + line(part);
            read(part, out, indent + QStringLiteral("  "));
        }
    }
    // The window itself is not listed, so its direct children stand without indent. Every call
    // walks the interfaces afresh, which lets a waiting condition see changes.
    QStringList tree() const
    {
        QStringList out;
        read(window(), out, {});
        return out;
    }
    QAccessibleInterface* find(const QString& name, QAccessibleInterface* in = nullptr) const
    {
        in = in ? in : window();
        for (int i = 0; i < in->childCount(); ++i) {
            QAccessibleInterface* part = in->child(i);
            if (!part)
                continue;
            // A name alone is not enough: on the form a label and its input are both called "Your
            // first name". A match that cannot be acted on is passed over, but its children are
            // still searched.
            if (part->text(QAccessible::Name) == name && part->actionInterface())
                return part;
            if (QAccessibleInterface* inside = find(name, part))
                return inside;
        }
        return nullptr;
    }
    bool has(const QString& lineWanted) const { return tree().contains(lineWanted); }
    void press(const QString& name)
    {
        QAccessibleInterface* part = nullptr;
        // The part is looked up again at every poll and used straight after the one that finds it,
        // as the screen may replace its parts meanwhile. If it never comes, the failure prints the
        // tree.
        ASSERT_EVENTUALLY((part = find(name)) != nullptr, 6000) << tree().join(QLatin1Char('\n')).toStdString();
        part->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
    // The keyboard, where the window's focus is (the window or a native input in it).
    void key(Qt::Key code)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &shell->window();
        QTest::keyClick(target, code);
    }
    // Tab until the control of that name has the focus, at most once round the screen.
    bool tabTo(const QString& name)
    {
        return tabTo([&](const QString& focused) { return focused == name; });
    }
    bool tabTo(const std::function<bool(const QString&)>& wanted)
    {
        // Slowly enough that a card turning for a second is passed by.
        for (int i = 0; i < 30; ++i) {
            // Tab is pressed before the first look, so a control that already has the focus counts
            // only when the focus comes back to it. The 30 tries with 150 ms between them take at
            // least 4.5 seconds before giving up.
            key(Qt::Key_Tab);
            if (wanted(focusedName()))
                return true;
            QTest::qWait(150);
        }
        return false;
    }
    // The moment's bubble, whichever face it shows.
    static bool isBubble(const QString& name)
    {
        return name.endsWith(QStringLiteral(" activities")) || name.endsWith(QStringLiteral(" to try together"));
    }
    QAccessibleInterface* firstListItem() const
    {
        // Looks only at the window's direct children, not at parts nested deeper.
        for (int i = 0; i < window()->childCount(); ++i)
            if (QAccessibleInterface* part = window()->child(i); part && part->role() == QAccessible::ListItem)
                return part;
        return nullptr;
    }
    // That screen stands still on the display.
    bool showing(const QString& screenId) const
    {
        // The view controller and the current screen may both be missing; that counts as not
        // showing, so this can be polled from the start.
        const auto& screens = main->viewController();
        return screens && !screens->isMoving() && screens->currentScreen() && screens->currentScreen()->id() == screenId;
    }
    QString focusedName() const
    {
        QAccessibleInterface* focused = window()->focusChild();
        return focused ? focused->text(QAccessible::Name) : QString();
    }
    // The storage is read anew at each call, so polling this sees what the app writes later.
    QString saved(const char* element) const { return SavedUserData(storage.path()).profile(element); }
    QString savedComment() const
    {
        const SavedUserData data(storage.path());
        // Without a memory the text is empty, so a test can wait on this before the first one is
        // saved.
        return data.memories.empty() ? QString() : SavedUserData::text(data.memories.front(), "comment");
    }

    // The handler that was installed before the test, kept for TearDown to put back.
    QAccessible::UpdateHandler m_handler = nullptr;
};

TEST_F(AccessibilityDeviceTest, TheFirstRunFormIsReadInOrderAndDoneThroughItChecksTheForm)
{
    start(false);
    ASSERT_EVENTUALLY(driver().form(), 8000);
    // The whole tree is compared, so a part that is missing, added, out of order or of another
    // role fails here.
    EXPECT_EVENTUALLY_EQ(tree(), QStringList({
        QStringLiteral("heading 'Welcome to Bumblekin!'"),
        QStringLiteral("text 'Let’s set up your baby’s profile to begin.'"),
        QStringLiteral("text 'Your first name'"),
        QStringLiteral("input 'Your first name'"),
        QStringLiteral("text 'Baby’s first name'"),
        QStringLiteral("input 'Baby’s first name'"),
        QStringLiteral("text 'Baby’s gender'"),
        QStringLiteral("radio 'Boy' unchecked"),
        QStringLiteral("radio 'Girl' unchecked"),
        QStringLiteral("text 'Baby’s birthday'"),
        QStringLiteral("button 'Month'"),
        QStringLiteral("button 'Day'"),
        QStringLiteral("button 'Year'"),
        QStringLiteral("button 'Done'"),
    }));
    EXPECT_EQ(window()->text(QAccessible::Name), QStringLiteral("Bumblekin: Welcome to Bumblekin!"));

    press(QStringLiteral("Girl"));
    ASSERT_EVENTUALLY(has(QStringLiteral("radio 'Girl' checked")));
    ASSERT_EVENTUALLY(g_told.contains(QStringLiteral("state Girl"))) << g_told.join(QLatin1Char(',')).toStdString();

    press(QStringLiteral("Done"));
    // While the dialog is open it is all there is to read: the form behind it must not appear in
    // the tree.
    EXPECT_EVENTUALLY_EQ(tree(), QStringList({
        QStringLiteral("dialog 'Oops!'"),
        QStringLiteral("  heading 'Oops!'"),
        QStringLiteral("  text 'Please enter your name.'"),
        QStringLiteral("  button 'Okay' focused"),
    }));
    EXPECT_TRUE(g_told.contains(QStringLiteral("dialog start Oops!"))) << g_told.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(g_told.contains(QStringLiteral("focus Okay")));
    press(QStringLiteral("Okay"));
    ASSERT_EVENTUALLY(g_told.contains(QStringLiteral("dialog end Oops!")));
    ASSERT_EVENTUALLY(has(QStringLiteral("button 'Done'")));
}

TEST_F(AccessibilityDeviceTest, TheHomeScreenTheMenuAndAnActivitysStepsAreReadThroughQtsAccessibility)
{
    start(true);
    ASSERT_EVENTUALLY(showing(DataModel::HOME_SCREEN), 8000);
    EXPECT_TRUE(has(QStringLiteral("button 'Menu'")));
    EXPECT_TRUE(window()->text(QAccessible::Name).startsWith(QStringLiteral("Bumblekin: ")));
    press(QStringLiteral("Menu"));
    ASSERT_EVENTUALLY(has(QStringLiteral("button 'Memories'")));
    // One snapshot is taken at once, since the menu will not stay unfolded.
    const QStringList menu = tree();
    EXPECT_EQ(menu.mid(0, 4), QStringList({ QStringLiteral("button 'Home'"), QStringLiteral("button 'Settings'"),
                                  QStringLiteral("button 'About'"), QStringLiteral("button 'Memories'") }));
    // The menu folds up again by itself.
    ASSERT_EVENTUALLY(has(QStringLiteral("button 'Menu'")), 6000);

    QAccessibleInterface* bubble = nullptr;
    // The third child is fetched again at each poll until it carries a bubble's name, because the
    // card may be turning or not there yet.
    ASSERT_EVENTUALLY((bubble = window()->child(2)) && isBubble(bubble->text(QAccessible::Name)), 6000);
    bubble->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_EVENTUALLY(showing(DataModel::ACTIVITY_LIST), 6000);
    QAccessibleInterface* firstActivity = firstListItem();
    ASSERT_TRUE(firstActivity);
    EXPECT_TRUE(has(QStringLiteral("button 'Back'")));
    firstActivity->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_EVENTUALLY(showing(DataModel::ACTIVITY_DESCRIPTION), 6000);
    press(QStringLiteral("Play"));
    ASSERT_EVENTUALLY(showing(DataModel::ACTIVITY_STEPS), 6000);
    const QStringList steps = tree();
    EXPECT_EQ(steps.mid(0, 2), QStringList({ QStringLiteral("button 'Menu'"), QStringLiteral("button 'Back'") }));
    EXPECT_TRUE(steps[2].startsWith(QStringLiteral("heading '")));
    EXPECT_EQ(steps[3], QStringLiteral("text '1'"));
    // Which activity comes first is not fixed, so the last button may either finish the steps or
    // lead to the next one.
    EXPECT_TRUE(steps.back() == QStringLiteral("button 'Done'") || steps.back() == QStringLiteral("button 'Next'"));
}

TEST_F(AccessibilityDeviceTest, TheFirstRunFormIsFilledInAndSavedWithTheKeyboardAlone)
{
    start(false);
    ASSERT_EVENTUALLY(driver().form(), 8000);
    key(Qt::Key_Tab);
    ASSERT_EVENTUALLY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Ann"));
    key(Qt::Key_Tab);
    // The name is checked as well as the type: the input just left is also a QLineEdit and would
    // satisfy the wait before the focus has moved.
    ASSERT_EVENTUALLY(qobject_cast<QLineEdit*>(QApplication::focusWidget()) && QApplication::focusWidget()->accessibleName() == QStringLiteral("Baby’s first name"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Leo"));
    key(Qt::Key_Tab);
    EXPECT_EVENTUALLY_EQ(focusedName(), QStringLiteral("Boy"));
    key(Qt::Key_Space);
    ASSERT_EVENTUALLY(has(QStringLiteral("radio 'Boy' checked focused")));
    for (const char* part : { "Month", "Day", "Year" }) {
        ASSERT_TRUE(tabTo(QString::fromLatin1(part))) << part;
        key(Qt::Key_Return);
        // The picker takes the focus: its first row.
        ASSERT_EVENTUALLY(driver().form()->datePicker() && driver().form()->datePicker()->alpha() == 1, 4000);
        // One condition serves all three pickers, whose first rows are January, 1 and the year two
        // years back, for example 2024 in 2026.
        ASSERT_EVENTUALLY(focusedName() == QStringLiteral("January") || focusedName() == QStringLiteral("1")
            || focusedName() == QString::number(QDate::currentDate().year() - 2));
        key(Qt::Key_Return);
        // The picker must be gone before Tab is pressed for the next part.
        ASSERT_EVENTUALLY(!driver().form()->datePicker()->visible(), 4000);
    }
    ASSERT_TRUE(tabTo(QStringLiteral("Done")));
    key(Qt::Key_Return);
    // The end of the first run is waited for; the other fields are then read without waiting.
    EXPECT_EVENTUALLY_EQ(saved("firstRun"), QStringLiteral("false"), 4000);
    EXPECT_EQ(saved("parentName"), QStringLiteral("Ann"));
    EXPECT_EQ(saved("babyName"), QStringLiteral("Leo"));
    EXPECT_EQ(saved("babyGender"), QStringLiteral("male"));
    // Taking the first row each time gives 1 January two years back, stored as milliseconds since
    // the epoch at local midnight.
    const QDate firstOfJanuary(QDate::currentDate().year() - 2, 1, 1);
    EXPECT_EQ(saved("birthday"), QString::number(firstOfJanuary.startOfDay().toMSecsSinceEpoch()));
}

TEST_F(AccessibilityDeviceTest, AnActivityIsRunFromTheHomeScreenToItsMemoryWithTheKeyboardAlone)
{
    start(true);
    ASSERT_EVENTUALLY(showing(DataModel::HOME_SCREEN), 8000);
    // The arrows turn the pages to play time, which the hour may not have put first.
    for (int page = 0; page < 4 && !has(QStringLiteral("heading 'play time'")); ++page) {
        key(Qt::Key_Right);
        QTest::qWait(500);
    }
    ASSERT_TRUE(has(QStringLiteral("heading 'play time'"))) << tree().join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(tabTo(&isBubble));
    key(Qt::Key_Return);
    ASSERT_EVENTUALLY(showing(DataModel::ACTIVITY_LIST), 6000);
    // The whole name must match, including the dots where its text is cut short.
    ASSERT_TRUE(tabTo(QStringLiteral("Tummy Time Hello Lie down on the floor face to ...")));
    key(Qt::Key_Return);
    ASSERT_EVENTUALLY(showing(DataModel::ACTIVITY_DESCRIPTION), 6000);
    ASSERT_TRUE(tabTo(QStringLiteral("Play")));
    key(Qt::Key_Return);
    ASSERT_EVENTUALLY(showing(DataModel::ACTIVITY_STEPS), 6000);

    // The window's machine has no camera: the camera says so, its dialog takes the focus and Okay closes it.
    ASSERT_TRUE(tabTo(QStringLiteral("Take a Photo")));
    key(Qt::Key_Return);
    EXPECT_EVENTUALLY_EQ(focusedName(), QStringLiteral("Okay"), 6000);
    EXPECT_EQ(tree().front(), QStringLiteral("dialog 'Sorry!'"));
    key(Qt::Key_Return);
    // The dialog must be closed and the steps at rest before Tab is pressed again, or the focus
    // could still be moving.
    ASSERT_EVENTUALLY(main->viewController()->modalWindows().empty() && showing(DataModel::ACTIVITY_STEPS), 6000);
    ASSERT_TRUE(tabTo(QStringLiteral("Done")));
    key(Qt::Key_Return);
    ASSERT_EVENTUALLY(showing(DataModel::ACTIVITY_COMPLETE), 6000);

    // The memory is typed into its box, which is called what it is.
    ASSERT_TRUE(tabTo(QStringLiteral("Your memory")));
    ASSERT_EVENTUALLY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("She lifted her head"));
    ASSERT_TRUE(tabTo(QStringLiteral("Play Another")));
    key(Qt::Key_Return);
    // The run is saved with its memory, and the home screen is back.
    EXPECT_EVENTUALLY_EQ(savedComment(), QStringLiteral("She lifted her head"), 8000);
    ASSERT_EVENTUALLY(showing(DataModel::HOME_SCREEN), 8000);
}

} // namespace
