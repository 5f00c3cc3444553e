/*
 * Lays out text in TextField objects and checks the line metrics, box and painted pixels that come
 * out. Expected sizes are mostly derived from the field's own metrics, so the sums don't depend on
 * the exact measures of an installed font. A gutter of 2 on each side runs through them, which
 * makes a fitted box 4 larger than its text. Drawing tests paint the field on a white image and
 * count pixels or find the columns that hold ink. Others cover markup, the strings read back, when
 * a layout is redone and when the stage needs a repaint.
 */
#include "stage/text/TextField.h"

#include "TextTestSupport.h"
#include "stage/core/RunLoop.h"
#include "stage/display/Stage.h"

#include <gtest/gtest.h>

using namespace stage;
using namespace stage::testing;

namespace {
// A field set up the way the app's factory does: 100 x 20, wrapped, grows from the left.
std::shared_ptr<TextField> wrappedField(std::shared_ptr<const StyleSheet> sheet, const QString& markup, double width = 100)
{
    // The height of 20 is just a starting value: with AutoSize::Left the box grows to the text, as
    // TwoLineField checks. The markup goes in last, when the width, wrapping and style sheet it is
    // laid out with are already set.
    auto field = std::make_shared<TextField>();
    field->setWidth(width);
    field->setHeight(20);
    field->setAutoSize(AutoSize::Left);
    field->setMultiline(true);
    field->setWordWrap(true);
    field->setAntiAliasType(AntiAliasType::Advanced);
    field->setStyleSheet(std::move(sheet));
    field->setHtmlText(markup);
    return field;
}

std::shared_ptr<StyleSheet> sheetWith(const QString& selector, const Style& style)
{
    auto sheet = std::make_shared<StyleSheet>();
    sheet->setStyle(selector, style);
    return sheet;
}

// Leaves out the leading, which LineMetrics::height includes. The difference matters for the last
// line of a field, whose leading is not part of the text height.
double lineInkHeight(const LineMetrics& m)
{
    return m.ascent + m.descent;
}
}

// The parameter is the leading given to the style of both lines.
class TwoLineField : public ::testing::TestWithParam<double> { };

TEST_P(TwoLineField, IsExactlyAsHighAsItsTwoLinesAndTheGutter)
{
    Style body = classStyle(20, "#666666");
    body.leading = GetParam();
    const auto field = wrappedField(sheetWith(QStringLiteral(".body"), body), QStringLiteral("<p class=\"body\">first</p><p class=\"body\">second</p>"));

    ASSERT_EQ(field->numLines(), 2);
    const LineMetrics first = field->lineMetrics(0);
    const LineMetrics second = field->lineMetrics(1);
    EXPECT_DOUBLE_EQ(first.leading, GetParam());
    EXPECT_DOUBLE_EQ(first.height, lineInkHeight(first) + GetParam());
    // Leading counts between lines but not below the last one. With a leading of 4 and lines of
    // ascent plus descent h, the text is (h + 4) + h high, not 2 * (h + 4).
    EXPECT_DOUBLE_EQ(field->textHeight(), first.height + lineInkHeight(second));
    EXPECT_DOUBLE_EQ(field->boxHeight(), field->textHeight() + 4);
    EXPECT_DOUBLE_EQ(field->height(), field->textHeight() + 4);
    EXPECT_DOUBLE_EQ(field->boxWidth(), 100);
    // The box has grown from the height of 20 that was set, and it must do so by getting larger,
    // not by stretching the drawing.
    EXPECT_DOUBLE_EQ(field->scaleY(), 1);
}

// 0 gives the plain sum of two lines; 4 shows that leading is added once for two lines.
INSTANTIATE_TEST_SUITE_P(Leading, TwoLineField, ::testing::Values(0.0, 4.0));

TEST(TextField, WrappedLineIsTheSameHeightAsABrokenOne)
{
    const auto sheet = sheetWith(QStringLiteral(".body"), classStyle(20, "#666666"));
    // Measured at 400, wide enough to keep both words on one line, to get a width that does not
    // depend on the font.
    const double oneLine = wrappedField(sheet, QStringLiteral("<p class=\"body\">bathtime cuddles</p>"), 400)->textWidth();
    // Three quarters of the full line, plus the gutter, has room for either word but not for both.
    // If the line measures 160, the field is 124 wide and leaves 120 for text.
    const double width = oneLine * 0.75 + 4;
    const auto wrapped = wrappedField(sheet, QStringLiteral("<p class=\"body\">bathtime cuddles</p>"), width);
    const auto broken = wrappedField(sheet, QStringLiteral("<p class=\"body\">bathtime<br>cuddles</p>"), width);
    ASSERT_EQ(wrapped->numLines(), 2);
    // A break made by wrapping and one made by a br tag must give the same height, so neither may
    // add spacing of its own.
    EXPECT_DOUBLE_EQ(wrapped->boxHeight(), broken->boxHeight());
}

