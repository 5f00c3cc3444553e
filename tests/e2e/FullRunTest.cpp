#include "HeadlessProgram.h"
#include "support/PictureDistance.h"
#include "support/SavedUserData.h"
#include "support/Shots.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

// Where a step's picture goes: where people look at test pictures.
QString shotPath(const QString& step, QSize screen)
{
    return QDir(shotsFolder()).filePath(QStringLiteral("fullrun-%1-%2x%3.png").arg(step).arg(screen.width()).arg(screen.height()));
}

// A script that stops at each step to keep its picture and its display tree.
class RunScript {
public:
    RunScript(QSize screen, QString trees)
        : m_screen(screen)
        , m_trees(std::move(trees))
    {
    }
    RunScript& operator<<(const QString& lines)
    {
        m_text += lines + QLatin1Char('\n');
        return *this;
    }
    // The tree goes beside the run.
    RunScript& step(const QString& name)
    {
        m_text += QStringLiteral("shot %1\ntree %2\n").arg(shotPath(name, m_screen), QDir(m_trees).filePath(name + QStringLiteral(".json")));
        return *this;
    }
    // A finger pulls the page up by half a screen, then it settles; that many times.
    QString scrollUp(int times) const
    {
        QStringList lines;
        for (int i = 0; i < times; ++i)
            lines << QStringLiteral("drag %1 %2 %1 %3 200\nwait 3000").arg(m_screen.width() / 2).arg(m_screen.height() * 3 / 4).arg(m_screen.height() / 4);
        return lines.join(QLatin1Char('\n'));
    }
    QByteArray bytes() const { return m_text.toUtf8(); }

private:
    QSize m_screen;
    QString m_trees;
    QString m_text;
};

// What one step's tree dump shows.
class Shown {
public:
    explicit Shown(const QString& tree)
        : m_objects(treeObjects(tree))
    {
    }
    bool has(const QString& className) const { return find([&](const QJsonObject& o) { return o.value("class") == className; }) != nullptr; }
    const QJsonObject* named(const QString& name) const { return find([&](const QJsonObject& o) { return o.value("name") == name; }); }
    QStringList texts(const QString& name = {}) const
    {
        QStringList out;
        for (const QJsonObject& o : m_objects)
            if (o.contains("text") && (name.isEmpty() || o.value("name") == name))
                out << o.value("text").toString();
        return out;
    }
    static QRect bounds(const QJsonObject& o)
    {
        const QJsonObject b = o.value("bounds").toObject();
        return QRectF(b.value("x").toDouble(), b.value("y").toDouble(), b.value("w").toDouble(), b.value("h").toDouble()).toAlignedRect();
    }
    bool empty() const { return m_objects.empty(); }

private:
    template <typename Match>
    const QJsonObject* find(Match match) const
    {
        for (const QJsonObject& o : m_objects)
            if (match(o))
                return &o;
        return nullptr;
    }
    std::vector<QJsonObject> m_objects;
};

QImage shotOf(const QString& step, QSize screen)
{
    return QImage(shotPath(step, screen));
}

class FullRun : public ::testing::TestWithParam<QSize> { };

} // namespace

