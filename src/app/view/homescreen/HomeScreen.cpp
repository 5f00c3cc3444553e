/*
 * Shows one moment page at a time and slides to a neighbour on a finger swipe or an arrow key.
 * Both inputs end in swipe, which picks the new index and starts slide; when the tweens finish,
 * slideFinished makes the incoming page the current one. The start and end of a slide are
 * announced on the bus, and the screen listens to its own announcements to cancel or schedule the
 * bubble's flip. The page at rest is also the one whose bubble taps are heard. Pages are built in
 * onAdded and released in dispose.
 */
#include "app/view/homescreen/HomeScreen.h"

#include "app/control/EventController.h"
#include "app/events/ApplicationEvent.h"
#include "app/events/ViewEvent.h"
#include "app/model/data/ApplicationData.h"
#include "app/model/data/activity/AgeGroup.h"
#include "app/model/data/activity/MomentType.h"
#include "app/model/data/events/ScreenEventData.h"
#include "app/util/AppTime.h"
#include "app/util/DateManipulation.h"
#include "app/util/glidekit/constant/SwipeDirections.h"
#include "app/util/glidekit/events/SwipeEvent.h"
#include "app/view/homescreen/CarouselStepsIndicator.h"
#include "app/view/homescreen/HomeStatusBar.h"
#include "app/view/homescreen/MomentView.h"
#include "stage/display/Stage.h"
#include "stage/events/KeyboardEvent.h"
#include "stage/events/PointerEvent.h"
#include "stage/tween/Tween.h"
#include "stage/tween/TweenEngine.h"

#include <QVariantMap>
#include <cmath>

HomeScreen::HomeScreen(std::shared_ptr<const ActivityGroups> activites)
    : ScreenBase(DataModel::HOME_SCREEN)
    , _data(activites ? *activites : ActivityGroups())
    , _momentIdArray(MomentType::pageOrder())
{
    setClassName(QStringLiteral("HomeScreen"));
    // A null argument or a short list is padded with empty groups, so orderMoments can index one
    // list for each default moment.
    _data.resize(MomentType::groupOrder().size());
}

HomeScreen::~HomeScreen()
{
    // The pending flip is registered under this object, so it must not outlive it.
    stage::TweenEngine::killDelayedCallsTo(this);
}

// Each test is an exclusive upper bound tried in rising order: 7 gives quiet time, 8 play time, 12
// fresh air, 14 play time again, 16 bath time, and 18 or later quiet time.
QString HomeScreen::firstMomentForHour(int hour)
{
    if (hour < 8)
        return MomentType::QUIET_TIME;
    if (hour < 12)
        return MomentType::PLAY_TIME;
    if (hour < 14)
        return MomentType::FRESH_AIR;
    if (hour < 16)
        return MomentType::PLAY_TIME;
    if (hour < 18)
        return MomentType::BATH_TIME;
    return MomentType::QUIET_TIME;
}

void HomeScreen::onAdded()
{
    ScreenBase::onAdded();

    // The bar builds itself as it goes on the display, which this screen is on.
    _homeStatusBar = addChild(std::make_shared<HomeStatusBar>());
    refreshNameAndAge();

    _carouselStepsIndicator = addChild(std::make_shared<CarouselStepsIndicator>());
    // The indicator makes its dots as it is added, so its width can be measured only now. With a
    // device 1000 wide and a row 100 wide, x is 450; floor keeps the row on whole pixels.
    _carouselStepsIndicator->setPosition(std::floor(deviceSize.width() / 2 - _carouselStepsIndicator->width() / 2),
        std::floor(deviceSize.height() - _carouselStepsIndicator->height() - 80 * appScale));

    // Must come before the pages are made: it puts the ids and the lists in the same order, so
    // that one index fits both.
    orderMoments();
    for (int i = 0; i < static_cast<int>(_data.size()); ++i)
        _momentViewRef.push_back(std::make_shared<MomentView>(_momentIdArray[i], _data[static_cast<std::size_t>(i)]));
    // The last page has no list of its own and gets a total count instead.
    _momentViewRef.push_back(std::make_shared<MomentView>(MomentType::ANY_TIME, std::nullopt, totalActivities()));

    _currentAsset = _momentViewRef.front();
    _momentViewHolder = std::make_shared<stage::Sprite>();
    _momentViewHolder->setName(QStringLiteral("momentViewHolder"));
    // The other pages stay out of the holder until a slide brings them in.
    _momentViewHolder->addChild(_currentAsset);
    addChild(_momentViewHolder);
    listenForBubbleTaps();

    stage::Stage* surface = stage();
    m_press = surface->on<stage::PointerEvent>(stage::Events::Press, [this](stage::PointerEvent& e) { _mousePosition = e.stageX(); });
    m_release = surface->on<stage::PointerEvent>(stage::Events::Release, [this](stage::PointerEvent& e) { onRelease(e); });
    m_keys = surface->on<stage::KeyboardEvent>(stage::Events::KeyDown, [this](stage::KeyboardEvent& e) { onKey(e); });
    auto& bus = EventController::getInstance();
    m_busSubscriptions.push_back(bus.on(ApplicationEvent::USER_DATA_SAVED, [this](stage::Event&) { refreshNameAndAge(); }));
    m_busSubscriptions.push_back(bus.on(ApplicationEvent::ACTIVITY_DATA_SAVED, [this](stage::Event&) { refreshAchievements(); }));
    // A flip waiting for the page that slides out must not start; running tweens and turns go on.
    // Only the home screen on the display swipes: another one kept in the navigation's queue
    // ignores the swipes of the newer one.
    m_busSubscriptions.push_back(bus.on(SwipeEvent::HORIZONTAL_SWIPE_START, [this](stage::Event&) {
        if (stage())
            stage::TweenEngine::killAll({ .tweens = false, .timelines = false });
    }));
    m_busSubscriptions.push_back(bus.on(SwipeEvent::HORIZONTAL_SWIPE_END, [this](stage::Event&) {
        if (stage())
            scheduleFlip();
    }));

    // The first page did not slide in, so no swipe-end event will schedule its flip.
    scheduleFlip();
}