// If 37.5 were rounded to a whole pixel size, its measures would equal those of 37 or 38 and one
// of each pair of comparisons would fail. The widths must differ by more than 1, so that a tiny
// rounding difference can't pass for a real step.
TEST(TextField, FractionalPixelSizesAreKept)
{
    auto measure = [](double size) {
        TextField field;
        field.setDefaultTextFormat(arial(size));
        field.setAutoSize(AutoSize::Left);
        field.setText(QStringLiteral("Bath time for baby"));
        return std::pair { field.textWidth(), field.lineMetrics(0).ascent };
    };
    const auto [w37, a37] = measure(37);
    const auto [w375, a375] = measure(37.5);
    const auto [w38, a38] = measure(38);
    EXPECT_LT(w37 + 1, w375);
    EXPECT_LT(w375 + 1, w38);
    EXPECT_LT(a37, a375);
    EXPECT_LT(a375, a38);
}

TEST(TextField, FontHeightOfQQQIsTheFontsAscentAndDescent)
{
    auto fontHeight = [](double size, const QString& sample) {
        TextField field;
        TextFormat format;
        format.font = QStringLiteral("_sans");
        format.size = size;
        field.setDefaultTextFormat(format);
        field.setText(sample);
        // An EXPECT works inside this lambda, where an ASSERT would not compile: ASSERT returns
        // without a value and the lambda returns a double.
        EXPECT_EQ(field.numLines(), 1);
        const LineMetrics line = field.lineMetrics(0);
        return line.ascent + line.descent;
    };
    const double qqq = fontHeight(26, QStringLiteral("QQQ"));
    // Font metrics, not the ink of the glyphs: a line of dots is as high.
    EXPECT_DOUBLE_EQ(qqq, fontHeight(26, QStringLiteral("...")));
    // The height must lie between 26 and 36.4, so it is neither the bare font size nor a height
    // with generous line spacing.
    EXPECT_GT(qqq, 26);
    EXPECT_LT(qqq, 26 * 1.4);
    // Twice the size gives twice the height, with 0.1 left for rounding in the font metrics.
    EXPECT_NEAR(fontHeight(52, QStringLiteral("QQQ")), 2 * qqq, 0.1);
}

TEST(TextField, SingleLineAutoSizedFieldIsFontHeightPlusGutter)
{
    TextField field;
    field.setDefaultTextFormat(arial(26));
    field.setAutoSize(AutoSize::Left);
    field.setText(QStringLiteral("QQQ"));
    const LineMetrics line = field.lineMetrics(0);
    EXPECT_DOUBLE_EQ(field.boxHeight(), line.ascent + line.descent + 4);
    EXPECT_DOUBLE_EQ(field.boxWidth(), field.textWidth() + 4);
    // Text starts after the left half of the 4 that the box is wider than the text.
    EXPECT_DOUBLE_EQ(line.x, 2);
}

TEST(TextField, ShowsDecodedEntities)
{
    TextField field;
    // Covers decimal, hexadecimal and named entities: 174 is U+00AE, 8211 is U+2013 and x2019 is
    // already hexadecimal. The escaped b tag must come out as the visible characters <b>, so
    // decoded text must not be parsed for tags a second time.
    field.setHtmlText(QStringLiteral("Club&#174; 0&#8211;3 &amp; &lt;b&gt; baby&#x2019;s"));
    EXPECT_EQ(field.text(), QString::fromUtf8("Club\u00AE 0\u20133 & <b> baby\u2019s"));
    EXPECT_EQ(field.numLines(), 1);
}

// Markup that can't be parsed falls back to the raw string, unchanged and on one line. The pixel
// count then shows that the fallback is painted as well as returned by text().
TEST(TextField, BadMarkupIsShownAsText)
{
    TextField field;
    field.setAutoSize(AutoSize::Left);
    const QString junk = QStringLiteral("<p class=\"x\" <<a href=");
    field.setHtmlText(junk);
    EXPECT_EQ(field.text(), junk);
    EXPECT_EQ(field.numLines(), 1);
    const QImage image = paintOnWhite(field, QSize(400, 40));
    EXPECT_GT(countPixels(image, image.rect(), isInk), 20);
}

