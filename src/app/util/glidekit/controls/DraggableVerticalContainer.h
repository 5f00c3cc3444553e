#pragma once

#include "app/util/glidekit/controls/UIControl.h"
#include "stage/events/Forward.h"

#include <QPointF>
#include <cstdint>
#include <memory>
#include <vector>

class ScrollIndicatorVertical;

// A view that clips its content and scrolls it vertically under a dragging
// finger, gliding on after the release with the speed of the drag's last
// moments. The content may be pulled past either end while the finger is down
// and springs back on release. Dispatches "startScroll" and, whenever the window
// moves, "scroll" (ScrollEvent), "tweenComplete" (TweenEvent) and
// "horizontalSwipeStart" (SwipeEvent) on itself.
//
// The container's own children are the content layer (itemContainer) and, above
// it, the scroll indicator. Screens put their content in with the item
// operations (addItem, ...), which act on the content layer; the two layers
// cannot be added or removed through them.
//
// A part of the content that the keyboard or a screen reader goes to is
// brought into the window ("showInView" from the part), to its middle.
//
// Scrolling moves the content layer's scroll window, so content is never laid
// out again while it scrolls. Long lists of text scroll faster when each entry
// is drawn once as a picture (cacheAsBitmap on the entries).
class DraggableVerticalContainer : public UIControl {
public:
    // Vertical movement in pixels that must be exceeded before a drag begins.
    static constexpr double START_TO_DRAG_THRESHOLD = 10;

    // All given at construction, e.g. Settings { .verticalGap = 1, .backgroundOpacity = 0 }.
    struct Settings {
        // Between stacked content items.
        double verticalGap = 0;
        // The rectangle that fills the view and takes its presses.
        std::uint32_t backgroundColor = 0xFFFFFF;
        double backgroundOpacity = 1;
        // Whether horizontal swipes that start on the view are reported.
        bool dispatchHorizontalSwipeEvents = false;
        // Where the first item stands, and extra scroll range below the last.
        double itemYOffsetTop = 0;
        double itemYOffsetBottom = 0;
        // Space above and below the indicator's track.
        double scrollIndicatorTopPadding = 0;
        double scrollIndicatorBottomPadding = 0;
        bool useScrollIndicator = false;
    };

    DraggableVerticalContainer();
    explicit DraggableVerticalContainer(const Settings& settings);
    ~DraggableVerticalContainer() override;

    // Content operations: the container operations of the same names, on the content layer.
    template<class T>
    std::shared_ptr<T> addItem(std::shared_ptr<T> item)
    {
        return isOwnLayer(item.get()) ? nullptr : m_itemContainer->addChild(std::move(item));
    }
    template<class T>
    std::shared_ptr<T> addItemAt(std::shared_ptr<T> item, int index)
    {
        return isOwnLayer(item.get()) ? nullptr : m_itemContainer->addChildAt(std::move(item), index);
    }
    std::shared_ptr<stage::DisplayObject> removeItem(const stage::DisplayObject* item) { return m_itemContainer->removeChild(item); }
    std::shared_ptr<stage::DisplayObject> removeItemAt(int index) { return m_itemContainer->removeChildAt(index); }
    void removeItems() { m_itemContainer->removeChildren(); }
    int numItems() const { return m_itemContainer->numChildren(); }
    std::shared_ptr<stage::DisplayObject> itemAt(int index) const { return m_itemContainer->childAt(index); }
    int itemIndex(const stage::DisplayObject* item) const { return m_itemContainer->childIndex(item); }
    void setItemIndex(const stage::DisplayObject* item, int index) { m_itemContainer->setChildIndex(item, index); }
    template<class T>
    std::shared_ptr<T> item(QStringView name) const
    {
        return m_itemContainer->child<T>(name);
    }
    // True for the content layer and everything in it.
    bool contentContains(const stage::DisplayObject* object) const { return m_itemContainer->contains(object); }

    // Stacks the content items and redraws at once; true shows the top, false
    // keeps the scroll position unless the content no longer reaches it.
    // Call it after adding content and after content changes height.
    void refreshView(bool resetScrollY);
    // Glides to a scroll position (clamped to the content).
    void tweenScrollYTo(double value);
    // A horizontal swipe that starts over one of these children stops vertical scrolling.
    void setHorizontalDragChild(const std::shared_ptr<stage::DisplayObject>& child, bool value);
    // Hides the indicator and forgets the present press: no drag, no release handling.
    void stopVerticalScrolling();
    // Completes a running glide and stops listening for presses and for display changes.
    void dispose();

