#include "OpenComplete.h"

#include "app/Main.h"
#include "app/control/CameraController.h"
#include "app/util/StringUtils.h"
#include "app/util/glidekit/controls/DraggableVerticalContainer.h"
#include "app/view/activity/ActivityCarouselIndicator.h"
#include "app/view/activity/ActivityHeader.h"
#include "app/view/activity/ActivityMilestoneModule.h"
#include "stage/text/TextField.h"
#include "app/model/business/FacebookDelegate.h"
#include "shell/headless/HeadlessFacebookClient.h"
#include "support/EnvironmentVariable.h"
#include "support/ScreenShapes.h"

#include <QSet>
#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {
QRectF bounds(const stage::DisplayObject& object)
{
    return object.getBounds(nullptr);
}

QString handOffs(const ActivityApp& app)
{
    return QString::fromStdString(app.app.handOffs());
}

// Where the memory input stands on the screen: its native rectangle.
QRect inputRect(const ActivityCompleteScreen& screen)
{
    return screen.memoryInput()->nativeInput().viewPort();
}

bool inputOnScreen(const ActivityCompleteScreen& screen)
{
    return inputRect(screen).intersects(QRect(QPoint(), Main::deviceSize.size().toSize()));
}

QPointF memoryTextCorner(const ActivityCompleteScreen& screen)
{
    return screen.memoryPanel()->child<stage::TextField>(u"memoryText")->localToGlobal(QPointF());
}

// The e-mail the device's mail app was handed last: subject and body.
std::pair<QString, QString> lastMail(const ActivityApp& app)
{
    const QStringList lines = handOffs(app).split('\n');
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        if (!line->startsWith("open-url mailto:"))
            continue;
        const QUrlQuery query(QUrl(line->mid(9)).query(QUrl::FullyEncoded));
        return { query.queryItemValue("subject", QUrl::FullyDecoded), query.queryItemValue("body", QUrl::FullyDecoded) };
    }
    return {};
}

class ActivityCompleteShapesTest : public ::testing::TestWithParam<QSize> { };
}

// Header with the run at step 3, the praise over the memory box with the input on it,
// the photo area just over the box's end, the milestone below: on the frame, with every
// part that takes a tap on the screen above the bar, also under a title of two lines.
TEST_P(ActivityCompleteShapesTest, ThePartsStackOnTheCardWithTheInputOverTheMemoryBox)
{
    for (const char* id : { "1", "4" }) {
        SCOPED_TRACE(id);
        ActivityApp app(49, GetParam());
        ActivityCompleteScreen* screen = openComplete(app, QString::fromLatin1(id));
        ASSERT_TRUE(screen);
        const double scale = Main::appScale;
        const QRectF frame = Main::guiFrame();
        const QRectF card = bounds(*screen->card());
        EXPECT_NEAR(card.width(), frame.width() - 38 * scale, 1.5);
        EXPECT_NEAR(card.center().x(), GetParam().width() / 2.0, 1);
        EXPECT_NEAR(card.top(), 110 * scale, 1);
        EXPECT_EQ(screen->header()->indicator()->step(), 3);
        EXPECT_EQ(screen->header()->title()->text(), StringUtils::stripTags(screen->data()->title));

        const QRectF memory = bounds(*screen->memoryPanel());
        const QRectF photo = bounds(*screen->pictureTakeDeleteModule());
        const QRectF milestone = bounds(*screen->milestoneModule());
        EXPECT_NEAR(memory.left(), card.left() + 10 * scale, 1);
        EXPECT_NEAR(memory.top(), bounds(*screen->header()).bottom() + 10 * scale, 1.5);
        EXPECT_NEAR(photo.left(), card.left() + 10 * scale, 1);
        EXPECT_NEAR(photo.top(), memory.bottom() - 2.5 * scale, 0.5);
        EXPECT_NEAR(milestone.top(), photo.bottom() + 16 * scale, 0.5);
        EXPECT_NEAR(card.bottom(), milestone.bottom() + 40 * scale, 1.5);
        EXPECT_TRUE(ActivityCompleteScreen::praiseHeaders().contains(screen->memoryPanel()->child<stage::TextField>(u"descHeader")->text()));

        // The input: 394 wide, on the memory box at the marker's corner, holding the placeholder.
        const QRect input = inputRect(*screen);
        EXPECT_EQ(input.width(), std::floor(394 * scale)); // the input keeps a whole width
        EXPECT_EQ(input.topLeft(), memoryTextCorner(*screen).toPoint());
        EXPECT_TRUE(memory.contains(QRectF(input)));
        EXPECT_EQ(screen->memoryInput()->text(), "Describe your memory.");

        // The bar along the bottom edge; its buttons, the take-photo button and the box
        // reachable on the screen (scrolled to the end where the card is taller).
        const QRectF bar = bounds(*screen->bottomBar()->childByName(u"background"));
        EXPECT_NEAR(bar.bottom(), GetParam().height(), 0.5);
        EXPECT_LE(bar.left(), 0);
        EXPECT_GE(bar.right(), GetParam().width());
        const QRectF screenRect { QPointF(), QSizeF(GetParam()) };
        for (const char* button : { "shareBtn", "playActivityBtn" })
            EXPECT_TRUE(screenRect.contains(bounds(*screen->bottomBar()->childByName(QString::fromLatin1(button))))) << button;
        screen->scroller()->setScrollY(screen->scroller()->maxScroll());
        EXPECT_LT(bounds(*screen->milestoneModule()).bottom(), bar.top());
        EXPECT_LT(bounds(*screen->pictureTakeDeleteModule()).bottom(), bar.top());
        EXPECT_GE(bounds(*screen->header()->title()).top(), 110 * scale - screen->scroller()->maxScroll() - 1);
        for (const auto& text : { screen->header()->title(), screen->milestoneModule()->asset()->child<stage::TextField>(u"milestoneCopy") })
            EXPECT_TRUE(drawnOver(app.surface(), *text).isEmpty()) << drawnOver(app.surface(), *text).join(' ').toStdString();
        // Scrolled, the input follows the box.
        EXPECT_EQ(inputRect(*screen).topLeft(), memoryTextCorner(*screen).toPoint());
    }
}