TEST(TextField, ClassStylesSetSizeColourAndWeight)
{
    // The three classes differ so that each comparison isolates one property: big and smallBold
    // share the weight and differ in size, small and smallBold share the size and differ in
    // weight.
    auto sheet = std::make_shared<StyleSheet>();
    sheet->setStyle(QStringLiteral(".big"), classStyle(40, "#ff0000", "bold"));
    sheet->setStyle(QStringLiteral(".small"), classStyle(20, "#0000ff"));
    sheet->setStyle(QStringLiteral(".smallBold"), classStyle(20, "#0000ff", "bold"));
    const auto field = wrappedField(sheet, QStringLiteral("<p class=\"big\">Play</p><p class=\"small\">Play</p><p class=\"smallBold\">Play</p>"), 400);

    ASSERT_EQ(field->numLines(), 3);
    const LineMetrics big = field->lineMetrics(0);
    const LineMetrics small = field->lineMetrics(1);
    const LineMetrics bold = field->lineMetrics(2);
    EXPECT_NEAR(lineInkHeight(big), 2 * lineInkHeight(small), 0.1);
    // Compared with the bold small line, because bold glyphs are wider and the regular line would
    // not be half as wide.
    EXPECT_NEAR(big.width, 2 * bold.width, 1);
    EXPECT_GT(bold.width, small.width + 1);

    const QImage image = paintOnWhite(*field, QSize(400, static_cast<int>(field->boxHeight()) + 1));
    // Blended glyph edges match neither test: red at half coverage on white is about (255, 128,
    // 128), and its green is above the limit of 100. That is what allows the counts of the wrong
    // colour to be exactly 0.
    auto reddish = [](QColor c) { return c.red() > 150 && c.green() < 100 && c.blue() < 100; };
    auto bluish = [](QColor c) { return c.blue() > 150 && c.red() < 100 && c.green() < 100; };
    const QRect firstLine(0, 2, 400, static_cast<int>(big.height));
    // The first line starts at 2, below the top gutter. The extra 1 skips the row that both lines
    // may share after truncation: with a height of 45.9 the first area covers rows 2 to 46 and
    // this one starts at 48.
    const QRect otherLines(0, static_cast<int>(2 + big.height) + 1, 400, static_cast<int>(small.height + bold.height));
    EXPECT_GT(countPixels(image, firstLine, reddish), 50);
    EXPECT_EQ(countPixels(image, firstLine, bluish), 0);
    EXPECT_GT(countPixels(image, otherLines, bluish), 50);
    EXPECT_EQ(countPixels(image, otherLines, reddish), 0);
}

TEST(TextField, EachParagraphKeepsItsOwnAlignment)
{
    auto sheet = std::make_shared<StyleSheet>();
    sheet->setStyle(QStringLiteral(".left"), classStyle(20, "#000000"));
    sheet->setStyle(QStringLiteral(".centred"), classStyle(20, "#000000", "normal", TextAlign::Center));
    sheet->setStyle(QStringLiteral(".right"), classStyle(20, "#000000", "normal", TextAlign::Right));
    const auto field = wrappedField(sheet, QStringLiteral("<p class=\"left\">one</p><p class=\"centred\">two</p><p class=\"right\">three</p>"), 300);

    ASSERT_EQ(field->numLines(), 3);
    const LineMetrics left = field->lineMetrics(0);
    const LineMetrics centred = field->lineMetrics(1);
    const LineMetrics right = field->lineMetrics(2);
    EXPECT_DOUBLE_EQ(left.x, 2);
    // A field 300 wide keeps its text between 2 and 298, so the middle is at 150 and the right
    // edge at 298.
    EXPECT_NEAR(centred.x + centred.width / 2, 150, 0.01);
    EXPECT_NEAR(right.x + right.width, 298, 0.01);

    // And the drawing agrees.
    const QImage image = paintOnWhite(*field, QSize(300, static_cast<int>(field->boxHeight()) + 1));
    const double middleTop = 2 + left.height;
    // One row is left off at each end so that ink from the neighbouring lines can't widen the
    // range that is found.
    const auto [from, to] = inkColumns(image, static_cast<int>(middleTop) + 1, static_cast<int>(middleTop + centred.height) - 1);
    // The tolerance is 3 rather than 0.01 because ink is found in whole pixels and a glyph need
    // not fill the width it is measured with.
    EXPECT_NEAR((from + to) / 2.0, 150, 3);
    const auto rightInk = inkColumns(image, static_cast<int>(middleTop + centred.height) + 1, static_cast<int>(field->boxHeight()) - 1);
    EXPECT_NEAR(rightInk.second, 298, 3);
}

