/*
 * Builds the strip from a library asset when it first goes on the display, then fits two texts
 * into fixed room. The heart's count is shrunk about the middle of its badge, while the name line
 * is shortened until it fits beside the heart. Both fits rely on measurements taken during the
 * build, so the setters do nothing before it or after dispose.
 */
#include "app/view/homescreen/HomeStatusBar.h"

#include "app/Main.h"
#include "app/control/EventController.h"
#include "app/events/ViewEvent.h"
#include "app/model/DataModel.h"
#include "app/model/data/ApplicationData.h"
#include "app/util/Stylesheet.h"
#include "stage/assets/AssetLibrary.h"
#include "stage/text/TextField.h"

#include <QTextBoundaryFinder>

HomeStatusBar::HomeStatusBar()
{
    setClassName(QStringLiteral("HomeStatusBar"));
    setMouseEnabled(false);
}

HomeStatusBar::~HomeStatusBar() = default;

// Zero and one both read "week old"; two and up read "weeks old". The three values go in with a
// single arg call, so a name that itself contains "%2" is left as typed.
QString HomeStatusBar::nameAndAgeCopy(const QString& babyName, int weeks)
{
    return QStringLiteral("%1 is <span class=\"homeStatusBabyWeekAgeCopy\">%2</span> %3")
        .arg(babyName.toHtmlEscaped(), QString::number(weeks), weeks > 1 ? QStringLiteral("weeks old") : QStringLiteral("week old"));
}

QString HomeStatusBar::heartCopy(int completedActivities)
{
    return QStringLiteral("<p class=\"homeStatusBarHeartCopy\">%1</p>").arg(completedActivities);
}

void HomeStatusBar::onFirstAddedToStage()
{
    const double scale = Main::appScale;
    const QRectF device = Main::deviceSize;
    // Scaled in place before anything uses it, so the build must run once.
    padding *= scale;
    _asset = stage::AssetLibrary::create(QStringLiteral("HomeStatusBarAsset"));

    m_background = _asset->childByName(QStringLiteral("background"));
    m_background->setScale(scale);
    // On the design's frame, its art running on to the screen's edges.
    m_background->setPosition(Main::guiFrame().x(), 0);

    _achievementHeartAsset = _asset->child<stage::Sprite>(QStringLiteral("achivementBtn"));
    _achievementHeartAsset->setScale(scale);
    _achievementHeartAsset->setPosition(padding, m_background->height() / 2 - _achievementHeartAsset->height() / 2);
    m_heartTap = _achievementHeartAsset->on(stage::Events::Tap, [](stage::Event&) {
        ViewEvent message(ViewEvent::DISPLAY_ACHIEVEMENT_MESSAGE);
        EventController::getInstance().dispatchEvent(message);
    });

    _heartAssetActivitiesCountLabel = _achievementHeartAsset->child<stage::TextField>(QStringLiteral("activitiesCountLabel"));
    _heartAssetActivitiesCountLabel->setMouseEnabled(false);
    _heartAssetActivitiesCountLabel->setEmbedFonts(true);
    _heartAssetActivitiesCountLabel->setStyleSheet(DataModel::styleSheet);
    // Measured before the first count is set, because setAchievementCopy changes the label's
    // width, scale and position.
    m_heartCountCentre = _heartAssetActivitiesCountLabel->getBounds(_achievementHeartAsset.get()).center();
    m_heartCountBoxWidth = _heartAssetActivitiesCountLabel->boxWidth();
    const int completed = DataModel::applicationData ? DataModel::applicationData->totalCompletedActivities() : 0;
    setAchievementCopy(heartCopy(completed));

    _babyNameTF = _asset->child<stage::TextField>(QStringLiteral("babeNameLabel"));
    // Three paddings: before the heart, between heart and line, and after the line. On a device
    // 1000 wide with a heart of 100 and a padding of 28, the line may take 816.
    m_nameLineRoom = device.width() - _achievementHeartAsset->width() - 3 * padding;
    _babyNameTF->setWidth(m_nameLineRoom);
    _babyNameTF->setMouseEnabled(false);
    _babyNameTF->setAntiAliasType(stage::AntiAliasType::Advanced);
    _babyNameTF->setEmbedFonts(true);
    _babyNameTF->setStyleSheet(DataModel::styleSheet);
    _babyNameTF->setAutoSize(stage::AutoSize::Right);
    alignNameLabel();

    // The strip changes only with the count or the name: drawn once, then copied into every frame.
    _asset->setCacheAsBitmap(true);
    addChild(_asset);
    setPosition(0, device.height() - m_background->height());
}

