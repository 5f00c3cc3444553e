/*
 * Drives the native text input through its real Qt widget and checks what the stage side sees of
 * it. The fixture opens a window at half the stage's size, input() puts one input on it, and
 * record() writes its events into a shared list that tests compare with the keys they sent. Keys
 * go straight to the widget, while text, selection and settings go through the input's own
 * methods.
 */
#include "Eventually.h"
#include "shell/qt/DeviceShell.h"
#include "shell/qt/QtNativeTextInput.h"
#include "stage/events/KeyboardEvent.h"
#include "stage/platform/NativeTextInputFactory.h"
#include "support/PixelCount.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct QtNativeTextInputTest : ::testing::Test {
    void SetUp() override
    {
        shell.window().resize(240, 400);
        shell.window().show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell.window()));
        shell.window().activateWindow();
        // Qt gives keyboard focus to widgets in the active window, so the focus checks depend on
        // this.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&shell.window()));
    }

    // An input as the settings screen makes one, on the screen.
    std::shared_ptr<QtNativeTextInput> input(bool multiline = false)
    {
        auto made = std::dynamic_pointer_cast<QtNativeTextInput>(stage::NativeTextInputFactory::create(multiline));
        EXPECT_NE(made, nullptr);
        made->setFontSize(26);
        made->setColor(0x666666);
        made->setViewPort({ 40, 100, 400, 60 });
        made->attach();
        return made;
    }

    // Writes down the input's events by type, with the key of key events.
    void record(stage::NativeTextInput& in)
    {
        for (const QString& type : { stage::Events::Change, stage::Events::FocusIn, stage::Events::FocusOut,
                 stage::Events::KeyDown, stage::Events::KeyUp }) {
            subscriptions.push_back(in.on(type, [this, &in](stage::Event& e) {
                EXPECT_EQ(e.target(), &in);
                // Change and focus events are not KeyboardEvents, so the cast gives null and they
                // are written as the bare type; a typed H gives "keyDown H".
                const auto* key = dynamic_cast<stage::KeyboardEvent*>(&e);
                events << (key ? e.type() + QLatin1Char(' ') + key->text() : e.type());
            }));
        }
    }

    static QRect windowRect(const QtNativeTextInput& in) { return in.widget()->geometry(); }

    DeviceShell shell { QSize(480, 800), 60 };
    QStringList events;
    std::vector<stage::Subscription> subscriptions;
};

TEST_F(QtNativeTextInputTest, SitsWhereTheStageRectangleShowsAsTheWindowResizes)
{
    auto in = input();
    EXPECT_TRUE(in->widget()->isVisible());
    // The scale is 240 / 480 = 0.5: 40, 100, 400 and 60 become 20, 50, 200 and 30, and the font
    // goes from 26 to 13 pixels.
    EXPECT_EQ(windowRect(*in), QRect(20, 50, 200, 30));
    EXPECT_EQ(in->widget()->font().pixelSize(), 13);

    shell.window().resize(480, 800);
    EXPECT_EQ(windowRect(*in), QRect(40, 100, 400, 60));
    EXPECT_EQ(in->widget()->font().pixelSize(), 26);

    // A wide window shows the stage in the middle.
    shell.window().resize(480, 400);
    // The height sets the scale here, 400 / 800 = 0.5, so the stage is 240 wide with a margin of
    // (480 - 240) / 2 = 120 at the left, and x is 120 + 20 = 140.
    EXPECT_EQ(windowRect(*in), QRect(140, 50, 200, 30));

    in->setVisible(false);
    EXPECT_FALSE(in->widget()->isVisible());
}

