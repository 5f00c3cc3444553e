// The app's own art files, checked against what the code reads in them: every
// file loads without a note from the loader, has the named children the code
// looks up, the frames it goes to, and the geometry its layout relies on.

#include "stage/assets/AssetLibrary.h"

#include "stage/display/MovieClip.h"
#include "stage/text/TextField.h"
#include "support/LogCapture.h"

#include <QDir>
#include <QDirIterator>
#include <QSet>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace stage;

namespace {

const QString kArtFolder = QStringLiteral(BUMBLEKIN_TEST_FIXTURES "/../../assets/art");

struct ArtClass {
    const char* name;
    // Paths of named children, parent first ("bubble/dot").
    std::vector<const char*> children;
};

const std::vector<ArtClass>& appArt()
{
    static const std::vector<ArtClass> classes {
        { "BackgroundAsset", {} },
        { "ActivitiesViewBackground", {} },
        { "Grass", {} },
        { "SplashScreenAsset", { "content", "grass" } },
        { "PlayTimeAsset", {} },
        { "FreshAirAsset", {} },
        { "BathTimeAsset", {} },
        { "QuietTimeAsset", {} },
        { "NormalModalButtonAsset", { "labelField" } },
        { "CancelModalButtonAsset", { "labelField" } },
        { "HeaderForeseeAsset", {} },
        { "AchievementModalHeartAsset", { "label" } },
        { "ScrollIndicatorTopSkin", {} },
        { "ScrollIndicatorMiddleSkin", {} },
        { "ScrollIndicatorBottomSkin", {} },
        { "GenericTextDisplay", { "label" } },
        { "SettingViewAsset",
            { "header", "parentNameTf", "babyNameTf", "radioBtnBoy/selected", "radioBtnGirl/selected", "monthTF", "dayTF", "yearTF",
                "monthTF_label", "dayTF_label", "yearTF_label", "doneBtn" } },
        { "MomentViewAsset", { "momentTitle" } },
        { "PlayTimeBubbleAsset", { "bubble/dot" } },
        { "FreshAirBubbleAsset", { "bubble/dot" } },
        { "BathTimeBubbleAsset", { "bubble/dot" } },
        { "QuietTimeBubbleAsset", { "bubble/dot" } },
        { "AnyTimeBubbleAsset", { "bubble/dot" } },
        { "WaveLineUpAsset", {} },
        { "WaveLineDownAsset", {} },
        { "MomentViewBubbles", { "front", "back" } },
        { "BubbleBack", {} },
        { "NumZeroAsset", {} },
        { "NumOneAsset", {} },
        { "NumTwoAsset", {} },
        { "NumThreeAsset", {} },
        { "NumFourAsset", {} },
        { "NumFiveAsset", {} },
        { "NumSixAsset", {} },
        { "NumSevenAsset", {} },
        { "NumEightAsset", {} },
        { "NumNineAsset", {} },
        { "HomeStatusBarAsset", { "background", "achivementBtn/activitiesCountLabel", "babeNameLabel" } },
        { "StepOffAsset", {} },
        { "StepOnAsset", {} },
        { "MenuAsset", { "homeButton", "settingsButton", "aboutButton", "memoriesButton", "dividers", "menuBackground" } },
        { "BumblekinLogoAsset", {} },
        { "NurtolaLogoAsset", {} },
        { "BackButonAsset", {} },
        { "BackNavAsset", {} },
        { "activityList/PlayTimeAsset", {} },
        { "activityList/FreshAirAsset", {} },
        { "activityList/BathTimeAsset", {} },
        { "activityList/QuietTimeAsset", {} },
        { "activityList/AnyTimeAsset", {} },
        { "ActivityBubbleAsset", { "titleField", "descriptionField" } },
        { "ActivityContentBgAsset", {} },
        { "ActivityMomentTypeHeaderAsset", { "label" } },
        { "AllActivityBubbleAsset", { "titleField", "descriptionField" } },
        { "TabButtonAsset", { "label", "selectedState" } },
        { "BottomPlayBarAsset", {} },
        { "ButtonPlay", {} },
        { "ButtonDone", {} },
        { "ButtonNext", {} },
        { "ActivityCarouselAsset", { "step1/selected", "step2/selected", "step3/selected" } },
        { "ActivityLearnMoreBtn", {} },
        { "UpArrowAsset", {} },
        { "DownArrowAsset", {} },
        { "CameraSpinner", {} },
        { "ButtonCamera", {} },
        { "PictureTakeDeleteModuleAsset",
            { "pictureTakeContainer/takePicBtn", "pictureDeleteContainer/deletePicBtn", "pictureDeleteContainer/frame" } },
        { "ActivityListItemAsset", { "label", "numLabel" } },
        { "MilestoneBgAsset", { "milestoneCopy", "checkbox/checkedCheckbox", "checkbox/disabledCheckbox" } },
        { "MemoryCommentAsset", { "descHeader", "memoryText" } },
        { "MilestoneScreenBottomBar", { "background", "shareBtn", "playActivityBtn" } },
        { "MemoryEntryAsset",
            { "calendarBackground", "monthField", "dayField", "titleField", "selectedDot", "narrowCommentField", "wideCommentField",
                "thumbnailContainer", "ageField", "separator_mc" } },
        { "MemoryImageViewFooterAsset", { "background", "deleteButton", "shareButton" } },
        { "AboutScreenAsset", { "learnAboutBtn", "privacyPolicyBtn", "healthChildrenBtn" } },
        { "LearnAboutNurtolaAsset", { "learnBtn", "callBtn" } },
        { "FunnyFacesAsset", {} },
        { "HoldThatPoseAsset", {} },
        { "FunnyFacesCompositeAsset", { "background", "bottomBar", "retakeButton/labelField", "saveItButton" } },
    };
    return classes;
}

std::shared_ptr<DisplayObject> at(const std::shared_ptr<DisplayObject>& root, const QString& path)
{
    std::shared_ptr<DisplayObject> object = root;
    for (const QString& name : path.split(u'/')) {
        auto container = std::dynamic_pointer_cast<Container>(object);
        object = container ? container->childByName(name) : nullptr;
        if (!object)
            return nullptr;
    }
    return object;
}

template<class T>
std::shared_ptr<T> at(const std::shared_ptr<DisplayObject>& root, const QString& path)
{
    return std::dynamic_pointer_cast<T>(at(root, path));
}

QRectF ownBounds(const DisplayObject& object)
{
    return object.getBounds(&object);
}

void expectRect(const QRectF& actual, const QRectF& expected, double tolerance)
{
    EXPECT_NEAR(actual.left(), expected.left(), tolerance);
    EXPECT_NEAR(actual.top(), expected.top(), tolerance);
    EXPECT_NEAR(actual.right(), expected.right(), tolerance);
    EXPECT_NEAR(actual.bottom(), expected.bottom(), tolerance);
}

class ArtFilesLoadTest : public ::testing::Test {
protected:
    void SetUp() override { AssetLibrary::setArtFolder(kArtFolder); }
};

TEST_F(ArtFilesLoadTest, EveryArtFileIsKnownHere)
{
    // Family members in sub-folders too, by their class names ("activityList/PlayTimeAsset").
    QSet<QString> files;
    const QDir folder(kArtFolder);
    for (QDirIterator it(kArtFolder, { QStringLiteral("*.svg") }, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        files.insert(folder.relativeFilePath(it.next()).chopped(4));
    QSet<QString> listed;
    for (const ArtClass& art : appArt())
        listed.insert(QString::fromLatin1(art.name));
    EXPECT_EQ(files, listed);
}

TEST_F(ArtFilesLoadTest, EveryClassLoadsWithoutNotesAndHasItsNamedChildren)
{
    for (const ArtClass& art : appArt()) {
        const QString name = QString::fromLatin1(art.name);
        SCOPED_TRACE(art.name);
        LogCapture log;
        std::shared_ptr<MovieClip> clip;
        ASSERT_NO_THROW(clip = AssetLibrary::create(name));
        EXPECT_EQ(clip->className(), name);
        EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(u'\n').toStdString();
        for (const char* child : art.children)
            EXPECT_TRUE(at(clip, QString::fromLatin1(child))) << "missing " << child;
    }
}

TEST_F(ArtFilesLoadTest, FieldsTheCodeFillsAreTextFieldsWideEnoughForTheirLongestCopy)
{
    const struct {
        const char* art;
        const char* field;
        const char* longest;
    } cases[] = {
        { "MomentViewAsset", "momentTitle", "all activities" },
        { "NormalModalButtonAsset", "labelField", "See the Tutorial" },
        { "NormalModalButtonAsset", "labelField", "Share on Facebook" },
        { "CancelModalButtonAsset", "labelField", "No, Thanks" },
        { "GenericTextDisplay", "label", "September" },
        { "SettingViewAsset", "monthTF_label", "September" },
        { "SettingViewAsset", "dayTF_label", "31" },
        { "SettingViewAsset", "yearTF_label", "2088" },
        { "HomeStatusBarAsset", "achivementBtn/activitiesCountLabel", "999" },
        { "AchievementModalHeartAsset", "label", "9999" },
        { "ActivityBubbleAsset", "titleField", "Towel Wrap and Massage" },
        { "ActivityBubbleAsset", "titleField", "Black and White Pictures" },
        { "ActivityBubbleAsset", "descriptionField", "Hand your baby a wooden spoon ..." },
        { "AllActivityBubbleAsset", "titleField", "Towel Wrap and Massage" },
        { "AllActivityBubbleAsset", "titleField", "Black and White Pictures" },
        { "AllActivityBubbleAsset", "descriptionField", "Hand your baby a wooden spoon ..." },
        { "ActivityMomentTypeHeaderAsset", "label", "quiet time" },
        { "ActivityMomentTypeHeaderAsset", "label", "bath time" },
        { "TabButtonAsset", "label", "6-12 Months" },
        { "ActivityListItemAsset", "numLabel", "12" },
        { "MemoryEntryAsset", "titleField", "Black and White Pictures" },
        { "MemoryEntryAsset", "titleField", "Towel Wrap and Massage" },
        { "MemoryEntryAsset", "monthField", "MAY" },
        { "MemoryEntryAsset", "dayField", "28" },
        { "FunnyFacesCompositeAsset", "retakeButton/labelField", "Retake" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.art) + " " + c.field);
        auto field = at<TextField>(AssetLibrary::create(QString::fromLatin1(c.art)), QString::fromLatin1(c.field));
        ASSERT_TRUE(field);
        EXPECT_EQ(field->defaultTextFormat().font, QStringLiteral("Arial"));
        field->setText(QString::fromLatin1(c.longest));
        EXPECT_LE(field->textWidth(), field->boxWidth());
    }
}

TEST_F(ArtFilesLoadTest, ClipsHaveTheFramesTheCodeGoesTo)
{
    EXPECT_EQ(AssetLibrary::create(QStringLiteral("NormalModalButtonAsset"))->totalFrames(), 2);
    EXPECT_EQ(AssetLibrary::create(QStringLiteral("MenuAsset"))->totalFrames(), 2);
    EXPECT_EQ(at<MovieClip>(AssetLibrary::create(QStringLiteral("SettingViewAsset")), QStringLiteral("header"))->totalFrames(), 2);
    EXPECT_EQ(AssetLibrary::create(QStringLiteral("MemoryEntryAsset"))->frameOfLabel(QStringLiteral("milestone")), 2);

    auto faces = AssetLibrary::create(QStringLiteral("FunnyFacesAsset"));
    EXPECT_EQ(faces->totalFrames(), 3);
    for (const char* face : { "happy", "sad", "surprised" })
        EXPECT_GT(faces->frameOfLabel(QString::fromLatin1(face)), 0) << face;

    auto front = at<MovieClip>(AssetLibrary::create(QStringLiteral("MomentViewBubbles")), QStringLiteral("front"));
    ASSERT_TRUE(front);
    const char* labels[] = { "play", "freshair", "bath", "quiet", "any" };
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(front->frameOfLabel(QString::fromLatin1(labels[i])), i + 1) << labels[i];
}

// The card turns about its origin and stands at the static bubble's centre, so
// each face must be the bubble's circle centred on the origin.
TEST_F(ArtFilesLoadTest, CardFacesAreCentredOnTheOriginLikeTheStaticBubbles)
{
    const char* bubbles[] = { "PlayTimeBubbleAsset", "FreshAirBubbleAsset", "BathTimeBubbleAsset", "QuietTimeBubbleAsset", "AnyTimeBubbleAsset" };
    for (const char* bubble : bubbles)
        expectRect(ownBounds(*AssetLibrary::create(QString::fromLatin1(bubble))), QRectF(0, 0, 360, 360), 0.5);

    auto card = AssetLibrary::create(QStringLiteral("MomentViewBubbles"));
    auto front = at<MovieClip>(card, QStringLiteral("front"));
    for (int frame = 1; frame <= front->totalFrames(); ++frame) {
        SCOPED_TRACE(frame);
        front->gotoAndStop(frame);
        expectRect(ownBounds(*front), QRectF(-180, -180, 360, 360), 0.5);
    }
    auto back = at(card, QStringLiteral("back"));
    EXPECT_EQ(back->className(), QStringLiteral("BubbleBack"));
    expectRect(ownBounds(*back), QRectF(-180, -180, 360, 360), 0.5);
}

TEST_F(ArtFilesLoadTest, WaveLinesStartOnTheRimAndRunOnPastTheScreenEdge)
{
    // The dot in the 480-wide home layout: the bubble is centred, its top at 156.
    const QPointF bubbleAt(60, 156);
    // A wider screen shows up to 64 design pixels beside the layout: the trail
    // runs on that far and a little more, never further than it needs.
    const double runOn = 64;
    const struct {
        const char* bubble;
        const char* wave;
        double edge;
    } cases[] = {
        { "PlayTimeBubbleAsset", "WaveLineUpAsset", 0 },
        { "BathTimeBubbleAsset", "WaveLineUpAsset", 0 },
        { "FreshAirBubbleAsset", "WaveLineDownAsset", 480 },
        { "QuietTimeBubbleAsset", "WaveLineDownAsset", 480 },
        { "AnyTimeBubbleAsset", "WaveLineDownAsset", 480 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bubble);
        auto dot = at(AssetLibrary::create(QString::fromLatin1(c.bubble)), QStringLiteral("bubble/dot"));
        const QPointF fromCentre = QPointF(dot->x(), dot->y()) - QPointF(180, 180);
        EXPECT_NEAR(std::hypot(fromCentre.x(), fromCentre.y()), 174, 0.5);

        const QRectF wave = ownBounds(*AssetLibrary::create(QString::fromLatin1(c.wave))).translated(bubbleAt + QPointF(dot->x(), dot->y()));
        const double pastEdge = c.edge == 0 ? -wave.left() : wave.right() - 480;
        EXPECT_GE(pastEdge, runOn);
        EXPECT_LE(pastEdge, runOn + 20);
        // It leaves by that one side only.
        EXPECT_GE(c.edge == 0 ? 480 - wave.right() : wave.left(), 0);
    }
}

TEST_F(ArtFilesLoadTest, DigitsStandOnTheirOriginAndShareOneHeight)
{
    const char* digits[] = { "Zero", "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine" };
    for (const char* digit : digits) {
        SCOPED_TRACE(digit);
        const QRectF bounds = ownBounds(*AssetLibrary::create(QStringLiteral("Num%1Asset").arg(QString::fromLatin1(digit))));
        EXPECT_NEAR(bounds.left(), 0, 0.5);
        EXPECT_NEAR(bounds.top(), 0, 0.5);
        EXPECT_NEAR(bounds.height(), 150, 0.5);
    }
}

// The design's box stands centred on a wider screen and lower on a taller one:
// what must reach the screen's edges runs on past the box by what a 3:4 screen
// adds at either side (60 design pixels) and a 9:21 one above (133) and below (187).
TEST_F(ArtFilesLoadTest, WhatMustReachTheScreenEdgesRunsPastTheDesignBoxOnEveryShape)
{
    const struct {
        const char* art;
        QRectF covered;
    } cases[] = {
        { "BackgroundAsset", QRectF(QPointF(-60, -133), QPointF(540, 987)) },
        { "ActivitiesViewBackground", QRectF(QPointF(-60, 700), QPointF(540, 987)) },
        { "Grass", QRectF(QPointF(-60, 56), QPointF(540, 110)) },
        { "SplashScreenAsset", QRectF(QPointF(-60, 746), QPointF(540, 800)) },
        { "MomentViewAsset", QRectF(QPointF(-60, 27), QPointF(540, 29)) },
        { "HomeStatusBarAsset", QRectF(QPointF(-60, 14), QPointF(540, 76)) },
        { "MenuAsset", QRectF(QPointF(-60, -80), QPointF(540, 70)) },
        { "BackNavAsset", QRectF(QPointF(-60, 0), QPointF(540, 74)) },
        { "FunnyFacesCompositeAsset", QRectF(QPointF(-60, -133), QPointF(540, 987)) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.art);
        const QRectF bounds = ownBounds(*AssetLibrary::create(QString::fromLatin1(c.art)));
        EXPECT_TRUE(bounds.contains(c.covered)) << bounds.left() << "," << bounds.top() << " " << bounds.right() << "," << bounds.bottom();
    }
    auto splash = AssetLibrary::create(QStringLiteral("SplashScreenAsset"));
    EXPECT_EQ(at(splash, QStringLiteral("grass"))->className(), QStringLiteral("Grass"));
}

TEST_F(ArtFilesLoadTest, MenuButtonsWaitAboveTheBarUntilItDrops)
{
    auto menu = AssetLibrary::create(QStringLiteral("MenuAsset"));
    auto bar = at(menu, QStringLiteral("menuBackground"));
    expectRect(bar->getBounds(menu.get()), QRectF(-64, 0, 608, 70), 0.5);
    for (const char* name : { "homeButton", "settingsButton", "aboutButton", "memoriesButton", "dividers" }) {
        SCOPED_TRACE(name);
        auto button = at(menu, QString::fromLatin1(name));
        EXPECT_EQ(button->alpha(), 0);
        const QRectF bounds = button->getBounds(menu.get());
        EXPECT_GE(bounds.top(), -80);
        EXPECT_LE(bounds.bottom(), 0);
    }
}

TEST_F(ArtFilesLoadTest, GenderDotsStartHiddenAndShowADotWhenChosen)
{
    auto form = AssetLibrary::create(QStringLiteral("SettingViewAsset"));
    for (const char* path : { "radioBtnBoy/selected", "radioBtnGirl/selected" }) {
        SCOPED_TRACE(path);
        auto dot = at(form, QString::fromLatin1(path));
        EXPECT_FALSE(dot->visible());
        dot->setVisible(true);
        EXPECT_GT(ownBounds(*dot).width(), 10);
    }
}

// The longest milestone of the catalogue fits the box's two lines.
TEST_F(ArtFilesLoadTest, WrappedFieldsHoldTheirLongestCopyInTheirLines)
{
    const struct {
        const char* art;
        const char* field;
        const char* longest;
        int lines;
    } cases[] = {
        { "MilestoneBgAsset", "milestoneCopy", "Picks up small things with thumb and pointer finger", 2 },
        { "ActivityListItemAsset", "label", "Talk, sing or make soft sounds to encourage him to lift his head.", 2 },
        { "MemoryEntryAsset", "wideCommentField", "Picks up small things with thumb and pointer finger", 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.art) + " " + c.field);
        auto field = at<TextField>(AssetLibrary::create(QString::fromLatin1(c.art)), QString::fromLatin1(c.field));
        ASSERT_TRUE(field);
        EXPECT_TRUE(field->wordWrap());
        const double boxHeight = field->height();
        field->setText(QString::fromLatin1(c.longest));
        EXPECT_EQ(field->numLines(), c.lines);
        EXPECT_LE(field->textHeight(), boxHeight);
    }
}

// Every field of the long drawn pages shows all of its copy within its box, and
// its box is no taller than the copy needs (no gap is left where a line was planned).
TEST_F(ArtFilesLoadTest, TheDrawnPagesShowAllTheirCopyInTheirBoxes)
{
    for (const char* art : { "AboutScreenAsset", "LearnAboutNurtolaAsset" }) {
        std::vector<std::shared_ptr<TextField>> fields;
        const std::function<void(const Container&)> collect = [&](const Container& parent) {
            for (const auto& child : parent.children()) {
                if (auto field = std::dynamic_pointer_cast<TextField>(child))
                    fields.push_back(field);
                else if (auto container = std::dynamic_pointer_cast<Container>(child))
                    collect(*container);
            }
        };
        collect(*AssetLibrary::create(QString::fromLatin1(art)));
        EXPECT_GT(fields.size(), 5u) << art;
        for (const auto& field : fields) {
            SCOPED_TRACE(std::string(art) + ": " + field->text().left(30).toStdString());
            EXPECT_LE(field->textHeight(), field->boxHeight() - 4 + 0.5) << field->numLines() << " lines";
            EXPECT_LE(field->textWidth(), field->boxWidth() - 4 + 0.5);
            if (field->wordWrap()) {
                EXPECT_GT(field->textHeight(), field->boxHeight() - 4 - field->lineMetrics(0).height + 0.5) << field->numLines() << " lines";
            }
        }
    }
}

// The big icons of the list headers, apart from the small header icons of the same names.
TEST_F(ArtFilesLoadTest, ListHeaderIconsAreTheirFamilysOwnAndLargerThanTheHeaderIcons)
{
    for (const char* moment : { "PlayTimeAsset", "FreshAirAsset", "BathTimeAsset", "QuietTimeAsset", "AnyTimeAsset" }) {
        SCOPED_TRACE(moment);
        auto icon = AssetLibrary::create(QStringLiteral("activityList/") + QString::fromLatin1(moment));
        EXPECT_EQ(icon->className(), QStringLiteral("activityList/") + QString::fromLatin1(moment));
        // 20 from the left, the header line 14 to the right: room for "It's quiet time." at 50 pixels.
        expectRect(ownBounds(*icon), QRectF(0, 0, 112, 112), 0.5);
    }
    EXPECT_EQ(AssetLibrary::designSize(QStringLiteral("QuietTimeAsset")), QSizeF(84, 84));
}

TEST_F(ArtFilesLoadTest, BarButtonsShareOnePlaceOverTheBarsTopEdge)
{
    const double bar = ownBounds(*AssetLibrary::create(QStringLiteral("BottomPlayBarAsset"))).height();
    const QRectF play = ownBounds(*AssetLibrary::create(QStringLiteral("ButtonPlay")));
    for (const char* button : { "ButtonDone", "ButtonNext" }) {
        SCOPED_TRACE(button);
        // Centred by the Play button's width, so each must be as wide.
        expectRect(ownBounds(*AssetLibrary::create(QString::fromLatin1(button))), play, 0.5);
    }
    // Their tops stand 8 above the bar's, the shutter's 14: both end inside the bar.
    EXPECT_LT(play.height() - 8, bar);
    EXPECT_LT(ownBounds(*AssetLibrary::create(QStringLiteral("ButtonCamera"))).height() - 14, bar);
}

TEST_F(ArtFilesLoadTest, EachStepOfTheIndicatorHasAMarkCoveringIt)
{
    auto indicator = AssetLibrary::create(QStringLiteral("ActivityCarouselAsset"));
    double right = 0;
    for (const char* step : { "step1", "step2", "step3" }) {
        SCOPED_TRACE(step);
        auto base = at<Container>(indicator, QString::fromLatin1(step));
        auto mark = at(base, QStringLiteral("selected"));
        EXPECT_TRUE(mark->visible());
        const QRectF stepBounds = ownBounds(*base);
        EXPECT_EQ(mark->getBounds(base.get()).united(stepBounds), stepBounds);
        EXPECT_GT(stepBounds.translated(base->x(), 0).left(), right - 0.5);
        right = stepBounds.translated(base->x(), 0).right();
    }
}

// The spinner turns about its centre: every frame has the same bounds, so it stays centred.
TEST_F(ArtFilesLoadTest, TheSpinnerTurnsInPlace)
{
    auto spinner = AssetLibrary::create(QStringLiteral("CameraSpinner"));
    EXPECT_EQ(spinner->totalFrames(), 60);
    for (int frame = 1; frame <= spinner->totalFrames(); ++frame) {
        SCOPED_TRACE(frame);
        spinner->gotoAndStop(frame);
        expectRect(ownBounds(*spinner), QRectF(0, 0, 120, 120), 0.5);
    }
}

// The thumbnail of a 480 x 800 photo is 133 x 221; the frame holds it at 5, 5 with 5 to spare.
TEST_F(ArtFilesLoadTest, PictureModuleStartsWithTheTakeButtonAndFramesAThumbnail)
{
    auto module = AssetLibrary::create(QStringLiteral("PictureTakeDeleteModuleAsset"));
    EXPECT_TRUE(at(module, QStringLiteral("pictureTakeContainer"))->visible());
    auto deleting = at<Container>(module, QStringLiteral("pictureDeleteContainer"));
    EXPECT_FALSE(deleting->visible());
    const QRectF frame = at(deleting, QStringLiteral("frame"))->getBounds(deleting.get());
    expectRect(frame, QRectF(0, 0, 143, 231), 0.5);
    const QRectF button = at(deleting, QStringLiteral("deletePicBtn"))->getBounds(deleting.get());
    EXPECT_NEAR(button.left(), frame.right() + 10, 0.5);
    EXPECT_NEAR(button.bottom(), frame.bottom(), 0.5);
    // Both states are as high, so the screens lay out alike before and after a photo.
    const QRectF take = at(module, QStringLiteral("pictureTakeContainer"))->getBounds(module.get());
    EXPECT_NEAR(take.top(), frame.top(), 0.5);
    EXPECT_NEAR(take.bottom(), frame.bottom(), 0.5);
}

TEST_F(ArtFilesLoadTest, MilestoneBoxStartsEmpty)
{
    auto milestone = AssetLibrary::create(QStringLiteral("MilestoneBgAsset"));
    EXPECT_FALSE(at(milestone, QStringLiteral("checkbox/checkedCheckbox"))->visible());
    EXPECT_TRUE(at(milestone, QStringLiteral("checkbox/disabledCheckbox"))->visible());
}

// The card is stretched to the screens' content: its grid leaves the rounded
// corners (and the shadow under the bottom ones) whole in the corner slices.
TEST_F(ArtFilesLoadTest, TheCardStretchesByAGridAroundItsCorners)
{
    auto card = AssetLibrary::create(QStringLiteral("ActivityContentBgAsset"));
    const QRectF bounds = ownBounds(*card);
    expectRect(bounds, QRectF(0, 0, 442, 205), 0.5);
    ASSERT_TRUE(card->scale9Grid());
    const QRectF grid = *card->scale9Grid();
    const double cornerRadius = 24, shadow = 5;
    EXPECT_GE(grid.left() - bounds.left(), cornerRadius);
    EXPECT_GE(bounds.right() - grid.right(), cornerRadius);
    EXPECT_GE(grid.top() - bounds.top(), cornerRadius);
    EXPECT_GE(bounds.bottom() - grid.bottom(), cornerRadius + shadow);
}

// The all-activities card lays its tabs side by side from their bounds and sets
// the bar's foot on the card's edge; its sections put the entries under the
// header's left edge, so the two share a width, and both fit on the card (442).
TEST_F(ArtFilesLoadTest, TabsStandSideBySideOnTheirFootAndSectionsFitTheCard)
{
    auto tab = AssetLibrary::create(QStringLiteral("TabButtonAsset"));
    expectRect(ownBounds(*tab), QRectF(0, 0, 136, 44), 0.5);
    auto selectedState = at(tab, QStringLiteral("selectedState"));
    ASSERT_TRUE(selectedState);
    EXPECT_TRUE(selectedState->visible());
    // It covers the white face whole, so a tab that is not selected shows no white.
    expectRect(selectedState->getBounds(tab.get()), QRectF(2, 0, 132, 44), 0.5);

    const QRectF header = ownBounds(*AssetLibrary::create(QStringLiteral("ActivityMomentTypeHeaderAsset")));
    const QRectF entry = ownBounds(*AssetLibrary::create(QStringLiteral("AllActivityBubbleAsset")));
    expectRect(header, QRectF(0, 0, 402, 44), 0.5);
    expectRect(entry, QRectF(0, 0, 402, 84), 0.5);
}

// The timeline lays an entry out from these places: the badge left of its line
// (5 wide at x = 102), the texts right of it, the photo's frame at the right
// with its origin on its top-right corner and the memory beside it, a clear
// spacer under the title.
TEST_F(ArtFilesLoadTest, AMemoryEntryKeepsItsPartsEitherSideOfTheTimelineLine)
{
    auto entry = AssetLibrary::create(QStringLiteral("MemoryEntryAsset"));
    const double lineLeft = 99.5, lineRight = 104.5;
    const auto bounds = [&](const char* name) { return at(entry, QString::fromLatin1(name))->getBounds(entry.get()); };
    EXPECT_LE(bounds("calendarBackground").right(), lineLeft);
    for (const char* name : { "monthField", "dayField" })
        EXPECT_TRUE(bounds("calendarBackground").contains(bounds(name))) << name;
    const QRectF title = bounds("titleField");
    EXPECT_GE(title.left(), lineRight + 10);
    EXPECT_LE(title.right(), 471);
    // The dot marks the node beside the title, and shows only once the title is tapped.
    auto dot = at(entry, QStringLiteral("selectedDot"));
    EXPECT_FALSE(dot->visible());
    dot->setVisible(true);
    EXPECT_NEAR(bounds("selectedDot").center().x(), 102, 0.5);
    EXPECT_GT(bounds("selectedDot").center().y(), title.top());
    EXPECT_LT(bounds("selectedDot").center().y(), title.bottom());

    auto frame = at<Sprite>(entry, QStringLiteral("thumbnailContainer"));
    expectRect(ownBounds(*frame), QRectF(-80, 0, 80, 80), 0.5);
    EXPECT_TRUE(frame->scale9Grid());
    EXPECT_GE(frame->y(), title.bottom());
    for (const char* name : { "narrowCommentField", "wideCommentField" }) {
        SCOPED_TRACE(name);
        EXPECT_GE(bounds(name).top(), title.bottom() - 0.5);
        EXPECT_NEAR(bounds(name).left(), title.left(), 0.5);
    }
    EXPECT_LT(bounds("narrowCommentField").right(), frame->x() - 80);
    EXPECT_LE(bounds("wideCommentField").right(), frame->x() + 0.5);

    // Under a badge the separator grows to 30 and the next entry starts 10 screen
    // pixels (up to 10 design pixels) above its bottom: clear of the badge.
    auto separator = at(entry, QStringLiteral("separator_mc"));
    EXPECT_GE(separator->y(), title.bottom());
    EXPECT_NEAR(separator->height(), 20, 0.5);
    EXPECT_GE(separator->y() + 30 - 10, bounds("calendarBackground").bottom());
    EXPECT_FALSE(separator->mouseEnabled());
}

TEST_F(ArtFilesLoadTest, TheViewersFooterBarReachesTheScreenEdgesAndHoldsBothButtons)
{
    auto footer = AssetLibrary::create(QStringLiteral("MemoryImageViewFooterAsset"));
    const QRectF bar = at(footer, QStringLiteral("background"))->getBounds(footer.get());
    expectRect(bar, QRectF(-64, 0, 608, 100), 0.5);
    const QRectF remove = at(footer, QStringLiteral("deleteButton"))->getBounds(footer.get());
    const QRectF share = at(footer, QStringLiteral("shareButton"))->getBounds(footer.get());
    for (const QRectF& button : { remove, share }) {
        EXPECT_GE(button.left(), 0);
        EXPECT_LE(button.right(), 480);
        EXPECT_GE(button.top(), bar.top());
        EXPECT_LE(button.bottom(), bar.bottom());
    }
    EXPECT_LT(remove.right(), share.left());
    EXPECT_NEAR(remove.left(), 480 - share.right(), 0.5);
}

} // namespace

