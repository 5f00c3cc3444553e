#include "EngineView.h"
#include "HomeWindow.h"
#include "WindowApp.h"
#include "WindowDriver.h"
#include "app/Main.h"
#include "app/control/ViewController.h"
#include "app/model/DataModel.h"
#include "app/model/data/ConfigurationData.h"
#include "app/util/StringUtils.h"
#include "app/view/activity/ActivityCameraScreen.h"
#include "app/view/activity/ActivityCompleteScreen.h"
#include "app/view/modal/ModalWindow.h"
#include "app/view/webscreen/WebScreen.h"
#include "shell/qt/QtWebView.h"
#include "stage/display/Stage.h"
#include "stage/display/VisibleObjects.h"
#include "stage/text/TextField.h"
#include "support/EnvironmentVariable.h"
#include "support/LoopbackHttpServer.h"
#include "support/PictureDistance.h"
#include "support/SavedUserData.h"
#include "support/Shots.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QCameraDevice>
#include <QMediaDevices>
#include <QPainter>
#include <QPointer>
#include <QPointingDevice>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <gtest/gtest.h>

namespace {

// Takes the links of one scheme that the app hands to the desktop, in place of
// the desktop's own handler (a real mail program), for as long as it lives.
class LinkCatcher : public QObject {
    Q_OBJECT
public:
    explicit LinkCatcher(QString scheme)
        : m_scheme(std::move(scheme))
    {
        QDesktopServices::setUrlHandler(m_scheme, this, "take");
    }
    ~LinkCatcher() override { QDesktopServices::unsetUrlHandler(m_scheme); }
    const QList<QUrl>& links() const { return m_links; }

public slots:
    void take(const QUrl& url) { m_links << url; }

private:
    QString m_scheme;
    QList<QUrl> m_links;
};

// Works the app's window through its platform window as a person would: the
// mouse on what shows, a finger to scroll, keys into the focused input.
class Person {
public:
    explicit Person(WindowApp& app)
        : m_app(app)
    {
    }

    ViewController& root() const { return *m_app.main()->viewController(); }
    QWindow* window() const { return m_app.shell().window().windowHandle(); }
    // The top-most shown object that matches.
    const stage::DisplayObject* shownWhere(const std::function<bool(const stage::DisplayObject&)>& matches) const
    {
        const stage::Stage& stage = m_app.shell().stage();
        return stage::VisibleObjects::topMost(
            stage, [&](const stage::DisplayObject& o) { return matches(o) && !stage::VisibleObjects::visibleBounds(o, stage).isEmpty(); });
    }
    // The top-most shown object of that name, or of a text field showing that text.
    const stage::DisplayObject* named(const QString& name) const
    {
        return shownWhere([&](const stage::DisplayObject& o) { return o.name() == name; });
    }
    const stage::DisplayObject* showing(const QString& text) const
    {
        return shownWhere([&](const stage::DisplayObject& o) {
            const auto* field = dynamic_cast<const stage::TextField*>(&o);
            return field && field->text().trimmed() == text;
        });
    }
    // The text of the top-most shown text field of that name, or a null text.
    QString textOf(const QString& name) const
    {
        const auto* field = dynamic_cast<const stage::TextField*>(named(name));
        return field ? field->text() : QString();
    }
    const stage::DisplayObject* ofClass(const QString& className) const
    {
        return shownWhere([&](const stage::DisplayObject& o) { return o.className() == className; });
    }
    // Whether the screen in front is of that class and has stopped moving.
    bool standsOn(const QString& screenClass, int timeoutMs = 5000) const
    {
        return QTest::qWaitFor(
            [&] { return root().currentScreen() && root().currentScreen()->className() == screenClass && !root().isMoving(); }, timeoutMs);
    }
    bool dialogShows(const QString& text) const
    {
        return QTest::qWaitFor([&] { return !root().modalWindows().empty() && showing(text); }, 5000);
    }
    bool noDialog() const
    {
        return QTest::qWaitFor([&] { return root().modalWindows().empty(); }, 5000);
    }

