/*
 * Checks that a text wrapper and the native input it holds behave as one display object. Each test
 * builds an input through the fixture, usually adds it to the stage of a headless shell, and
 * compares the wrapper's own numbers with the native view port, the shell's list of inputs on
 * screen or the pixels of a drawn frame. Expected heights come from measuring a plain text field,
 * so they follow the font that is really loaded. Adding to the stage is what lays the input out,
 * so the geometry checks come after addChild.
 */
#include "app/util/NativeText.h"
#include "support/PixelCount.h"

#include "shell/headless/HeadlessShell.h"
#include "shell/headless/ScriptRunner.h"
#include "stage/display/Bitmap.h"
#include "stage/display/Stage.h"
#include "stage/events/KeyboardEvent.h"
#include "stage/text/TextField.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {

// The font height as the layouts define it: ascent plus descent of "QQQ" in the font.
double sampleFontHeight(double size, const QString& family = QStringLiteral("_sans"))
{
    // The sample never goes on a stage. The format has to be set before the text, because it is
    // the default for text set later.
    stage::TextField sample;
    stage::TextFormat format;
    format.font = family;
    format.size = size;
    sample.setDefaultTextFormat(format);
    sample.setText(QStringLiteral("QQQ"));
    return sample.lineMetrics(0).ascent + sample.lineMetrics(0).descent;
}

// Halves go up, so 92.5 gives 93. Negative halves also go up, so -0.5 gives 0, where std::round
// would give -1.
int roundHalfUp(double value)
{
    return static_cast<int>(std::floor(value + 0.5));
}

// Each test gets its own shell, stage and empty list of inputs, so an input added in one test
// cannot show up in the counts of another.
struct NativeTextTest : ::testing::Test {
    // The stage is 480 wide, so an input placed at x 480 starts just past the right edge.
    static headless::HeadlessOptions options()
    {
        headless::HeadlessOptions o;
        o.size = { 480, 800 };
        return o;
    }

    // A one-line input set up as the screens set theirs, not yet on the display.
    std::shared_ptr<NativeText> input(unsigned lines = 1, double extraHeight = 0)
    {
        // The size 26 has to agree with the one fontHeight is measured at, and with the 26
        // subtracted in the expected native heights.
        auto made = std::make_shared<NativeText>(lines, extraHeight);
        made->setFontFamily(QStringLiteral("_sans"));
        made->setColor(0x666666);
        made->setFontSize(26);
        return made;
    }

    std::vector<headless::HeadlessTextInput*> onScreen() { return shell.textInputs().onScreen(); }

    // Returns the error text of the script, so an empty string means that each command worked. An
    // error names the line of the script it came from.
    QString run(const std::string& script)
    {
        std::istringstream in(script);
        return headless::ScriptRunner(shell).run(in).error;
    }

    // Members are built from top to bottom and destroyed in reverse. The shell writes to this
    // stream, so the stream has to stay declared above it.
    std::ostringstream handOffs;
    headless::HeadlessShell shell { options(), handOffs };
    const double fontHeight = sampleFontHeight(26);
};

TEST_F(NativeTextTest, ASingleLineWithoutBorderIsTheFontHeightPlusFourHigh)
{
    auto text = input();
    shell.stage().addChild(text);

    // The wrapper's height loses its fraction while the native height is rounded. With a font
    // height of 30.2 the wrapper is 34.2 cut to 34, and the native input is 60.4 - 26 = 34.4,
    // rounded to 34.
    EXPECT_EQ(text->height(), static_cast<unsigned>(fontHeight + 4));
    EXPECT_FALSE(text->multiline());
    EXPECT_EQ(text->nativeInput().viewPort().height(), roundHalfUp(2 * fontHeight - 26));
}