    // The top edge of the scroll window over the content layer (0 shows the top).
    double scrollY() const;
    // Moves the window at once, without clamping.
    void setScrollY(double value);
    // The largest scroll position once scrolling has settled; 0 when the content fits.
    double maxScroll() const { return m_maxScroll; }
    // Set when a vertical drag begins, cleared by the next press while the
    // content overflows: tap handlers ignore a tap while it is set.
    bool isDragging() const { return m_isDragging; }
    // The content layer (owned).
    const std::shared_ptr<stage::Sprite>& itemContainer() const { return m_itemContainer; }

    bool isTweening() const { return m_isTweening; }
    // The glide's frames done and frames in all.
    int tweenCurrentCount() const { return m_tweenCurrentCount; }
    int tweenTotalCount() const { return m_tweenTotalCount; }

protected:
    void updateDisplayList(double width, double height) override;
    // The indicator's fade step follows the frame rate of the loop it is shown on.
    void onFirstAddedToStage() override;
    void onRemovedFromStage() override;

private:
    static constexpr double ANIMATION_DURATION = 1.25;
    static constexpr double SCROLL_FADE_TWEEN_DURATION = 0.3;
    static constexpr double MIN_SCROLL_INDICATOR_HEIGHT = 10;
    static constexpr double SCROLL_INDICATOR_RIGHT_PADDING = 10;
    static constexpr double MAX_PIXEL_MOVE = 300;
    static constexpr double MIN_PIXEL_MOVE = 10;
    static constexpr int NUM_FRAMES_TO_MEASURE_SPEED = 2;
    static constexpr double HORIZONTAL_DRAG_THRESHOLD = 40;

    bool isOwnLayer(const stage::DisplayObject* object) const;

    void onPress(const stage::PointerEvent& event);
    void showInView(const stage::Event& event);
    void onPointerMove(const stage::PointerEvent& event);
    void onRelease();
    void onPressCancelled();
    void detectDirection();
    void reportHorizontalSwipe();
    void onDragFrame();
    void stopTrackingPress();

    void startTween(double target);
    void onTweenFrame();
    void completeRunningTween();
    void dispatchTweenComplete();
    void dispatchStartScroll(bool scrollGrows);

    void updateScrollLimit(double width, double height);
    void drawBackground(double width, double height);

    void updateScrollIndicator();
    void showScrollIndicator();
    void hideScrollIndicator();
    void fadeScrollIndicator();
    void onFadeFrame();

    const Settings m_settings;

    std::shared_ptr<stage::Sprite> m_itemContainer;
    double m_maxScroll = 0;
    bool m_isDragging = false;
    bool resetScrollY = false;

    // Drag measurement, in screen pixels and clock milliseconds.
    double mouseXDownCoord = 0;
    double mouseYDown = 0;
    double beginDragScrollY = 0;
    double previousDragMouseY = 0;
    double previousDragTime = 0;
    double deltaMouseY = 0;
    int m_frameCounter = 0;
    // Pointer y at each frame of the drag.
    std::vector<double> mouseDragCoords;
    // Where the pointer of the present press is now.
    QPointF m_pointer;
    bool m_detectingDirection = false;

    // Glide.
    bool m_isTweening = false;
    double targetScrollY = 0;
    double startScrollY = 0;
    double totalScrollY = 0;
    int m_tweenCurrentCount = 0;
    int m_tweenTotalCount = 0;

    // Indicator (owned; made on first need).
    std::shared_ptr<ScrollIndicatorVertical> scrollIndicator;
    double scrollIndicatorHeight = 0;
    double totalScrollAmount = 0;
    double scrollIndicatorAlphaDelta = 0;

    // Borrowed: content items under which a horizontal swipe stops vertical scrolling.
    std::vector<std::weak_ptr<stage::DisplayObject>> horizontalDragChildren;

    stage::Subscription m_pressListener;
    stage::Subscription m_showInViewListener;
    // For the present press, anywhere on the screen.
    stage::Subscription m_stageMoveListener;
    stage::Subscription m_stageReleaseListener;
    stage::Subscription m_stageCancelListener;
    stage::Subscription m_dragFrames;
    stage::Subscription m_tweenFrames;
    stage::Subscription m_fadeFrames;
};
