/*
 * Shows each prompt at two stage sizes and checks the result by the bounds of its parts and by the
 * colour of single pixels. A table pairs the user file an app starts from with an optional step
 * that raises the prompt; the test writes the file, starts an app on it, runs the step, lets the
 * animation settle and then measures. All rows of one run share the fixture's storage folder, so
 * each overwrites the user file before its own app is built.
 */
#include "PromptApp.h"

#include "app/control/Prompts.h"
#include "app/view/menu/Menu.h"
#include "support/Shots.h"
#include "view/settings/SettingsForm.h"

#include <QImage>
#include <gtest/gtest.h>
#include <functional>

// Each prompt as people see it, drawn on both reference shapes. The frames are
// kept in $BUMBLEKIN_SHOTS_DIR (else the temporary folder) as prompt-<state>-<size>.png.
namespace {
struct PromptCase {
    const char* state;
    UserFile file;
    // Brings the prompt up on a started app, when the start does not.
    std::function<void(PromptApp&)> bringUp = {};
};

// The wait spans the save's delay and then the survey's own, with 20 ms to spare, so the survey
// should be up on return.
void saveRun(PromptApp& app)
{
    ActivityData activity;
    activity.id = QStringLiteral("3");
    activity.sessionId = QStringLiteral("77");
    DataModel::applicationData->saveActivityData(activity);
    app.wait(ApplicationData::SAVE_DELAY_MS + Prompts::SURVEY_DELAY_MS + 20);
}

// Sends the event straight to the shared event controller, which is why the app passed in is not
// used; the parameter only makes the signature fit bringUp.
void askForAchievement(PromptApp&)
{
    ViewEvent message(ViewEvent::DISPLAY_ACHIEVEMENT_MESSAGE);
    EventController::getInstance().dispatchEvent(message);
}

class PromptPicturesTest : public ::testing::TestWithParam<QSize> {
protected:
    QTemporaryDir storage;
};

const PromptCase kPrompts[] = {
    { "stage-message", { .ageDays = 100 } },
    { "welcome", { .firstRun = true },
        [](PromptApp& app) {
            SettingsForm form(app.app);
            form.fillIn("Sam", "Mia", "radioBtnGirl", "June", "6", "2026");
            form.done();
        } },
    { "rating", { .totalUses = 5, .alreadyRated = false } },
    { "survey", { .surveyDays = 95, .tapInCount = 3, .memories = 2 }, saveRun },
    { "achievement", { .memories = 12 }, askForAchievement },
    { "no-achievement", {}, askForAchievement },
    { "rating-not-saved", { .totalUses = 5, .alreadyRated = false },
        [](PromptApp& app) {
            // The file may go only after the start, which still reads the use count from it. With
            // the file gone the answer cannot be saved, and the failure message takes the place of
            // the rating request.
            QFile::remove(QDir(stage::Platform::storageFolder()).filePath(DataModel::APPLICATION_DATA_FILE_PATH));
            app.tapButton("No Thanks");
        } },
};
} // namespace

TEST_P(PromptPicturesTest, EachPromptSitsWholeOnTheTintAboveTheScreenAndTheMenu)
{
    const QSize size = GetParam();
    for (const PromptCase& c : kPrompts) {
        SCOPED_TRACE(c.state);
        PromptApp::write(storage.path(), c.file);
        // The app lives for one pass of the loop, so it has ended before the next row writes its
        // user file into the same folder.
        PromptApp app(storage.path(), size);
        app.start();
        if (c.bringUp)
            c.bringUp(app);
        app.wait(600); // the window has grown in and settled
        const ModalWindow* window = app.window();
        ASSERT_TRUE(window);
        const QImage frame = keepShot(app.app.shell.frame(), QStringLiteral("prompt"), QString::fromLatin1(c.state));

        const QRectF panel = window->getBounds(nullptr);
        EXPECT_TRUE(QRectF(QPointF(), QSizeF(size)).contains(panel)) << panel.top() << " " << panel.bottom();
        // Each field ends inside the panel, above the first button.
        const double firstButton = window->buttons()->front()->getBounds(nullptr).top();
        for (const auto& field : { window->headerField(), window->bodyField() }) {
            ASSERT_TRUE(field);
            EXPECT_LT(field->getBounds(nullptr).bottom(), firstButton);
        }
        // The menu bar lies under the tint like the screen does: darkened, not bright.
        const auto& menu = app.app.viewController()->menu();
        ASSERT_TRUE(menu);
        const QRectF bar = menu->getBounds(nullptr);
        // At 720 wide the sample is at x = 180. Its y is 4 pixels below the bar's top but at least
        // 2, so a bar that starts above the frame still gives a pixel inside it.
        const QPoint inBar(qRound(size.width() * 0.25), qRound(std::max(2.0, bar.top() + 4)));
        EXPECT_LT(frame.pixelColor(inBar).lightness(), 70) << "menu at " << bar.top();
        // The panel's own light blue at its top margin.
        const QColor top = frame.pixelColor(qRound(panel.center().x()), qRound(panel.top() + 6));
        EXPECT_GT(top.lightness(), 170);
        EXPECT_GT(top.blue(), top.red());
    }
}

TEST_P(PromptPicturesTest, TheAchievementHeartShowsTheCountBetweenTheTextAndTheButtons)
{
    const QSize size = GetParam();
    PromptApp::write(storage.path(), { .memories = 12 });
    PromptApp app(storage.path(), size);
    app.start();
    askForAchievement(app);
    app.wait(600);
    const ModalWindow* window = app.window();
    ASSERT_TRUE(window);
    const auto label = window->modalText->findByName(QStringLiteral("label"));
    ASSERT_TRUE(label);
    const auto heart = label->parent();
    const QRectF bounds = heart->getBounds(nullptr);
    EXPECT_GT(bounds.top(), window->bodyField()->getBounds(nullptr).bottom());
    EXPECT_LT(bounds.bottom(), window->buttons()->front()->getBounds(nullptr).top());
    // Drawn across the text's width with the heart in the middle.
    EXPECT_NEAR(bounds.center().x(), size.width() / 2.0, 2);
    const QImage frame = app.app.shell.frame();
    // Sampled 12 percent of the width to the right of the centre. Green has to beat blue by more
    // than 40, which a white or grey pixel cannot do.
    const QColor beside = frame.pixelColor(bounds.center().toPoint() + QPoint(qRound(bounds.width() * 0.12), 0));
    EXPECT_GT(beside.green(), beside.blue() + 40) << "green heart";
}

// The lambda names the two runs 720x1280 and 768x1024 instead of by index.
INSTANTIATE_TEST_SUITE_P(Shapes, PromptPicturesTest, ::testing::Values(QSize(720, 1280), QSize(768, 1024)),
    [](const auto& info) { return QStringLiteral("%1x%2").arg(info.param.width()).arg(info.param.height()).toStdString(); });
