/*
 * Follows dialogs from the event that asks for them to the pixels on the screen. display and
 * closeDialog only send events over the shared EventController; the started app's view controller
 * puts the windows on the stage over one tint and takes them off again. The tests then read its
 * window list and tint, measure the layout, and tap through the stage as a user would. Most run at
 * two device sizes, with design measures multiplied by the width's scale.
 */
#include "app/control/EventController.h"
#include "app/events/ViewEvent.h"
#include "app/model/data/events/ScreenEventData.h"
#include "app/view/ScreenBase.h"
#include "app/view/modal/ModalWindow.h"
#include "stage/assets/AssetLibrary.h"
#include "stage/display/Stage.h"
#include "stage/events/PointerEvent.h"
#include "support/AppHarness.h"
#include "support/LogCapture.h"
#include "support/ScreenShapes.h"
#include "support/Shots.h"

#include <gtest/gtest.h>

namespace {
// The event carries a shared pointer, so the caller's own copy stays valid and can be inspected
// after the window has been taken down.
void display(const std::shared_ptr<ModalWindow>& window)
{
    ViewEvent e(ViewEvent::DISPLAY_MODAL_WINDOW, window);
    EventController::getInstance().dispatchEvent(e);
}

// Names no window: which one goes is up to the view controller, and with two open it is the older.
void closeDialog()
{
    ViewEvent e(ViewEvent::CLOSE_MODAL_WINDOW);
    EventController::getInstance().dispatchEvent(e);
}

// The counter is captured by reference and has to outlive the window. Cancel has no callback,
// which makes it close the dialog.
std::shared_ptr<ModalWindow> deleteConfirmation(int& deletes)
{
    return std::make_shared<ModalWindow>(QString(), QString(),
        ModalButtonList { std::make_shared<ModalButton>("Delete", [&deletes] { ++deletes; }, ModalButton::DELETE_BUTTON),
            std::make_shared<ModalButton>("Cancel", nullptr, ModalButton::CANCEL_BUTTON) });
}

// The share dialog of the completion screen: no header, no body, three buttons.
std::shared_ptr<ModalWindow> shareDialog()
{
    return std::make_shared<ModalWindow>(QString(), QString(),
        ModalButtonList { std::make_shared<ModalButton>("Facebook"), std::make_shared<ModalButton>("Email"),
            std::make_shared<ModalButton>("Cancel", nullptr, ModalButton::CANCEL_BUTTON) });
}

// The survey prompt, with the vendor's header graphic above its text.
std::shared_ptr<ModalWindow> surveyPrompt(const std::shared_ptr<stage::DisplayObject>& header)
{
    return std::make_shared<ModalWindow>("We'd welcome your feedback!",
        "You have been selected to participate in a brief customer satisfaction survey to let us know how we can improve your "
        "experience.",
        ModalButtonList { std::make_shared<ModalButton>("Yes, I'll help"), std::make_shared<ModalButton>("No, Thanks", nullptr, ModalButton::CANCEL_BUTTON) },
        header);
}

// Runs on the real root view, at 480x800 and 720x1280.
class ModalWindowTest : public ::testing::TestWithParam<QSize> {
protected:
    void SetUp() override
    {
        app = std::make_unique<AppHarness>(QDateTime(QDate(2026, 12, 23), QTime(9, 30)), GetParam());
        app->start();
        // Lets the start-up run before a test shows its first dialog.
        app->wait(3000);
        vc = app->viewController();
        // 1 for 480 wide and 1.5 for 720.
        scale = GetParam().width() / 480.0;
    }
    std::unique_ptr<AppHarness> app;
    // Not owned: it is valid as long as the harness above.
    ViewController* vc = nullptr;
    double scale = 1;
};
}

TEST_P(ModalWindowTest, HeaderOnlyWindowIsItsTextBoxPlusTheInnerMargins)
{
    auto saving = std::make_shared<ModalWindow>("Saving Activity");
    display(saving);
    ASSERT_TRUE(saving->headerField());
    const double textPadding = 10 * scale, innerPadding = 25 * scale;
    EXPECT_DOUBLE_EQ(saving->headerField()->y(), 2 * textPadding);
    // The text box is the text plus three paddings: two above the header, as just checked, and one
    // below the text.
    const double textBox = saving->modalText->height() + 3 * textPadding;
    EXPECT_NEAR(saving->height(), textBox + 2 * innerPadding, 1e-6);
    // A margin of 20 design pixels on either side: 480 - 40 = 440 wide at x 20, or 720 - 60 = 660
    // at x 30.
    EXPECT_DOUBLE_EQ(saving->width(), GetParam().width() - 40 * scale);
    // The size must come out the same through a base class reference, which is how general display
    // code sees the window.
    const stage::DisplayObject& plain = *saving;
    EXPECT_EQ(plain.width(), saving->width());
    EXPECT_EQ(plain.height(), saving->height());
    EXPECT_DOUBLE_EQ(saving->x(), 20 * scale);
    EXPECT_NEAR(saving->y(), (GetParam().height() - saving->height()) / 2, 1e-6);
    // No button: a tap anywhere leaves it open.
    app->shell.stage().pointerPress(QPointF(5, 5));
    app->shell.stage().pointerRelease(QPointF(5, 5));
    app->shell.stage().pointerPress(QPointF(GetParam().width() / 2, GetParam().height() / 2));
    app->shell.stage().pointerRelease(QPointF(GetParam().width() / 2, GetParam().height() / 2));
    EXPECT_EQ(vc->modalWindows().size(), 1u);
}

