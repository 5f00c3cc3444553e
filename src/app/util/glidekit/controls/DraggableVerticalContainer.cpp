/*
 * Turns presses on the view into vertical scrolling of a content layer by shifting that layer's
 * scroll rectangle. A press subscribes to pointer events of the whole screen; moves only record
 * the pointer until the drag threshold is passed, then frame ticks move the content, and the
 * release works out a target and glides to it. Position changes go through setScrollY, which
 * announces them. m_isTweening stays set while a glide is interrupted but unfinished, so a redraw
 * can still complete it. refreshView must follow content changes, as it restacks the items and
 * recomputes the limit that scrolling relies on.
 */
#include "app/util/glidekit/controls/DraggableVerticalContainer.h"

#include "app/util/glidekit/constant/SwipeDirections.h"
#include "app/util/RoundHalfUp.h"
#include "app/util/glidekit/controls/ScrollIndicatorVertical.h"
#include "app/util/glidekit/events/ScrollEvent.h"
#include "app/util/glidekit/events/SwipeEvent.h"
#include "app/util/glidekit/events/TweenEvent.h"
#include "stage/core/RunLoop.h"
#include "stage/display/Stage.h"
#include "stage/events/PointerEvent.h"

#include <algorithm>
#include <cmath>

namespace {

double now()
{
    return stage::RunLoop::instance().now();
}

double frameRate()
{
    return stage::RunLoop::instance().frameRate();
}

} // namespace

DraggableVerticalContainer::DraggableVerticalContainer()
    : DraggableVerticalContainer(Settings {})
{
}

DraggableVerticalContainer::DraggableVerticalContainer(const Settings& settings)
    : m_settings(settings)
    , m_itemContainer(std::make_shared<stage::Sprite>())
{
    setClassName(QStringLiteral("DraggableVerticalContainer"));
    m_itemContainer->setName(QStringLiteral("itemContainer"));
    addChild(m_itemContainer);

    m_pressListener = on<stage::PointerEvent>(stage::Events::Press, [this](stage::PointerEvent& e) { onPress(e); });
    m_showInViewListener = on(stage::Events::ShowInView, [this](stage::Event& e) { showInView(e); });
}

DraggableVerticalContainer::~DraggableVerticalContainer() = default;

void DraggableVerticalContainer::onFirstAddedToStage()
{
    // At 60 frames a second the step is 1 / 18, so a full fade takes about 18 ticks.
    scrollIndicatorAlphaDelta = 1 / (SCROLL_FADE_TWEEN_DURATION * frameRate());
}

void DraggableVerticalContainer::onRemovedFromStage()
{
    // The glide stays pending: a redraw before the next release completes it.
    m_tweenFrames.reset();
    hideScrollIndicator();
}

bool DraggableVerticalContainer::isOwnLayer(const stage::DisplayObject* object) const
{
    // The indicator is tested for existence first, so that a null object does not match an
    // indicator not yet made.
    return object == m_itemContainer.get() || (scrollIndicator && object == scrollIndicator.get());
}

double DraggableVerticalContainer::scrollY() const
{
    const auto& window = m_itemContainer->scrollRect();
    return window ? window->y() : 0;
}

void DraggableVerticalContainer::setScrollY(double value)
{
    // The first call counts as a move even to 0, since there was no window before. The rectangle
    // is set in any case, because the view's size may have changed while the position did not.
    const bool moves = scrollY() != value || !m_itemContainer->scrollRect();
    m_itemContainer->setScrollRect(QRectF(0, value, _width, _height));
    if (moves) {
        ScrollEvent scrolled(ScrollEvent::SCROLL);
        dispatchEvent(scrolled);
    }
}

void DraggableVerticalContainer::refreshView(bool resetScrollY)
{
    // With a top offset of 5, a gap of 1 and items 40 high, the items land at 5, 46 and 87.
    double y = m_settings.itemYOffsetTop;
    for (const auto& item : m_itemContainer->children()) {
        item->setY(y);
        y += item->height() + m_settings.verticalGap;
    }
    // Off the display the glide's ticks are stopped already; the redraw below completes the glide either way.
    m_tweenFrames.reset();
    hideScrollIndicator();

    // updateDisplayList takes no such argument, so the wish travels through the member of the same
    // name; it is cleared afterwards so that later redraws keep the position.
    this->resetScrollY = resetScrollY;
    validateNow();
    this->resetScrollY = false;
}

