#pragma once

#include "stage/display/MovieClip.h"
#include "stage/display/Sprite.h"
#include "stage/core/Subscription.h"
#include "stage/text/Forward.h"

#include <cstdint>
#include <memory>
#include <vector>

// The three age-group tabs over the all-activities card ("0-3 Months",
// "3-6 Months", "6-12 Months"). The selected tab shows the card's white (its
// selectedState hidden) under a grey label; the others keep their colour under
// white labels. A tap on tab i, and each save of the user data (for the tab of the
// baby's new age group), sends "all_activity_tab_button_clicked" on the bar with
// the index i, then selects the tab. No tab is ever disabled.
class AllActivityTabButton : public stage::Sprite {
public:
    static constexpr std::uint32_t SELECTED_LABEL_COLOR = 0x666666;
    static constexpr std::uint32_t LABEL_COLOR = 0xFFFFFF;

    // Builds the tabs at once and selects the tab of DataModel::ageGroup.
    AllActivityTabButton();
    ~AllActivityTabButton() override;

    // The tab of an age group ("0-3 months" is 0, ...); -1 for any other text.
    static int tabIndex(const QString& ageGroup);

    // Ends the subscription, removes the tap handlers and the tabs.
    void dispose();

    // In the order of their indexes; empty after dispose.
    const std::vector<std::shared_ptr<stage::MovieClip>>& tabs() const { return m_tabs; }
    // The tab whose selectedState is hidden.
    int selectedIndex() const { return m_selectedIndex; }

private:
    void onTabTap(int index);
    void selectAgeGroup();

    std::vector<std::shared_ptr<stage::MovieClip>> m_tabs;
    std::vector<std::shared_ptr<stage::TextField>> m_labels;
    // Of the selected tab: hidden while it is selected.
    std::shared_ptr<stage::DisplayObject> m_selectedState;
    int m_selectedIndex = 0;

    std::vector<stage::Subscription> m_tabTaps;
    stage::Subscription m_userDataSaved;
};
