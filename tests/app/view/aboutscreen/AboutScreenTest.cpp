/*
 * Drives the About page and the page it leads to through the whole app, and checks what is
 * tracked, which screen is asked for and how the pages scroll and draw. Tests open a screen by its
 * id, wait out the slide, scroll a button to mid-screen and tap its centre. The effects are read
 * from two records: the harness's text of hand-offs, compared from a mark onwards, and its list of
 * requests, which tests clear before the act they check. The last tests go through screen shapes,
 * starting a fresh app for each page and shape.
 */
#include "app/util/glidekit/controls/DraggableVerticalContainer.h"
#include "app/view/aboutscreen/AboutScreen.h"
#include "app/view/aboutscreen/LearnAboutNurtolaScreen.h"
#include "app/view/webscreen/WebNavigationBar.h"
#include "app/view/webscreen/WebScreen.h"
#include "stage/display/RenderCache.h"
#include "support/EnvironmentVariable.h"
#include "support/ScreenShapes.h"
#include "support/Shots.h"
#include "view/activity/ActivityApp.h"

#include <gtest/gtest.h>

namespace {

const std::string ABOUT_PAGE_HIT = "analytics event About | About Page\n";
const QString CHILD_HEALTH_SITE = QStringLiteral("https://child-health.example/parents");
const QString PHONE_LINE = QStringLiteral("tel:+44-20-7946-0321");

// Counts occurrences that do not overlap, as each search starts behind the last hit. The line must
// not be empty, or the search would stay at one place for ever.
std::size_t count(const std::string& text, const std::string& line)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + line.size()))
        ++n;
    return n;
}

// The lines the app handed out since the mark.
struct HandOffs {
    // Remembers how long the text is now, so since() returns just what was appended later. Make it
    // right before the act under test: whatever is handed out earlier is left out. It keeps a
    // reference, so the app must outlive it.
    explicit HandOffs(const ActivityApp& a)
        : app(a)
        , mark(a.app.handOffs().size())
    {
    }
    std::string since() const { return app.app.handOffs().substr(mark); }
    const ActivityApp& app;
    std::size_t mark;
};

// Requests the screen without data and waits until it has slid in, so that positions measured
// afterwards hold still. Callers check the result for null before using it.
template<class T>
T* open(ActivityApp& a, const QString& id)
{
    a.request(id, {});
    a.wait(ActivityApp::SLIDE_MS);
    return a.newest<T>();
}

// The button's centre in the coordinates that taps use. The name must exist on the page, since the
// lookup is not checked, and the point is out of date as soon as the page scrolls.
QPointF centreOf(const DrawnPageScreen& screen, const char* button)
{
    return screen.page()->findByName(QString::fromLatin1(button))->getBounds(nullptr).center();
}

// Scrolls the page so that the button stands in the middle of the screen.
void bringIntoView(ActivityApp& a, DrawnPageScreen& screen, const char* button)
{
    const double middle = a.surface().stageHeight() / 2;
    // Moves the scroll by the button's distance from the middle. On a stage 800 high, scrolled to
    // 100, a button centred at 650 gives 100 + 650 - 400 = 350, so the page rises by 250 and the
    // button lands at 400.
    screen.scroller()->setScrollY(screen.scroller()->scrollY() + centreOf(screen, button).y() - middle);
    a.wait(20);
}

void pressBackButton(ActivityApp& a)
{
    // A failed assertion here returns from this helper only, and the test that called it carries
    // on.
    auto* web = a.newest<WebScreen>();
    ASSERT_NE(web, nullptr);
    a.tap(*web->navigation()->backButton());
    a.wait(ActivityApp::SLIDE_MS);
}

} // namespace