void DraggableVerticalContainer::updateDisplayList(double width, double height)
{
    // Must come before the new limit is applied: the glide's target was clamped to the old limit,
    // and the code below then pulls it back if the content has become shorter.
    completeRunningTween();
    updateScrollLimit(width, height);
    if (resetScrollY || !m_itemContainer->scrollRect()) {
        setScrollY(0);
    } else {
        // A negative position (pulled past the top) stays.
        setScrollY(std::min(m_maxScroll, scrollY()));
    }
    drawBackground(width, height);
}

void DraggableVerticalContainer::updateScrollLimit(double width, double height)
{
    if (m_itemContainer->numChildren() == 0) {
        m_maxScroll = 0;
    } else {
        // The last item's height counted from where its drawing starts: an
        // item whose content is set in below its own origin ends lower than
        // its y plus its height, and all of it must scroll into view. (A
        // nested control's height is its logical one.)
        const auto& last = m_itemContainer->children().back();
        const double bottom = last->getBounds(m_itemContainer.get()).top() + last->height();
        // A bottom at 800 in a view 480 high with 20 extra gives 340. The extra range can make
        // fitting content scroll: a bottom at 470 gives -10 + 20 = 10.
        m_maxScroll = roundHalfUp(bottom - height) + m_settings.itemYOffsetBottom;

        if (m_maxScroll > 0 && m_settings.useScrollIndicator) {
            if (!scrollIndicator) {
                scrollIndicator = std::make_shared<ScrollIndicatorVertical>();
                scrollIndicator->setMouseEnabled(false);
                scrollIndicator->setMouseChildren(false);
                scrollIndicator->setAlpha(0);
            }
            scrollIndicator->setPosition(width - ScrollIndicatorVertical::WIDTH - SCROLL_INDICATOR_RIGHT_PADDING, m_settings.scrollIndicatorTopPadding);
            // Added after the content layer, so it lies above it; this also puts the bar back
            // after a spell in which the content fitted.
            if (scrollIndicator->parent() != this)
                addChild(scrollIndicator);
            const double track = height - m_settings.scrollIndicatorTopPadding - m_settings.scrollIndicatorBottomPadding;
            // The bar takes the share of the track that the track is of the content: a track of
            // 400 and a bottom at 1000 give a bar of 160, which leaves 240 for its top to travel.
            scrollIndicatorHeight = std::max(roundHalfUp(track / bottom * track), MIN_SCROLL_INDICATOR_HEIGHT);
            scrollIndicator->setHeight(scrollIndicatorHeight);
            totalScrollAmount = track - scrollIndicatorHeight;
        }
    }
    // Content that fits may give a negative limit, which would break the clamping from 0 to
    // m_maxScroll. The bar is only detached and is kept for reuse.
    if (m_maxScroll <= 0) {
        m_maxScroll = 0;
        if (scrollIndicator && scrollIndicator->parent() == this)
            removeChild(scrollIndicator.get());
    }
}

void DraggableVerticalContainer::drawBackground(double width, double height)
{
    // Drawn even when fully transparent: it takes presses over the whole view.
    auto& g = graphics();
    g.clear();
    g.beginFill(m_settings.backgroundColor, m_settings.backgroundOpacity);
    g.drawRect(0, 0, width, height);
    g.endFill();
}

void DraggableVerticalContainer::onPress(const stage::PointerEvent& event)
{
    stage::Stage* screen = stage();
    if (!screen)
        return;
    m_pointer = event.stagePosition();
    mouseXDownCoord = m_pointer.x();
    mouseYDown = previousDragMouseY = m_pointer.y();
    if (m_maxScroll > 0) {
        m_isDragging = false;
        // The content stays where it is; the glide's target stays pending until the release.
        m_tweenFrames.reset();
        // Without this, a tap would be released with the speed of the previous drag.
        deltaMouseY = 0;
        previousDragTime = now();
        beginDragScrollY = scrollY();
        m_frameCounter = 0;
        mouseDragCoords.clear();
    }
    // Set even when the content fits, because horizontal swipes are still reported then.
    m_detectingDirection = true;
    // Listening on the stage keeps following the finger after it leaves the view.
    m_stageMoveListener = screen->on<stage::PointerEvent>(stage::Events::Move, [this](stage::PointerEvent& e) { onPointerMove(e); });
    m_stageReleaseListener = screen->on<stage::PointerEvent>(stage::Events::Release, [this](stage::PointerEvent&) { onRelease(); });
    m_stageCancelListener = screen->on(stage::Events::PressCancel, [this](stage::Event&) { onPressCancelled(); });
}

