/*
 * Runs the first-run form inside the whole app, once for each size from formShapes(), and checks
 * layout, covering and the way through Done. The fixture starts the app on a fixed clock, waits
 * for the form to come up, and gives the tests a SettingsForm that taps and fills it. Positions
 * are judged by getBounds(nullptr) against the size parameter, covering by walking the shown
 * objects, and drawing by reading pixels from pictures of the shell.
 */
#include "SettingsForm.h"
#include "support/ScreenShapes.h"

#include "app/view/homescreen/HomeScreen.h"
#include "stage/text/TextField.h"

namespace {
// The first-run form on each screen shape, worked as a person would.
class SettingsShapesTest : public ::testing::TestWithParam<QSize> {
protected:
    SettingsShapesTest()
        : app(QDateTime(QDate(2026, 12, 23), QTime(9, 30)), GetParam())
    {
        // Laid before start(), so that whatever the app puts on the stage comes after it. The
        // uncoveredPixels() checks rely on this order.
        layUncoveredProbe(app.shell.stage());
        app.start();
        app.wait(3000);
        form = std::make_unique<SettingsForm>(app);
    }
    QRectF screen() const { return QRectF(QPointF(), GetParam()); }
    // Every shown text of the form whose drawing something else covers.
    QStringList coveredTexts()
    {
        // Each entry reads "name: cover1,cover2", so a failed comparison with the empty list tells
        // which text is covered and by what.
        QStringList covered;
        stage::VisibleObjects::forEachShown(app.shell.stage(), [&](const stage::DisplayObject& o) {
            if (dynamic_cast<const stage::TextField*>(&o) && !drawnOver(app.shell.stage(), o).isEmpty())
                covered << o.name() + ": " + drawnOver(app.shell.stage(), o).join(',');
        });
        return covered;
    }