TEST(AboutScreenTest, AVisitIsTrackedOnceWhenTheScreenIsMadeAndNotOnComingBackToIt)
{
    ActivityApp a;
    // The mark comes before the request, because the hit is expected while the request itself is
    // handled, ahead of any waiting.
    const HandOffs out(a);
    a.request(DataModel::ABOUT_SCREEN, {});
    // Before the screen has been shown.
    EXPECT_EQ(count(out.since(), ABOUT_PAGE_HIT), 1u);
    a.wait(ActivityApp::SLIDE_MS);
    auto* about = a.newest<AboutScreen>();
    ASSERT_NE(about, nullptr);

    bringIntoView(a, *about, "learnAboutBtn");
    a.tap(centreOf(*about, "learnAboutBtn"));
    a.wait(ActivityApp::SLIDE_MS);
    ASSERT_NE(a.newest<LearnAboutNurtolaScreen>(), nullptr);
    a.goBack();
    bringIntoView(a, *about, "privacyPolicyBtn");
    a.tap(centreOf(*about, "privacyPolicyBtn"));
    a.wait(ActivityApp::SLIDE_MS);
    pressBackButton(a);
    // Compares addresses: the very screen opened at the start must be current again, not a new one
    // of the same kind, which would have been tracked a second time.
    EXPECT_EQ(a.app.viewController()->currentScreen().get(), about);
    EXPECT_EQ(count(out.since(), ABOUT_PAGE_HIT), 1u);

    // A new visit is a new screen, tracked again.
    a.goBack();
    ASSERT_NE(open<AboutScreen>(a, DataModel::ABOUT_SCREEN), nullptr);
    EXPECT_EQ(count(out.since(), ABOUT_PAGE_HIT), 2u);
}

TEST(AboutScreenTest, EachButtonTracksAndAsksForItsScreen)
{
    // An empty address marks a button that opens no web page: no web-view line is expected, and
    // the request need not carry a string.
    const struct {
        const char* button;
        std::string tracked;
        QString id;
        QString url;
    } cases[] = {
        { "learnAboutBtn", "About | Learn About Nurtola", DataModel::LEARN_ABOUT_NURTOLA_SCREEN, {} },
        { "privacyPolicyBtn", "Privacy Policy | Visit Mobile Site", DataModel::WEB_SCREEN, DataModel::PRIVACY_POLICY_URL() },
        { "healthChildrenBtn", "About | Visit Mobile Site", DataModel::WEB_SCREEN, CHILD_HEALTH_SITE },
    };
    // Set before any of the apps below is made, and kept until the loop is over.
    const EnvironmentVariable site("BUMBLEKIN_CHILD_HEALTH_URL", CHILD_HEALTH_SITE.toUtf8());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        ActivityApp a;
        auto* about = open<AboutScreen>(a, DataModel::ABOUT_SCREEN);
        ASSERT_NE(about, nullptr);
        bringIntoView(a, *about, c.button);
        // Marked after the page has opened and been scrolled to the button, so the hit for the
        // visit itself stays out of the exact comparison below.
        const HandOffs out(a);
        a.requests.clear();
        a.tap(centreOf(*about, c.button));
        // The whole text is compared, so an extra line or a changed order fails too. For the
        // privacy button it is the analytics line first, then the web-view line with its address.
        EXPECT_EQ(out.since(), "analytics event " + c.tracked + "\n" + (c.url.isEmpty() ? "" : "web-view " + c.url.toStdString() + "\n"));
        EXPECT_EQ(a.requests, QStringList { c.id });
        ASSERT_TRUE(a.lastRequest);
        // The pointer form of the cast gives null instead of throwing when the data is of another
        // type or missing. That counts as an empty address, which is what the first case expects.
        const auto* url = std::any_cast<QString>(&a.lastRequest->data);
        EXPECT_EQ(url ? *url : QString(), c.url);
    }
}

// A scroll of the page is never a press of a button, even one that lets go over
// the button it began on; a finger that wobbles less than the tap slop still taps.
TEST(AboutScreenTest, ADragOverAButtonScrollsWithoutPressingIt)
{
    ActivityApp a;
    auto* about = open<AboutScreen>(a, DataModel::ABOUT_SCREEN);
    ASSERT_NE(about, nullptr);
    bringIntoView(a, *about, "healthChildrenBtn");
    const QPointF start = centreOf(*about, "healthChildrenBtn");
    a.requests.clear();
    // Up by less than the button's height: the page follows and the button stays under the finger.
    a.drag(start, -20);
    EXPECT_GT(about->scroller()->scrollY(), 0);
    // The finger ended 20 above its start. The button must still lie under that point, otherwise
    // the drag would not show that letting go over a button is harmless.
    EXPECT_TRUE(about->page()->findByName(QStringLiteral("healthChildrenBtn"))->getBounds(nullptr).contains(start - QPointF(0, 20)));
    // Time for a late press to show itself before the list of requests is checked.
    a.wait(2000);
    EXPECT_TRUE(a.requests.isEmpty());

    // Measured again, as the drag has moved the page. The finger then shifts by 4 between press
    // and release, with a frame of a sixtieth of a second after each step, and the press must
    // still count.
    const QPointF button = centreOf(*about, "healthChildrenBtn");
    a.surface().pointerPress(button);
    a.wait(1000.0 / 60);
    a.surface().pointerMove(button + QPointF(0, 4));
    a.wait(1000.0 / 60);
    a.surface().pointerRelease(button + QPointF(0, 4));
    EXPECT_EQ(a.requests, QStringList { DataModel::WEB_SCREEN });
}