TEST_F(NativeTextTest, TheNativeRectangleFollowsLinesExtraHeightWidthAndBorder)
{
    // The first five fields are what the test sets, and the last three are what it expects to read
    // back.
    struct Case {
        unsigned lines;
        double extraHeight;
        double width;
        unsigned border;
        QPointF at;
        unsigned storedWidth;
        unsigned height;
        QRect native;
    };
    const double fh = fontHeight;
    // The wrapper's height is lines times font height, plus 4, plus twice the border, and extra
    // height counts only in the native rectangle. The native input starts one border in from the
    // wrapper and is 2.5 borders narrower than the stored width. In the second row 300.7 is stored
    // as 300, and 300 - 5 gives 295; starting from 300.7 would have rounded to 296. In the third
    // row 100 - 7.5 = 92.5 rounds to 93.
    const Case cases[] = {
        { 1, 26, 394, 0, { 43, 300 }, 394, unsigned(fh + 4), QRect(43, 300, 394, roundHalfUp(2 * (fh + 26) - 26)) },
        { 1, 0, 300.7, 2, { 10, 20 }, 300, unsigned(fh + 8), QRect(12, 22, 295, roundHalfUp(2 * fh - 26)) },
        { 1, 0, 100, 3, { 0, 0 }, 100, unsigned(fh + 10), QRect(3, 3, roundHalfUp(92.5), roundHalfUp(2 * fh - 26)) },
        { 3, 0, 200, 0, { 5, 6 }, 200, unsigned(3 * fh + 4), QRect(5, 6, 200, roundHalfUp((2 * fh - 26) * 3)) },
    };
    for (const Case& c : cases) {
        // The four widths differ, so the width alone tells which row failed.
        SCOPED_TRACE(c.width);
        auto text = input(c.lines, c.extraHeight);
        text->setWidth(c.width);
        text->setBorderThickness(c.border);
        text->setPosition(c.at.x(), c.at.y());
        shell.stage().addChild(text);

        EXPECT_EQ(text->multiline(), c.lines > 1);
        EXPECT_EQ(text->width(), c.storedWidth);
        EXPECT_EQ(text->height(), c.height);
        EXPECT_EQ(text->nativeInput().viewPort(), c.native);
        // Taken off again so that the next row is laid out on a stage without this input.
        shell.stage().removeChild(text.get());
    }
}

TEST_F(NativeTextTest, TheHeightCannotBeSet)
{
    auto text = input();
    shell.stage().addChild(text);
    const unsigned before = text->height();

    // Both ways in are tried, the setter and the property by name. The named property reports
    // success although the value is dropped, so a tween on the height runs without an error and
    // without effect. The scale is checked too, since stretching would be another way to reach
    // 300.
    text->setHeight(300);
    EXPECT_TRUE(text->setNumericProperty(u"height", 300));

    EXPECT_EQ(text->height(), before);
    EXPECT_EQ(text->numericProperty(u"height"), double(before));
    EXPECT_DOUBLE_EQ(text->scaleY(), 1);
}

TEST_F(NativeTextTest, ChangingTheFontSizeLaysOutAgain)
{
    auto text = input();
    shell.stage().addChild(text);

    text->setFontSize(52);

    const double bigger = sampleFontHeight(52);
    // Without this the checks below could pass on an unchanged layout, if both sizes measured the
    // same.
    ASSERT_GT(bigger, fontHeight);
    EXPECT_EQ(text->height(), static_cast<unsigned>(bigger + 4));
    EXPECT_EQ(text->nativeInput().viewPort().height(), roundHalfUp(2 * bigger - 52));
}

TEST_F(NativeTextTest, MovingOffTheDisplayChangesNothingUntilAdded)
{
    auto text = input();
    text->setWidth(200);
    // Off the right edge, as the screens park their inputs during slides.
    text->setX(480);
    text->setY(100);
    // Place and width are only stored so far. The view port stays empty and the height 0 until the
    // wrapper is added.
    EXPECT_TRUE(text->nativeInput().viewPort().isEmpty());
    EXPECT_EQ(text->height(), 0u);

    shell.stage().addChild(text);
    EXPECT_EQ(text->nativeInput().viewPort().topLeft(), QPoint(480, 100));
    text->setX(40);
    EXPECT_EQ(text->nativeInput().viewPort().topLeft(), QPoint(40, 100));
    // While on the display a move goes straight through, and the input on the shell's screen
    // follows as well.
    ASSERT_EQ(onScreen().size(), 1u);
    EXPECT_EQ(onScreen()[0]->screenBounds().topLeft(), QPointF(40, 100));

    shell.stage().removeChild(text.get());
    // Off the display again the native input keeps its last place, y 100, and the stored 500 is
    // applied only when the wrapper is added back.
    text->setY(500);
    EXPECT_EQ(text->nativeInput().viewPort().topLeft(), QPoint(40, 100));
    shell.stage().addChild(text);
    EXPECT_EQ(text->nativeInput().viewPort().topLeft(), QPoint(40, 500));
}