TEST(TextField, WordWrapAtANarrowerWidthGivesMoreLines)
{
    const QString words = QStringLiteral("Lay your baby on a soft blanket and sing a song you both like");
    auto linesAt = [&](double width, bool wrap) {
        TextField field;
        field.setDefaultTextFormat(arial(20));
        field.setWidth(width);
        field.setWordWrap(wrap);
        field.setText(words);
        // Each wrapped line has to fit between the gutters, hence width - 4. An unwrapped line may
        // be longer than the field, so the check is skipped when wrap is false.
        for (int i = 0; wrap && i < field.numLines(); ++i)
            EXPECT_LE(field.lineMetrics(i).width, width - 4) << "line " << i;
        return field.numLines();
    };
    const int wide = linesAt(400, true);
    const int narrow = linesAt(150, true);
    EXPECT_GE(wide, 2);
    EXPECT_GT(narrow, wide);
    // Without wrapping the width has no influence on the line count: the same 150 that breaks the
    // text above leaves it on one line.
    EXPECT_EQ(linesAt(150, false), 1);
}

// An auto-size mode together with the rule for which edge stays put when the box takes on the
// width of its text.
struct EdgeCase {
    AutoSize mode;
    // Works out the new x from the old x, the old box width and the fitted width. With x 100, a
    // box of 300 and a fitted width of 60, Left stays at 100, Center moves to 220 and Right to
    // 340.
    double expectedLeft(double x, double boxWidth, double fitted) const
    {
        switch (mode) {
        case AutoSize::Center:
            return x + (boxWidth - fitted) / 2;
        case AutoSize::Right:
            return x + boxWidth - fitted;
        default:
            return x;
        }
    }
};

class AutoSizeEdges : public ::testing::TestWithParam<EdgeCase> { };

TEST_P(AutoSizeEdges, UnwrappedFieldFitsTheTextKeepingItsEdge)
{
    TextField field;
    field.setDefaultTextFormat(arial(20));
    field.setX(100);
    field.setWidth(300);
    field.setText(QStringLiteral("short"));
    // Switched on after the text is there, so the box of 300 has to shrink at this point and x has
    // to move with it.
    field.setAutoSize(GetParam().mode);

    const double fitted = field.textWidth() + 4;
    EXPECT_DOUBLE_EQ(field.boxWidth(), fitted);
    EXPECT_DOUBLE_EQ(field.x(), GetParam().expectedLeft(100, 300, fitted));
    EXPECT_DOUBLE_EQ(field.boxHeight(), field.textHeight() + 4);

    // Growing keeps the same edge.
    const double left = field.x();
    field.setText(QStringLiteral("a much longer text"));
    const double grown = field.textWidth() + 4;
    EXPECT_DOUBLE_EQ(field.boxWidth(), grown);
    // The fitted box, not the original one of 300, is the starting point now. With Center, a box
    // of 60 at 220 that grows to 160 moves to 170, and its middle stays at 250.
    EXPECT_DOUBLE_EQ(field.x(), GetParam().expectedLeft(left, fitted, grown));
}

INSTANTIATE_TEST_SUITE_P(Modes, AutoSizeEdges, ::testing::Values(EdgeCase { AutoSize::Left }, EdgeCase { AutoSize::Center }, EdgeCase { AutoSize::Right }));

// With word wrap the width is an input to the layout, so auto-sizing may change the height alone.
// Center and Right therefore have nothing to shift, and x stays at 50.
TEST(TextField, WrappedAutoSizedFieldKeepsWidthAndPositionWhateverTheMode)
{
    for (AutoSize mode : { AutoSize::Left, AutoSize::Center, AutoSize::Right }) {
        TextField field;
        field.setDefaultTextFormat(arial(20));
        field.setX(50);
        field.setWidth(120);
        field.setWordWrap(true);
        field.setAutoSize(mode);
        field.setText(QStringLiteral("words enough to wrap onto more lines"));
        EXPECT_DOUBLE_EQ(field.boxWidth(), 120);
        EXPECT_DOUBLE_EQ(field.x(), 50);
        EXPECT_GT(field.numLines(), 1);
        EXPECT_DOUBLE_EQ(field.boxHeight(), field.textHeight() + 4);
    }
}

