#pragma once

#include "stage/display/MovieClip.h"
#include "stage/display/Sprite.h"

#include <functional>

// The bar above a web view: BackNavAsset across the top of the screen with
// BackButonAsset 20 design pixels in from its left, centred on it, both
// scaled by Main::appScale and standing on the design's frame. The button
// reacts the moment it is pressed down, not on release. Built at once, so
// that its owner can place the web view under it.
class WebNavigationBar : public stage::Sprite {
public:
    WebNavigationBar();
    ~WebNavigationBar() override;

    // The handler runs at each press of the back button while the subscription lasts.
    [[nodiscard]] stage::Subscription onBack(std::function<void()> handler);

    // Where the page below starts, in screen pixels.
    double barHeight() const;
    const std::shared_ptr<stage::MovieClip>& bar() const { return m_bar; }
    const std::shared_ptr<stage::MovieClip>& backButton() const { return m_backButton; }

    static constexpr double BACK_BUTTON_PADDING_LEFT = 20;

private:
    std::shared_ptr<stage::MovieClip> m_bar;
    std::shared_ptr<stage::MovieClip> m_backButton;
};