TEST_P(ModalWindowTest, ButtonsStartBelowTheTextBoxOrTwoPaddingsDown)
{
    int deletes = 0;
    auto confirm = deleteConfirmation(deletes);
    display(confirm);
    EXPECT_EQ(confirm->modalGraphics->numChildren(), 1); // the panel only: no text box
    ASSERT_TRUE(confirm->buttons());
    const auto& buttons = *confirm->buttons();
    // With no text box above them the buttons start two text paddings of 10 down, not below an
    // empty box.
    EXPECT_DOUBLE_EQ(buttons[0]->y(), 20 * scale);
    // Naming DisplayObject::height() outright takes the base class's measure, whatever the button
    // class itself may define.
    EXPECT_NEAR(buttons[1]->y(), buttons[0]->y() + buttons[0]->DisplayObject::height() + 10 * scale, 1e-6);
    // The inner margin of 25 on both sides: at 480 wide, 440 - 50 = 390.
    EXPECT_NEAR(buttons[0]->DisplayObject::width(), confirm->width() - 50 * scale, 1e-6);

    auto share = std::make_shared<ModalWindow>("Share", "Share this memory with family and friends?",
        ModalButtonList { std::make_shared<ModalButton>("Facebook"), std::make_shared<ModalButton>("Email"),
            std::make_shared<ModalButton>("Cancel", nullptr, ModalButton::CANCEL_BUTTON) });
    display(share);
    // Height of the text from the header's top to the body's bottom, plus the same three paddings
    // as in a window with a header only.
    const double textBox = share->bodyField()->y() + share->bodyField()->height() - share->headerField()->y() + 3 * 10 * scale;
    EXPECT_NEAR((*share->buttons())[0]->y(), textBox + 10 * scale, 1e-6);
}

TEST_P(ModalWindowTest, SurveyHeaderGraphicSitsAboveTheText)
{
    auto header = stage::AssetLibrary::create("HeaderForeseeAsset");
    // The graphic is brought to the device's scale here, before the window lays it out.
    header->setScale(scale);
    auto survey = surveyPrompt(header);
    display(survey);
    // Measured in the text's own coordinates, so the result can be compared directly with the
    // header field's y.
    const QRectF graphic = header->getBounds(survey->modalText.get());
    EXPECT_NEAR(graphic.top(), 10 * scale, 1e-6);
    // The middle of the area inside the margins, 390 / 2 = 195 at 480 wide.
    EXPECT_NEAR(graphic.center().x(), (survey->width() - 50 * scale) / 2, 1e-6);
    // The header text now starts one padding below the graphic, where without one it starts two
    // paddings from the top.
    EXPECT_NEAR(survey->headerField()->y(), graphic.bottom() + 10 * scale, 1e-6);
}

TEST_P(ModalWindowTest, ANewWindowReplacesTheOpenOneAndCloseRemovesBoth)
{
    int deletes = 0;
    auto first = deleteConfirmation(deletes);
    display(first);
    auto tint = vc->modalTint();
    ASSERT_TRUE(tint);
    // Long enough for the tint to have begun fading in, so a replacement arrives while it is
    // already visible.
    app->wait(250);
    EXPECT_GT(tint->alpha(), 0.1);
    auto second = std::make_shared<ModalWindow>("Oops!", "Please enter your name.",
        ModalButtonList { std::make_shared<ModalButton>("Okay", nullptr, ModalButton::CANCEL_BUTTON) });
    display(second);
    EXPECT_EQ(first->parent(), nullptr);
    EXPECT_EQ(vc->modalWindows().size(), 1u);
    EXPECT_EQ(vc->modalTint(), tint); // the tint stays
    // The new window's text starts out invisible and has faded in by the end of the next wait.
    EXPECT_EQ(second->modalText->alpha(), 0);
    app->wait(600);
    EXPECT_DOUBLE_EQ(tint->alpha(), 0.8);
    EXPECT_DOUBLE_EQ(second->modalGraphics->scaleX(), 1);
    EXPECT_DOUBLE_EQ(second->modalText->alpha(), 1);
    closeDialog();
    EXPECT_EQ(second->parent(), nullptr);
    EXPECT_FALSE(vc->modalTint());
    // The local pointer keeps the tint alive, so this shows it was really taken off the stage and
    // not merely forgotten by the controller.
    EXPECT_EQ(tint->parent(), nullptr);
    closeDialog(); // nothing open: nothing happens
    EXPECT_TRUE(vc->modalWindows().empty());
}

