#pragma once

#include "stage/display/MovieClip.h"
#include "stage/display/Sprite.h"

#include <QStringList>
#include <memory>
#include <vector>

// Five dots under the home carousel, one per page, with a marker in the dot of
// the page on screen; it follows the carousel's swipe-end events on the bus.
class CarouselStepsIndicator : public stage::Sprite {
public:
    CarouselStepsIndicator();
    ~CarouselStepsIndicator() override;

    void dispose();

    // Left to right; empty until built and after dispose.
    const std::vector<std::shared_ptr<stage::MovieClip>>& steps() const { return _stepsRef; }
    const std::shared_ptr<stage::MovieClip>& stepOnAsset() const { return _stepOnAsset; }

protected:
    // Builds the view.
    void onFirstAddedToStage() override;

private:
    void showStep(int index);

    // Only their number is used: one dot per page.
    QStringList _momentId;
    std::vector<std::shared_ptr<stage::MovieClip>> _stepsRef;
    std::shared_ptr<stage::MovieClip> _stepOnAsset;
    double stepsSpacing = 5;

    stage::Subscription m_swipeEnd;
};