// The completion screen lays its memory input (394 wide, its line of 26-pixel "_sans"
// plus 26 taken twice, less the size, as the input's rectangle is worked out) at the
// marker's top-left corner: it lies inside the white box, within its rule. The
// longest praise keeps to its line, left of the dots.
TEST_F(ArtFilesLoadTest, TheMemoryPanelsBoxHoldsTheInputAndItsHeaderTheLongestPraise)
{
    auto panel = AssetLibrary::create(QStringLiteral("MemoryCommentAsset"));
    auto marker = at<TextField>(panel, QStringLiteral("memoryText"));
    ASSERT_TRUE(marker);
    EXPECT_FALSE(marker->mouseEnabled());
    EXPECT_EQ(marker->text(), "");
    EXPECT_EQ(marker->defaultTextFormat().font, "_sans");
    marker->setText(QStringLiteral("QQQ"));
    const LineMetrics line = marker->lineMetrics(0);
    const double height = std::round(2 * (line.ascent + line.descent + 26) - 26);
    const QRectF input(marker->x(), marker->y(), 394, height);
    // The box's white inside its 2-pixel rule: 12, 44, 398 x 91 as drawn.
    const QRectF white(13, 45, 396, 89);
    EXPECT_TRUE(white.contains(input)) << input.x() << "," << input.y() << " " << input.width() << "x" << input.height();
    EXPECT_LE(ownBounds(*panel).bottom(), 140);

    auto praise = at<TextField>(panel, QStringLiteral("descHeader"));
    ASSERT_TRUE(praise);
    EXPECT_FALSE(praise->mouseEnabled());
    praise->setText(QStringLiteral("Congratulations!"));
    EXPECT_EQ(praise->numLines(), 1);
    EXPECT_LT(praise->x() + praise->textWidth(), 370);
}

// Share and Play Another stand side by side inside the bar's strip, which runs on
// past both sides.
TEST_F(ArtFilesLoadTest, TheCompletionBarsButtonsStandInsideItsStrip)
{
    auto bar = AssetLibrary::create(QStringLiteral("MilestoneScreenBottomBar"));
    const QRectF strip = at(bar, QStringLiteral("background"))->getBounds(bar.get());
    expectRect(strip, QRectF(-64, 0, 608, 70), 0.5);
    const QRectF share = at(bar, QStringLiteral("shareBtn"))->getBounds(bar.get());
    const QRectF play = at(bar, QStringLiteral("playActivityBtn"))->getBounds(bar.get());
    for (const QRectF& button : { share, play }) {
        EXPECT_TRUE(QRectF(0, 0, 480, 70).contains(button));
        EXPECT_GT(button.height(), 56);
    }
    EXPECT_LT(share.right(), play.left());
    EXPECT_NEAR(share.left(), 480 - play.right(), 0.5);
}
