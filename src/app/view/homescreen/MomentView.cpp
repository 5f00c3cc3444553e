/*
 * Builds one carousel page when it first reaches the display and runs its card turn. The bubble is
 * placed first because the card and the back face take their position from it, and the timeline
 * comes last because it needs the card's two faces. flipBubble plays the timeline forward,
 * turnFinished lays the stationary back face on top and reverses the timeline after a pause, and a
 * call at time 0 then swaps the static bubble in for the card. Until the first turn ends, the
 * card's front stands where the bubble will be. A saved-user-data event requests the home screen.
 */
#include "app/view/homescreen/MomentView.h"

#include "app/Main.h"
#include "app/control/EventController.h"
#include "app/events/ApplicationEvent.h"
#include "app/events/ViewEvent.h"
#include "app/model/DataModel.h"
#include "app/model/data/activity/MomentType.h"
#include "app/model/data/events/ScreenEventData.h"
#include "stage/assets/AssetLibrary.h"
#include "stage/text/TextField.h"
#include "stage/tween/Timeline.h"
#include "stage/tween/TweenEngine.h"

namespace {
struct MomentArt {
    QString bubble;
    QString waveLine;
    QString frontFrame;
};

// Ids are compared one by one, and an id that matches none of the four named moments falls through
// to the "any" art. The third value is a frame label, used by buildCard to stop the card's front
// on the right picture.
MomentArt artFor(const QString& id)
{
    const QString up = QStringLiteral("WaveLineUpAsset");
    const QString down = QStringLiteral("WaveLineDownAsset");
    if (id == MomentType::PLAY_TIME)
        return { QStringLiteral("PlayTimeBubbleAsset"), up, QStringLiteral("play") };
    if (id == MomentType::FRESH_AIR)
        return { QStringLiteral("FreshAirBubbleAsset"), down, QStringLiteral("freshair") };
    if (id == MomentType::BATH_TIME)
        return { QStringLiteral("BathTimeBubbleAsset"), up, QStringLiteral("bath") };
    if (id == MomentType::QUIET_TIME)
        return { QStringLiteral("QuietTimeBubbleAsset"), down, QStringLiteral("quiet") };
    return { QStringLiteral("AnyTimeBubbleAsset"), down, QStringLiteral("any") };
}

// The digit indexes the table directly, so it must lie between 0 and 9. The names are built once,
// on the first call, and handed out by reference.
const QString& digitArt(int digit)
{
    static const QString names[] = { QStringLiteral("NumZeroAsset"), QStringLiteral("NumOneAsset"), QStringLiteral("NumTwoAsset"),
        QStringLiteral("NumThreeAsset"), QStringLiteral("NumFourAsset"), QStringLiteral("NumFiveAsset"), QStringLiteral("NumSixAsset"),
        QStringLiteral("NumSevenAsset"), QStringLiteral("NumEightAsset"), QStringLiteral("NumNineAsset") };
    return names[digit];
}

// Design pixels, in the coordinates of a face (which is itself scaled).
constexpr double DIGIT_SPACING = 5;
constexpr double NUMBER_TOP = -130;

// The number as digit glyphs side by side, centred on the face's centre.
void putNumber(stage::Container& face, int number)
{
    auto glyphs = std::make_shared<stage::Sprite>();
    glyphs->setName(QStringLiteral("number"));
    double x = 0;
    for (const QChar c : QString::number(number)) {
        auto glyph = glyphs->addChild(stage::AssetLibrary::create(digitArt(c.digitValue())));
        // The gap goes before a glyph, and the first one still has x at 0, so no gap leads or
        // trails the number. For 12 with glyphs 40 and 50 wide, the digits land at 0 and 45 and x
        // ends at 95.
        if (x > 0)
            x += DIGIT_SPACING;
        glyph->setX(x);
        x += glyph->width();
    }
    // Moving the row left by half its total width centres it on the face's origin: a row 95 wide
    // starts at -47.5.
    glyphs->setPosition(-x / 2, NUMBER_TOP);
    glyphs->setMouseEnabled(false);
    face.addChild(glyphs);
}
}

