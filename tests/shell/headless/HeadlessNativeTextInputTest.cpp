/*
 * Tests the text inputs that a headless shell offers in place of the device's own. Inputs are made
 * through the global factory or directly on the shell's collection, which knows which are on
 * screen and which has the focus. Script commands such as focus, type and blur act on them through
 * the shell, while the tests also call the inputs directly. A log records the events raised, so
 * that their order, and their absence, can be checked along with the text and the selection.
 */
#include "ScriptFixture.h"
#include "support/PixelCount.h"

#include "shell/headless/HeadlessNativeTextInput.h"
#include "stage/platform/NativeTextInputFactory.h"

#include <gtest/gtest.h>

using headless::HeadlessNativeTextInput;
using stage::NativeTextInput;

namespace {

// Writes down every event the input raises, by type.
struct EventLog {
    // The handlers hold pointers to this log and to the input, so the log must stay where it was
    // made; the fixture keeps it behind a pointer for that reason.
    explicit EventLog(NativeTextInput& input)
    {
        for (const QString& type : { stage::Events::Change, stage::Events::FocusIn, stage::Events::FocusOut,
                 stage::Events::KeyDown, stage::Events::KeyUp, stage::Events::SoftKeyboardActivating,
                 stage::Events::SoftKeyboardActivate, stage::Events::SoftKeyboardDeactivate }) {
            subscriptions.push_back(input.on(type, [this, &input](stage::Event& e) {
                EXPECT_EQ(e.target(), &input);
                types << e.type();
            }));
        }
    }
    // Hands over the events so far and empties the list, so the next call returns only what came
    // after this one.
    QStringList take() { return std::exchange(types, {}); }

    QStringList types;
    // Kept for as long as the log listens. Declared after the list, so it is destroyed first,
    // while the list the handlers write to still exists.
    std::vector<stage::Subscription> subscriptions;
};

struct HeadlessNativeTextInputTest : ::testing::Test {
    // Made directly on the shell's collection, as a single-line input, then sized and attached. It
    // is on screen when returned, but has no focus.
    std::shared_ptr<HeadlessNativeTextInput> shownInput(QRect viewPort = { 10, 20, 100, 30 })
    {
        auto input = std::make_shared<HeadlessNativeTextInput>(false, f.shell.textInputs());
        input->setViewPort(viewPort);
        input->attach();
        return input;
    }
    // Returns the events since the log was last emptied, so those of direct calls made in between
    // are included. Without a log the list is empty. A script error fails the test but does not
    // stop it.
    QStringList run(const std::string& script)
    {
        const auto result = f.run(script);
        EXPECT_EQ(result.error, QString());
        return log ? log->take() : QStringList();
    }