// A new user's whole first run, as the program runs it: the profile, an
// activity with a photo, the memory typed on the completion screen and sent by
// e-mail, the timeline, the photo in the viewer and the about pages; every
// step's outcome read from what the screen shows and what the app stored.
TEST_P(FullRun, FromAFirstStartThroughAMemoryWithItsPhotoToTheAboutPages)
{
    const QSize screen = GetParam();
    const double scale = std::min(screen.width() / 480.0, screen.height() / 800.0);
    QTemporaryDir folder;
    const QDir out(folder.path());
    const QString storage = out.filePath("storage");
    const auto shown = [&](const QString& step) { return Shown(out.filePath(step + ".json")); };

    RunScript script(screen, out.path());
    script << "wait 1000";
    script.step("01-splash") << "wait 1600";
    script.step("02-profile-form");
    script << "focus 0\ntype Sam\nblur\nfocus 1\ntype Mia\nblur\ntap-name radioBtnGirl";
    const char* const birthday[][2] = { { "monthTF", "March" }, { "dayTF", "5" }, { "yearTF", "2026" } };
    for (const auto& [part, choice] : birthday)
        script << QStringLiteral("tap-name %1\nwait 600\ntap-name %2\nwait 600").arg(part, choice);
    script.step("03-profile-filled") << "tap-name doneBtn\nwait 5100";
    // Each step's picture and tree, then what the person does there.
    const std::pair<QString, QString> steps[] = {
        { "04-welcome", "tap-text No, Thanks\nwait 3000" },
        { "05-home", "tap-name bubble\nwait 700" },
        { "06-list", "tap-text Reach for It\nwait 700" },
        { "07-description", "tap-name ButtonPlay\nwait 700" },
        { "08-steps", script.scrollUp(1) },
        { "09-steps-photo-area", "tap-text Take a Photo\nwait 1000" },
        { "10-camera-starting", "wait 3600" },
        { "11-camera", "tap-name takePicBtn\nwait 700" },
        { "12-complete", "focus 0\ntype Our first giggle & a big smile\nblur\ntap-name checkbox" },
        { "13-memory", "tap-name shareBtn\nwait 600" },
        { "14-share", "tap-text Email\nwait 600" },
        { "15-emailed", "tap-name playActivityBtn\nwait 300" },
        { "16-saving", "wait 1100" },
        { "17-home-with-memory", "tap-name menuBackground\nwait 600" },
        { "18-menu", "tap-name memoriesButton\nwait 1000" },
        { "19-memories", "tap-name thumbnail\nwait 1000" },
        { "20-viewer", "tap-text Back\nwait 1000" },
        { "21-memories-again", "tap-name menuBackground\nwait 600\ntap-name aboutButton\nwait 1000" },
        { "22-about", script.scrollUp(6) },
        { "23-about-end", "tap-name learnAboutBtn\nwait 1000" },
        { "24-learn-about", script.scrollUp(3) },
        { "25-learn-about-end", "tap-name learnBtn\nwait 1000" },
        { "26-web", "tap-text Back\nwait 1000" },
        { "27-learn-about-again", "exit" },
    };
    for (const auto& [name, then] : steps)
        script.step(name) << then;

    const HeadlessRun run = runHeadless({ "--storage", storage, "--size", QStringLiteral("%1x%2").arg(screen.width()).arg(screen.height()), "--now",
                                            "2026-12-23T09:30:00" },
        script.bytes());
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_FALSE(run.errors.contains("Unknown screen"));

    // The splash, then the profile form of a first start.
    EXPECT_TRUE(shown("01-splash").has("SplashScreen"));
    EXPECT_TRUE(shown("02-profile-form").has("SettingsScreen"));
    EXPECT_EQ(shown("03-profile-filled").texts("monthTF_label"), QStringList { "March" });
    EXPECT_EQ(shown("03-profile-filled").texts("dayTF_label"), QStringList { "5" });
    EXPECT_EQ(shown("03-profile-filled").texts("yearTF_label"), QStringList { "2026" });
    ASSERT_TRUE(shown("03-profile-filled").named("radioBtnGirl"));

    // Saved, the welcome greets a baby of nine months; dismissed, home shows her age.
    const SavedUserData profile(storage);
    ASSERT_TRUE(profile.readable());
    EXPECT_EQ(profile.formFields(),
        (QStringList { "false", "Sam", "Mia", "female", QString::number(QDate(2026, 3, 5).startOfDay().toMSecsSinceEpoch()) }));
    EXPECT_TRUE(shown("04-welcome").texts().contains("Welcome to Bumblekin by Nurtola®"));
    const Shown home = shown("05-home");
    EXPECT_TRUE(home.has("HomeScreen"));
    EXPECT_FALSE(home.has("ModalWindow"));
    EXPECT_FALSE(home.has("SettingsScreen"));
    EXPECT_EQ(home.texts("babeNameLabel"), QStringList { "Mia is 41 weeks old" });
    EXPECT_EQ(home.texts("activitiesCountLabel"), QStringList { "0" });

    // The morning's list, the activity's description, its steps and their photo area.
    EXPECT_TRUE(shown("06-list").has("ActivityList"));
    EXPECT_TRUE(shown("06-list").texts("titleField").contains("Reach for It"));
    EXPECT_TRUE(shown("07-description").has("ActivityDescriptionScreen"));
    EXPECT_TRUE(shown("07-description").texts("title").contains("Reach for It"));
    EXPECT_TRUE(shown("08-steps").has("ActivityStepScreen"));
    EXPECT_TRUE(shown("09-steps-photo-area").texts().contains("Take a Photo"));

    // The camera: its cover while it starts, then the live picture with its shutter.
    EXPECT_TRUE(shown("10-camera-starting").has("CameraSpinner"));
    const Shown camera = shown("11-camera");
    EXPECT_TRUE(camera.has("ActivityCameraScreen"));
    EXPECT_FALSE(camera.has("CameraSpinner"));
    EXPECT_TRUE(camera.named("takePicBtn"));
    const QImage live = shotOf("11-camera", screen);
    ASSERT_EQ(live.size(), screen);
    EXPECT_NE(live.pixel(screen.width() / 2, screen.height() / 2), qRgb(0, 0, 0));

    // The completion screen: a praise, the photo in its area, the memory's input
    // on its panel; then the memory typed and the milestone ticked.
    const Shown complete = shown("12-complete");
    EXPECT_TRUE(complete.has("ActivityCompleteScreen"));
    EXPECT_FALSE(complete.has("ActivityCameraScreen"));
    ASSERT_EQ(complete.texts("descHeader").size(), 1);
    EXPECT_TRUE(QStringList({ "Great job!", "Well done!", "Way to go!", "Awesome!", "You did it!", "Congratulations!" }).contains(complete.texts("descHeader")[0]));
    ASSERT_TRUE(complete.named("picture"));
    const QRect completePicture = Shown::bounds(*complete.named("picture"));
    const Shown memory = shown("13-memory");
    ASSERT_TRUE(memory.named("checkedCheckbox") && memory.named("memoryInput") && memory.named("memoryText"));
    EXPECT_EQ(Shown::bounds(*memory.named("memoryInput")).topLeft(), Shown::bounds(*memory.named("memoryText")).topLeft());

    // Share: the choices, the input out of the dialog's way; Email hands the
    // memory and the milestone to the mail program, and the dialog goes.
    const Shown share = shown("14-share");
    for (const char* choice : { "Facebook", "Email", "Cancel" })
        EXPECT_TRUE(share.texts("labelField").contains(choice)) << choice;
    ASSERT_TRUE(share.named("memoryInput"));
    EXPECT_LT(Shown::bounds(*share.named("memoryInput")).x(), 0);
    EXPECT_FALSE(shown("15-emailed").has("ModalWindow"));
    const QStringList mails = reported(run, "open-url ").filter(QRegularExpression("^mailto:"));
    ASSERT_EQ(mails.size(), 1) << run.output.toStdString();
    const QUrl mail(mails[0], QUrl::StrictMode);
    EXPECT_TRUE(mail.isValid());
    EXPECT_EQ(mail.path(), QString());
    const QUrlQuery mailQuery(mail);
    EXPECT_EQ(mailQuery.queryItemValue("subject", QUrl::FullyDecoded), "An update from Mia and me");
    const QString body = mailQuery.queryItemValue("body", QUrl::FullyDecoded);
    EXPECT_TRUE(body.startsWith("I just played Reach for It with Mia using the Bumblekin app")) << body.toStdString();
    EXPECT_TRUE(body.contains(":\r\nOur first giggle & a big smile\r\n\r\nAnd we're happy to share that Mia also reached the following "
                              "developmental milestone during this activity!\r\nSwings arms at a toy\r\n"))
        << body.toStdString();

    // Play Another saves, then home counts the memory.
    EXPECT_TRUE(shown("16-saving").texts().contains("Saving Activity"));
    const Shown homeAgain = shown("17-home-with-memory");
    EXPECT_TRUE(homeAgain.has("HomeScreen"));
    for (const char* gone : { "ActivityList", "ActivityDescriptionScreen", "ActivityStepScreen", "ActivityCompleteScreen", "ModalWindow" })
        EXPECT_FALSE(homeAgain.has(gone)) << gone;
    EXPECT_EQ(homeAgain.texts("activitiesCountLabel"), QStringList { "1" });

    // The memory on file, as typed, with its milestone and its photo pair.
    const SavedUserData saved(storage);
    ASSERT_TRUE(saved.readable());
    ASSERT_EQ(saved.memories.size(), 1u);
    const auto field = [&](const char* child) { return SavedUserData::text(saved.memories[0], child); };
    EXPECT_EQ(field("comment"), "Our first giggle & a big smile");
    EXPECT_EQ(SavedUserData::milestones(saved.memories[0]).value(0), "Swings arms at a toy");
    const QImage photo(field("image"));
    const QImage thumbnail(field("thumbnail"));
    EXPECT_EQ(QImageReader(field("image")).format(), "jpeg");
    EXPECT_EQ(photo.size(), QSize(qRound(480 * scale), qRound(800 * scale)));
    EXPECT_EQ(thumbnail.width(), static_cast<int>(133 * scale));
    const QString media = QFileInfo(QDir(storage).filePath("media")).canonicalFilePath();
    EXPECT_TRUE(QFileInfo(field("image")).canonicalFilePath().startsWith(media + "/activities/activity"));
    EXPECT_EQ(QFileInfo(field("image")).absolutePath(), QFileInfo(field("thumbnail")).absolutePath());
    // What the completion screen showed is the photo that was kept.
    EXPECT_LT(pictureDistance(shotOf("12-complete", screen).copy(completePicture), thumbnail), 12);

    // The menu, the timeline's entry and its milestone, the thumbnail where it stands.
    const Shown menu = shown("18-menu");
    ASSERT_TRUE(menu.named("memoriesButton"));
    EXPECT_EQ(menu.named("memoriesButton")->value("alpha").toDouble(), 1);
    const Shown timeline = shown("19-memories");
    EXPECT_TRUE(timeline.has("MemoriesScreen"));
    EXPECT_EQ(timeline.texts("titleField"), (QStringList { "Reach for It", "Milestone" }));
    EXPECT_TRUE(timeline.texts("narrowCommentField").contains("Our first giggle & a big smile"));
    EXPECT_TRUE(timeline.texts("wideCommentField").contains("Swings arms at a toy"));
    EXPECT_TRUE(timeline.texts("ageField").contains("41 weeks old"));
    EXPECT_EQ(timeline.texts("monthField"), QStringList { "DEC" });
    EXPECT_EQ(timeline.texts("dayField"), QStringList { "23" });
    ASSERT_TRUE(timeline.named("thumbnail"));
    EXPECT_LT(pictureDistance(shotOf("19-memories", screen).copy(Shown::bounds(*timeline.named("thumbnail"))), thumbnail), 12);

    // The viewer: the photo fitted into a square as wide as the screen less 38, in the middle.
    const Shown viewer = shown("20-viewer");
    EXPECT_TRUE(viewer.has("MemoryImageViewerScreen"));
    ASSERT_TRUE(viewer.named("photo"));
    const QRect shownPhoto = Shown::bounds(*viewer.named("photo"));
    EXPECT_NEAR(shownPhoto.height(), std::floor(screen.width() - 38 * scale), 2);
    EXPECT_NEAR(shownPhoto.center().x(), screen.width() / 2.0, 2);
    EXPECT_NEAR(shownPhoto.center().y(), screen.height() / 2.0, 2);
    EXPECT_LT(pictureDistance(shotOf("20-viewer", screen).copy(shownPhoto), photo), 12);
    // Nothing else passes for the photo: the same place without it is far off.
    EXPECT_GT(pictureDistance(shotOf("21-memories-again", screen).copy(shownPhoto), photo), 30);
    EXPECT_TRUE(shown("21-memories-again").has("MemoriesScreen"));
    EXPECT_FALSE(shown("21-memories-again").has("MemoryImageViewerScreen"));

    // The about page, its brand's page and that page's site; the web bar's Back returns.
    EXPECT_TRUE(shown("22-about").has("AboutScreen"));
    EXPECT_TRUE(shown("23-about-end").named("learnAboutBtn"));
    EXPECT_TRUE(shown("24-learn-about").has("LearnAboutNurtolaScreen"));
    EXPECT_TRUE(shown("25-learn-about-end").named("learnBtn"));
    EXPECT_TRUE(shown("26-web").has("WebNavigationBar"));
    EXPECT_TRUE(run.output.contains("web-view https://")) << run.output.toStdString();
    const Shown backAgain = shown("27-learn-about-again");
    EXPECT_TRUE(backAgain.has("LearnAboutNurtolaScreen"));
    EXPECT_FALSE(backAgain.has("WebScreen"));

    // What was tracked on the way, in order.
    EXPECT_EQ(reported(run, "analytics event "),
        (QStringList { "Reach for It | Play", "Generic Activity | Activity Photo", "Generic Activity | Activity Possible Milestone",
            "Generic Activity | Activity Share Email", "Reach for It | Play Another", "Generic Activity | Activity Describe Memory",
            "Memories | Check Memories Timeline", "About | About Page", "About | Learn About Nurtola" }));
}

INSTANTIATE_TEST_SUITE_P(Screens, FullRun, ::testing::Values(QSize(480, 800), QSize(720, 1280), QSize(1080, 2400)),
    [](const ::testing::TestParamInfo<QSize>& info) { return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height()); });
