#pragma once

#include "app/model/data/activity/ActivityData.h"
#include "app/view/ScreenBase.h"
#include "stage/display/MovieClip.h"
#include "stage/display/Shape.h"
#include "stage/display/Sprite.h"
#include "stage/text/TextField.h"

#include <memory>

class ActivitiesBottomNavigation;
class ActivityCarouselIndicator;
class DraggableVerticalContainer;

// The first screen of an activity run: on a drag-scrolled card the title beside
// the moment's icon, the run's progress at step 1, the description, the facts
// with the skills, and a folded panel about the brand that a tap unfolds (its
// button opens the brand's page). The bottom bar's Play leads to the steps.
class ActivityDescriptionScreen : public ScreenBase {
public:
    // Design pixels.
    static constexpr double CONTENT_YPOS = 110;
    static constexpr double LEARN_MASK_INIT_HEIGHT = 80;
    static constexpr double LEARN_TF_PADDING = 10;
    static constexpr double BACKGROUND_PADDING = 40;
    static constexpr double PADDING = 10;
    static constexpr double DEVIDER_LINE_PADDING = 10;
    static constexpr double HEADER_PADDING = 16;
    // Seconds the panel takes to fold or unfold.
    static constexpr double LEARN_ANIMATION_DURATION = 0.5;
    static constexpr std::uint32_t LEARN_BACKGROUND_COLOR = 0xDCF1FF;

    // The run's record; its sessionId is set by the screen that opened it.
    explicit ActivityDescriptionScreen(std::shared_ptr<ActivityData> data = nullptr);
    ~ActivityDescriptionScreen() override;

    void onAdded() override;
    void dispose() override;

    const std::shared_ptr<ActivityData>& data() const { return _data; }
    bool isLearnContainerOpened() const { return _isLearnContainerOpened; }
    // The card's height with the panel folded.
    double backgroundHeight() const { return _backgroundHeight; }
    double contentWidth() const { return _contentWidth; }

    // The parts, null until built and after dispose.
    const std::shared_ptr<stage::MovieClip>& background() const { return m_background; }
    const std::shared_ptr<stage::MovieClip>& icon() const { return m_icon; }
    const std::shared_ptr<stage::TextField>& titleField() const { return m_title; }
    const std::shared_ptr<ActivityCarouselIndicator>& carouselIndicator() const { return m_indicator; }
    const std::shared_ptr<stage::TextField>& descriptionField() const { return m_description; }
    const std::shared_ptr<stage::TextField>& factField() const { return m_fact; }
    const std::shared_ptr<stage::TextField>& skillsField() const { return m_skills; }
    const std::shared_ptr<stage::Sprite>& learnContainer() const { return m_learnContainer; }
    const std::shared_ptr<stage::Shape>& learnMask() const { return m_learnMask; }
    const std::shared_ptr<stage::TextField>& learnField() const { return m_learn; }
    const std::shared_ptr<stage::MovieClip>& learnMoreButton() const { return m_learnMoreButton; }
    const std::shared_ptr<stage::MovieClip>& downArrow() const { return m_downArrow; }
    const std::shared_ptr<stage::MovieClip>& upArrow() const { return m_upArrow; }
    const std::shared_ptr<DraggableVerticalContainer>& scroller() const { return m_scroller; }
    const std::shared_ptr<ActivitiesBottomNavigation>& bottomNavigation() const { return m_bottomNavigation; }

private:
    std::shared_ptr<stage::Sprite> buildHeader();
    std::shared_ptr<stage::Sprite> buildDescriptionBlock(double top);
    std::shared_ptr<stage::Sprite> buildFactsBlock(double top);
    void buildLearnPanel(double top);
    std::shared_ptr<stage::TextField> makeText(const QString& markup, double width) const;
    // A rule as wide as the text column.
    std::shared_ptr<stage::Shape> makeDivider() const;

    void onLearnContainerTap(const stage::Event& e);
    void unfoldLearnContainer();
    void foldLearnContainer();
    // Card and mask to these heights together, then the scroller measures again.
    void animateLearnContainer(double backgroundHeight, double maskHeight);
    void onPlay();
    QString trackingCategory() const;

    std::shared_ptr<ActivityData> _data;
    bool _isLearnContainerOpened = false;
    double _backgroundHeight = 0;
    double _contentWidth = 0;

    std::shared_ptr<stage::Sprite> m_content;
    std::shared_ptr<stage::MovieClip> m_background;
    std::shared_ptr<stage::MovieClip> m_icon;
    std::shared_ptr<stage::TextField> m_title;
    std::shared_ptr<ActivityCarouselIndicator> m_indicator;
    std::shared_ptr<stage::TextField> m_description;
    std::shared_ptr<stage::TextField> m_fact;
    std::shared_ptr<stage::TextField> m_skills;
    std::shared_ptr<stage::Sprite> m_learnContainer;
    std::shared_ptr<stage::Shape> m_learnMask;
    std::shared_ptr<stage::TextField> m_learn;
    std::shared_ptr<stage::MovieClip> m_learnMoreButton;
    std::shared_ptr<stage::MovieClip> m_downArrow;
    std::shared_ptr<stage::MovieClip> m_upArrow;
    std::shared_ptr<DraggableVerticalContainer> m_scroller;
    std::shared_ptr<ActivitiesBottomNavigation> m_bottomNavigation;

    stage::Subscription m_learnTap;
    stage::Subscription m_play;
};