TEST_F(NativeTextTest, TweensReachThePlaceAndTheStoredWidth)
{
    auto text = input();
    shell.stage().addChild(text);

    // The names go through the same setters as direct calls: 150.9 is stored as 150, and the tween
    // reads 150 back rather than the value it wrote.
    EXPECT_TRUE(text->setNumericProperty(u"x", 25));
    EXPECT_TRUE(text->setNumericProperty(u"width", 150.9));

    EXPECT_EQ(text->nativeInput().viewPort().x(), 25);
    EXPECT_EQ(text->numericProperty(u"width"), 150.0);
    EXPECT_EQ(text->nativeInput().viewPort().width(), 150);
}

TEST_F(NativeTextTest, InputEventsAreHeardOnTheNativeInputAndOthersOnTheWrapper)
{
    auto text = input();
    text->setWidth(300);
    shell.stage().addChild(text);
    QStringList heard;
    // The target is the native input and not the wrapper, so a handler that needs the text has to
    // cast to NativeTextInput, as the change handler does.
    auto focusIn = text->on(stage::Events::FocusIn, [&](stage::Event& e) {
        EXPECT_EQ(e.target(), &text->nativeInput());
        heard << QStringLiteral("focusIn");
    });
    auto change = text->on(stage::Events::Change, [&](stage::Event& e) {
        heard << QStringLiteral("change ") + static_cast<stage::NativeTextInput*>(e.target())->text();
    });
    auto focusOut = text->on(stage::Events::FocusOut, [&](stage::Event&) { heard << QStringLiteral("focusOut"); });
    auto own = text->on(QStringLiteral("custom"), [&](stage::Event& e) {
        EXPECT_EQ(e.target(), text.get());
        heard << QStringLiteral("custom");
    });

    // Each type command adds to the text and raises one change carrying the whole text so far,
    // which is why the second one reads Anna and not a.
    ASSERT_EQ(run("focus 0\ntype Ann\ntype a\nblur"), QString());
    stage::Event custom(QStringLiteral("custom"));
    text->dispatchEvent(custom);
    // Events of the input's types raised on the wrapper are not the input's.
    stage::Event wrapperFocus(stage::Events::FocusIn);
    text->dispatchEvent(wrapperFocus);

    EXPECT_EQ(heard, (QStringList { "focusIn", "change Ann", "change Anna", "focusOut", "custom" }));
    // The wrapper holds no listener of its own for this type, because the subscription was passed
    // on to the native input.
    EXPECT_FALSE(text->hasEventListener(stage::Events::FocusIn));

    // Resetting a subscription removes the listener from wherever it was placed, on the native
    // input or on the wrapper.
    focusIn.reset();
    own.reset();
    EXPECT_FALSE(text->nativeInput().hasEventListener(stage::Events::FocusIn));
    EXPECT_FALSE(text->hasEventListener(QStringLiteral("custom")));
}

TEST_F(NativeTextTest, TypedListenersAreRoutedToo)
{
    auto text = input();
    int keys = 0;
    auto sub = text->on<stage::KeyboardEvent>(stage::Events::KeyDown, [&](stage::KeyboardEvent&) { ++keys; });
    stage::KeyboardEvent key(stage::Events::KeyDown, Qt::Key_A, QStringLiteral("a"));
    text->nativeInput().dispatchEvent(key);
    // This event has the key-down type but is not a KeyboardEvent. The typed listener has to skip
    // it, so the count stays at 1.
    stage::Event notAKey(stage::Events::KeyDown);
    text->nativeInput().dispatchEvent(notAKey);

    EXPECT_EQ(keys, 1);
    EXPECT_FALSE(text->hasEventListener(stage::Events::KeyDown));
}

TEST_F(NativeTextTest, TheWrapperAndTheInputShowAndHideTogether)
{
    auto text = input();
    text->setWidth(200);
    shell.stage().addChild(text);

    // The shell's list shows whether the native input itself is hidden, which the wrapper's own
    // flag could not tell.
    text->setVisible(false);
    EXPECT_FALSE(text->visible());
    EXPECT_TRUE(onScreen().empty());
    text->setVisible(true);
    EXPECT_TRUE(text->visible());
    EXPECT_EQ(onScreen().size(), 1u);
}

