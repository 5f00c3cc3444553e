#pragma once

#include "app/view/aboutscreen/DrawnPageScreen.h"

// The app's about page: what Bumblekin is, how to use it and what it does with
// what it keeps, on a solid ground, with ways to the brand's own page, the
// privacy policy and a child-health site. A visit is tracked once, when the
// screen is made; coming back to it from one of its pages is the same visit.
class AboutScreen : public DrawnPageScreen {
public:
    AboutScreen();
    ~AboutScreen() override;

    void onAdded() override;

    static constexpr std::uint32_t BACKGROUND_COLOR = 0xFFFFFF;

private:
    std::shared_ptr<stage::Sprite> m_background;
};