MomentView::MomentView(QString id, std::optional<ActivityDataList> data, int activitiesNum)
    : _id(std::move(id))
    , _data(std::move(data))
    , _activitiesNum(activitiesNum)
{
    setClassName(QStringLiteral("MomentView"));
    // A page is one screen wide, whatever its art runs past: the carousel slides by it.
    setScrollRect(QRectF(QPointF(), Main::deviceSize.size()));
}

MomentView::~MomentView()
{
    // The timeline's callbacks and the pending delayed call hold a bare pointer to this page, so
    // both are stopped before the page goes away.
    if (tl)
        tl->kill();
    stage::TweenEngine::killDelayedCallsTo(this);
}

// The moment pages ask DataModel at the time of the call, so the result follows the model, while
// the number drawn on the card stays as it was when buildCard ran.
int MomentView::activityCount() const
{
    if (_id == MomentType::ANY_TIME)
        return _activitiesNum;
    return static_cast<int>(DataModel::activitiesForMoment(_id).size());
}

void MomentView::onFirstAddedToStage()
{
    m_userDataSaved = EventController::getInstance().on(ApplicationEvent::USER_DATA_SAVED, [this](stage::Event&) { onUserDataSaved(); });
    const double scale = Main::appScale;
    const double deviceWidth = Main::deviceSize.width();
    const QRectF frame = Main::guiFrame();
    const MomentArt art = artFor(_id);

    _asset = stage::AssetLibrary::create(QStringLiteral("MomentViewAsset"));
    _asset->setScale(scale);
    _asset->setPosition(frame.x(), frame.y() + 80 * scale);
    if (auto title = _asset->find<stage::TextField>(QStringLiteral("momentTitle")))
        title->setText(_id);
    // The page's art does not change once built: each part is drawn once and then
    // only moved, turned or faded, which keeps slides and turns cheap.
    _asset->setCacheAsBitmap(true);
    addChild(_asset);

    _bubble = stage::AssetLibrary::create(art.bubble);
    _bubble->setScale(scale);
    // Centred across the screen and 20 design pixels below the title art: on a screen 640 wide, a
    // bubble 400 wide starts at 120. The title art must already be on the view, as its bounds are
    // taken in the view's coordinates.
    _bubble->setPosition(deviceWidth / 2 - _bubble->width() / 2, _asset->getBounds(this).bottom() + 20 * scale);
    _bubble->setCacheAsBitmap(true);
    _waveLineAsset = stage::AssetLibrary::create(art.waveLine);
    _waveLineAsset->setScale(scale);
    // The wave line starts at the bubble's dot; without a dot in the art it keeps the position it
    // was created with.
    if (auto dot = _bubble->findByName(QStringLiteral("dot"))) {
        // The bubble is not on the view yet: its own transform takes the dot into the view.
        const QPointF start = _bubble->localTransform().map(dot->transformTo(_bubble.get()).map(QPointF()));
        _waveLineAsset->setPosition(start.x(), start.y());
    }
    _waveLineAsset->setCacheAsBitmap(true);
    addChild(_waveLineAsset);

    buildCard();
    buildTimeline();
}

