#pragma once

#include "stage/display/MovieClip.h"
#include "stage/display/Sprite.h"
#include "stage/text/Forward.h"

#include <memory>

class ActivityCarouselIndicator;
class ActivityDivider;

// The top of an activity screen's card: the moment's icon, the title beside it,
// the run's indicator at the top right and a rule under them. It stands 10, 16
// in from the card's top-left corner and is built at once, so that its owner can
// lay out the rest of the card by its size.
class ActivityHeader : public stage::Sprite {
public:
    // Design pixels.
    static constexpr double PADDING = 10;
    static constexpr double HEADER_PADDING = 16;
    static constexpr double DEVIDER_LINE_PADDING = 10;
    static constexpr double INDICATOR_RIGHT_MARGIN = 20;
    static constexpr double THREE_LINE_ICON_HEIGHT = 90;
    static constexpr double TITLE_DROP = 15;

    struct Options {
        // The run's step the indicator marks, 1 to 3.
        int step = 1;
        // The card's width in screen pixels.
        double cardWidth = 0;
        // A title of exactly three lines beside an icon no taller than 90 sits 15 lower.
        bool lowerThreeLineTitle = false;
    };

    // The title is the catalogue's markup as it is (titles carry no gendered copy);
    // the icon may be null for a moment that has none.
    ActivityHeader(const QString& titleMarkup, std::shared_ptr<stage::MovieClip> icon, const Options& options);
    ~ActivityHeader() override;

    // Disposes the indicator and takes the parts out.
    void dispose();

    // Null after dispose (the icon also without one).
    const std::shared_ptr<stage::MovieClip>& icon() const { return m_icon; }
    const std::shared_ptr<stage::TextField>& title() const { return m_title; }
    const std::shared_ptr<ActivityCarouselIndicator>& indicator() const { return m_indicator; }
    const std::shared_ptr<ActivityDivider>& divider() const { return m_divider; }

private:
    std::shared_ptr<stage::MovieClip> m_icon;
    std::shared_ptr<stage::TextField> m_title;
    std::shared_ptr<ActivityCarouselIndicator> m_indicator;
    std::shared_ptr<ActivityDivider> m_divider;
};