// The funny face's joined picture is wide and low, lower than the take-photo
// box it replaces: the milestone follows the framed picture, with no gap left
// where the box would be, and the card ends below the milestone.
TEST_P(ActivityCompleteShapesTest, AnAppletsJoinedPictureHasTheMilestoneJustBelowItsFrame)
{
    ActivityApp app(49, GetParam());
    const double scale = Main::appScale;
    CameraController& camera = CameraController::getInstance();
    camera.addSnapshot(std::make_shared<stage::BitmapData>(static_cast<int>(382 * scale), static_cast<int>(269 * scale), false));
    ASSERT_TRUE(camera.createSnapshotThumbnail(0, 192));
    ActivityCompleteScreen* screen = openComplete(app, "38");
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->pictureTakeDeleteModule()->picture());
    const QRectF picture = bounds(*screen->pictureTakeDeleteModule()->picture());
    const double frameBottom = picture.bottom() + PictureTakeDeleteModule::PICTURE_INSET * scale;
    EXPECT_NEAR(screen->pictureTakeDeleteModule()->shownBounds(nullptr).bottom(), frameBottom, 1);
    EXPECT_NEAR(bounds(*screen->milestoneModule()).top(), frameBottom + 16 * scale, 1);
    EXPECT_NEAR(bounds(*screen->card()).bottom(), bounds(*screen->milestoneModule()).bottom() + 40 * scale, 1.5);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ActivityCompleteShapesTest, ::testing::Values(QSize(480, 800), QSize(720, 1280), QSize(768, 1024), QSize(1080, 2400)), shapeName);

TEST(ActivityCompleteScreen, EachOfTheSixPraisesIsChosen)
{
    QSet<QString> seen;
    for (int i = 0; i < 600; ++i) {
        const QString praise = ActivityCompleteScreen::choosePraiseHeader();
        ASSERT_TRUE(ActivityCompleteScreen::praiseHeaders().contains(praise)) << praise.toStdString();
        seen << praise;
    }
    EXPECT_EQ(seen.size(), 6);
    EXPECT_EQ(ActivityCompleteScreen::praiseHeaders(),
        (QStringList { "Great job!", "Well done!", "Way to go!", "Awesome!", "You did it!", "Congratulations!" }));
}

