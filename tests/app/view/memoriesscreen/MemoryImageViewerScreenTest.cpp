/*
 * Runs the photo viewer inside a whole app: a test describes its memories to MemoriesApp, opens
 * the timeline, taps the first entry's thumbnail and waits for the new screen to slide in. What
 * follows is checked from outside, through the viewer's display tree, the dialogs, the files in
 * storage and the text of the app's hand-offs. Order matters throughout, because the photo is read
 * only after the slide, so the length of each wait decides whether a test meets the viewer before
 * or after its picture is there.
 */
#include "MemoriesApp.h"

#include "app/Main.h"
#include "app/events/ApplicationEvent.h"
#include "app/model/business/FacebookDelegate.h"
#include "app/view/memoriesscreen/MemoryImageViewerScreen.h"
#include "stage/display/BitmapData.h"
#include "support/EnvironmentVariable.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
const QDateTime kCompleted(QDate(2026, 12, 21), QTime(10, 0));

// The timeline, then a tap on the newest memory's thumbnail; the viewer has slid in then.
MemoryImageViewerScreen* openViewer(MemoriesApp& app)
{
    MemoriesScreen* timeline = app.openTimeline();
    // Null is the sign that the way in failed, so callers assert on the result before they use it.
    if (!timeline || timeline->entries().empty())
        return nullptr;
    app.tap(*timeline->entries().front().view->childByName(u"thumbnail"));
    app.wait(MemoriesApp::SLIDE_MS);
    // Drops what opening the viewer has recorded, so that a test sees only what its own steps
    // cause.
    app.requests.clear();
    return app.newest<MemoryImageViewerScreen>();
}

// Stage coordinates, since getBounds gets no reference object. There must be a photo on show:
// without one imageContainer() is null, so tests assert on image() first.
QRectF photoBounds(const MemoryImageViewerScreen& viewer)
{
    return viewer.imageContainer()->childByName(u"photo")->getBounds(nullptr);
}
}

