#pragma once

#include "app/view/ScreenBase.h"

#include <functional>
#include <memory>
#include <vector>

class DraggableVerticalContainer;

// A screen that is one long drawn page scrolled under the finger: the page's
// art scaled by appScale on the design's frame, in a drag-scrolled window as
// large as the screen. The page's buttons react to taps, also at the end of a
// drag that lets go over the button it began on.
class DrawnPageScreen : public ScreenBase {
public:
    using ScreenBase::ScreenBase;
    ~DrawnPageScreen() override;

    void dispose() override;

    const std::shared_ptr<stage::MovieClip>& page() const { return m_page; }
    const std::shared_ptr<DraggableVerticalContainer>& scroller() const { return m_scroller; }

protected:
    // Builds the page from that art class and puts it in the scroll window.
    void showPage(const QString& artClass);
    // The handler runs at each tap on the page's button of that name.
    void onButtonTap(const QString& name, std::function<void()> handler);

private:
    std::shared_ptr<stage::MovieClip> m_page;
    std::shared_ptr<DraggableVerticalContainer> m_scroller;
    std::vector<stage::Subscription> m_buttonTaps;
};
