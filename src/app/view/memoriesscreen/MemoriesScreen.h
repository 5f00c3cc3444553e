#pragma once

#include "app/model/data/ApplicationData.h"
#include "app/model/data/activity/ActivityData.h"
#include "app/view/ScreenBase.h"
#include "stage/core/Subscription.h"
#include "stage/display/Forward.h"
#include "stage/display/MovieClip.h"
#include "stage/display/Sprite.h"

#include <any>
#include <memory>
#include <optional>
#include <vector>

class DraggableVerticalContainer;

// The memories: every completed activity as an entry of a timeline, newest
// first, in a drag-scrolled column. An entry shows a date badge (shared by the
// entries of one day), the activity's title, the memory and the photo's
// thumbnail; a memory with a milestone gets a second entry under it with the
// milestone and the baby's age. A tap on a thumbnail opens the photo, a tap on
// a title the activity's description for a new run. Every opening reads the
// user data file again (without counting a use); with no memories at all the
// screen only shows a dialog that sends the parent home.
class MemoriesScreen : public ScreenBase {
public:
    // Design pixels.
    static constexpr double SPINE_X = 111;
    static constexpr double SPINE_THICKNESS = 5;
    static constexpr std::uint32_t SPINE_COLOR = 0xCCCCCC;
    static constexpr double ENTRY_X = 9;
    static constexpr double ENTRY_Y = 105;
    static constexpr double FRAME_WIDTH = 80;
    static constexpr double THUMBNAIL_WIDTH = 70;
    static constexpr double THUMBNAIL_HEIGHT_RATIO = 72;
    static constexpr double THUMBNAIL_INSET = 5;
    // The separator under an entry with a badge.
    static constexpr double BADGE_SEPARATOR_HEIGHT = 30;
    // Screen pixels the entry after one with a badge, and a milestone entry, move up.
    static constexpr double ENTRY_OVERLAP = 10;

    static inline const QString NO_MEMORIES_HEADER = QStringLiteral("Create Some Memories!");
    static inline const QString NO_MEMORIES_BODY
        = QStringLiteral("You will be able to review memories and milestones once you complete some activities with your baby.");

    // One entry of a memory, and the milestone entry under it when it has one. Its
    // views exist only while they are in the scroller's window (or near it): each is
    // built again, in the same place, when it comes back.
    struct Entry {
        std::shared_ptr<stage::MovieClip> view;
        // The position in the catalogue of the entry's activity.
        std::size_t index = 0;
        // Its title was tapped and shows so.
        bool selected = false;
        // The memory's position in memories().
        std::size_t memoryIndex = 0;
        std::shared_ptr<stage::MovieClip> milestone;
        // What the views are built from.
        QPointF at;
        bool sharesBadge = false;
        bool hasMilestone = false;
        double milestoneY = 0;
        std::shared_ptr<stage::BitmapData> thumbnail;
        // Its photo was deleted while the screen was open: the entry keeps its place without it.
        bool photoHidden = false;
        stage::Subscription titleTap;
        stage::Subscription thumbnailTap;
    };

    MemoriesScreen();
    ~MemoriesScreen() override;

    void onAdded() override;
    void dispose() override;
    // Coming back from a later screen: the title tapped last shows as before.
    void resetEntryTitles();

    // "JAN" to "DEC".
    static QString monthAbbreviation(int month);
    // "1 week old", "2 weeks old".
    static QString ageText(int weeks);

    const CompletedActivityList& memories() const { return _memories; }
    // Newest first; empty until built and after dispose.
    const std::vector<Entry>& entries() const { return m_entries; }
    const std::shared_ptr<stage::Sprite>& entriesContainer() const { return _entriesContainer; }
    const std::shared_ptr<DraggableVerticalContainer>& verticalScroller() const { return _verticalScroller; }
    const std::vector<std::shared_ptr<stage::BitmapData>>& thumbnails() const { return _thumbnails; }

private:
    void drawBackground();
    void loadThumbnails();
    void buildEntries();
    void showNoMemories();
    std::shared_ptr<stage::MovieClip> newEntryView(QPointF at) const;
    // The views of an entry, as they stand in the column.
    std::shared_ptr<stage::MovieClip> buildEntryView(std::size_t position);
    std::shared_ptr<stage::MovieClip> buildMilestoneEntry(QPointF at, const CompletedActivityData& memory) const;
    void addThumbnail(stage::MovieClip& view, const std::shared_ptr<stage::BitmapData>& bitmapData);
    void showSelection(const Entry& entry) const;
    std::size_t catalogueIndex(const QString& plainTitle) const;
    void onThumbnailTap(std::size_t position);
    void onTitleTap(std::size_t position);
    void onImageDeleted(const std::any& data);
    void showEntriesInView();

    CompletedActivityList _memories;
    ActivityDataList _activites;
    std::shared_ptr<stage::Sprite> m_background;
    std::shared_ptr<stage::Sprite> _entriesContainer;
    std::shared_ptr<DraggableVerticalContainer> _verticalScroller;
    std::vector<std::shared_ptr<stage::BitmapData>> _thumbnails;
    std::vector<Entry> m_entries;
    // What the column holds, top to bottom, with where each view stands in it:
    // only those in the scroller's window are built and shown, each drawn once as
    // a picture, so a long column costs a frame and memory no more than a short one.
    struct Placed {
        std::size_t entry = 0;
        bool milestone = false;
        double top = 0;
        double bottom = 0;
    };
    std::shared_ptr<stage::MovieClip>& viewOf(const Placed& placed);
    void place(std::size_t column);
    void unplace(std::size_t column);
    std::vector<Placed> m_column;
    std::size_t m_firstShown = 0;
    std::size_t m_endShown = 0;
    // Positions in entries(), none before the first tap.
    std::optional<std::size_t> _lastViewed;
    std::optional<std::size_t> _lastEntrySelected;

    stage::Subscription m_imageAssetsReady;
    stage::Subscription m_imageDeleted;
    stage::Subscription m_scrolled;
};