TEST(ActivityCompleteScreen, AnActivityWithoutMilestonesShowsNoMilestoneAndItsEmailHasNoMilestoneSentence)
{
    ActivityApp app;
    ActivityCompleteScreen* screen = openComplete(app, "8");
    ASSERT_TRUE(screen);
    EXPECT_FALSE(screen->milestoneModule());
    EXPECT_FALSE(screen->isMilestone());
    EXPECT_NEAR(bounds(*screen->card()).bottom(), bounds(*screen->pictureTakeDeleteModule()).bottom() + 40 * Main::appScale, 1.5);
    typeMemory(app, *screen, "Lovely walk");
    EXPECT_EQ(screen->emailComment(), "Lovely walk");
}

TEST(ActivityCompleteScreen, ThePlaceholderGoesWhenTheInputIsFirstEnteredAndCountsAsNoMemory)
{
    ActivityApp app;
    ActivityCompleteScreen* screen = openComplete(app, "1");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->memory(), "");
    typeMemory(app, *screen, "She <b>laughed</b>");
    EXPECT_EQ(screen->memoryInput()->text(), "She <b>laughed</b>");
    EXPECT_EQ(screen->memory(), "She <b>laughed</b>");
    // Going into it again keeps what was typed.
    typeMemory(app, *screen, "!");
    EXPECT_EQ(screen->memory(), "She <b>laughed</b>!");
    // Typed out again, the placeholder's own words are no memory either.
    screen->memoryInput()->setText("Describe your memory.");
    EXPECT_EQ(screen->memory(), "");
}

// The input floats above everything: off the screen while the screen slides, while a
// dialog is open and while the camera is up; back on the memory box after each.
TEST(ActivityCompleteScreen, TheInputMovesAsideForSlidesDialogsAndTheCamera)
{
    ActivityApp app;
    const auto activity = app.activity("1");
    activity->sessionId = DataModel::newSessionId();
    app.request(DataModel::ACTIVITY_COMPLETE, activity);
    app.wait(250);
    auto* screen = app.newest<ActivityCompleteScreen>();
    ASSERT_TRUE(screen);
    EXPECT_FALSE(inputOnScreen(*screen)); // sliding in
    app.wait(300);
    EXPECT_TRUE(inputOnScreen(*screen));
    app.requests.clear();

    app.tap(*screen->bottomBar()->childByName(u"shareBtn"));
    EXPECT_FALSE(inputOnScreen(*screen));
    app.tap(*dialogButton(app, "Cancel"));
    EXPECT_TRUE(app.app.viewController()->modalWindows().empty());
    EXPECT_EQ(inputRect(*screen).topLeft(), memoryTextCorner(*screen).toPoint());

    app.tap(bounds(*screen->pictureTakeDeleteModule()->asset()->findByName(u"takePicBtn")).topLeft() + QPointF(70, 115) * Main::appScale);
    ASSERT_TRUE(screen->cameraScreen());
    EXPECT_FALSE(inputOnScreen(*screen));
    app.wait(4500);
    app.tap(*screen->cameraScreen()->shutter());
    EXPECT_FALSE(screen->cameraScreen());
    EXPECT_TRUE(app.requests.isEmpty());
    EXPECT_EQ(inputRect(*screen).topLeft(), memoryTextCorner(*screen).toPoint());
    // The photo shows in the photo area.
    EXPECT_EQ(screen->pictureTakeDeleteModule()->pictureBitmap(), CameraController::getInstance().getThumbnail(0));

    // Going back: aside at the start of the slide.
    ViewEvent back(ViewEvent::SHOW_PREVIOUS_SCREEN);
    EventController::getInstance().dispatchEvent(back);
    EXPECT_FALSE(inputOnScreen(*screen));
}

TEST(ActivityCompleteScreen, ADialogClosedWhileTheScreenWaitsBehindAnotherLeavesTheInputAside)
{
    ActivityApp app;
    ActivityCompleteScreen* screen = openComplete(app, "1");
    ASSERT_TRUE(screen);
    app.request(DataModel::SETTINGS_SCREEN, std::any());
    app.wait(ActivityApp::SLIDE_MS);
    ASSERT_NE(app.newest(), screen);
    for (const QString& type : { ViewEvent::DISPLAY_MODAL_WINDOW, ViewEvent::CLOSE_MODAL_WINDOW }) {
        ViewEvent e(type, type == ViewEvent::DISPLAY_MODAL_WINDOW ? std::any(std::make_shared<ModalWindow>(QStringLiteral("Hi"))) : std::any());
        EventController::getInstance().dispatchEvent(e);
    }
    EXPECT_FALSE(inputOnScreen(*screen));
    app.goBack();
    EXPECT_EQ(inputRect(*screen).topLeft(), memoryTextCorner(*screen).toPoint());
}