    ScriptFixture f;
    std::unique_ptr<EventLog> log;
};

// Uses no fixture, since the fixture's own shell would already have installed a factory and the
// first check needs there to be none.
TEST(HeadlessNativeTextInputFactory, TheLatestShellMakesTheInputsWhileItLives)
{
    EXPECT_THROW(stage::NativeTextInputFactory::create(false), std::logic_error);
    {
        ScriptFixture outer;
        {
            // The newer shell takes over the factory: the input must land on its screen and not on
            // the outer one's.
            ScriptFixture inner;
            auto made = std::dynamic_pointer_cast<HeadlessNativeTextInput>(stage::NativeTextInputFactory::create(true));
            ASSERT_NE(made, nullptr);
            EXPECT_TRUE(made->multiline());
            made->setViewPort({ 0, 0, 10, 10 });
            made->attach();
            EXPECT_EQ(inner.shell.textInputs().onScreen().size(), 1u);
            EXPECT_TRUE(outer.shell.textInputs().onScreen().empty());
        }
        // With the inner shell gone, the factory makes inputs for the outer one again.
        auto made = stage::NativeTextInputFactory::create(false);
        made->setViewPort({ 0, 0, 10, 10 });
        made->attach();
        EXPECT_EQ(outer.shell.textInputs().onScreen().size(), 1u);
    }
    EXPECT_FALSE(stage::NativeTextInputFactory::installed());
    EXPECT_THROW(stage::NativeTextInputFactory::create(false), std::logic_error);
}

TEST_F(HeadlessNativeTextInputTest, IsOnScreenOnlyWhenAttachedVisibleAndSized)
{
    // Made by hand rather than with shownInput, to see the input with a size but not yet attached.
    auto input = std::make_shared<HeadlessNativeTextInput>(false, f.shell.textInputs());
    input->setViewPort({ 10, 20, 100, 30 });
    EXPECT_TRUE(f.shell.textInputs().onScreen().empty());

    input->attach();
    ASSERT_EQ(f.shell.textInputs().onScreen().size(), 1u);
    EXPECT_EQ(f.shell.textInputs().onScreen()[0]->screenBounds(), QRectF(10, 20, 100, 30));

    input->setVisible(false);
    EXPECT_TRUE(f.shell.textInputs().onScreen().empty());
    input->setVisible(true);
    // One side of zero is enough to take a visible, attached input off the screen.
    input->setViewPort({ 10, 20, 0, 30 });
    EXPECT_TRUE(f.shell.textInputs().onScreen().empty());
    input->setViewPort({ 5, 5, 50, 20 });
    EXPECT_EQ(f.shell.textInputs().onScreen().size(), 1u);

    input->dispose();
    EXPECT_TRUE(f.shell.textInputs().onScreen().empty());
}

TEST_F(HeadlessNativeTextInputTest, FocusTypeAndBlurRaiseTheKeyboardsEvents)
{
    auto input = shownInput();
    // Made after the input is attached, so the lists below hold only what the scripts cause.
    log = std::make_unique<EventLog>(*input);

    // Focus comes first, then the announcement that the keyboard is about to rise, which a
    // listener may cancel, and then the rise itself.
    EXPECT_EQ(run("focus 0"), (QStringList { "focusIn", "softKeyboardActivating", "softKeyboardActivate" }));
    EXPECT_TRUE(input->hasFocus());
    EXPECT_TRUE(input->softKeyboardUp());
    // A whole type command raises a single change, however long its text. The log listens for key
    // events as well, so this also shows that there are none.
    EXPECT_EQ(run("type Hello there"), QStringList { "change" });
    EXPECT_EQ(run("type !"), QStringList { "change" });
    EXPECT_EQ(input->text(), QStringLiteral("Hello there!"));
    // Focus goes before the keyboard does.
    EXPECT_EQ(run("blur"), (QStringList { "focusOut", "softKeyboardDeactivate" }));
    EXPECT_FALSE(input->hasFocus());
    EXPECT_FALSE(input->softKeyboardUp());
}

TEST_F(HeadlessNativeTextInputTest, CancellingTheKeyboardKeepsItDown)
{
    auto input = shownInput();
    log = std::make_unique<EventLog>(*input);
    auto refuse = input->on(stage::Events::SoftKeyboardActivating, [](stage::Event& e) { e.preventDefault(); });

    // Cancelling stops only the keyboard: the input keeps its focus and still takes text. As the
    // keyboard never rose, the blur reports no deactivation.
    EXPECT_EQ(run("focus 0\ntype x\nblur"), (QStringList { "focusIn", "softKeyboardActivating", "change", "focusOut" }));
}

TEST_F(HeadlessNativeTextInputTest, TypingReplacesTheSelectionWithinTheLimits)
{
    // A maxChars of 0 and an empty restrict mean no limit. The caret is where both ends of the
    // selection must be after typing.
    struct Case {
        QString before;
        int anchor;
        int active;
        std::optional<QString> restrict;
        int maxChars;
        std::string typed;
        QString after;
        int caret;
        bool changed;
    };
    // Anchor 4 and active 1 select "ell" backwards; typing "ipp" gives "Hippo" with the caret at 1
    // + 3 = 4. In the fourth case the selected letters leave first, so "H" and "o" remain and a
    // limit of 5 has room for "ipp" of "ippo". With digits only, "3a4" loses its "a" and the rest
    // goes in. When nothing can go in, the text and the caret stay and there is no change event.
    const Case cases[] = {
        { "Hello", 5, 5, std::nullopt, 0, ", you", "Hello, you", 10, true },
        { "Hello", 0, 0, std::nullopt, 0, "Oh", "OhHello", 2, true },
        { "Hello", 4, 1, std::nullopt, 0, "ipp", "Hippo", 4, true },
        { "Hello", 1, 4, std::nullopt, 5, "ippo", "Hippo", 4, true },
        { "abc", 3, 3, std::nullopt, 4, "def", "abcd", 4, true },
        { "abcd", 2, 2, std::nullopt, 4, "x", "abcd", 2, false },
        { "12", 2, 2, QStringLiteral("0-9"), 0, "3a4", "1234", 4, true },
        { "12", 2, 2, QStringLiteral("0-9"), 0, "abc", "12", 2, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto input = shownInput();
        // The text goes in before the selection, because setting it moves the caret to its end.
        input->setText(c.before);
        input->selectRange(c.anchor, c.active);
        input->setRestrict(c.restrict);
        input->setMaxChars(c.maxChars);
        ASSERT_EQ(f.run("focus 0").error, QString());
        // Made after the focus command, so that command's events are not in the list compared
        // below.
        log = std::make_unique<EventLog>(*input);

        EXPECT_EQ(run("type " + c.typed), c.changed ? QStringList { "change" } : QStringList());
        EXPECT_EQ(input->text(), c.after);
        EXPECT_EQ(input->selectionAnchorIndex(), c.caret);
        EXPECT_EQ(input->selectionActiveIndex(), c.caret);
        // Ends the log while its input still exists; the next case has a new input.
        log.reset();
    }
}

TEST_F(HeadlessNativeTextInputTest, SettingTextMovesTheCaretWithoutAChange)
{
    auto input = shownInput();
    log = std::make_unique<EventLog>(*input);
    input->setText(QStringLiteral("Describe your memory."));
    // The caret goes to the end of the new text, which is 21 characters long.
    EXPECT_EQ(input->selectionActiveIndex(), 21);
    // Indices outside the text are brought to its nearest end: -4 becomes 0 and 99 becomes 21.
    input->selectRange(-4, 99);
    EXPECT_EQ(input->selectionAnchorIndex(), 0);
    EXPECT_EQ(input->selectionActiveIndex(), 21);
    EXPECT_TRUE(log->take().isEmpty());
}

TEST_F(HeadlessNativeTextInputTest, AReadOnlyInputTakesFocusButNoText)
{
    auto input = shownInput();
    input->setText(QStringLiteral("fixed"));
    input->setEditable(false);
    log = std::make_unique<EventLog>(*input);

    // The keyboard rises even for a read-only input. The typing is no script error; it simply
    // raises no change.
    EXPECT_EQ(run("focus 0\ntype more"), (QStringList { "focusIn", "softKeyboardActivating", "softKeyboardActivate" }));
    EXPECT_EQ(input->text(), QStringLiteral("fixed"));
}

// Two inputs need two logs, so this test makes its own and leaves the fixture's unset.
TEST_F(HeadlessNativeTextInputTest, AssignedFocusMovesFromTheOtherInputAndNeedsTheInputShown)
{
    auto first = shownInput({ 0, 0, 100, 30 });
    auto second = shownInput({ 0, 50, 100, 30 });
    EventLog firstLog(*first);
    EventLog secondLog(*second);

    first->assignFocus();
    second->assignFocus();
    // The first input's list ends with its loss of focus, which nobody asked for: it comes from
    // focusing the second.
    EXPECT_EQ(firstLog.take(), (QStringList { "focusIn", "softKeyboardActivating", "softKeyboardActivate", "focusOut", "softKeyboardDeactivate" }));
    EXPECT_EQ(secondLog.take(), (QStringList { "focusIn", "softKeyboardActivating", "softKeyboardActivate" }));
    EXPECT_EQ(f.shell.textInputs().focused(), second.get());
    ASSERT_EQ(f.run("type typed").error, QString());
    EXPECT_EQ(second->text(), QStringLiteral("typed"));

    second->setVisible(false);
    // The change is from the typing above, still in the log. Hiding a focused input takes its
    // focus and lowers the keyboard, with the same events as a blur.
    EXPECT_EQ(secondLog.take(), (QStringList { "change", "focusOut", "softKeyboardDeactivate" }));
    EXPECT_EQ(f.shell.textInputs().focused(), nullptr);
    // A hidden input ignores the request: it raises no events.
    second->assignFocus();
    EXPECT_TRUE(secondLog.take().isEmpty());
}

TEST_F(HeadlessNativeTextInputTest, DisposingIsSilentAndFinal)
{
    auto input = shownInput();
    input->setText(QStringLiteral("gone"));
    ASSERT_EQ(f.run("focus 0").error, QString());
    log = std::make_unique<EventLog>(*input);

    // The input has the focus and the keyboard at this point, yet disposing raises neither of the
    // events that a blur would.
    input->dispose();
    // Calls after disposal do nothing: the text stays empty and the input does not come back on
    // screen.
    input->setText(QStringLiteral("again"));
    input->setVisible(true);

    EXPECT_TRUE(log->take().isEmpty());
    EXPECT_EQ(f.shell.textInputs().focused(), nullptr);
    EXPECT_TRUE(f.shell.textInputs().onScreen().empty());
    EXPECT_EQ(input->text(), QString());
    EXPECT_TRUE(input->drawToImage().isNull());
}

TEST_F(HeadlessNativeTextInputTest, DrawsItsTextInItsColourOnWhite)
{
    auto input = shownInput({ 0, 0, 160, 40 });
    input->setColor(0xCC0000);
    input->setFontSize(26);
    // Counted before there is any text, to show that the red found later comes from the letters.
    EXPECT_EQ(countPixels(input->drawToImage(), isRed), 0);

    input->setText(QStringLiteral("Hello"));
    const QImage picture = input->drawToImage();
    EXPECT_EQ(picture.size(), QSize(160, 40));
    EXPECT_EQ(picture.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_GT(countPixels(picture, isRed), 20);
    // The text starts at the left: nothing red in the right half.
    EXPECT_EQ(countPixels(picture.copy(100, 0, 60, 40), isRed), 0);

    input->setTextAlign(stage::TextAlign::Right);
    // Right-aligned, the text must have left the first 60 columns, where it began before.
    EXPECT_EQ(countPixels(input->drawToImage().copy(0, 0, 60, 40), isRed), 0);

    input->setDisplayAsPassword(true);
    EXPECT_NE(input->drawToImage(), picture);
}

} // namespace
