#pragma once

#include "stage/display/MovieClip.h"
#include "stage/display/Sprite.h"

#include <memory>

// The three steps of an activity run (description, steps, completion) as numbered
// dots, the current one marked. Built at once, so that its owner can place it by
// its size before it goes on the display.
class ActivityCarouselIndicator : public stage::Sprite {
public:
    // step 1 to 3 is marked as current; any other step leaves every mark as drawn.
    explicit ActivityCarouselIndicator(int step);
    ~ActivityCarouselIndicator() override;

    int step() const { return m_step; }
    // Removes the asset.
    void dispose();

    // Null after dispose.
    const std::shared_ptr<stage::MovieClip>& asset() const { return m_asset; }

private:
    int m_step;
    std::shared_ptr<stage::MovieClip> m_asset;
};