TEST(ActivityCompleteScreen, OnAScrolledCardTheInputFollowsTheBox)
{
    ActivityApp app;
    const auto activity = retitled(app, "1", "A Very Long Title That Runs Over Three Whole Lines");
    ActivityCompleteScreen* screen = openComplete(app, activity);
    ASSERT_TRUE(screen);
    ASSERT_GT(screen->scroller()->maxScroll(), 0);
    const QPoint before = inputRect(*screen).topLeft();
    app.drag(QPointF(240, 700), -200);
    app.wait(2000);
    EXPECT_NEAR(screen->scroller()->scrollY(), screen->scroller()->maxScroll(), 0.5);
    EXPECT_EQ(inputRect(*screen).topLeft(), memoryTextCorner(*screen).toPoint());
    EXPECT_NEAR(inputRect(*screen).top(), before.y() - screen->scroller()->maxScroll(), 1);
    // Scrolled so far that the box would reach under the menu, the input goes aside.
    screen->scroller()->setScrollY(screen->scroller()->scrollY() + bounds(*screen->memoryPanel()).top());
    EXPECT_FALSE(inputOnScreen(*screen));
    screen->scroller()->setScrollY(0);
    EXPECT_EQ(inputRect(*screen).topLeft(), before);
}

TEST(ActivityCompleteScreen, ShareOffersFacebookEmailAndCancel)
{
    ActivityApp app;
    ActivityCompleteScreen* screen = openComplete(app, "1");
    ASSERT_TRUE(screen);
    app.tap(*screen->bottomBar()->childByName(u"shareBtn"));
    const auto& windows = app.app.viewController()->modalWindows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_FALSE(windows.front()->headerField());
    EXPECT_FALSE(windows.front()->bodyField());
    QStringList buttons;
    for (const auto& button : *windows.front()->buttons())
        buttons << button->label() + " " + button->type();
    EXPECT_EQ(buttons, (QStringList { "Facebook normal_button", "Email normal_button", "Cancel cancel_button" }));
}

// The e-mail carries the memory without its markup and, once the box is ticked, the milestone sentence.
TEST(ActivityCompleteScreen, EmailSharesTheMemoryWithoutMarkupAndATickedMilestone)
{
    ActivityApp app;
    ActivityCompleteScreen* screen = openComplete(app, "1");
    ASSERT_TRUE(screen);
    const auto share = [&] {
        app.tap(*screen->bottomBar()->childByName(u"shareBtn"));
        app.tap(*dialogButton(app, "Email"));
    };
    share();
    EXPECT_TRUE(app.app.viewController()->modalWindows().empty());
    EXPECT_EQ(handOffs(app).count("analytics event Generic Activity | Activity Share Email\n"), 1);
    auto [subject, body] = lastMail(app);
    EXPECT_EQ(subject, "An update from Mia and me");
    const QString title = StringUtils::stripTags(screen->data()->title);
    EXPECT_TRUE(body.startsWith("I just played " + title + " with Mia using the Bumblekin app from the maker of Nurtola®, and we "
                                "created a memory to share with you.\r\n\r\n\r\nBumblekin"))
        << body.toStdString();

    typeMemory(app, *screen, "She <b>laughed</b> & kicked");
    app.tap(*screen->milestoneModule()->checkbox());
    share();
    std::tie(subject, body) = lastMail(app);
    const QString milestone = screen->data()->milestones.front();
    EXPECT_TRUE(body.contains("with you:\r\nShe laughed & kicked\r\n\r\nAnd we're happy to share that Mia also reached the following "
                              "developmental milestone during this activity!\r\n"
        + milestone + "\r\n\r\nBumblekin"))
        << body.toStdString();
    // Nothing is saved by sharing.
    EXPECT_EQ(DataModel::applicationData->totalCompletedActivities(), 0);
}