    // Declared before form, which is built from it: members are destroyed in reverse order, so the
    // form goes while the app still lives.
    AppHarness app;
    std::unique_ptr<SettingsForm> form;
};

TEST_P(SettingsShapesTest, TheWholeFormIsOnTheScreenOverItsWhiteAndGroundWithNothingOverItsTexts)
{
    for (const char* part : { "header", "parentNameTf", "babyNameTf", "radioBtnBoy", "radioBtnGirl", "monthTF", "dayTF", "yearTF", "doneBtn" })
        EXPECT_TRUE(screen().contains(form->part(part).getBounds(nullptr))) << part;
    // The native inputs stand in their boxes.
    for (const auto& [index, box] : { std::pair { 0, "parentNameTf" }, std::pair { 1, "babyNameTf" } }) {
        // Input 0 belongs to the parent's name and 1 to the baby's. Its x, y, width and height are
        // compared with the box's bounds unscaled, so both must be in the same coordinates.
        const NativeText& input = form->nameInput(index);
        EXPECT_TRUE(form->part(box).getBounds(nullptr).contains(QRectF(input.x(), input.y(), input.width(), input.height()))) << box;
    }
    EXPECT_EQ(uncoveredPixels(app.shell.frame()), 0);
    EXPECT_EQ(coveredTexts(), QStringList());
    // The ground ends the screen.
    const QImage picture = app.shell.frame();
    // First, middle and last column of the bottom row: 0, 540 and 1079 in a picture 1080 wide.
    for (const int x : { 0, picture.width() / 2, picture.width() - 1 })
        EXPECT_EQ(picture.pixel(x, picture.height() - 1), qRgb(0xa5, 0xc5, 0x4c)) << x;
}

TEST_P(SettingsShapesTest, DoneAnswersATapAndTheFilledFormLeadsHome)
{
    form->done();
    EXPECT_EQ(form->dialogs, QStringList { "Oops! | Please enter your name." });
    // Fatal on failure, because front() on an empty list is undefined.
    ASSERT_EQ(app.viewController()->modalWindows().size(), 1u);
    const auto& okay = (*app.viewController()->modalWindows().front()->buttons())[0];
    EXPECT_TRUE(screen().contains(okay->getBounds(nullptr)));
    form->okay();
    EXPECT_TRUE(app.viewController()->modalWindows().empty());

    form->fillIn("Sam", "Mia", "radioBtnGirl", "March", "5", "2026");
    // Dialogs add up over the test, so 1 is still the empty form's message and filling in raised
    // no other.
    EXPECT_EQ(form->dialogs.size(), 1);
    form->done();
    app.wait(1000);
    EXPECT_TRUE(dynamic_cast<HomeScreen*>(app.viewController()->currentScreen().get()));
    EXPECT_EQ(form->savedElement("babyName"), "Mia");
}

TEST_P(SettingsShapesTest, ThePickerCoversTheScreenBelowItsTopWithItsRowsAcrossTheFrame)
{
    form->tap("monthTF");
    app.wait(600);
    const auto& rows = form->screen()->datePicker()->rows();
    ASSERT_EQ(rows.size(), 12u);
    const QRectF frame = Main::guiFrame();
    for (const auto& row : rows) {
        const QRectF box = row->getBounds(nullptr);
        // Rows centre 235 unscaled units right of the frame's left edge, give or take one pixel.
        // At a scale of 2 that is 470 pixels.
        EXPECT_NEAR(box.center().x(), frame.x() + (21 + 214) * Main::appScale, 1) << row->name().toStdString();
        EXPECT_GE(box.left(), 0);
        EXPECT_LE(box.right(), GetParam().width());
    }
    EXPECT_EQ(uncoveredPixels(app.shell.frame()), 0);
    // The form is out of sight below the picker's top, at the edges too.
    const QImage picture = app.shell.frame();
    // One pixel in from the sides and the bottom: columns 1 and 1078 in a picture 1080 wide.
    for (const int x : { 1, picture.width() - 2 })
        EXPECT_EQ(picture.pixel(x, picture.height() - 2), qRgb(255, 255, 255)) << x;
}

// The screen with a date part's picker fully open is the same picture with the
// form taken away: not one pixel of it shows, along the list's edges included.
TEST_P(SettingsShapesTest, AnOpenPickerLetsNothingOfTheFormShow)
{
    for (const char* area : { "monthTF", "dayTF", "yearTF" }) {
        form->tap(area);
        app.wait(600);
        const auto picker = form->screen()->datePicker();
        // A picker still fading in would let the form through and spoil the comparison below.
        ASSERT_EQ(picker->alpha(), 1.0) << area;
        const QImage withForm = app.shell.screenPicture();
        // The two name inputs are hidden along with the asset, and all three are shown again
        // before the next tap.
        const std::shared_ptr<stage::DisplayObject> formParts[] = { form->screen()->asset(), form->screen()->parentNameInput(),
            form->screen()->babyNameInput() };
        for (const auto& part : formParts)
            part->setVisible(false);
        const QImage withoutForm = app.shell.screenPicture();
        for (const auto& part : formParts)
            part->setVisible(true);

        // Keeps the first five differing pixels as "x,y", enough to find the spot without flooding
        // the message.
        QStringList shows;
        for (int y = 0; y < withForm.height(); ++y)
            for (int x = 0; x < withForm.width(); ++x)
                if (withForm.pixel(x, y) != withoutForm.pixel(x, y) && shows.size() < 5)
                    shows << QString("%1,%2").arg(x).arg(y);
        EXPECT_EQ(shows, QStringList()) << area;

        // Choosing the first row ends this picker, so the next pass can tap its own area.
        form->tap(*picker->rows().front());
        app.wait(500);
    }
}

// The shapes every screen is finished on, and the tallest phones' 9:21.
std::vector<QSize> formShapes()
{
    std::vector<QSize> shapes = screenShapes();
    // 2520 / 1080 = 21 / 9, added to a copy of the shared list for this suite alone.
    shapes.emplace_back(1080, 2520);
    return shapes;
}

INSTANTIATE_TEST_SUITE_P(Shapes, SettingsShapesTest, ::testing::ValuesIn(formShapes()), shapeName);
}