// Whether a window gives way is decided by the one already open, not by the newcomer: the second
// is built with the defaults and still does not push out the first.
TEST_P(ModalWindowTest, AWindowThatStaysOpenIsClosedFirst)
{
    auto staying = std::make_shared<ModalWindow>("Saving Activity", QString(), std::nullopt, nullptr, ModalWindow::OnNextWindow::StayOpen);
    EXPECT_FALSE(staying->cancelPreviousWindow);
    display(staying);
    auto next = std::make_shared<ModalWindow>("Oops!");
    display(next);
    EXPECT_EQ(staying->parent(), vc);
    ASSERT_EQ(vc->modalWindows().size(), 2u);
    EXPECT_EQ(vc->modalWindows().front(), staying);
    // One close request takes one window, the older at the front of the list. The tint has to stay
    // for the one that remains.
    closeDialog();
    EXPECT_EQ(staying->parent(), nullptr);
    EXPECT_EQ(next->parent(), vc);
    EXPECT_TRUE(vc->modalTint());
}

TEST_P(ModalWindowTest, ButtonsCallTheirCallbackOrClose)
{
    int deletes = 0;
    auto confirm = deleteConfirmation(deletes);
    display(confirm);
    // The window is still growing as it opens, so the buttons are tapped once it has settled.
    app->wait(600);
    auto& stage = app->shell.stage();
    const auto tapOn = [&](const stage::DisplayObject& target) {
        const QPointF centre = target.getBounds(nullptr).center();
        stage.pointerPress(centre);
        stage.pointerRelease(centre);
    };
    tapOn(*(*confirm->buttons())[0]);
    EXPECT_EQ(deletes, 1);
    EXPECT_EQ(vc->modalWindows().size(), 1u); // a callback that sends nothing leaves it open
    // No callback was given for this button, so the tap itself closes the dialog.
    tapOn(*(*confirm->buttons())[1]);
    EXPECT_TRUE(vc->modalWindows().empty());
}

TEST_P(ModalWindowTest, TapsOnTheTintDoNotReachTheScreen)
{
    // A screen that takes taps over its whole area.
    vc->setScreenFactory("tap_target", [](const std::any&) {
        // The drawn rectangle is what the taps hit. 720x1280 covers the larger of the two devices
        // and so the smaller too.
        auto screen = std::make_shared<ScreenBase>("tap_target");
        screen->graphics().beginFill(0xFFFFFF);
        screen->graphics().drawRect(0, 0, 720, 1280);
        return screen;
    });
    ViewEvent next(ViewEvent::SHOW_NEXT_SCREEN, ScreenEventData("tap_target"));
    EventController::getInstance().dispatchEvent(next);
    app->wait(600);
    ASSERT_EQ(vc->currentScreen()->id(), "tap_target");
    int screenTaps = 0;
    auto sub = vc->currentScreen()->on(stage::Events::Tap, [&](stage::Event&) { ++screenTaps; });
    display(std::make_shared<ModalWindow>("Saving Activity"));
    // Well outside the window, whose left edge is at 20 pixels or more, so only the tint lies
    // above the screen here.
    app->shell.stage().pointerPress(QPointF(4, 4));
    app->shell.stage().pointerRelease(QPointF(4, 4));
    EXPECT_EQ(screenTaps, 0);
    closeDialog();
    // The same tap counts once the dialog is gone, which proves that the zero before was the
    // tint's doing and not a miss.
    app->shell.stage().pointerPress(QPointF(4, 4));
    app->shell.stage().pointerRelease(QPointF(4, 4));
    EXPECT_EQ(screenTaps, 1);
}

// Names the runs by size, such as 480x800.
INSTANTIATE_TEST_SUITE_P(Sizes, ModalWindowTest, ::testing::Values(QSize(480, 800), QSize(720, 1280)),
    [](const auto& info) { return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height()); });

TEST(ModalButton, UnknownTypeIsEmptyAndSaysSo)
{
    AppHarness app;
    // Has to be there before the button is built, as the message comes from the constructor.
    LogCapture debug;
    ModalButton button("Huh", nullptr, "shiny_button");
    EXPECT_TRUE(debug.contains("Unknown modal button type"));
    EXPECT_EQ(button.numChildren(), 0);
    // Without a listener a tap on such a button can do nothing.
    EXPECT_FALSE(button.hasEventListener(stage::Events::Tap));
}