void DraggableVerticalContainer::showInView(const stage::Event& event)
{
    const auto* part = dynamic_cast<const stage::DisplayObject*>(event.target());
    // contentContains is also true for the content layer itself, so that is ruled out separately.
    if (!part || part == m_itemContainer.get() || !contentContains(part) || m_maxScroll <= 0)
        return;
    const QRectF place = part->getBounds(m_itemContainer.get());
    const double top = scrollY();
    if (place.top() >= top && place.bottom() <= top + _height)
        return;
    // To the middle, clear of what stands over the window's ends (a bar, the menu);
    // a part taller than the window shows its top.
    const double wanted = place.height() > _height ? place.top() : place.center().y() - _height / 2;
    // A glide left running would move the window away again on its next tick.
    completeRunningTween();
    setScrollY(std::clamp(roundHalfUp(wanted), 0.0, m_maxScroll));
    updateScrollIndicator();
}

void DraggableVerticalContainer::onPointerMove(const stage::PointerEvent& event)
{
    // Recorded even after the direction is decided: onDragFrame and onRelease read it, and the
    // drag itself moves only on frame ticks.
    m_pointer = event.stagePosition();
    if (!m_detectingDirection)
        return;
    // Listeners of the events sent below may drop the last reference to this view; the hold keeps
    // it alive until both steps are done.
    const auto hold = weak_from_this().lock();
    detectDirection();
    if (m_settings.dispatchHorizontalSwipeEvents)
        reportHorizontalSwipe();
}

void DraggableVerticalContainer::detectDirection()
{
    // The threshold itself is not enough: after a press at 300, a move to 290 does nothing and one
    // to 289 starts the drag.
    if (m_maxScroll <= 0 || std::abs(mouseYDown - m_pointer.y()) <= START_TO_DRAG_THRESHOLD)
        return;
    showScrollIndicator();
    m_isDragging = true;
    m_detectingDirection = false;
    m_dragFrames = on(stage::Events::EnterFrame, [this](stage::Event&) { onDragFrame(); });
    // Sent last, when the drag is fully set up, so a listener can end it with
    // stopVerticalScrolling.
    dispatchStartScroll(m_pointer.y() < mouseYDown);
}

void DraggableVerticalContainer::reportHorizontalSwipe()
{
    // Start minus present, so a negative value means the finger went right.
    const double dx = mouseXDownCoord - m_pointer.x();
    if (std::abs(dx) <= HORIZONTAL_DRAG_THRESHOLD)
        return;
    for (const auto& weakChild : std::vector(horizontalDragChildren)) {
        const auto child = weakChild.lock();
        // This also ends a vertical drag that detectDirection began in the same move. Children
        // that no longer exist are skipped.
        if (child && child->hitTestPoint(m_pointer, stage::HitTestMode::Shape))
            stopVerticalScrolling();
    }
    const double dy = mouseYDown - m_pointer.y();
    // Still reported after the stop above, as the press coordinates outlive it. Sideways 45
    // against 20 vertical counts as a swipe; 45 against 50 does not.
    if (std::abs(dx) > std::abs(dy)) {
        SwipeEvent swipe(SwipeEvent::HORIZONTAL_SWIPE_START, false, false, dx < 0 ? SwipeDirections::RIGHT : SwipeDirections::LEFT, 0);
        dispatchEvent(swipe);
    }
}

void DraggableVerticalContainer::onDragFrame()
{
    // One to one and unclamped: the content can be pulled past either end.
    setScrollY(beginDragScrollY + (mouseYDown - m_pointer.y()));
    ++m_frameCounter;
    // True on frames 1, 3, 5 and so on, so from the second sample on the difference spans two
    // frames.
    if (m_frameCounter % NUM_FRAMES_TO_MEASURE_SPEED == 1) {
        deltaMouseY = m_pointer.y() - previousDragMouseY;
        previousDragTime = now();
        previousDragMouseY = m_pointer.y();
    }
    mouseDragCoords.push_back(m_pointer.y());
    updateScrollIndicator();
}

// Leaves m_isDragging set, so that tap handlers can still ignore the tap that ends a drag.
void DraggableVerticalContainer::stopTrackingPress()
{
    m_stageMoveListener.reset();
    m_stageReleaseListener.reset();
    m_stageCancelListener.reset();
    m_dragFrames.reset();
    m_detectingDirection = false;
}

