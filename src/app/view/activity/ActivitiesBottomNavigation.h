#pragma once

#include "stage/display/MovieClip.h"
#include "stage/display/Sprite.h"

#include <array>
#include <memory>

// The bar along the bottom of the activity screens. Play, Done and Next share one
// place over the bar's top edge; each screen hides the ones it does not offer. A tap
// sends a ViewEvent without data on the bar itself (not on the bus):
// "activity_screen_bottom_nav_play" for Play, "activity_screen_bottom_nav_done" for
// Done and for Next. The bar stands at the bottom of the screen, across its width.
class ActivitiesBottomNavigation : public stage::Sprite {
public:
    ActivitiesBottomNavigation();
    ~ActivitiesBottomNavigation() override;

    // Hide a button for good: a hidden button takes no taps. Allowed before the bar
    // is built (it is built when it first goes on the display).
    void hidePlayButton();
    void hideDoneButton();
    void hideNextButton();
    // Removes the buttons' tap handlers and the bar; nothing is built afterwards.
    void dispose();

    // Null until built and after dispose.
    const std::shared_ptr<stage::MovieClip>& playButton() const { return button(Play).clip; }
    const std::shared_ptr<stage::MovieClip>& doneButton() const { return button(Done).clip; }
    const std::shared_ptr<stage::MovieClip>& nextButton() const { return button(Next).clip; }
    const std::shared_ptr<stage::MovieClip>& bar() const { return m_bar; }

protected:
    // Builds the bar and its buttons.
    void onFirstAddedToStage() override;

private:
    enum Which { Play, Done, Next };
    struct Button {
        std::shared_ptr<stage::MovieClip> clip;
        bool hidden = false;
        stage::Subscription tap;
    };
    const Button& button(Which which) const { return m_buttons[which]; }
    void hide(Which which);

    std::shared_ptr<stage::MovieClip> m_bar;
    // Bottom to top: Play, Done, Next.
    std::array<Button, 3> m_buttons;
};