// Needs _bubble in place, since the card and the back face are centred on it. The number is put on
// two faces: the card's own back, seen while turning, and _bubbleBack, which covers it during the
// rest.
void MomentView::buildCard()
{
    const double scale = Main::appScale;
    _flipper = stage::AssetLibrary::create(QStringLiteral("MomentViewBubbles"));
    _flipper->setScale(scale);
    _flipper->setMouseEnabled(false);
    _flipper->setMouseChildren(false);
    _bubbleBack = stage::AssetLibrary::create(QStringLiteral("BubbleBack"));
    _bubbleBack->setScale(scale);
    _bubbleBack->setMouseChildren(false);

    const int count = activityCount();
    // The "any time" page leaves its back without a number below 10, so a total of 9 shows none
    // and 10 does. The moment pages show their count even when it is 0.
    const bool showNumber = _id != MomentType::ANY_TIME || count >= 10;
    auto front = _flipper->child<stage::MovieClip>(QStringLiteral("front"));
    auto back = _flipper->child<stage::MovieClip>(QStringLiteral("back"));
    if (showNumber) {
        putNumber(*back, count);
        putNumber(*_bubbleBack, count);
    }
    for (const auto& face : { front, back, _bubbleBack })
        face->setCacheAsBitmap(true);

    _bubbleBack->setPosition(_bubble->x() + _bubble->width() / 2, _bubble->y() + _bubble->height() / 2);
    front->gotoAndStop(artFor(_id).frontFrame);
    _flipper->setPosition(_bubbleBack->x(), _bubbleBack->y());
    // The back starts edge-on and transparent, ready for the second half of the turn.
    back->setRotationY(-90);
    back->setAlpha(0);
    addChild(_flipper);
}

void MomentView::buildTimeline()
{
    auto front = _flipper->child<stage::MovieClip>(QStringLiteral("front"));
    auto back = _flipper->child<stage::MovieClip>(QStringLiteral("back"));
    // The whole turn takes 0.4 seconds: the front goes from 0 to 90 degrees in the first 0.2, the
    // faces swap while both are edge-on, and the back goes from -90 to 0 in the second 0.2. With
    // the 2.5 second rest and the way back, a flip lasts about 3.3 seconds.
    tl = stage::Timeline::create({ .onComplete = [this] { turnFinished(); } });
    tl->set(back, { { QStringLiteral("alpha"), 0.0 } }, 0);
    // Reached by a backward play: the turn is over, the static bubble takes the card's place.
    tl->call(
        [this] {
            // The flag is still false when the first forward play starts, so the card is not taken
            // away before it has turned.
            if (!_isBubbleFlipped)
                return;
            removeChild(_flipper.get());
            addChild(_bubble);
        },
        0);
    tl->to(front, TIMING, { { QStringLiteral("rotationY"), 90.0 } }, EASING, 0);
    tl->set(front, { { QStringLiteral("alpha"), 0.0 } }, TIMING);
    tl->set(back, { { QStringLiteral("alpha"), 1.0 }, { QStringLiteral("rotationY"), -90.0 } }, TIMING);
    tl->to(back, TIMING, { { QStringLiteral("rotationY"), 0.0 } }, EASING, TIMING);
}

void MomentView::flipBubble()
{
    // The timeline exists once the page has been on the display; before that there is no card to
    // turn.
    if (!tl)
        return;
    addChild(_flipper);
    removeChild(_bubble.get());
    tl->play();
}

void MomentView::turnFinished()
{
    _isBubbleFlipped = true;
    addChild(_bubbleBack);
    // The page is passed as the owner of the delayed call, which is what lets
    // killDelayedCallsTo(this) cancel it in dispose and in the destructor.
    stage::TweenEngine::delayedCall(
        BACK_FACE_HOLD,
        [this] {
            removeChild(_bubbleBack.get());
            tl->reverse();
        },
        this);
}

void MomentView::onUserDataSaved()
{
    // Letting go of the subscription first makes this a single navigation: a later save does not
    // request the home screen again from this page.
    m_userDataSaved.reset();
    ViewEvent next(ViewEvent::SHOW_NEXT_SCREEN, ScreenEventData(DataModel::HOME_SCREEN));
    EventController::getInstance().dispatchEvent(next);
}

void MomentView::dispose()
{
    // Subscription, delayed call and timeline are stopped before the parts come off, so no
    // callback puts a part back afterwards. The parts are null if the page was never on the
    // display.
    endLifecycleHooks();
    m_userDataSaved.reset();
    stage::TweenEngine::killDelayedCallsTo(this);
    if (tl)
        tl->kill();
    for (const auto& part : { _asset, _waveLineAsset, _bubble, _bubbleBack, _flipper })
        if (part)
            removeChild(part.get());
}