TEST(ActivityCompleteScreen, AnAppletsTakePhotoAsksForItsOwnScreen)
{
    ActivityApp app;
    ActivityCompleteScreen* screen = openComplete(app, "21");
    ASSERT_TRUE(screen);
    app.tap(bounds(*screen->pictureTakeDeleteModule()->asset()->findByName(u"takePicBtn")).topLeft() + QPointF(70, 115) * Main::appScale);
    EXPECT_EQ(app.requests, QStringList { "activity_funny_face" });
    EXPECT_EQ(std::any_cast<std::shared_ptr<ActivityData>>(app.lastRequest->data), screen->data());
    EXPECT_FALSE(screen->cameraScreen());
    // The funny-face screen comes, and the memory input leaves with the completion screen.
    app.wait(ActivityApp::SLIDE_MS);
    EXPECT_EQ(app.newest()->id(), "activity_funny_face");
    EXPECT_FALSE(inputOnScreen(*screen));
}

TEST(ActivityCompleteScreen, DeletingThePhotoGivesTheTakePhotoButtonBack)
{
    ActivityApp app;
    ActivityCompleteScreen* screen = completeWithPhoto(app, "1");
    ASSERT_TRUE(screen);
    const auto& module = *screen->pictureTakeDeleteModule();
    ASSERT_TRUE(module.pictureBitmap());
    EXPECT_EQ(module.pictureBitmap(), CameraController::getInstance().getThumbnail(0));
    app.tap(*module.asset()->findByName(u"deletePicBtn"));
    EXPECT_FALSE(inputOnScreen(*screen));
    app.tap(*dialogButton(app, "Delete"));
    EXPECT_FALSE(module.pictureBitmap());
    EXPECT_FALSE(CameraController::getInstance().getSnapshot(0));
    EXPECT_TRUE(module.asset()->findByName(u"takePicBtn")->visible());
    EXPECT_EQ(inputRect(*screen).topLeft(), memoryTextCorner(*screen).toPoint());
}

TEST(ActivityCompleteScreen, GoingBackTakesTheScreenApartAndItNoLongerListens)
{
    ActivityApp app;
    ASSERT_TRUE(openComplete(app, "1"));
    const std::shared_ptr<ScreenBase> screen = app.app.viewController()->screenQueue().back();
    auto* complete = dynamic_cast<ActivityCompleteScreen*>(screen.get());
    const std::weak_ptr<NativeText> input = complete->memoryInput();
    app.goBack();
    EXPECT_FALSE(screen->parent());
    EXPECT_EQ(complete->numChildren(), 0);
    EXPECT_FALSE(complete->memoryInput());
    EXPECT_FALSE(complete->pictureTakeDeleteModule());
    EXPECT_TRUE(input.expired());
    EXPECT_TRUE(app.app.shell.textInputs().onScreen().empty());
    // Later dialogs and photo purges reach nothing of it (a sanitizer build sees any touch).
    for (const QString& type : { ViewEvent::DISPLAY_MODAL_WINDOW, ViewEvent::CLOSE_MODAL_WINDOW, ViewEvent::CAMERA_THUMBNAILS_REMOVED }) {
        ViewEvent e(type, type == ViewEvent::DISPLAY_MODAL_WINDOW ? std::any(std::make_shared<ModalWindow>(QStringLiteral("Hi"))) : std::any());
        EventController::getInstance().dispatchEvent(e);
    }
    EXPECT_EQ(complete->numChildren(), 0);
}

namespace {
// The completion screen with sharing set up, on the headless shell's Facebook.
struct FacebookShare {
    explicit FacebookShare(const QString& activity, bool withPhoto = false)
        : appId("BUMBLEKIN_FACEBOOK_APP_ID", "123456789012345")
    {
        screen = withPhoto ? completeWithPhoto(app, activity) : openComplete(app, activity);
    }
    void chooseFacebook()
    {
        app.tap(*screen->bottomBar()->childByName(u"shareBtn"));
        app.tap(*dialogButton(app, "Facebook"));
    }
    // The posts the shell's Facebook was asked for.
    QStringList posts() const
    {
        QStringList calls;
        for (const QString& line : handOffs(app).split('\n'))
            if (line.startsWith("facebook api") || line.startsWith("facebook post"))
                calls << line;
        return calls;
    }
    // Cancel in the connecting dialog, before the shell's Facebook answers on the next turn.
    void cancelConnecting()
    {
        const auto cancel = dialogButton(app, "Cancel");
        ASSERT_TRUE(cancel);
        const QPointF at = cancel->getBounds(nullptr).center();
        app.surface().pointerPress(at);
        app.surface().pointerRelease(at);
    }
    QString dialogBody() const
    {
        const auto& windows = app.app.viewController()->modalWindows();
        return windows.empty() || !windows.front()->bodyField() ? QString() : windows.front()->bodyField()->text();
    }