TEST(AboutScreenTest, LeavingTheScreenLetsGoOfItsPageAndButtons)
{
    ActivityApp a;
    auto* about = open<AboutScreen>(a, DataModel::ABOUT_SCREEN);
    ASSERT_NE(about, nullptr);
    // Weak pointers watch the scroller and page without keeping them alive. The button is held
    // strongly on purpose, so that a tap can still be sent to it after its screen has gone.
    std::weak_ptr<DraggableVerticalContainer> scroller = about->scroller();
    std::weak_ptr<stage::MovieClip> page = about->page();
    auto button = about->page()->findByName(QStringLiteral("learnAboutBtn"));
    a.goBack();
    EXPECT_TRUE(scroller.expired());
    EXPECT_TRUE(page.expired());
    a.requests.clear();
    stage::Event tap(stage::Events::Tap);
    // Sent straight to the button, past the stage, to show that no listener left on it still asks
    // for a screen.
    button->dispatchEvent(tap);
    EXPECT_TRUE(a.requests.isEmpty());
}

TEST(LearnAboutNurtolaScreenTest, TheSiteOpensInTheWebScreenAndTheCallGoesToTheDiallerUntracked)
{
    const EnvironmentVariable line("BUMBLEKIN_CONSUMER_PHONE_LINE", PHONE_LINE.toUtf8());
    ActivityApp a;
    auto* learn = open<LearnAboutNurtolaScreen>(a, DataModel::LEARN_ABOUT_NURTOLA_SCREEN);
    ASSERT_NE(learn, nullptr);

    bringIntoView(a, *learn, "callBtn");
    HandOffs out(a);
    a.requests.clear();
    a.tap(centreOf(*learn, "callBtn"));
    EXPECT_EQ(out.since(), "open-url " + PHONE_LINE.toStdString() + "\n");
    EXPECT_TRUE(a.requests.isEmpty());

    bringIntoView(a, *learn, "learnBtn");
    // A second mark, so that the line from the call does not count towards the site's.
    const HandOffs site(a);
    a.tap(centreOf(*learn, "learnBtn"));
    EXPECT_EQ(site.since(), "web-view " + DataModel::APP_LANDING_PAGE().toStdString() + "\n");
    EXPECT_EQ(a.requests, QStringList { DataModel::WEB_SCREEN });
}

// The page only scrolls: its picture is drawn once and every later frame, scrolled
// or not, copies that same picture.
TEST(LearnAboutNurtolaScreenTest, ThePageIsDrawnOnceAndThatPictureServesEveryFrame)
{
    for (const QSize size : screenShapes()) {
        SCOPED_TRACE(size.width());
        ActivityApp a(49, size);
        auto* learn = open<LearnAboutNurtolaScreen>(a, DataModel::LEARN_ABOUT_NURTOLA_SCREEN);
        ASSERT_NE(learn, nullptr);
        const QImage first = a.app.shell.screenPicture();
        // Both the cache's address and its image key are kept. The key changes when the pixels are
        // altered, so together they reveal a replaced cache as well as a redraw within the same
        // one.
        const auto* picture = learn->page()->renderCache();
        ASSERT_NE(picture, nullptr);
        const qint64 pixels = picture->image.cacheKey();

        const QPointF from(size.width() / 2.0, size.height() * 0.8);
        a.surface().pointerPress(from);
        // Eight moves of 25 carry the finger up by 200 in all. A picture is taken at each step, so
        // the page is really drawn while it scrolls.
        for (int i = 1; i <= 8; ++i) {
            a.wait(1000.0 / 60);
            a.surface().pointerMove(from - QPointF(0, 25.0 * i));
            a.app.shell.screenPicture();
        }
        a.surface().pointerRelease(from - QPointF(0, 200));
        // A second and a half of further frames, so that movement after the release is covered as
        // well.
        for (int i = 0; i < 90; ++i) {
            a.wait(1000.0 / 60);
            a.app.shell.screenPicture();
        }
        EXPECT_GT(learn->scroller()->scrollY(), 100);
        // Without a visible change, the unchanged cache below would prove nothing about scrolling.
        EXPECT_NE(a.app.shell.screenPicture(), first);
        EXPECT_EQ(learn->page()->renderCache(), picture);
        EXPECT_EQ(learn->page()->renderCache()->image.cacheKey(), pixels);
    }
}