    QPoint inWindow(QPointF stagePoint) const { return m_app.shell().window().toWindow(QRectF(stagePoint, QSizeF())).topLeft().toPoint(); }
    void click(QPoint at) { QTest::mouseClick(window(), Qt::LeftButton, {}, at); }
    void click(const stage::DisplayObject& object)
    {
        click(inWindow(stage::VisibleObjects::visibleBounds(object, m_app.shell().stage()).center()));
    }
    bool clickNamed(const QString& name)
    {
        const auto* object = named(name);
        if (object)
            click(*object);
        return object;
    }
    bool clickText(const QString& text)
    {
        const auto* object = showing(text);
        if (object)
            click(*object);
        return object;
    }
    void click(QWidget& widget) { click(widget.geometry().center()); }
    // A finger pulls the page up by half the screen, then lets it settle.
    void swipeUp()
    {
        const QSizeF screen = m_app.shell().stage().fullScreenSize();
        const QPoint from = inWindow({ screen.width() / 2, screen.height() * 3 / 4 });
        const QPoint to = inWindow({ screen.width() / 2, screen.height() / 4 });
        QTest::touchEvent(window(), m_finger.get()).press(0, from, window());
        constexpr int steps = 12;
        for (int i = 1; i <= steps; ++i) {
            QTest::qWait(16);
            QTest::touchEvent(window(), m_finger.get()).move(0, from + (to - from) * i / steps, window());
        }
        QTest::touchEvent(window(), m_finger.get()).release(0, to, window());
        QTest::qWait(2500);
    }
    // Swipes until the named object shows whole on the screen, none of it cut
    // off by the scroll window it is in.
    bool scrollTo(const QString& name)
    {
        const stage::Stage& stage = m_app.shell().stage();
        for (int i = 0; i < 10; ++i) {
            const auto* object = named(name);
            if (object && stage::VisibleObjects::visibleBounds(*object, stage).adjusted(-0.5, -0.5, 0.5, 0.5).contains(object->getBounds(nullptr)))
                return true;
            swipeUp();
        }
        return false;
    }
    // Key by key into whatever has the keyboard focus.
    void type(const QString& text)
    {
        for (const QChar c : text)
            QTest::keyClick(window(), c.toLatin1());
    }
    QImage picture() const { return m_app.shell().window().grab().toImage(); }
    // The window's picture once what the last step changed has been painted.
    void keep(const QString& step) const
    {
        QTest::qWait(100);
        keepShot(picture(), QStringLiteral("fullrun-window"), step);
    }

private:
    WindowApp& m_app;
    std::unique_ptr<QPointingDevice> m_finger { QTest::createTouchDevice() };
};

// The landing page of this build's brand, served on the loopback address.
LoopbackHttpServer::Reply landingPage(const LoopbackHttpServer::Request&)
{
    return { .contentType = "text/html; charset=utf-8",
        .body = "<!DOCTYPE html><html><head><title>Nurtola</title></head><body style='font-family:sans-serif;margin:24px'>"
                "<h1 style='color:#005691'>Nurtola</h1><p>Good beginnings for the first year.</p></body></html>" };
}

} // namespace