// Code that holds the wrapper as a plain display object (tweens, layouts, the
// headless driver) moves, shows, measures and listens to the same thing.
TEST_F(NativeTextTest, ThroughItsBaseItIsTheSameWrapper)
{
    auto text = input();
    text->setWidth(200);
    shell.stage().addChild(text);
    // Calls through this reference reach the wrapper's versions only if they are virtual. A setter
    // that merely hid the base one would move the wrapper and leave the native input behind.
    stage::DisplayObject& plain = *text;

    plain.setPosition(30, 60);
    EXPECT_EQ(text->nativeInput().viewPort().topLeft(), QPoint(30, 60));
    plain.setX(35);
    plain.setY(65);
    EXPECT_EQ(text->nativeInput().viewPort().topLeft(), QPoint(35, 65));
    EXPECT_EQ(plain.width(), 200);
    EXPECT_EQ(plain.height(), text->height());

    plain.setVisible(false);
    EXPECT_TRUE(onScreen().empty());
    plain.setVisible(true);
    EXPECT_EQ(onScreen().size(), 1u);

    int focused = 0;
    // The same holds for listening: a subscription made through the dispatcher base must still
    // land on the native input.
    stage::EventDispatcher& dispatcher = *text;
    auto focusIn = dispatcher.on(stage::Events::FocusIn, [&](stage::Event&) { ++focused; });
    ASSERT_EQ(run("focus 0"), QString());
    EXPECT_EQ(focused, 1);
    EXPECT_TRUE(text->nativeInput().hasEventListener(stage::Events::FocusIn));
}

TEST_F(NativeTextTest, TheBorderIsDrawnAroundTheInput)
{
    auto text = input();
    text->setWidth(300);
    text->setPosition(20, 40);
    text->setBorderColor(0x0000FF);
    text->setBorderCornerSize(10);
    text->setBorderThickness(4);
    shell.stage().addChild(text);
    // Half the height below the top at y 40, so the samples on the left and right sides stay clear
    // of the rounded corners.
    const int middle = 40 + int(text->height()) / 2;

    const QImage framed = shell.frame();
    EXPECT_TRUE(isBlue(framed.pixel(20, middle)));
    // The box covers x 20 to 319, so x 316 is the innermost column of a right border 4 thick. Blue
    // here shows that the border grows inwards.
    EXPECT_TRUE(isBlue(framed.pixel(20 + 300 - 4, middle)));
    EXPECT_TRUE(isBlue(framed.pixel(150, 40)));
    // The area checked lies 10 pixels inside the box on its left, top and bottom sides, past both
    // the border and the corner rounding, so a filled box would fail here.
    EXPECT_EQ(countPixels(framed, QRect(30, 50, 250, int(text->height()) - 20), isBlue), 0);
    // A sharp corner would reach the very corner point.
    EXPECT_FALSE(isBlue(framed.pixel(19, 39)));

    text->setBorderThickness(0);
    EXPECT_EQ(countPixels(shell.frame(), QRect(0, 0, 480, 200), isBlue), 0);
}