// Moves the hour's moment to the front and keeps the others in their default order. If the
// defaults are play, fresh air, bath and quiet, at 17 o'clock the pages become bath, play, fresh
// air, quiet and then any time.
void HomeScreen::orderMoments()
{
    const QStringList& defaults = MomentType::groupOrder();
    const QString first = firstMomentForHour(AppTime::now().time().hour());
    // A copy, because the member is overwritten while the old order is still being read.
    const ActivityGroups lists = _data;
    _momentIdArray = { first };
    // The first moment must be one of the defaults, since indexOf gives -1 for an unknown one.
    _data = { lists[static_cast<std::size_t>(defaults.indexOf(first))] };
    for (qsizetype i = 0; i < defaults.size(); ++i) {
        if (defaults[i] == first)
            continue;
        _momentIdArray.append(defaults[i]);
        _data.push_back(lists[static_cast<std::size_t>(i)]);
    }
    // This leaves the ids one longer than the lists.
    _momentIdArray.append(MomentType::ANY_TIME);
}

int HomeScreen::totalActivities() const
{
    // Counts over the three age groups, not just the baby's own; a group without data adds
    // nothing.
    int total = 0;
    for (const QString& age : { AgeGroup::ZERO_TO_THREE_MONTHS, AgeGroup::THREE_TO_SIX_MONTHS, AgeGroup::SIX_TO_TWELVE_MONTHS }) {
        if (const auto groups = DataModel::gatherActivitiesForAgeGroup(age))
            for (const ActivityDataList& list : *groups)
                total += static_cast<int>(list.size());
    }
    return total;
}

void HomeScreen::onRelease(const stage::PointerEvent& e)
{
    // The stage is heard even while another screen covers this one.
    if (!stage())
        return;
    // Positive means the finger moved right. A press at 500 released at 250 gives -250, which is
    // past the threshold of 200 and turns to the next page; a distance of exactly 200 does
    // nothing.
    const double distance = e.stageX() - _mousePosition;
    if (std::abs(distance) <= THRESHOLD)
        return;
    swipe(distance > 0 ? SwipeDirections::RIGHT : SwipeDirections::LEFT);
}

void HomeScreen::onKey(stage::KeyboardEvent& e)
{
    // The arrow keys turn the pages as a finger does: Right brings the next one.
    if (!stage() || (e.keyCode() != Qt::Key_Left && e.keyCode() != Qt::Key_Right))
        return;
    // The key is claimed even when swipe then refuses to turn the page.
    e.preventDefault();
    swipe(e.keyCode() == Qt::Key_Right ? SwipeDirections::LEFT : SwipeDirections::RIGHT);
}

void HomeScreen::swipe(const QString& direction)
{
    const int last = static_cast<int>(_momentViewRef.size()) - 1;
    // A swipe during a slide is dropped, not queued, and the end pages do not wrap round.
    if (_swipping || (direction == SwipeDirections::LEFT && _assetIndex == last) || (direction == SwipeDirections::RIGHT && _assetIndex == 0))
        return;
    _swipeDirection = direction;
    // The index changes before the slide begins, so while pages move it already names the incoming
    // one.
    _assetIndex = std::clamp(_assetIndex + (direction == SwipeDirections::LEFT ? 1 : -1), 0, last);
    slide();
}