void DraggableVerticalContainer::onRelease()
{
    // The TWEEN_COMPLETE sent at the end may lead a listener to drop the last reference to this
    // view.
    const auto hold = weak_from_this().lock();
    stopTrackingPress();
    // A glide that the press interrupted is given up here; its old target no longer counts.
    m_isTweening = false;
    if (m_maxScroll <= 0)
        return;

    // A release in the same millisecond as the last sample: its movement counts as one frame's.
    const double elapsed = now() - previousDragTime;
    const double speed = deltaMouseY / (elapsed > 0 ? elapsed : 1000 / frameRate());
    const double current = scrollY();
    // MAX_PIXEL_MOVE multiplies the speed and is no cap: 40 pixels upwards over 20 ms is a speed
    // of -2, which adds 600 to the position before clamping.
    const double target = roundHalfUp(std::clamp(roundHalfUp(current - speed * MAX_PIXEL_MOVE), 0.0, m_maxScroll));

    bool glide = true;
    // At either end the checks below are skipped, so content pulled past an end glides back even
    // when the finger had stopped.
    if (target != 0 && target != m_maxScroll) {
        const std::size_t n = mouseDragCoords.size();
        // Samples of 210, 205, 205, 205 count as stopped, since the last equals the one two frames
        // earlier.
        const bool fingerStopped = n > 3 && mouseDragCoords[n - 1] == mouseDragCoords[n - 3];
        const bool tooShort = std::abs(current - target) < MIN_PIXEL_MOVE;
        glide = !fingerStopped && !tooShort;
    }
    mouseDragCoords.clear();

    if (target != current && glide) {
        startTween(target);
    } else {
        fadeScrollIndicator();
        // A drag that ends without a glide is announced as complete too; a plain tap is not.
        if (m_isDragging)
            dispatchTweenComplete();
    }
}

void DraggableVerticalContainer::onPressCancelled()
{
    // The finger did not let go, the system took the press: no fling, only back within the ends.
    deltaMouseY = 0;
    // With no speed the target is the present position held within the limits: -30 glides to 0,
    // while 120 in longer content stays.
    onRelease();
}

void DraggableVerticalContainer::startTween(double target)
{
    // Must be a whole number: onTweenFrame ends the glide when the rounded position equals it.
    targetScrollY = roundHalfUp(target);
    startScrollY = scrollY();
    totalScrollY = target - startScrollY;
    m_tweenCurrentCount = 0;
    // At 60 frames a second this is 75 ticks.
    m_tweenTotalCount = static_cast<int>(roundHalfUp(ANIMATION_DURATION * frameRate()));
    m_tweenFrames = on(stage::Events::EnterFrame, [this](stage::Event&) { onTweenFrame(); });
    m_isTweening = true;
}

void DraggableVerticalContainer::onTweenFrame()
{
    // The fourth-power ease-out, in whole pixels.
    const double remaining = 1 - static_cast<double>(m_tweenCurrentCount) / m_tweenTotalCount;
    setScrollY(roundHalfUp(startScrollY + totalScrollY * (1 - std::pow(remaining, 4))));
    ++m_tweenCurrentCount;
    updateScrollIndicator();
    // Rounding usually gets there before the last tick: from 0 to 300 in 75 ticks, count 60 gives
    // 300 * (1 - 0.2^4) = 299.52, which rounds to 300.
    if (scrollY() == targetScrollY) {
        m_tweenFrames.reset();
        m_isTweening = false;
        fadeScrollIndicator();
        dispatchTweenComplete();
    }
}

void DraggableVerticalContainer::completeRunningTween()
{
    // Also true for a glide whose ticks a press or a removal from the stage has stopped.
    if (!m_isTweening)
        return;
    setScrollY(targetScrollY);
    m_tweenFrames.reset();
    hideScrollIndicator();
    // Ended before the announcement, so a redraw from a listener completes nothing twice.
    m_isTweening = false;
    dispatchTweenComplete();
}

void DraggableVerticalContainer::tweenScrollYTo(double value)
{
    if (m_maxScroll <= 0)
        return;
    if (m_isTweening) {
        // The distance still to go is added, so quick steps relative to scrollY add up: at 40 on
        // the way to 100, a request for 140 becomes 200.
        value += targetScrollY - scrollY();
        m_tweenFrames.reset();
    }
    value = std::clamp(value, 0.0, m_maxScroll);
    showScrollIndicator();
    const double current = scrollY();
    if (current != value) {
        dispatchStartScroll(current < value);
        startTween(value);
    } else {
        fadeScrollIndicator();
    }
}