TEST(TextField, WithoutAutoSizeTheBoxStaysAsSet)
{
    TextField field;
    field.setWidth(80);
    field.setHeight(30);
    field.setText(QStringLiteral("much longer than eighty pixels of text"));
    EXPECT_DOUBLE_EQ(field.boxWidth(), 80);
    EXPECT_DOUBLE_EQ(field.boxHeight(), 30);
    EXPECT_EQ(field.contentBounds(), QRectF(0, 0, 80, 30));
    // Setting a width changes the box and leaves the scale at 1, although the text is wider than
    // the box.
    EXPECT_DOUBLE_EQ(field.scaleX(), 1);
    // The hit area is the box: (79, 29) is just inside 80 x 30, while 81 is outside even though
    // the text would reach further.
    EXPECT_TRUE(field.hitTestLocal(QPointF(79, 29), HitTestMode::Shape));
    EXPECT_FALSE(field.hitTestLocal(QPointF(81, 10), HitTestMode::Shape));
}

TEST(TextField, PaintingIsClippedToAFixedBox)
{
    TextField field;
    field.setDefaultTextFormat(arial(20));
    field.setWidth(60);
    field.setHeight(30);
    field.setText(QStringLiteral("WWWWWWWWWWWWWWWW"));
    const QImage fixed = paintOnWhite(field, QSize(400, 40));
    // Ink inside the box has to be there too; otherwise a field that paints nothing would pass the
    // next check.
    EXPECT_GT(countPixels(fixed, QRect(0, 0, 60, 30), isInk), 50);
    EXPECT_EQ(countPixels(fixed, QRect(60, 0, 340, 40), isInk), 0);

    // The same text, now in a box that fits it, does reach past 60. This shows that the fixed box
    // was what cut it off.
    field.setAutoSize(AutoSize::Left);
    const QImage fitted = paintOnWhite(field, QSize(400, 40));
    EXPECT_GT(countPixels(fitted, QRect(60, 0, 340, 40), isInk), 50);
}

TEST(TextField, TextColourOverridesEveryRun)
{
    auto sheet = sheetWith(QStringLiteral(".red"), classStyle(30, "#ff0000"));
    // One paragraph takes its colour from the style sheet and the other has no class, so the
    // override is tried on both kinds of run.
    const auto field = wrappedField(sheet, QStringLiteral("<p class=\"red\">Hello</p><p>there</p>"), 200);
    field->setTextColor(0x00aa00);
    EXPECT_EQ(field->textColor(), 0x00aa00u);
    const QImage image = paintOnWhite(*field, QSize(200, static_cast<int>(field->boxHeight()) + 1));
    EXPECT_GT(countPixels(image, image.rect(), [](QColor c) { return c.green() > 120 && c.red() < 80 && c.blue() < 80; }), 50);
    // No red may remain from the style sheet's colour.
    EXPECT_EQ(countPixels(image, image.rect(), [](QColor c) { return c.red() > 150 && c.green() < 100; }), 0);
}

TEST(TextField, SingleLineFieldRunsMarkupParagraphsTogether)
{
    TextField field;
    field.setHtmlText(QStringLiteral("<p>one</p><p>two</p>"));
    EXPECT_EQ(field.numLines(), 1);
    EXPECT_EQ(field.text(), QStringLiteral("onetwo"));
    // The second line can only appear if the field still has the paragraph structure, so turning
    // multiline on must lay out from the markup and not from the joined text "onetwo".
    field.setMultiline(true);
    EXPECT_EQ(field.numLines(), 2);
    EXPECT_EQ(field.text(), QStringLiteral("one\rtwo"));
}

TEST(TextField, PlainTextReadsBackWithCarriageReturnsAndAsEscapedMarkup)
{
    TextField field;
    field.setText(QStringLiteral("a < b\nc"));
    // A newline in plain text breaks the line even though multiline was not turned on, unlike the
    // paragraphs of markup in the test above.
    EXPECT_EQ(field.numLines(), 2);
    EXPECT_EQ(field.text(), QStringLiteral("a < b\rc"));
    // Markup reads back with the newline as it was set, while text() turns it into a carriage
    // return.
    EXPECT_EQ(field.htmlText(), QStringLiteral("a &lt; b\nc"));
}