    EnvironmentVariable appId;
    ActivityApp app;
    ActivityCompleteScreen* screen = nullptr;
};
}

// Without a memory the post says only what was played; without a photo it is a status post.
TEST(ActivityCompleteScreen, FacebookPostsWhatWasPlayedAsAStatusWithoutAMemoryOrAPhoto)
{
    FacebookShare share("1");
    ASSERT_TRUE(share.screen);
    share.chooseFacebook();
    EXPECT_EQ(handOffs(share.app).count("analytics event Generic Activity | Activity Share Facebook\n"), 1);
    // The delegate's connecting dialog in the share dialog's place.
    EXPECT_EQ(share.dialogBody(), FacebookDelegate::CONNECTING_TEXT);
    EXPECT_FALSE(inputOnScreen(*share.screen));
    share.app.wait(headless::HeadlessFacebookClient::ANSWER_DELAY_MS + 100);
    const QString title = StringUtils::stripTags(share.screen->data()->title);
    EXPECT_EQ(share.posts(), QStringList { "facebook post /me/feed | message=We played " + title + " on Bumblekin by Nurtola®." });
    EXPECT_EQ(share.dialogBody(), FacebookDelegate::POSTED_TEXT);
    share.app.tap(*dialogButton(share.app, "OK"));
    EXPECT_EQ(inputRect(*share.screen).topLeft(), memoryTextCorner(*share.screen).toPoint());
}

// A memory is shared without its markup, before what was played; the run's photo goes as a photo post.
TEST(ActivityCompleteScreen, FacebookPostsTheMemoryWithoutMarkupAndThePhoto)
{
    FacebookShare share("1", true);
    ASSERT_TRUE(share.screen);
    typeMemory(share.app, *share.screen, "She <b>laughed</b>");
    share.chooseFacebook();
    share.app.wait(headless::HeadlessFacebookClient::ANSWER_DELAY_MS + 100);
    const QString title = StringUtils::stripTags(share.screen->data()->title);
    ASSERT_EQ(share.posts().size(), 1);
    const QString post = share.posts().front();
    EXPECT_TRUE(post.startsWith("facebook api POST /me/photos")) << post.toStdString();
    EXPECT_TRUE(post.contains("| message=She laughed | We played " + title + " on Bumblekin by Nurtola®. |")) << post.toStdString();
    EXPECT_TRUE(post.contains("| image=480x800 picture")) << post.toStdString();
    EXPECT_EQ(share.dialogBody(), FacebookDelegate::POSTED_TEXT);
    // Sharing saves nothing; the memory is saved with its markup by Play Another.
    EXPECT_EQ(DataModel::applicationData->totalCompletedActivities(), 0);
}

// Cancelled while connecting, the share posts nothing, and a later log-in of
// another screen's share does not post this memory.
TEST(ActivityCompleteScreen, ACancelledFacebookShareNeverPostsThisMemory)
{
    FacebookShare share("1");
    ASSERT_TRUE(share.screen);
    share.chooseFacebook();
    EXPECT_EQ(share.dialogBody(), FacebookDelegate::CONNECTING_TEXT);
    share.cancelConnecting();
    share.app.wait(headless::HeadlessFacebookClient::ANSWER_DELAY_MS + 100);
    EXPECT_TRUE(share.posts().isEmpty());
    EXPECT_TRUE(share.app.app.viewController()->modalWindows().empty());
    EXPECT_EQ(inputRect(*share.screen).topLeft(), memoryTextCorner(*share.screen).toPoint());

    // Left for another screen, which shares there.
    share.chooseFacebook();
    share.cancelConnecting();
    share.app.request(DataModel::SETTINGS_SCREEN, std::any());
    share.app.wait(ActivityApp::SLIDE_MS);
    FacebookDelegate::getInstance().initFacebook(share.app.surface());
    share.app.wait(headless::HeadlessFacebookClient::ANSWER_DELAY_MS + 100);
    EXPECT_TRUE(handOffs(share.app).contains("facebook login"));
    EXPECT_TRUE(share.posts().isEmpty());
}
