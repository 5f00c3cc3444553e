#include "Eventually.h"
#include "MainInWindow.h"
#include "WindowDriver.h"
#include "app/view/ScreenBase.h"
#include "support/SavedUserData.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The real app in its device window on a fresh install, worked with the
// mouse and the keyboard; the clock is the real one.
struct SettingsScreenDeviceTest : ::testing::Test, MainInWindow {
    void SetUp() override
    {
        ASSERT_TRUE(open());
        driver = std::make_unique<WindowDriver>(*shell, *main);
    }

    std::shared_ptr<SettingsScreen> form() const { return driver->form(); }
    static QLineEdit* editor(const NativeText& input) { return WindowDriver::editor(input); }
    void click(const stage::DisplayObject& object) { driver->click(object); }
    void click(const QString& partName) { driver->click(partName); }
    void choose(const QString& area, int row) { driver->choose(area, row); }
    QString saved(const char* element) const
    {
        const SavedUserData data(storage.path());
        return data.readable() ? data.profile(element) : QStringLiteral("<no file>");
    }

    std::unique_ptr<WindowDriver> driver;
};

TEST_F(SettingsScreenDeviceTest, NamesTypedInTheWindowAreSavedWithTheProfile)
{
    ASSERT_EVENTUALLY(form() != nullptr, 6000);
    QLineEdit* parent = editor(*form()->parentNameInput());
    QLineEdit* baby = editor(*form()->babyNameInput());
    ASSERT_TRUE(parent && baby);
    EXPECT_TRUE(parent->isVisible());
    EXPECT_EQ(parent->text(), QStringLiteral("Your First Name"));

    QTest::mouseClick(parent, Qt::LeftButton);
    ASSERT_EVENTUALLY(parent->hasFocus());
    EXPECT_EQ(parent->text(), QString()); // the prompt makes way
    QTest::keyClicks(parent, QStringLiteral("Ann <b>&amp;\""));
    QTest::keyClick(parent, Qt::Key_Return);
    ASSERT_EVENTUALLY(!parent->hasFocus());

    QTest::mouseClick(baby, Qt::LeftButton);
    ASSERT_EVENTUALLY(baby->hasFocus());
    // Keys past the input's limit are refused.
    const QString longName = QStringLiteral("Leo") + QString(SettingsScreen::NAME_MAX_CHARS, QLatin1Char('n'));
    QTest::keyClicks(baby, longName);
    EXPECT_EQ(baby->text(), longName.left(SettingsScreen::NAME_MAX_CHARS));
    QTest::keyClick(baby, Qt::Key_Return);

    click(QStringLiteral("radioBtnGirl"));
    // While the picker is open the editors give way to their pictures.
    click(QStringLiteral("monthTF"));
    ASSERT_EVENTUALLY(form()->datePicker() && form()->datePicker()->alpha() == 1);
    EXPECT_FALSE(parent->isVisible());
    click(*form()->datePicker()->rows()[0]);
    ASSERT_EVENTUALLY(!form()->datePicker()->visible());
    EXPECT_TRUE(parent->isVisible());
    choose(QStringLiteral("dayTF"), 0);
    choose(QStringLiteral("yearTF"), 0);

    click(QStringLiteral("doneBtn"));
    EXPECT_EVENTUALLY_EQ(saved("firstRun"), QStringLiteral("false"));
    EXPECT_EQ(saved("parentName"), QStringLiteral("Ann <b>&amp;\""));
    EXPECT_EQ(saved("babyName"), longName.left(SettingsScreen::NAME_MAX_CHARS));
    EXPECT_EQ(saved("babyGender"), QStringLiteral("female"));
    const QDate firstOfJanuary(QDate::currentDate().year() - 2, 1, 1);
    EXPECT_EQ(saved("birthday"), QString::number(firstOfJanuary.startOfDay().toMSecsSinceEpoch()));
    // The home screen comes, and the form's editors are gone from the window.
    ASSERT_EVENTUALLY(!main->viewController()->isMoving() && main->viewController()->screenQueue().size() == 1);
    ASSERT_EVENTUALLY(shell->window().findChildren<QLineEdit*>().isEmpty());
}

// Escape stands for the phone's Back key in the window: it closes an open picker, nothing chosen.
TEST_F(SettingsScreenDeviceTest, EscapeClosesAnOpenPickerWithoutChoosing)
{
    ASSERT_EVENTUALLY(form() != nullptr, 6000);
    click(QStringLiteral("monthTF"));
    ASSERT_EVENTUALLY(form()->datePicker() && form()->datePicker()->alpha() == 1);
    QTest::keyClick(&shell->window(), Qt::Key_Escape);
    ASSERT_EVENTUALLY(!form()->datePicker()->visible());
    EXPECT_FALSE(form()->formData().contains(QStringLiteral("Month")));
    QLineEdit* parent = editor(*form()->parentNameInput());
    ASSERT_TRUE(parent);
    ASSERT_EVENTUALLY(parent->isVisible());
}

}