TEST(TextField, EmptyAutoSizedFieldKeepsItsWidthAndIsTheGutterHigh)
{
    TextField field;
    field.setWidth(120);
    field.setAutoSize(AutoSize::Right);
    EXPECT_EQ(field.numLines(), 1);
    // An empty text does not shrink the box to its gutter. If it did, the Right mode would move x
    // from 0 to 116.
    EXPECT_DOUBLE_EQ(field.boxWidth(), 120);
    EXPECT_DOUBLE_EQ(field.x(), 0);
    EXPECT_DOUBLE_EQ(field.boxHeight(), 4);
    // The empty field still reports one line that has the ascent of its font, although that line
    // adds nothing to the box height of 4.
    EXPECT_GT(field.lineMetrics(0).ascent, 0);
    // An index past the last line gives metrics of zero height instead of failing.
    EXPECT_EQ(field.lineMetrics(5).height, 0);
}

// Counts layouts around changes that need one and changes that don't. Moving the field, changing
// its height, setting equal markup and painting must all reuse the layout that is there.
TEST(TextField, LaysOutAgainOnlyWhenTextFormatSheetOrWidthChange)
{
    auto sheet = sheetWith(QStringLiteral(".body"), classStyle(20, "#666666"));
    TextField field;
    field.setStyleSheet(sheet);
    field.setHtmlText(QStringLiteral("<p class=\"body\">text</p>"));
    // Reading a measure makes sure the first layout is done before the count is taken.
    field.textHeight();
    const auto count = field.layoutCount();

    field.textWidth();
    field.setX(40);
    field.setHeight(60);
    field.setHtmlText(QStringLiteral("<p class=\"body\">text</p>"));
    paintOnWhite(field, QSize(100, 100));
    EXPECT_EQ(field.layoutCount(), count);

    field.setWidth(150);
    // The read makes sure that a layout put off until it is needed has happened before the count
    // is compared.
    field.numLines();
    EXPECT_EQ(field.layoutCount(), count + 1);
    field.setDefaultTextFormat(arial(30));
    field.numLines();
    EXPECT_EQ(field.layoutCount(), count + 2);

    const double before = field.textHeight();
    // The sheet is changed in place and no setter of the field is called, so the field has to
    // notice by itself at the next read that its sheet is different.
    sheet->setStyle(QStringLiteral(".body"), classStyle(40, "#666666"));
    EXPECT_GT(field.textHeight(), before);
    EXPECT_EQ(field.layoutCount(), count + 3);
}

TEST(TextField, ChangesMarkTheStageForRepainting)
{
    ManualClock clock;
    RunLoop loop(clock);
    auto stage = std::make_shared<Stage>(loop, QSize(480, 800));
    auto field = stage->addChild(std::make_shared<TextField>());
    // Clears any mark left by adding the child, so that the next check sees the effect of setText
    // alone. The same is done before each further setter.
    stage->clearDirty();
    field->setText(QStringLiteral("hello"));
    EXPECT_TRUE(stage->needsRender());
    stage->clearDirty();
    field->setTextColor(0xff0000);
    EXPECT_TRUE(stage->needsRender());
    stage->clearDirty();
    field->setWidth(200);
    EXPECT_TRUE(stage->needsRender());
}

TEST(TextField, AntiAliasTypesMeasureAlikeButDrawDifferently)
{
    auto draw = [](AntiAliasType type) {
        // Held by a shared_ptr so that the field outlives the lambda and can be measured next to
        // its image.
        auto field = std::make_shared<TextField>();
        field->setDefaultTextFormat(arial(13));
        field->setAntiAliasType(type);
        field->setAutoSize(AutoSize::Left);
        field->setText(QStringLiteral("Tummy time helps baby grow strong"));
        return std::pair { field, paintOnWhite(*field, QSize(300, 24)) };
    };
    const auto [normal, normalImage] = draw(AntiAliasType::Normal);
    const auto [advanced, advancedImage] = draw(AntiAliasType::Advanced);
    // Equal measures mean that the type can be switched without moving a line break; the images
    // must still differ, or the setting would have no effect.
    EXPECT_DOUBLE_EQ(normal->textWidth(), advanced->textWidth());
    EXPECT_DOUBLE_EQ(normal->textHeight(), advanced->textHeight());
    EXPECT_NE(normalImage, advancedImage);
}