TEST_F(NativeTextTest, FreezingShowsAPictureOfTheTextInPlaceOfTheInput)
{
    auto text = input();
    text->setColor(0xDD0000);
    text->setWidth(300);
    text->setBorderThickness(2);
    text->setPosition(20, 40);
    text->setText(QStringLiteral("Baby"));
    shell.stage().addChild(text);
    // Read before freezing, to serve as the one area where red pixels are counted before, during
    // and after.
    const QRect native = text->nativeInput().viewPort();
    // The stage never draws the system's input itself.
    ASSERT_EQ(countPixels(shell.frame(), native, isRed), 0);

    text->freeze();

    EXPECT_TRUE(text->frozen());
    EXPECT_TRUE(onScreen().empty());
    // The picture is the last child and so is drawn on top. Its position is relative to the
    // wrapper, so (2, 2) is the border thickness.
    auto picture = std::dynamic_pointer_cast<stage::Bitmap>(text->childAt(text->numChildren() - 1));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->position(), QPointF(2, 2));
    EXPECT_EQ(picture->bitmapData()->image().size(), native.size());
    const QImage frozen = shell.frame();
    // A loose limit, because the exact number of red pixels depends on how the font is drawn.
    EXPECT_GT(countPixels(frozen, native, isRed), 20);
    // The right and bottom of a QRect are its last column and row, so this pixel lies one in from
    // the corner, where the short text does not reach.
    EXPECT_EQ(frozen.pixel(native.right() - 1, native.bottom() - 1), qRgb(255, 255, 255));

    // Showing the wrapper again while frozen keeps the input under its picture.
    text->setVisible(false);
    text->setVisible(true);
    EXPECT_TRUE(onScreen().empty());

    text->unfreeze();
    EXPECT_FALSE(text->frozen());
    // No child is left even though the border is 2 thick, so the border is not a child and the
    // picture was the only one.
    EXPECT_EQ(text->numChildren(), 0);
    EXPECT_EQ(onScreen().size(), 1u);
    EXPECT_EQ(countPixels(shell.frame(), native, isRed), 0);
}

TEST_F(NativeTextTest, UnfreezingWithoutFreezingDoesNothing)
{
    auto text = input();
    text->setWidth(200);
    shell.stage().addChild(text);

    text->unfreeze();

    EXPECT_FALSE(text->frozen());
    EXPECT_EQ(text->numChildren(), 0);
    EXPECT_EQ(onScreen().size(), 1u);
}

TEST_F(NativeTextTest, DisposingTakesTheInputOffTheScreen)
{
    auto text = input();
    text->setWidth(200);
    shell.stage().addChild(text);
    // Focus is given first, so the failing type command at the end shows that disposing also took
    // the focus away.
    ASSERT_EQ(run("focus 0"), QString());

    text->dispose();

    EXPECT_TRUE(text->nativeInput().disposed());
    EXPECT_TRUE(onScreen().empty());
    EXPECT_EQ(run("type late"), QStringLiteral("line 1: type: no native text input has focus"));
}

TEST_F(NativeTextTest, PassesItsSettingsToTheNativeInput)
{
    auto text = input();
    text->setAutoCapitalize(stage::NativeTextInput::AutoCapitalize::Sentence);
    text->setAutoCorrect(true);
    text->setReturnKeyLabel(stage::NativeTextInput::ReturnKeyLabel::Done);
    text->setSoftKeyboardType(stage::NativeTextInput::SoftKeyboardType::Email);
    text->setMaxChars(12);
    text->setRestrict(QStringLiteral("a-z"));
    text->setTextAlign(stage::TextAlign::Center);
    text->setLocale(QStringLiteral("fr"));
    text->setText(QStringLiteral("Describe your memory."));
    // The range 0 to 8 covers the word Describe, with the anchor at its start and the active end
    // after its last letter.
    text->selectRange(0, 8);

    const stage::NativeTextInput::Settings& s = text->nativeInput().settings();
    EXPECT_EQ(s.autoCapitalize, stage::NativeTextInput::AutoCapitalize::Sentence);
    EXPECT_TRUE(s.autoCorrect);
    EXPECT_EQ(s.color, 0x666666u);
    EXPECT_EQ(s.fontFamily, QStringLiteral("_sans"));
    EXPECT_EQ(s.fontSize, 26);
    EXPECT_EQ(s.returnKeyLabel, stage::NativeTextInput::ReturnKeyLabel::Done);
    EXPECT_EQ(s.softKeyboardType, stage::NativeTextInput::SoftKeyboardType::Email);
    EXPECT_EQ(s.maxChars, 12);
    EXPECT_EQ(s.restrict, QStringLiteral("a-z"));
    EXPECT_EQ(s.textAlign, stage::TextAlign::Center);
    EXPECT_EQ(s.locale, QStringLiteral("fr"));
    // The text has 21 characters, with spaces and a capital, yet it comes back whole after a limit
    // of 12 and a restriction to a-z. Neither setting applies to text set from code.
    EXPECT_EQ(text->text(), QStringLiteral("Describe your memory."));
    EXPECT_EQ(text->selectionAnchorIndex(), 0);
    EXPECT_EQ(text->selectionActiveIndex(), 8);
}

} // namespace