// The four dialogs people see most, drawn and checked where their colours must be.
TEST_P(ModalWindowTest, DialogsAreDrawnOverTheTint)
{
    int deletes = 0;
    auto header = stage::AssetLibrary::create("HeaderForeseeAsset");
    header->setScale(scale);
    // All four are built up front; each one shown replaces the one before, so a frame holds a
    // single dialog.
    const std::vector<std::pair<QString, std::shared_ptr<ModalWindow>>> dialogs {
        { "saving", std::make_shared<ModalWindow>("Saving Activity") },
        { "delete", deleteConfirmation(deletes) },
        { "share", shareDialog() },
        { "survey", surveyPrompt(header) },
    };
    for (const auto& [name, window] : dialogs) {
        display(window);
        // Waits out the fades, since the colours below are those of a fully shown dialog and tint.
        app->wait(600);
        const QImage frame = app->shell.frame();
        ASSERT_EQ(frame.size(), GetParam());
        keepShot(frame, QStringLiteral("dialog"), name);
        // The panel's light blue just inside its top edge; the tint darkens the corner.
        const QColor panel = frame.pixelColor(GetParam().width() / 2, static_cast<int>(window->y() + 12 * scale));
        EXPECT_GT(panel.blue(), 200) << name.toStdString();
        EXPECT_GT(panel.green(), 200) << name.toStdString();
        EXPECT_LT(QColor(frame.pixel(2, 2)).lightness(), 80) << name.toStdString();
        // The saving window has no buttons, and its button list is then empty to test.
        if (window->buttons()) {
            const QPointF centre = (*window->buttons())[0]->getBounds(nullptr).center();
            // 120 design pixels left of the middle is still on the button, which reaches 390 / 2 =
            // 195 to either side.
            const QColor button = frame.pixelColor(centre.toPoint() + QPoint(static_cast<int>(-120 * scale), 0));
            EXPECT_NE(button, panel) << name.toStdString();
        }
    }
}

namespace {
// A class of its own so that these tests get their own list of sizes; having no SetUp, each test
// starts its own app.
class ModalWindowShapesTest : public ::testing::TestWithParam<QSize> { };
}

// A message longer than the screen is tall (a long name three times over in the
// stage message): the window shrinks to fit the screen, centred, and its
// header, text and every button can be seen and tapped.
TEST_P(ModalWindowShapesTest, AWindowTallerThanTheScreenShrinksToFitIt)
{
    AppHarness app(QDateTime(QDate(2026, 12, 23), QTime(9, 30)), GetParam());
    app.start();
    app.wait(3000);
    QString body;
    // Six long sentences make the window taller than the screen, which is what forces it to
    // shrink.
    for (int i = 0; i < 6; ++i)
        body += QStringLiteral("At 3 months old, Maximiliana-Josephine Alexandra has entered a new stage of development. ");
    int taps = 0;
    auto window = std::make_shared<ModalWindow>(QStringLiteral("Happy Birthday Maximiliana-Josephine Alexandra"), body,
        ModalButtonList { std::make_shared<ModalButton>("Learn More"), std::make_shared<ModalButton>("No Thanks", [&taps] { ++taps; }, ModalButton::CANCEL_BUTTON) });
    display(window);
    app.wait(600);
    const QRectF screen { QPointF(), QSizeF(GetParam()) };
    // Stage coordinates, so the window's shrinking is already included.
    const QRectF panel = window->getBounds(nullptr);
    EXPECT_LT(window->scaleY(), 1);
    EXPECT_TRUE(screen.contains(panel)) << panel.top() << " " << panel.bottom();
    EXPECT_NEAR(panel.center().y(), screen.center().y(), 1);
    EXPECT_NEAR(panel.center().x(), screen.center().x(), 1);
    // Both fields are cast to one common type so that the braces form a single list.
    for (const auto& part : { std::static_pointer_cast<stage::DisplayObject>(window->headerField()), std::static_pointer_cast<stage::DisplayObject>(window->bodyField()) })
        EXPECT_TRUE(screen.contains(part->getBounds(nullptr)));
    // The lowest button would be the first to fall off the bottom edge. Tapping it also shows that
    // hits still land correctly in a scaled window.
    const auto& last = window->buttons()->back();
    EXPECT_TRUE(screen.contains(last->getBounds(nullptr)));
    const QPointF centre = last->getBounds(nullptr).center();
    app.shell.stage().pointerPress(centre);
    app.shell.stage().pointerRelease(centre);
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(uncoveredPixels(app.shell.frame()), 0);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ModalWindowShapesTest, ::testing::ValuesIn(screenShapes()), shapeName);