// A new user's whole first run in the window, worked with the mouse, a finger
// and the keyboard on a machine without a camera: the profile, an activity
// whose photo cannot be taken, the memory typed and sent by e-mail, the
// timeline and the about pages; every step's outcome read from the window.
TEST(FullRunDevice, AFirstStartWithoutACameraFromTheProfileToTheAboutPages)
{
    if (!QMediaDevices::videoInputs().isEmpty())
        GTEST_SKIP() << "this machine has a camera";
    const EnvironmentVariable noHits("BUMBLEKIN_ANALYTICS_ENDPOINT", "http://127.0.0.1:9/collect");
    const LoopbackHttpServer site(landingPage);
    const EnvironmentVariable landing("BUMBLEKIN_LANDING_PAGE_URL", site.url("/bumblekin").toString().toUtf8());
    const LinkCatcher mail(QStringLiteral("mailto"));
    QTemporaryDir storage;
    headless::HeadlessOptions options;
    options.storageDir = storage.path();
    WindowApp app(options);
    app.shell().window().resize(480, 800);
    app.shell().window().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app.shell().window()));
    app.shell().window().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&app.shell().window()));
    Person person(app);
    WindowDriver forms(app.shell(), *app.main());

    // The splash, then the profile form of a first start.
    ASSERT_TRUE(QTest::qWaitFor([&] { return person.ofClass("SplashScreen") && person.ofClass("SplashScreen")->alpha() == 1; }, 3000));
    person.keep("00-splash");
    ASSERT_TRUE(person.standsOn("SettingsScreen", 8000));
    person.keep("01-profile-form");
    QLineEdit* parent = WindowDriver::editor(*forms.form()->parentNameInput());
    QLineEdit* baby = WindowDriver::editor(*forms.form()->babyNameInput());
    ASSERT_TRUE(parent && baby);
    for (const auto& [editor, name] : { std::pair { parent, "Sam" }, std::pair { baby, "Mia" } }) {
        person.click(*editor);
        ASSERT_TRUE(QTest::qWaitFor([&] { return editor->hasFocus(); }, 2000));
        person.type(QString::fromLatin1(name));
        QTest::keyClick(person.window(), Qt::Key_Return);
        EXPECT_EQ(editor->text(), name);
    }
    ASSERT_TRUE(person.clickNamed("radioBtnGirl"));
    const char* const birthday[][2] = { { "monthTF", "March" }, { "dayTF", "5" }, { "yearTF", "2026" } };
    for (const auto& [part, choice] : birthday) {
        ASSERT_TRUE(person.clickNamed(part));
        ASSERT_TRUE(QTest::qWaitFor([&] { return forms.form()->datePicker() && forms.form()->datePicker()->alpha() == 1; }, 3000));
        ASSERT_TRUE(person.clickNamed(choice)) << choice;
        ASSERT_TRUE(QTest::qWaitFor([&] { return !forms.form()->datePicker()->visible(); }, 3000));
        EXPECT_TRUE(person.showing(choice)) << choice;
    }
    EXPECT_TRUE(person.named("selected")); // the girl's radio button
    EXPECT_TRUE(parent->isVisible() && baby->isVisible());
    person.keep("02-profile-filled");
    ASSERT_TRUE(person.clickNamed("doneBtn"));

    // Saved; the welcome greets a baby of more than six months, and home shows her age.
    ASSERT_TRUE(person.dialogShows("Welcome to Bumblekin by Nurtola®"));
    QTest::qWait(600); // the dialog has come in
    person.keep("03-welcome");
    const SavedUserData profile(storage.path());
    EXPECT_EQ(profile.formFields(),
        (QStringList { "false", "Sam", "Mia", "female", QString::number(QDate(2026, 3, 5).startOfDay().toMSecsSinceEpoch()) }));
    ASSERT_TRUE(person.clickText("No, Thanks"));
    ASSERT_TRUE(person.noDialog());
    ASSERT_TRUE(person.standsOn("HomeScreen"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return app.shell().window().findChildren<QLineEdit*>().isEmpty(); }, 2000));
    EXPECT_TRUE(person.textOf("babeNameLabel").startsWith("Mia is ")) << person.textOf("babeNameLabel").toStdString();
    EXPECT_EQ(person.textOf("activitiesCountLabel"), "0");
    // The bubble opens the moment's list once it has turned over and back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return person.ofClass("BubbleBack"); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !person.ofClass("MomentViewBubbles") && person.named("bubble"); }, 5000));
    person.keep("04-home");

    // The moment's list, an activity's description and its steps.
    ASSERT_TRUE(person.clickNamed("bubble"));
    ASSERT_TRUE(person.standsOn("ActivityList"));
    // An activity with a photo area and a milestone: not the funny faces.
    QStringList ordinary;
    for (const auto& activity : DataModel::configurationData->activities)
        if (!activity->isApplet && !activity->milestones.isEmpty())
            ordinary << StringUtils::stripTags(activity->title);
    const auto* entry = person.shownWhere([&](const stage::DisplayObject& o) {
        const auto* field = dynamic_cast<const stage::TextField*>(&o);
        return field && o.name() == "titleField" && ordinary.contains(field->text());
    });
    ASSERT_TRUE(entry);
    person.click(*entry);
    ASSERT_TRUE(person.standsOn("ActivityDescriptionScreen"));
    const QString title = person.textOf("title");
    EXPECT_TRUE(ordinary.contains(title)) << title.toStdString();
    person.keep("05-description");
    ASSERT_TRUE(person.clickNamed("ButtonPlay"));
    ASSERT_TRUE(person.standsOn("ActivityStepScreen"));
    ASSERT_TRUE(person.scrollTo("pictureTakeContainer"));
    person.keep("06-steps-photo-area");

    // No camera: the camera screen says so, and the steps come back without a photo.
    ASSERT_TRUE(person.clickText("Take a Photo"));
    ASSERT_TRUE(person.dialogShows(ActivityCameraScreen::NO_CAMERA_TEXT));
    EXPECT_TRUE(person.showing(ActivityCameraScreen::NO_CAMERA_HEADER));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !person.named("videoContainer"); }, 2000));
    QTest::qWait(600);
    person.keep("07-no-camera");
    ASSERT_TRUE(person.clickText("Okay"));
    ASSERT_TRUE(person.noDialog());
    EXPECT_EQ(person.root().currentScreen()->className(), "ActivityStepScreen");
    EXPECT_TRUE(person.showing("Take a Photo"));
    EXPECT_FALSE(person.named("pictureDeleteContainer"));

    // Done records the run without a memory and opens the completion screen.
    ASSERT_TRUE(person.clickNamed("ButtonDone"));
    ASSERT_TRUE(person.standsOn("ActivityCompleteScreen"));
    ASSERT_EQ(SavedUserData(storage.path()).memories.size(), 1u);
    auto* complete = dynamic_cast<ActivityCompleteScreen*>(person.root().currentScreen().get());
    QLineEdit* memory = WindowDriver::editor(*complete->memoryInput());
    ASSERT_TRUE(memory);
    ASSERT_TRUE(QTest::qWaitFor([&] { return memory->isVisible(); }, 2000));
    EXPECT_EQ(memory->text(), "Describe your memory.");
    // The editor stands on the panel's memory line.
    const QRect line = app.shell().window().toWindow(person.named("memoryText")->getBounds(nullptr)).toRect();
    EXPECT_LE((memory->geometry().topLeft() - line.topLeft()).manhattanLength(), 2);
    EXPECT_TRUE(person.showing("Take a Photo")); // still no photo

    // The memory typed key by key, the milestone ticked.
    person.click(*memory);
    ASSERT_TRUE(QTest::qWaitFor([&] { return memory->hasFocus(); }, 2000));
    EXPECT_EQ(memory->text(), QString()); // the prompt makes way
    person.type("Our first giggle & a big smile");
    QTest::keyClick(person.window(), Qt::Key_Return);
    EXPECT_EQ(memory->text(), "Our first giggle & a big smile");
    ASSERT_TRUE(person.clickNamed("checkbox"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return person.named("checkedCheckbox"); }, 1000));
    const QString milestone = person.textOf("milestoneCopy");
    EXPECT_FALSE(milestone.isEmpty());
    person.keep("08-memory");

    // Share by e-mail: the choices over the screen with the editor out of their
    // way, then the mail link at the desktop's door and the editor back.
    ASSERT_TRUE(person.clickNamed("shareBtn"));
    ASSERT_TRUE(person.dialogShows("Email"));
    EXPECT_TRUE(person.showing("Facebook") && person.showing("Cancel"));
    EXPECT_FALSE(app.shell().window().rect().intersects(memory->geometry()) && memory->isVisible());
    QTest::qWait(600);
    person.keep("09-share");
    ASSERT_TRUE(person.clickText("Email"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mail.links().empty(); }, 3000));
    ASSERT_TRUE(person.noDialog());
    ASSERT_EQ(mail.links().size(), 1);
    EXPECT_EQ(mail.links()[0].scheme(), "mailto");
    const QUrlQuery mailQuery(mail.links()[0]);
    EXPECT_EQ(mailQuery.queryItemValue("subject", QUrl::FullyDecoded), "An update from Mia and me");
    const QString body = mailQuery.queryItemValue("body", QUrl::FullyDecoded);
    EXPECT_TRUE(body.startsWith("I just played " + title + " with Mia")) << body.toStdString();
    EXPECT_TRUE(body.contains(":\r\nOur first giggle & a big smile\r\n\r\nAnd we're happy to share that Mia also reached the following "
                              "developmental milestone during this activity!\r\n"
            + milestone))
        << body.toStdString();
    EXPECT_TRUE(body.contains(site.url("/bumblekin").toString())) << body.toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return memory->isVisible() && app.shell().window().rect().contains(memory->geometry()); }, 2000));

    // Play Another saves the memory in place of the run's first record, and home counts it.
    ASSERT_TRUE(person.clickText("Play Another"));
    ASSERT_TRUE(person.dialogShows("Saving Activity"));
    ASSERT_TRUE(person.noDialog());
    ASSERT_TRUE(person.standsOn("HomeScreen"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return person.textOf("activitiesCountLabel") == "1"; }, 3000));
    person.keep("10-home-with-memory");
    const SavedUserData saved(storage.path());
    ASSERT_EQ(saved.memories.size(), 1u);
    EXPECT_EQ(SavedUserData::text(saved.memories[0], "comment"), "Our first giggle & a big smile");
    EXPECT_EQ(SavedUserData::milestones(saved.memories[0]).value(0), milestone);
    EXPECT_EQ(SavedUserData::text(saved.memories[0], "image"), QString());
    EXPECT_EQ(SavedUserData::text(saved.memories[0], "thumbnail"), QString());
    EXPECT_FALSE(QFileInfo::exists(QDir(storage.path()).filePath("media/activities")));

    // The timeline from the menu: the memory and its milestone, no photo to open.
    ASSERT_TRUE(person.clickNamed("menuBackground"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return person.named("memoriesButton") && person.named("memoriesButton")->alpha() == 1; }, 2000));
    person.keep("11-menu");
    ASSERT_TRUE(person.clickNamed("memoriesButton"));
    ASSERT_TRUE(person.standsOn("MemoriesScreen"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return person.showing("Milestone"); }, 3000));
    EXPECT_TRUE(person.showing(title)) << title.toStdString();
    EXPECT_TRUE(person.showing("Our first giggle & a big smile"));
    EXPECT_TRUE(person.showing(milestone));
    EXPECT_FALSE(person.named("thumbnail"));
    person.keep("12-memories");

    // The about page, its brand's page and the brand's site in the web view; Back on the bar returns.
    ASSERT_TRUE(person.clickNamed("menuBackground"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return person.named("aboutButton") && person.named("aboutButton")->alpha() == 1; }, 2000));
    ASSERT_TRUE(person.clickNamed("aboutButton"));
    ASSERT_TRUE(person.standsOn("AboutScreen"));
    EXPECT_TRUE(person.showing("About Bumblekin"));
    person.keep("13-about");
    ASSERT_TRUE(person.scrollTo("learnAboutBtn"));
    ASSERT_TRUE(person.clickNamed("learnAboutBtn"));
    ASSERT_TRUE(person.standsOn("LearnAboutNurtolaScreen"));
    person.keep("14-learn-about");
    ASSERT_TRUE(person.scrollTo("learnBtn"));
    ASSERT_TRUE(person.clickNamed("learnBtn"));
    ASSERT_TRUE(person.standsOn("WebScreen"));
    auto* web = dynamic_cast<WebScreen*>(person.root().currentScreen().get());
    auto* view = web && web->webView() ? dynamic_cast<QtWebView*>(web->webView().get()) : nullptr;
    ASSERT_NE(view, nullptr);
    const QPointer<QWebEngineView> page = engineView(*view);
    ASSERT_TRUE(page);
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->page()->title() == "Nurtola" && !page->page()->isLoading(); }, 20000));
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->url(), site.url("/bumblekin"));
    QTest::qWait(500); // the page paints
    person.keep("15-web");
    ASSERT_TRUE(person.clickNamed("backButton"));
    ASSERT_TRUE(person.standsOn("LearnAboutNurtolaScreen"));
    EXPECT_FALSE(person.named("WebNavigationBar"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !page || !page->isVisible(); }, 3000));
    person.keep("16-learn-about-again");
}