void HomeStatusBar::alignNameLabel()
{
    _babyNameTF->setPosition(Main::deviceSize.width() - padding - _babyNameTF->width(),
        m_background->height() / 2 - _babyNameTF->height() / 2);
}

void HomeStatusBar::setAchievementCopy(const QString& markup)
{
    // A count that arrives too early is not lost, as the build reads the current total itself.
    if (!_heartAssetActivitiesCountLabel)
        return;
    stage::TextField& label = *_heartAssetActivitiesCountLabel;
    label.setHtmlText(markup);
    // A count too wide for the badge gets a box of its width, so none of it is cut,
    // shrunk about the badge's middle until it fits.
    label.setWidth(m_heartCountBoxWidth);
    const double room = m_heartCountBoxWidth - 2 * stage::TextField::GUTTER;
    // Starts again from full size, so a short count after a long one is not left shrunk. With room
    // for 30, a text 60 wide gets a scale of 0.5.
    double scale = 1;
    if (label.textWidth() > room) {
        scale = room / label.textWidth();
        label.setWidth(label.textWidth() + 2 * stage::TextField::GUTTER);
    }
    label.setScale(scale);
    label.setPosition(m_heartCountCentre.x() - label.boxWidth() * scale / 2, m_heartCountCentre.y() - label.boxHeight() * scale / 2);
}

void HomeStatusBar::setBabeNameLabelCopy(const QString& markup)
{
    if (!_babyNameTF)
        return;
    _babyNameTF->setHtmlText(QStringLiteral("<p class=\"homeStatusBarCopy\">%1</p>").arg(markup));
    alignNameLabel();
}

// Tries the whole name first, then searches by halves for the longest start that fits. Each trial
// is set in the real label, as its width is what is compared.
void HomeStatusBar::setNameAndAge(const QString& babyName, int weeks)
{
    if (!_babyNameTF)
        return;
    setBabeNameLabelCopy(nameAndAgeCopy(babyName, weeks));
    if (nameLineFits())
        return;
    // Where each character ends, as a reader counts them (an accent or an emoji's parts stay with it).
    QList<qsizetype> characterEnds;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, babyName);
    // The finder returns -1 past the last character, which ends the loop, at once for an empty
    // name.
    for (qsizetype end = characters.toNextBoundary(); end > 0; end = characters.toNextBoundary())
        characterEnds << end;
    // Spaces before the cut are dropped: five characters of "Anna Maria" give "Anna" and the
    // ellipsis. A count of zero leaves the ellipsis alone.
    const auto shortened = [&](qsizetype count) {
        QString start = babyName.left(count > 0 ? characterEnds[count - 1] : 0);
        while (!start.isEmpty() && start.back().isSpace())
            start.chop(1);
        return start + QChar(0x2026);
    };
    // The most characters that fit with the ellipsis; the whole name did not.
    qsizetype fitting = 0, tooMany = characterEnds.size();
    // The answer stays at or above fitting and below tooMany. For ten characters of which six fit,
    // it tries 5, 7 and 6 and stops with 6 and 7.
    while (tooMany - fitting > 1) {
        const qsizetype tried = (fitting + tooMany) / 2;
        setBabeNameLabelCopy(nameAndAgeCopy(shortened(tried), weeks));
        if (nameLineFits())
            fitting = tried;
        else
            tooMany = tried;
    }
    // The last trial may have been one that was too wide, so the chosen length is set again.
    setBabeNameLabelCopy(nameAndAgeCopy(shortened(fitting), weeks));
}

bool HomeStatusBar::nameLineFits() const
{
    return _babyNameTF->width() <= m_nameLineRoom;
}

void HomeStatusBar::dispose()
{
    endLifecycleHooks();
    m_heartTap.reset();
    if (_asset)
        removeChild(_asset.get());
    // With these pointers null the setters return early, so a late call does no harm.
    _asset.reset();
    m_background.reset();
    _achievementHeartAsset.reset();
    _heartAssetActivitiesCountLabel.reset();
    _babyNameTF.reset();
}