void DraggableVerticalContainer::dispatchTweenComplete()
{
    TweenEvent complete(TweenEvent::TWEEN_COMPLETE);
    dispatchEvent(complete);
}

void DraggableVerticalContainer::dispatchStartScroll(bool scrollGrows)
{
    // A growing position moves the content upwards, hence DIRECTION_UP.
    ScrollEvent start(ScrollEvent::START_SCROLL, false, false, scrollGrows ? ScrollEvent::DIRECTION_UP : ScrollEvent::DIRECTION_DOWN);
    dispatchEvent(start);
}

void DraggableVerticalContainer::setHorizontalDragChild(const std::shared_ptr<stage::DisplayObject>& child, bool value)
{
    // An entry already held is not added twice, and removing one that is not held does nothing.
    const auto held = std::find_if(horizontalDragChildren.begin(), horizontalDragChildren.end(),
        [&](const std::weak_ptr<stage::DisplayObject>& entry) { return entry.lock() == child; });
    if (value && held == horizontalDragChildren.end())
        horizontalDragChildren.push_back(child);
    else if (!value && held != horizontalDragChildren.end())
        horizontalDragChildren.erase(held);
}

void DraggableVerticalContainer::stopVerticalScrolling()
{
    hideScrollIndicator();
    stopTrackingPress();
}

void DraggableVerticalContainer::dispose()
{
    completeRunningTween();
    m_pressListener.reset();
    m_showInViewListener.reset();
    endLifecycleHooks();
}

void DraggableVerticalContainer::updateScrollIndicator()
{
    // The limit is checked here because it divides the position below.
    if (!m_settings.useScrollIndicator || !scrollIndicator || m_maxScroll <= 0)
        return;
    const double y = scrollY();
    const double ratio = y / m_maxScroll;
    if (ratio < 0) {
        // Pulled past the top: the bar shrinks by the distance pulled.
        scrollIndicator->setY(roundHalfUp(m_settings.scrollIndicatorTopPadding));
        scrollIndicator->setHeight(roundHalfUp(std::max(MIN_SCROLL_INDICATOR_HEIGHT, y + scrollIndicatorHeight)));
    } else if (ratio < 1) {
        // Restores the full height, which a pull past an end may have reduced. With a limit of 600
        // and 240 of travel, position 150 puts the bar 60 below the top padding.
        scrollIndicator->setHeight(scrollIndicatorHeight);
        scrollIndicator->setY(roundHalfUp(roundHalfUp(ratio * totalScrollAmount) + m_settings.scrollIndicatorTopPadding));
    } else {
        // Past the bottom the bar shrinks while its lower edge stays put: a bar of 160 pulled 30
        // too far is 130 high. Exactly at the limit this matches the end of the branch above.
        const double h = std::max(MIN_SCROLL_INDICATOR_HEIGHT, scrollIndicatorHeight - (y - m_maxScroll));
        scrollIndicator->setHeight(roundHalfUp(h));
        scrollIndicator->setY(roundHalfUp(_height - h - m_settings.scrollIndicatorBottomPadding));
    }
}

void DraggableVerticalContainer::showScrollIndicator()
{
    if (!scrollIndicator)
        return;
    // A fade still running would dim the bar again on the next tick.
    m_fadeFrames.reset();
    scrollIndicator->setAlpha(1);
}

void DraggableVerticalContainer::hideScrollIndicator()
{
    if (!scrollIndicator)
        return;
    m_fadeFrames.reset();
    scrollIndicator->setAlpha(0);
}

void DraggableVerticalContainer::fadeScrollIndicator()
{
    if (!m_settings.useScrollIndicator || !scrollIndicator)
        return;
    // Never on the display yet, so no fade step is known: gone at once.
    if (scrollIndicatorAlphaDelta <= 0) {
        hideScrollIndicator();
        return;
    }
    m_fadeFrames = on(stage::Events::EnterFrame, [this](stage::Event&) { onFadeFrame(); });
}

void DraggableVerticalContainer::onFadeFrame()
{
    scrollIndicator->setAlpha(scrollIndicator->alpha() - scrollIndicatorAlphaDelta);
    // Tested with <= because repeated subtraction need not land exactly on 0.
    if (scrollIndicator->alpha() <= 0)
        m_fadeFrames.reset();
}