// The viewer in the window: a memory's photo from the timeline, shown as it was
// stored, then deleted with the mouse; the memory stays without it.
TEST(FullRunDevice, TheViewerShowsAMemorysPhotoAndDeletesItWhenAsked)
{
    HomeWindow home;
    const QDir media(QDir(home.storage.path()).filePath("media/activities/activity19"));
    ASSERT_TRUE(media.mkpath("."));
    QImage photo(480, 800, QImage::Format_RGB32);
    photo.fill(QColor(0xa5c54c));
    {
        QPainter painter(&photo);
        painter.fillRect(QRect(60, 100, 360, 240), QColor(0x005691));
        painter.setBrush(QColor(0xffffff));
        painter.drawEllipse(QRect(140, 440, 200, 200));
    }
    const QImage thumbnail = photo.scaled(133, 221);
    ASSERT_TRUE(photo.save(media.filePath("image7.jpg")));
    ASSERT_TRUE(thumbnail.save(media.filePath("thumbnail7.jpg")));
    SavedProfile profile;
    profile.completedActivities = QStringLiteral("<completedActivity id=\"19\" sessionId=\"7\" date=\"%1\"><title>Reach for It</title>"
                                                 "<image>%2</image><thumbnail>%3</thumbnail><comment>Her first grab</comment><video></video>"
                                                 "<milestones></milestones></completedActivity>")
                                      .arg(QDateTime::currentMSecsSinceEpoch())
                                      .arg(media.filePath("image7.jpg"), media.filePath("thumbnail7.jpg"));
    ASSERT_TRUE(home.openAtHome(profile));
    home.app->shell().window().activateWindow();
    Person person(*home.app);

    ASSERT_TRUE(person.clickNamed("menuBackground"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return person.named("memoriesButton") && person.named("memoriesButton")->alpha() == 1; }, 2000));
    ASSERT_TRUE(person.clickNamed("memoriesButton"));
    ASSERT_TRUE(person.standsOn("MemoriesScreen"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return person.named("thumbnail"); }, 3000));
    QTest::qWait(100);
    const auto bounds = [&](const QString& name) {
        return home.app->shell().window().toWindow(stage::VisibleObjects::visibleBounds(*person.named(name), home.app->shell().stage())).toRect();
    };
    EXPECT_LT(pictureDistance(person.picture().copy(bounds("thumbnail")), thumbnail), 12);
    person.keep("viewer-01-memories");

    ASSERT_TRUE(person.clickNamed("thumbnail"));
    ASSERT_TRUE(person.standsOn("MemoryImageViewerScreen"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return person.named("photo"); }, 3000));
    QTest::qWait(100);
    const QRect shown = bounds("photo");
    EXPECT_NEAR(shown.height(), 480 - 38, 2);
    EXPECT_NEAR(shown.center().y(), 400, 2);
    EXPECT_LT(pictureDistance(person.picture().copy(shown), photo), 12);
    person.keep("viewer-02-photo");

    ASSERT_TRUE(person.clickNamed("deleteButton"));
    ASSERT_TRUE(person.dialogShows("Cancel"));
    QTest::qWait(600);
    person.keep("viewer-03-delete");
    ASSERT_TRUE(person.clickText("Delete"));
    ASSERT_TRUE(person.noDialog());
    ASSERT_TRUE(person.standsOn("MemoriesScreen"));
    EXPECT_FALSE(person.named("thumbnail"));
    EXPECT_TRUE(person.showing("Her first grab"));
    EXPECT_FALSE(QFileInfo::exists(media.filePath("image7.jpg")));
    EXPECT_FALSE(QFileInfo::exists(media.filePath("thumbnail7.jpg")));
    const SavedUserData saved(home.storage.path());
    ASSERT_EQ(saved.memories.size(), 1u);
    EXPECT_EQ(SavedUserData::text(saved.memories[0], "image"), QString());
    EXPECT_EQ(SavedUserData::text(saved.memories[0], "comment"), "Her first grab");
    person.keep("viewer-04-memories-without-photo");
}

#include "FullRunDeviceTest.moc"
