/*
 * Starts the app at each size from screenShapes(), stops while the splash is up, and checks that
 * its lines are on the screen, uncovered and readable. Both tests find a line by its exact wording
 * through text(), then measure that field or the pixels behind it.
 */
#include "app/Main.h"
#include "support/AppHarness.h"
#include "support/ScreenShapes.h"

#include "stage/text/TextField.h"

#include <gtest/gtest.h>

namespace {
// The splash as a new user sees it on each screen shape, faded in.
class SplashShapesTest : public ::testing::TestWithParam<QSize> {
protected:
    SplashShapesTest()
        : app(QDateTime(QDate(2026, 12, 23), QTime(9, 30)), GetParam())
    {
        layUncoveredProbe(app.shell.stage());
        app.start();
        app.wait(600);
    }
    // Searches the shown objects for a text field with exactly this wording; the topmost wins if
    // several match. The search yields a const pointer, hence the const_cast, and the static cast
    // holds because the predicate accepts only text fields. Without a match it records a failure
    // and returns null, so callers assert before using the result.
    std::shared_ptr<stage::TextField> text(const QString& copy)
    {
        const auto* found = stage::VisibleObjects::topMost(app.shell.stage(), [&](const stage::DisplayObject& o) {
            const auto* field = dynamic_cast<const stage::TextField*>(&o);
            return field && field->text() == copy;
        });
        EXPECT_TRUE(found) << copy.toStdString();
        return found ? std::static_pointer_cast<stage::TextField>(const_cast<stage::DisplayObject*>(found)->sharedFromThis()) : nullptr;
    }

    AppHarness app;
};

TEST_P(SplashShapesTest, TheSkyAndGrassCoverTheScreenAndNothingIsDrawnOverItsLines)
{
    EXPECT_EQ(uncoveredPixels(app.shell.frame()), 0);
    for (const QString copy : { "Bumblekin", "Play, learn and grow together", "from Nurtola®" }) {
        SCOPED_TRACE(copy.toStdString());
        const auto field = text(copy);
        ASSERT_TRUE(field);
        const QRectF box = field->getBounds(nullptr);
        EXPECT_TRUE(QRectF(0, 0, GetParam().width(), GetParam().height()).contains(box));
        EXPECT_EQ(drawnOver(app.shell.stage(), *field), QStringList());
    }
}

TEST_P(SplashShapesTest, TheBrandLineReadsAtLeastFourAndAHalfToOneOnItsSky)
{
    const auto brand = text("from Nurtola®");
    ASSERT_TRUE(brand);
    // The format's colour gets full alpha, and white stands in when none is set: 0xffffff becomes
    // 0xffffffff.
    const QRgb ink = 0xff000000u | brand->defaultTextFormat().color.value_or(0xffffff);
    // Drawn at full strength: the ink is what shows.
    EXPECT_DOUBLE_EQ(stage::VisibleObjects::effectiveAlpha(*brand), 1.0);
    // What lies under the line, every pixel of its box, with the line taken away.
    const QRect box = brand->getBounds(nullptr).toAlignedRect();
    brand->setVisible(false);
    const QImage sky = app.shell.frame().copy(box);
    // 21 is the highest contrast ratio there is, black on white, so the minimum can start from it.
    double worst = 21;
    for (int y = 0; y < sky.height(); ++y)
        for (int x = 0; x < sky.width(); ++x)
            worst = std::min(worst, contrastRatio(ink, sky.pixel(x, y)));
    EXPECT_GE(worst, 4.5);
}

INSTANTIATE_TEST_SUITE_P(Shapes, SplashShapesTest, ::testing::ValuesIn(screenShapes()), shapeName);
}
