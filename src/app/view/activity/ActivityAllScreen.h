#pragma once

#include "app/model/DataModel.h"
#include "app/view/ScreenBase.h"
#include "stage/display/MovieClip.h"
#include "stage/display/Sprite.h"
#include "stage/text/Forward.h"

#include <array>
#include <memory>
#include <unordered_map>
#include <vector>

class AllActivityTabButton;
class DraggableVerticalContainer;

// The whole catalogue, one age group at a time: a card with three age-group tabs
// on its upper edge and, under them, the chosen group's pane of four sections,
// one per moment, each headed by the moment's name. A tab shows only the
// activities of exactly its group. The screen opens on the baby's group; a tab
// fades its pane in over the others, and each save of the user data selects the
// tab of the new age group. A tap on an entry starts a run of that activity (a
// fresh sessionId) and opens its description.
class ActivityAllScreen : public ScreenBase {
public:
    // Design pixels.
    static constexpr double PADDING = 10;
    static constexpr double HEADER_PADDING = 14;
    static constexpr double DEVIDER_PADDING = 14;
    static constexpr double CONTENT_YPOS = 80;
    static constexpr double BACKGROUND_PADDING = 60;
    // Seconds a pane takes to fade in or out.
    static constexpr double PANE_FADE_DURATION = 0.5;

    // Each the four moment lists of one age group (DataModel::gatherActivitiesForAgeGroup).
    ActivityAllScreen(std::shared_ptr<const ActivityGroups> zeroToThreeMonthsActivities,
        std::shared_ptr<const ActivityGroups> threeToSixMonthsActivities,
        std::shared_ptr<const ActivityGroups> sixToTwelveMonthsActivities);
    ~ActivityAllScreen() override;

    void onAdded() override;
    void dispose() override;

    // One pane per age group, in the tabs' order; empty until built and after dispose.
    const std::vector<std::shared_ptr<stage::Sprite>>& panes() const { return m_panes; }
    // The activity a bubble opens (its data), or null for anything else.
    std::shared_ptr<ActivityData> entryData(const stage::DisplayObject& bubble) const;
    // Null until built and after dispose.
    const std::shared_ptr<AllActivityTabButton>& tabBar() const { return m_tabBar; }
    const std::shared_ptr<DraggableVerticalContainer>& scroller() const { return m_scroller; }
    const std::shared_ptr<stage::MovieClip>& card() const { return m_card; }
    const std::shared_ptr<stage::Sprite>& header() const { return m_header; }
    const std::shared_ptr<stage::MovieClip>& headerIcon() const { return m_icon; }
    const std::shared_ptr<stage::TextField>& headerLine() const { return m_headerLine; }

private:
    void buildHeader();
    std::shared_ptr<stage::Sprite> buildPane(const ActivityGroups& groups, double top);
    // Adds one moment's section to the pane from top; returns its bottom.
    double addSection(stage::Sprite& pane, const QString& name, const ActivityDataList& activities, double top);
    void onTap(stage::Event& event);
    void showPane(int index);

    std::array<std::shared_ptr<const ActivityGroups>, 3> m_ageGroups;

    std::shared_ptr<stage::Sprite> m_content;
    std::shared_ptr<stage::MovieClip> m_card;
    std::shared_ptr<stage::Sprite> m_header;
    std::shared_ptr<stage::MovieClip> m_icon;
    std::shared_ptr<stage::TextField> m_headerLine;
    std::vector<std::shared_ptr<stage::Sprite>> m_panes;
    // Each bubble's data: the activity it opens.
    std::unordered_map<const stage::DisplayObject*, std::shared_ptr<ActivityData>> m_entryData;
    std::shared_ptr<AllActivityTabButton> m_tabBar;
    std::shared_ptr<DraggableVerticalContainer> m_scroller;

    stage::Subscription m_tabClicked;
    stage::Subscription m_tap;
};
