#pragma once

#include "stage/display/MovieClip.h"
#include "stage/display/Sprite.h"

#include <memory>

// The white card of the steps and the completion screen (ActivityContentBgAsset,
// stretched by its grid).
class ActivityCard {
public:
    // Design pixels the card is narrower than the design's frame, so it keeps to the frame on a tablet.
    static constexpr double CARD_MARGIN = 38;

    // A new card, as the first child of content, which stands centred on the
    // screen at a whole pixel; its owner sets the card's height.
    static std::shared_ptr<stage::MovieClip> addTo(stage::Sprite& content);
};