// Every shape: the page stands on the frame and covers the screen's width, the
// buttons can be reached by scrolling, and nothing of the app shows through.
TEST(AboutPagesTest, BothPagesCoverTheScreenAndEveryButtonScrollsIntoView)
{
    const struct {
        QString id;
        std::vector<const char*> buttons;
    } pages[] = {
        { DataModel::ABOUT_SCREEN, { "learnAboutBtn", "privacyPolicyBtn", "healthChildrenBtn" } },
        { DataModel::LEARN_ABOUT_NURTOLA_SCREEN, { "learnBtn", "callBtn" } },
    };
    for (const QSize size : screenShapes()) {
        for (const auto& page : pages) {
            SCOPED_TRACE(page.id.toStdString() + " " + std::to_string(size.width()) + "x" + std::to_string(size.height()));
            ActivityApp a(49, size);
            auto* screen = open<DrawnPageScreen>(a, page.id);
            ASSERT_NE(screen, nullptr);
            // The root view's own backgrounds gone, only the screen covers the probe.
            ViewController& root = *a.app.viewController();
            for (int i = 0; i < root.numChildren(); ++i)
                if (QStringList { "BackgroundAsset", "ActivitiesViewBackground", "Grass" }.contains(root.childAt(i)->className()))
                    root.childAt(i)->setVisible(false);
            layUncoveredProbe(a.surface());
            EXPECT_EQ(uncoveredPixels(a.app.shell.screenPicture()), 0);
            // Checked again at the far end of the scroll, where a page that is too short would
            // leave the bottom of the screen bare.
            screen->scroller()->setScrollY(screen->scroller()->maxScroll());
            a.wait(20);
            EXPECT_EQ(uncoveredPixels(a.app.shell.screenPicture()), 0) << "at the end";
            const QRectF bounds = screen->page()->getBounds(nullptr);
            EXPECT_LE(bounds.left(), 0);
            EXPECT_GE(bounds.right(), size.width());
            // Taller than the screen, so there is something to scroll.
            EXPECT_GT(bounds.height(), size.height());
            EXPECT_NEAR(screen->page()->x(), Main::guiFrame().x(), 0.01);
            for (const char* button : page.buttons) {
                SCOPED_TRACE(button);
                bringIntoView(a, *screen, button);
                const QRectF shown = screen->page()->findByName(QString::fromLatin1(button))->getBounds(nullptr);
                EXPECT_TRUE(QRectF(0, 0, size.width(), size.height()).contains(shown));
                // Being on screen is not enough: the top 70 units, times the app's scale, belong
                // to the menu bar and must stay clear of the button.
                EXPECT_GE(shown.top(), 70 * Main::appScale) << "under the menu bar";
            }
        }
    }
}

// Keeps pictures for looking at and judges none of them; the one check is that the screen opened.
TEST(AboutPagesPictures, TopMiddleAndEndOfEachPage)
{
    for (const QSize size : { QSize(480, 800), QSize(600, 800), QSize(768, 1024), QSize(720, 1280), QSize(1080, 2400) }) {
        for (const auto& [id, family] : { std::pair { DataModel::ABOUT_SCREEN, "about" }, std::pair { DataModel::LEARN_ABOUT_NURTOLA_SCREEN, "learn" } }) {
            ActivityApp a(49, size);
            auto* screen = open<DrawnPageScreen>(a, id);
            ASSERT_NE(screen, nullptr);
            keepShot(a.app.shell.screenPicture(), family, "top");
            // The scroll at which the page's bottom edge meets the screen's. A page 1500 high on a
            // screen of 800 gives 700, with the middle picture at 350.
            const double end = screen->page()->height() - size.height();
            screen->scroller()->setScrollY(end / 2);
            a.wait(20);
            keepShot(a.app.shell.screenPicture(), family, "middle");
            screen->scroller()->setScrollY(end);
            a.wait(20);
            keepShot(a.app.shell.screenPicture(), family, "end");
        }
    }
}