// Places the incoming page edge to edge with the current one and moves both together. With pages
// 1000 wide and the current one at 0, a left swipe starts the next at 1000 and sends the current
// one to -1000; a right swipe mirrors this. The incoming page takes over the current one's x and
// y.
void HomeScreen::slide()
{
    _swipping = true;
    _nextAsset = _momentViewRef[static_cast<std::size_t>(_assetIndex)];
    _nextAsset->setY(_currentAsset->y());
    const double currentX = _currentAsset->x();
    double currentTarget = 0;
    // The page coming back has been shown before, so its drawn width is known.
    if (_swipeDirection == SwipeDirections::LEFT) {
        _nextAsset->setX(currentX + _currentAsset->width());
        currentTarget = currentX - _currentAsset->width();
    } else {
        _nextAsset->setX(currentX - _nextAsset->width());
        currentTarget = currentX + _currentAsset->width();
    }
    _momentViewHolder->addChild(_nextAsset);

    // The completion holds the screen weakly, so it does nothing if the screen is gone by then.
    std::weak_ptr<stage::DisplayObject> self = weak_from_this();
    stage::Tween::to(_currentAsset, TIMING, { { QStringLiteral("x"), currentTarget } }, EASING);
    stage::Tween::to(_nextAsset, TIMING, { { QStringLiteral("x"), currentX } }, EASING, { .onComplete = [this, self] {
        if (self.lock())
            slideFinished();
    } });

    // This screen hears the event too and cancels the waiting flip, while the two tweens just
    // started keep running.
    SwipeEvent start(SwipeEvent::HORIZONTAL_SWIPE_START, true, false, _swipeDirection, _assetIndex);
    EventController::getInstance().dispatchEvent(start);
}

void HomeScreen::slideFinished()
{
    _swipping = false;
    _momentViewHolder->removeChild(_currentAsset.get());
    // The swap comes before the end event because the handler for it schedules the flip of the
    // current page.
    _currentAsset = std::exchange(_nextAsset, nullptr);
    SwipeEvent end(SwipeEvent::HORIZONTAL_SWIPE_END, true, false, _swipeDirection, _assetIndex);
    EventController::getInstance().dispatchEvent(end);
    listenForBubbleTaps();
    if (stage::Stage* s = stage())
        s->reclaimMemory();
}

void HomeScreen::listenForBubbleTaps()
{
    // Drops the previous page's taps first. Front and back are both heard because the bubble turns
    // over; a page lacking one gets no handler for it.
    m_bubbleTap.reset();
    m_bubbleBackTap.reset();
    if (const auto& bubble = _currentAsset->bubble())
        m_bubbleTap = bubble->on(stage::Events::Tap, [this](stage::Event&) { onBubbleTap(); });
    if (const auto& back = _currentAsset->bubbleBack())
        m_bubbleBackTap = back->on(stage::Events::Tap, [this](stage::Event&) { onBubbleTap(); });
}

void HomeScreen::onBubbleTap()
{
    // A swipe that begins and ends on the bubble never gets here: the stage makes no
    // tap of a press that travelled past its slop.
    const bool lastPosition = _assetIndex == static_cast<int>(_momentViewRef.size()) - 1;
    // The last page opens the full list; the others pass their moment id so that the list shows
    // just that moment.
    ViewEvent next(ViewEvent::SHOW_NEXT_SCREEN,
        lastPosition ? ScreenEventData(DataModel::ACTIVITY_ALL)
                     : ScreenEventData(DataModel::ACTIVITY_LIST, QVariantMap { { QStringLiteral("momentType"), _currentAsset->id() } }));
    EventController::getInstance().dispatchEvent(next);
}

void HomeScreen::refreshNameAndAge()
{
    const QString name = DataModel::applicationData ? DataModel::applicationData->babyName : QString();
    _homeStatusBar->setNameAndAge(name, DateManipulation::getBirthdayElapsedWeek());
}

void HomeScreen::refreshAchievements()
{
    const int completed = DataModel::applicationData ? DataModel::applicationData->totalCompletedActivities() : 0;
    _homeStatusBar->setAchievementCopy(HomeStatusBar::heartCopy(completed));
}

void HomeScreen::scheduleFlip()
{
    // The page is fixed when the call is scheduled, and held weakly so that a waiting flip does
    // not keep it alive.
    std::weak_ptr<MomentView> view = _currentAsset;
    stage::TweenEngine::delayedCall(
        FLIP_DELAY,
        [view] {
            if (auto shown = view.lock())
                shown->flipBubble();
        },
        this);
}

// Input and bus subscriptions go first, so that no event reaches a half-emptied screen.
void HomeScreen::dispose()
{
    m_press.reset();
    m_release.reset();
    m_keys.reset();
    m_bubbleTap.reset();
    m_bubbleBackTap.reset();
    m_busSubscriptions.clear();
    // Only this screen's own animations: others (the navigation's slide among them) go on.
    stage::TweenEngine::killDelayedCallsTo(this);
    // If the screen was never built this list is empty, and the holder, still null, is not
    // touched.
    for (const auto& view : _momentViewRef) {
        stage::TweenEngine::killTweensOf(view.get());
        _momentViewHolder->removeChild(view.get());
        view->dispose();
    }
    _momentViewRef.clear();
    _currentAsset.reset();
    _nextAsset.reset();
    // Cleared here because a slide cut short does not reach slideFinished.
    _swipping = false;
    if (_carouselStepsIndicator) {
        _carouselStepsIndicator->dispose();
        removeChild(_carouselStepsIndicator.get());
    }
    if (_homeStatusBar) {
        _homeStatusBar->dispose();
        removeChild(_homeStatusBar.get());
    }
    if (_momentViewHolder)
        removeChild(_momentViewHolder.get());
}