TEST_F(QtNativeTextInputTest, TypingRaisesKeysAndChangesAndReturnEndsEditing)
{
    auto in = input();
    record(*in);
    in->assignFocus();
    ASSERT_EVENTUALLY(in->widget()->hasFocus());

    QTest::keyClicks(in->widget(), QStringLiteral("Hi"));
    EXPECT_EQ(in->text(), QStringLiteral("Hi"));
    QTest::keyClick(in->widget(), Qt::Key_Return);

    // Return raises no change, and focus goes between its press and release. The keyUp still
    // arrives because QTest sends both to the widget it was given, focused or not.
    EXPECT_EQ(events, (QStringList { "focusIn", "keyDown H", "change", "keyUp H", "keyDown i", "change", "keyUp i",
                          "keyDown \r", "focusOut", "keyUp \r" }));
    EXPECT_FALSE(in->widget()->hasFocus());
    EXPECT_EQ(in->text(), QStringLiteral("Hi"));
}

TEST_F(QtNativeTextInputTest, TypingKeepsToRestrictAndMaxChars)
{
    auto in = input();
    in->setRestrict(QStringLiteral("0-9"));
    in->setMaxChars(3);
    in->assignFocus();
    record(*in);

    // 1, 2 and 3 go in, the letters fail the restrict and the 4 comes when three characters are
    // already there, so there are three changes.
    QTest::keyClicks(in->widget(), QStringLiteral("1a2b34"));

    EXPECT_EQ(in->text(), QStringLiteral("123"));
    EXPECT_EQ(events.count(QStringLiteral("change")), 3);
    EXPECT_EQ(in->selectionActiveIndex(), 3);
    // A refused key leaves the caret where it was, even next to the same character.
    QTest::keyClicks(in->widget(), QStringLiteral("3"));
    EXPECT_EQ(in->text(), QStringLiteral("123"));
    EXPECT_EQ(in->selectionActiveIndex(), 3);
    EXPECT_EQ(events.count(QStringLiteral("change")), 3);

    // In the middle the limit counts the text around the caret.
    in->setMaxChars(4);
    in->selectRange(1, 1);
    // The 9 goes in after the 1 and makes four characters, so the 8 is refused and the caret stays
    // at 2, behind the 9.
    QTest::keyClicks(in->widget(), QStringLiteral("98"));
    EXPECT_EQ(in->text(), QStringLiteral("1923"));
    EXPECT_EQ(in->selectionActiveIndex(), 2);
}

TEST_F(QtNativeTextInputTest, APreventedKeyNeverReachesTheInput)
{
    auto in = input();
    in->assignFocus();
    // The handler runs before the widget takes the key, so preventing its default stops the x,
    // while a and b pass.
    auto refuseX = in->on<stage::KeyboardEvent>(stage::Events::KeyDown, [](stage::KeyboardEvent& key) {
        if (key.keyCode() == Qt::Key_X)
            key.preventDefault();
    });

    QTest::keyClicks(in->widget(), QStringLiteral("axb"));

    EXPECT_EQ(in->text(), QStringLiteral("ab"));
}

TEST_F(QtNativeTextInputTest, SettingTextAndSelectionRaiseNothing)
{
    for (bool multiline : { false, true }) {
        SCOPED_TRACE(multiline);
        auto in = input(multiline);
        events.clear();
        record(*in);

        in->setText(QStringLiteral("Describe your memory."));
        EXPECT_EQ(in->selectionActiveIndex(), 21);
        // The anchor lies behind the active end, and both must come back as given, not sorted.
        in->selectRange(9, 2);
        EXPECT_EQ(in->selectionAnchorIndex(), 9);
        EXPECT_EQ(in->selectionActiveIndex(), 2);

        EXPECT_TRUE(events.isEmpty());
        // The handlers hold this pass's input by reference, and it goes out of scope here.
        subscriptions.clear();
    }
}

