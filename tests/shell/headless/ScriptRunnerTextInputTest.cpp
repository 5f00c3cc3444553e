#include "ScriptFixture.h"

#include <QDir>
#include <QImage>
#include <gtest/gtest.h>

using headless::HeadlessTextInput;

namespace {

// Holds the log by reference, so the list has to be declared before the inputs and outlive them.
class FakeInput : public HeadlessTextInput {
public:
    FakeInput(QString name, QRectF bounds, QStringList& log)
        : m_name(std::move(name))
        , m_bounds(bounds)
        , m_log(log)
    {
    }
    // An empty rectangle stands for an input that is not shown.
    QRectF screenBounds() const override { return m_bounds; }
    QImage picture() const override
    {
        // Sized like the bounds and filled with one opaque colour, so a single pixel tells whether
        // the input was drawn.
        QImage image(m_bounds.size().toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::red);
        return image;
    }
    void focus() override { m_log << m_name + QStringLiteral(" focus"); }
    void type(const QString& text) override { m_log << m_name + QStringLiteral(" type '") + text + QLatin1Char('\''); }
    void blur() override { m_log << m_name + QStringLiteral(" blur"); }

private:
    QString m_name;
    QRectF m_bounds;
    QStringList& m_log;
};

} // namespace

TEST(ScriptRunnerTextInput, FocusCountsShownInputsInReadingOrder)
{
    ScriptFixture f;
    QStringList log;
    FakeInput below(QStringLiteral("below"), { 10, 300, 100, 30 }, log);
    FakeInput hidden(QStringLiteral("hidden"), {}, log);
    FakeInput right(QStringLiteral("right"), { 120, 100, 100, 30 }, log);
    FakeInput left(QStringLiteral("left"), { 10, 100, 100, 30 }, log);
    // Registered in an order unlike the one on screen. By row and then column the numbers are left
    // 0, right 1 and below 2; hidden gets none.
    auto a = f.shell.textInputs().add(below);
    auto b = f.shell.textInputs().add(hidden);
    auto c = f.shell.textInputs().add(right);
    auto d = f.shell.textInputs().add(left);

    // Moving the focus blurs the previous input first, the typed text loses its outer spaces, and
    // the second blur finds nothing focused and does nothing.
    ASSERT_EQ(f.run("focus 0\ntype Hello there\nfocus 2\ntype  x \nfocus 1\nblur\nblur\n").error, QString());

    EXPECT_EQ(log, (QStringList { "left focus", "left type 'Hello there'", "left blur", "below focus", "below type 'x'",
                       "below blur", "right focus", "right blur" }));
    EXPECT_EQ(f.shell.textInputs().focused(), nullptr);
}

TEST(ScriptRunnerTextInput, AnInputThatGoesAwayLosesFocusAndItsPlace)
{
    ScriptFixture f;
    QStringList log;
    FakeInput first(QStringLiteral("first"), { 0, 0, 10, 10 }, log);
    FakeInput second(QStringLiteral("second"), { 0, 50, 10, 10 }, log);
    auto a = f.shell.textInputs().add(first);
    auto b = f.shell.textInputs().add(second);
    ASSERT_EQ(f.run("focus 0").exitCode, 0);

    // Unregisters the focused input. The log expected below has no "first blur": the input that
    // has gone is not called again.
    a.reset();

    EXPECT_EQ(f.shell.textInputs().focused(), nullptr);
    EXPECT_EQ(f.run("type lost").error, QStringLiteral("line 1: type: no native text input has focus"));
    // With first gone, second moves up to number 0.
    ASSERT_EQ(f.run("focus 0\ntype kept").exitCode, 0);
    EXPECT_EQ(log, (QStringList { "first focus", "second focus", "second type 'kept'" }));
}

TEST(ScriptRunnerTextInput, FocusBeyondTheShownInputsIsAnError)
{
    ScriptFixture f;
    EXPECT_EQ(f.run("focus 0").error, QStringLiteral("line 1: focus 0: no native text input is on screen"));

    QStringList log;
    FakeInput only(QStringLiteral("only"), { 0, 0, 10, 10 }, log);
    auto sub = f.shell.textInputs().add(only);
    EXPECT_EQ(f.run("focus 1").error, QStringLiteral("line 1: focus 1: only 1 native text inputs are on screen"));
    EXPECT_EQ(f.run("focus 0.5").error, QStringLiteral("line 1: focus expects an input number from 0, got '0.5'"));
    // None of the refused commands may have reached the input.
    EXPECT_TRUE(log.isEmpty());
}

TEST(ScriptRunnerTextInput, ShotsShowTheShownInputsOverTheStage)
{
    ScriptFixture f;
    ScriptFixture::box(f.stage(), QStringLiteral("ground"), { 0, 0, 200, 200 }, 0x0000ff);
    QStringList log;
    FakeInput shown(QStringLiteral("shown"), { 20, 40, 50, 10 }, log);
    FakeInput hidden(QStringLiteral("hidden"), {}, log);
    auto a = f.shell.textInputs().add(shown);
    auto b = f.shell.textInputs().add(hidden);
    const QString path = QDir::temp().filePath(QStringLiteral("script-input-shot.png"));
    ASSERT_EQ(f.run("shot " + path.toStdString()).error, QString());

    const QImage shot(path);
    // The input covers x 20..70 and y 40..50, so row 45 lies inside it and row 55 below it.
    EXPECT_EQ(shot.pixel(25, 45), qRgb(255, 0, 0)) << "the input is drawn where it sits";
    EXPECT_EQ(shot.pixel(25, 55), qRgb(0, 0, 255)) << "the stage shows around it";
    EXPECT_EQ(f.shell.frame().pixel(25, 45), qRgb(0, 0, 255)) << "the stage's own frame stays the app's";
}