TEST(MemoryImageViewerScreen, ThePhotoNotItsPrintFitsASquareAsWideAsTheScreenLess38)
{
    struct Case {
        QSize device;
        QSize photo;
        QSizeF shown;
    };
    // The longer side of the photo fills the square and the other side follows. At 480 wide the
    // square is 480 - 38 = 442, so a 480x800 photo shows at 480 x 442 / 800 = 265.2 by 442. At 720
    // wide the scale is 1.5: 720 - 57 = 663, and 720 x 663 / 1200 = 397.8.
    const Case cases[] = {
        { { 480, 800 }, { 480, 800 }, { 265.2, 442 } },
        { { 480, 800 }, { 800, 480 }, { 442, 265.2 } },
        { { 720, 1280 }, { 720, 1200 }, { 397.8, 663 } },
        // 38 x 1.28 leaves 719.36, cut to 719.
        { { 768, 1024 }, { 614, 1024 }, { 431.11, 719 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(c.device.width()).arg(c.device.height()).toStdString());
        MemoriesApp app({ { .completed = kCompleted, .photo = c.photo } }, c.device);
        MemoryImageViewerScreen* viewer = openViewer(app);
        ASSERT_TRUE(viewer);
        ASSERT_TRUE(viewer->image());
        // The bitmap keeps the size of the file; only its display is scaled down.
        EXPECT_EQ(QSize(viewer->image()->width(), viewer->image()->height()), c.photo);
        const QRectF photo = photoBounds(*viewer);
        EXPECT_NEAR(photo.width(), c.shown.width(), 0.05);
        EXPECT_NEAR(photo.height(), c.shown.height(), 0.05);
        // In a white print 5 design pixels wider on every side, centred on the screen.
        const double border = 5 * Main::appScale * photo.height() / c.photo.height();
        // The border shrinks with the photo, which is why its expected width carries the photo's
        // scale. In the first case that is 5 x 442 / 800, about 2.76 pixels on the screen.
        const QRectF print = viewer->imageContainer()->getBounds(nullptr);
        EXPECT_NEAR(print.left(), photo.left() - border, 0.01);
        EXPECT_NEAR(print.bottom(), photo.bottom() + border, 0.01);
        EXPECT_NEAR(print.center().x(), c.device.width() / 2.0, 0.01);
        EXPECT_NEAR(print.center().y(), c.device.height() / 2.0, 0.01);
        // The shadow's distance and blur grow with the app's scale, but not with the photo's as
        // the border does. Angle, strength and quality stay the same on every device.
        const auto& shadows = viewer->imageContainer()->filters();
        ASSERT_EQ(shadows.size(), 1u);
        EXPECT_EQ(shadows[0],
            (stage::DropShadowFilter { .distance = 0.5 * Main::appScale, .angle = 45, .color = 0, .alpha = 0.8, .blurX = 5 * Main::appScale,
                .blurY = 5 * Main::appScale, .strength = 1, .quality = 15 }));
        // The bar stands on the screen's bottom edge.
        EXPECT_NEAR(viewer->footer()->childByName(u"background")->getBounds(nullptr).bottom(), c.device.height(), 0.01);
    }
}

// Goes in by hand and not through openViewer, which would wait out the whole slide and miss the
// state halfway.
TEST(MemoryImageViewerScreen, ThePhotoIsReadOnceTheScreenHasSlidIn)
{
    MemoriesApp app({ { .completed = kCompleted, .photo = QSize(480, 800) } });
    MemoriesScreen* timeline = app.openTimeline();
    ASSERT_TRUE(timeline);
    app.tap(*timeline->entries().front().view->childByName(u"thumbnail"));
    app.wait(300);
    auto* viewer = app.newest<MemoryImageViewerScreen>();
    ASSERT_TRUE(viewer);
    EXPECT_TRUE(viewer->footer()); // built as it came on
    // Neither waiting nor loaded: halfway through the slide the read has not even been started.
    EXPECT_FALSE(viewer->isWaitingForImage());
    EXPECT_FALSE(viewer->image());
    // 600 ms after the tap the slide is over and the read has finished too, so the waiting flag is
    // down again.
    app.wait(300);
    ASSERT_TRUE(viewer->image());
    EXPECT_FALSE(viewer->isWaitingForImage());
    EXPECT_TRUE(viewer->imageContainer()->stage());
}

TEST(MemoryImageViewerScreen, DeleteAsksFirstThenRemovesThePhotoAndGoesBackToTheTimeline)
{
    MemoriesApp app({ { .completed = kCompleted, .comment = "Splash!", .photo = QSize(480, 800), .milestones = { "Kicks" } } });
    MemoryImageViewerScreen* viewer = openViewer(app);
    ASSERT_TRUE(viewer);
    // The viewer pointer does not own the screen. This reference keeps the object alive after the
    // queue lets it go, so that the last check can still ask it for its footer.
    const std::shared_ptr<ScreenBase> held = app.app.viewController()->screenQueue().back(); // past its leaving
    app.tap(*viewer->footer()->childByName(u"deleteButton"));
    ModalWindow* asking = app.dialog();
    ASSERT_TRUE(asking);
    // The dialog is made of its two buttons alone, so neither text field exists.
    EXPECT_FALSE(asking->headerField());
    EXPECT_FALSE(asking->bodyField());
    ASSERT_EQ(asking->buttons()->size(), 2u);
    EXPECT_EQ((*asking->buttons())[0]->label(), "Delete");
    EXPECT_EQ((*asking->buttons())[0]->type(), ModalButton::DELETE_BUTTON);
    EXPECT_EQ((*asking->buttons())[1]->label(), "Cancel");
    EXPECT_EQ((*asking->buttons())[1]->type(), ModalButton::CANCEL_BUTTON);

    app.tapDialogButton("Cancel");
    EXPECT_FALSE(app.dialog());
    EXPECT_EQ(app.newest<MemoryImageViewerScreen>(), viewer);
    // Cancel must leave both the screen and the file as they were, which also lets the same viewer
    // be used for the second round.
    EXPECT_TRUE(QFile::exists(app.photoPath(0)));

    app.tap(*viewer->footer()->childByName(u"deleteButton"));
    app.tapDialogButton("Delete");
    // No dialog at all after Delete also means that no failure was reported.
    EXPECT_FALSE(app.dialog());
    EXPECT_FALSE(QFile::exists(app.photoPath(0)));
    EXPECT_FALSE(QFile::exists(app.thumbnailPath(0)));
    // The memory stays, without its photo.
    const QByteArray file = app.userDataFile();
    // Both spellings are the same empty element in XML, so either way of writing it will do.
    EXPECT_TRUE(file.contains("<image></image>") || file.contains("<image/>"));
    EXPECT_TRUE(file.contains("Splash!"));
    EXPECT_TRUE(file.contains("Kicks"));
    app.wait(MemoriesApp::SLIDE_MS);
    EXPECT_TRUE(app.newest<MemoriesScreen>());
    EXPECT_FALSE(viewer->footer()); // disposed as it left
}

TEST(MemoryImageViewerScreen, AFailedDeleteSaysSoAndKeepsThePhoto)
{
    MemoriesApp app({ { .completed = kCompleted, .photo = QSize(480, 800) } });
    MemoryImageViewerScreen* viewer = openViewer(app);
    ASSERT_TRUE(viewer);
    // The user data file can no longer be read: nothing may be deleted.
    const QString file = QDir(app.storage()).filePath("App-data.xml");
    // The file has to go before a directory can take its name. This comes after the viewer is
    // open, so the timeline could still be built from the real file.
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(QDir().mkdir(file));
    app.tap(*viewer->footer()->childByName(u"deleteButton"));
    app.tapDialogButton("Delete");
    ModalWindow* told = app.dialog();
    ASSERT_TRUE(told);
    EXPECT_EQ(told->headerField()->text(), "Oops!");
    EXPECT_EQ(told->bodyField()->text(), "Your photo could not be deleted. Please try again.");
    app.tapDialogButton("Okay");
    EXPECT_FALSE(app.dialog());
    // Gives a wrongly started return to the timeline the time to finish, so that it would show in
    // the next check.
    app.wait(MemoriesApp::SLIDE_MS);
    EXPECT_EQ(app.newest<MemoryImageViewerScreen>(), viewer);
    EXPECT_TRUE(QFile::exists(app.photoPath(0)));
    EXPECT_TRUE(viewer->image());
}

TEST(MemoryImageViewerScreen, APhotoThatCannotBeReadLeavesNoPrintAndDeleteStillWorks)
{
    MemoriesApp app({ { .completed = kCompleted, .photo = QSize(480, 800) } });
    // Only the full photo is spoilt, and before the viewer opens, since it reads the file once it
    // has slid in. Closing the file makes sure the new bytes are written by then.
    QFile photo(app.photoPath(0));
    ASSERT_TRUE(photo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    photo.write("no longer a picture");
    photo.close();
    MemoryImageViewerScreen* viewer = openViewer(app);
    ASSERT_TRUE(viewer);
    app.wait(100);
    EXPECT_FALSE(viewer->image());
    // Not just an empty print: the container is missing altogether, while the footer with its
    // delete button is there.
    EXPECT_FALSE(viewer->imageContainer());
    app.tap(*viewer->footer()->childByName(u"deleteButton"));
    app.tapDialogButton("Delete");
    EXPECT_FALSE(QFile::exists(app.photoPath(0)));
    app.wait(MemoriesApp::SLIDE_MS);
    EXPECT_TRUE(app.newest<MemoriesScreen>());
}

// Share logs in through the sharing delegate and then posts: the photo without a
// message, or, when Share comes before the photo is there, an empty status.
TEST(MemoryImageViewerScreen, SharePostsThePhotoOnFacebookWithoutAMessage)
{
    EnvironmentVariable appId("BUMBLEKIN_FACEBOOK_APP_ID", "123456789012345");
    struct Case {
        const char* what;
        double beforeShare;
        QString post;
    };
    // The first case waits 100 ms beyond the slide so that the photo is loaded. The second taps
    // Share 100 ms into the slide, when no photo has been read yet.
    const Case cases[] = {
        { "the photo shown", MemoriesApp::SLIDE_MS + 100, "facebook api POST /me/photos | access_token | message= | fileName=FILE_NAME | image=480x800 picture\n" },
        { "still sliding in", 100, "facebook post /me/feed | message=\n" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The memory has a comment so that the empty message in the expected posts proves it is
        // left out.
        MemoriesApp app({ { .completed = kCompleted, .comment = "Not to be sent", .photo = QSize(480, 800) } });
        MemoriesScreen* timeline = app.openTimeline();
        ASSERT_TRUE(timeline);
        app.tap(*timeline->entries().front().view->childByName(u"thumbnail"));
        app.wait(c.beforeShare);
        auto* viewer = app.newest<MemoryImageViewerScreen>();
        ASSERT_TRUE(viewer);
        app.tap(*viewer->footer()->childByName(u"shareButton"));
        app.wait(1000);
        const QString out = QString::fromStdString(app.app.handOffs());
        EXPECT_EQ(out.count(c.post), 1) << out.toStdString();
        // The early share must not send the photo as well once it has loaded.
        EXPECT_EQ(out.count("facebook api"), c.post.contains("/me/photos") ? 1 : 0);
        ASSERT_TRUE(app.dialog());
        EXPECT_EQ(app.dialog()->bodyField()->text(), FacebookDelegate::POSTED_TEXT);
        // A log-in that completes for another share posts nothing more of this one.
        ApplicationEvent later(ApplicationEvent::FACEBOOK_AUTHENTICATION_COMPLETE);
        EventController::getInstance().dispatchEvent(later);
        app.wait(1000);
        // Photo posts and status posts are added up, so a second post of either kind would make
        // this more than one.
        EXPECT_EQ(QString::fromStdString(app.app.handOffs()).count("facebook api") + QString::fromStdString(app.app.handOffs()).count("facebook post"), 1);
    }
}