TEST_F(QtNativeTextInputTest, TellsTheInputMethodWhatKeyboardToShow)
{
    auto in = input();
    in->setReturnKeyLabel(stage::NativeTextInput::ReturnKeyLabel::Done);
    in->setSoftKeyboardType(stage::NativeTextInput::SoftKeyboardType::Email);
    in->setLocale(QStringLiteral("fr_FR"));

    EXPECT_EQ(in->widget()->inputMethodQuery(Qt::ImEnterKeyType).toInt(), int(Qt::EnterKeyDone));
    EXPECT_EQ(in->widget()->inputMethodQuery(Qt::ImPreferredLanguage).toString(), QStringLiteral("fr_FR"));
    const Qt::InputMethodHints hints = in->widget()->inputMethodHints();
    EXPECT_TRUE(hints & Qt::ImhEmailCharactersOnly);
    EXPECT_TRUE(hints & Qt::ImhNoPredictiveText);
    EXPECT_TRUE(hints & Qt::ImhNoAutoUppercase);

    // Both hints were set without being asked for; turning these two on must take them away again.
    in->setAutoCorrect(true);
    in->setAutoCapitalize(stage::NativeTextInput::AutoCapitalize::Sentence);
    EXPECT_FALSE(in->widget()->inputMethodHints() & Qt::ImhNoPredictiveText);
    EXPECT_FALSE(in->widget()->inputMethodHints() & Qt::ImhNoAutoUppercase);

    in->setDisplayAsPassword(true);
    EXPECT_EQ(static_cast<QLineEdit*>(in->widget())->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(in->widget()->inputMethodHints() & Qt::ImhHiddenText);
}

TEST_F(QtNativeTextInputTest, DrawsItsRealLookAtTheStageSize)
{
    auto in = input();
    in->setColor(0xDD0000);
    const QImage empty = in->drawToImage();
    // The picture has the stage size, 400 by 60, although the widget on the half-size window is
    // 200 by 30.
    EXPECT_EQ(empty.size(), QSize(400, 60));
    EXPECT_EQ(countPixels(empty, isRed), 0);

    in->setText(QStringLiteral("Baby"));

    EXPECT_GT(countPixels(in->drawToImage(), isRed), 20);
}

TEST_F(QtNativeTextInputTest, AMultiLineInputTakesReturnAsANewLine)
{
    auto in = input(true);
    ASSERT_NE(qobject_cast<QPlainTextEdit*>(in->widget()), nullptr);
    in->assignFocus();
    ASSERT_EVENTUALLY(in->widget()->hasFocus());
    record(*in);

    QTest::keyClicks(in->widget(), QStringLiteral("a"));
    QTest::keyClick(in->widget(), Qt::Key_Return);
    QTest::keyClicks(in->widget(), QStringLiteral("b"));

    EXPECT_EQ(in->text(), QStringLiteral("a\nb"));
    EXPECT_TRUE(in->widget()->hasFocus());
    EXPECT_EQ(events.count(QStringLiteral("change")), 3);
    EXPECT_FALSE(events.contains(QStringLiteral("focusOut")));
}

TEST_F(QtNativeTextInputTest, HidingAFocusedInputEndsEditing)
{
    auto in = input();
    in->assignFocus();
    ASSERT_EVENTUALLY(in->widget()->hasFocus());
    record(*in);

    in->setVisible(false);

    EXPECT_EQ(events, QStringList { "focusOut" });
}

TEST_F(QtNativeTextInputTest, DisposingDeletesTheWidgetSilently)
{
    auto in = input();
    in->assignFocus();
    ASSERT_EVENTUALLY(in->widget()->hasFocus());
    record(*in);
    QPointer<QWidget> widget = in->widget();

    in->dispose();
    // A deletion posted with deleteLater waits for the event loop, which the test does not return
    // to, so it is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(widget.isNull());
    EXPECT_EQ(in->widget(), nullptr);
    // Unlike hiding, disposing a focused input raises no focusOut.
    EXPECT_TRUE(events.isEmpty());
    // A disposed input still takes calls: the text is dropped and reads back empty.
    in->setText(QStringLiteral("late"));
    EXPECT_EQ(in->text(), QString());
}

} // namespace
