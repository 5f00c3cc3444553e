#pragma once

#include "app/model/data/activity/ActivityData.h"
#include "app/view/ScreenBase.h"
#include "stage/display/MovieClip.h"
#include "stage/display/Sprite.h"
#include "stage/text/TextField.h"

#include <memory>
#include <vector>

class DraggableVerticalContainer;

// The activities of one moment of the day that suit the baby's age, as a
// drag-scrolled column of bubbles under the moment's icon and header line. A tap
// on a bubble starts a run of that activity (a fresh sessionId) and opens its
// description. Every save of the user data builds the list again, for the age
// group of the new birthday, also while the screen waits in the queue.
class ActivityList : public ScreenBase {
public:
    // The catalogue's own records (the run identifier is written into them).
    explicit ActivityList(ActivityDataList activities, QString momentType = {});
    ~ActivityList() override;

    void onAdded() override;
    void dispose() override;

    // The header line of a moment ("It’s play time!", ...); empty for any other.
    static QString headerCopy(const QString& momentType);

    const QString& momentType() const { return _momentType; }
    const ActivityDataList& activites() const { return _activites; }
    // The bubbles, in the order of activites(). Empty until built and after dispose.
    const std::vector<std::shared_ptr<stage::MovieClip>>& activitiesRef() const { return _activitiesRef; }
    // Null until built and after dispose.
    const std::shared_ptr<DraggableVerticalContainer>& scroller() const { return m_scroller; }
    const std::shared_ptr<stage::MovieClip>& headerIcon() const { return m_icon; }
    const std::shared_ptr<stage::TextField>& headerLine() const { return m_headerLine; }

private:
    void buildList();
    void takeListApart();
    void onEntryTap(std::size_t index);
    void onUserDataSaved();

    QString _momentType;
    ActivityDataList _activites;
    std::vector<std::shared_ptr<stage::MovieClip>> _activitiesRef;
    std::shared_ptr<stage::MovieClip> m_icon;
    std::shared_ptr<stage::TextField> m_headerLine;
    // The header, the bubbles and the margin below them: the scroller's one item.
    std::shared_ptr<stage::Sprite> m_content;
    std::shared_ptr<DraggableVerticalContainer> m_scroller;

    std::vector<stage::Subscription> m_entryTaps;
    stage::Subscription m_userDataSaved;
};
