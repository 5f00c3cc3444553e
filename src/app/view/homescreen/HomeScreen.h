#pragma once

#include "app/model/DataModel.h"
#include "app/view/ScreenBase.h"
#include "stage/events/Forward.h"
#include "stage/tween/Ease.h"

#include <QStringList>
#include <memory>
#include <vector>

class MomentView;
class HomeStatusBar;
class CarouselStepsIndicator;
class SwipeEvent;

// The main screen: a carousel of five moment pages, the one that suits the hour
// first, swiped sideways one page at a time; a tap on the page's bubble opens
// that moment's activities. Dots show the page, the status bar the baby.
class HomeScreen : public ScreenBase {
public:
    // Slide time in seconds, swipe distance in screen pixels.
    static inline const double TIMING = 0.3;
    static inline const double THRESHOLD = 200;
    static inline const stage::Ease::Function EASING = stage::Ease::quadInOut;
    // Seconds from the page coming to rest to its bubble turning over.
    static inline const double FLIP_DELAY = 1;

    // The four lists of the baby's age group: play time, fresh air, bath time, quiet time.
    explicit HomeScreen(std::shared_ptr<const ActivityGroups> activites);
    ~HomeScreen() override;

    void onAdded() override;
    void dispose() override;

    // The first moment for a local hour (0 to 23).
    static QString firstMomentForHour(int hour);

    const QStringList& momentIdArray() const { return _momentIdArray; }
    const ActivityGroups& data() const { return _data; }
    const std::vector<std::shared_ptr<MomentView>>& momentViewRef() const { return _momentViewRef; }
    const std::shared_ptr<MomentView>& currentAsset() const { return _currentAsset; }
    int assetIndex() const { return _assetIndex; }
    bool isSwipping() const { return _swipping; }
    const std::shared_ptr<HomeStatusBar>& homeStatusBar() const { return _homeStatusBar; }
    const std::shared_ptr<CarouselStepsIndicator>& carouselStepsIndicator() const { return _carouselStepsIndicator; }

private:
    void orderMoments();
    int totalActivities() const;
    void onRelease(const stage::PointerEvent& e);
    void onKey(stage::KeyboardEvent& e);
    // Turns to the page beside, as a swipe in that direction does.
    void swipe(const QString& direction);
    void slide();
    void slideFinished();
    void listenForBubbleTaps();
    void onBubbleTap();
    void refreshNameAndAge();
    void refreshAchievements();
    void scheduleFlip();

    ActivityGroups _data;
    QStringList _momentIdArray;
    std::vector<std::shared_ptr<MomentView>> _momentViewRef;
    std::shared_ptr<MomentView> _currentAsset;
    std::shared_ptr<MomentView> _nextAsset;
    std::shared_ptr<stage::Sprite> _momentViewHolder;
    double _mousePosition = 0;
    int _assetIndex = 0;
    QString _swipeDirection;
    bool _swipping = false;
    std::shared_ptr<HomeStatusBar> _homeStatusBar;
    std::shared_ptr<CarouselStepsIndicator> _carouselStepsIndicator;

    stage::Subscription m_press;
    stage::Subscription m_release;
    stage::Subscription m_keys;
    stage::Subscription m_bubbleTap;
    stage::Subscription m_bubbleBackTap;
    std::vector<stage::Subscription> m_busSubscriptions;
};
