/*
 * Lays out a row of dots when it first goes on the display and puts a single marker clip inside
 * the dot of the current page. The marker starts in the first dot; after that the index carried by
 * each swipe-end event on the bus picks the dot. Dispose ends the subscription and empties the
 * row.
 */
#include "app/view/homescreen/CarouselStepsIndicator.h"

#include "app/Main.h"
#include "app/control/EventController.h"
#include "app/model/data/activity/MomentType.h"
#include "app/util/AppLog.h"
#include "app/util/glidekit/events/SwipeEvent.h"
#include "stage/assets/AssetLibrary.h"

CarouselStepsIndicator::CarouselStepsIndicator()
    : _momentId(MomentType::pageOrder())
{
    setClassName(QStringLiteral("CarouselStepsIndicator"));
}

CarouselStepsIndicator::~CarouselStepsIndicator() = default;

void CarouselStepsIndicator::onFirstAddedToStage()
{
    // Scaled in place, so this must run once: at a scale of 2 the gap goes from 5 to 10, and a
    // second pass would make it 20.
    stepsSpacing *= Main::appScale;
    double x = 0;
    for (qsizetype i = 0; i < _momentId.size(); ++i) {
        auto step = addChild(stage::AssetLibrary::create(QStringLiteral("StepOffAsset")));
        step->setScale(Main::appScale);
        step->setX(x);
        x += step->width() + stepsSpacing;
        _stepsRef.push_back(step);
    }
    _stepOnAsset = stage::AssetLibrary::create(QStringLiteral("StepOnAsset"));
    showStep(0);
    // The dots change only when the marker moves to another one.
    setCacheAsBitmap(true);
    m_swipeEnd = EventController::getInstance().on<SwipeEvent>(SwipeEvent::HORIZONTAL_SWIPE_END, [this](SwipeEvent& e) {
        // The swipes of another home screen, built after a profile save, are not this carousel's.
        if (stage())
            showStep(e.index);
    });
}

void CarouselStepsIndicator::showStep(int index)
{
    // A bad index leaves the marker where it was; with no dots, every index is bad.
    if (index < 0 || index >= static_cast<int>(_stepsRef.size())) {
        stage::Log::debug(appLog(), QStringLiteral("Array of of bound: CarouselStepsIndicator object line 68 "));
        return;
    }
    _stepsRef[static_cast<std::size_t>(index)]->addChild(_stepOnAsset);
}

void CarouselStepsIndicator::dispose()
{
    endLifecycleHooks();
    m_swipeEnd.reset();
    // The marker hangs in a dot, not directly in this sprite.
    if (_stepOnAsset && _stepOnAsset->parent())
        _stepOnAsset->parent()->removeChild(_stepOnAsset.get());
    for (const auto& step : _stepsRef)
        removeChild(step.get());
    _stepsRef.clear();
    _stepOnAsset.reset();
}
