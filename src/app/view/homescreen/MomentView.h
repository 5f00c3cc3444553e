#pragma once

#include "app/model/data/activity/ActivityData.h"
#include "stage/display/MovieClip.h"
#include "stage/display/Sprite.h"
#include "stage/text/Forward.h"
#include "stage/tween/Ease.h"
#include "stage/tween/Forward.h"

#include <QString>
#include <memory>
#include <optional>

// One page of the home carousel: the moment's title, its bubble with the wave
// line, and a card that turns over to show how many activities the bubble
// holds. Everything is built the first time the page is on the display. A page
// shows only the screen's rectangle, so it is exactly one screen wide.
class MomentView : public stage::Sprite {
public:
    // Seconds of each half turn.
    static inline const double TIMING = 0.2;
    static inline const stage::Ease::Function EASING = stage::Ease::linear;
    // How long the card rests on its back, in seconds.
    static inline const double BACK_FACE_HOLD = 2.5;

    // activitiesNum is the total shown by the "all activities" page; the
    // moment pages count their own activities.
    explicit MomentView(QString id, std::optional<ActivityDataList> data = std::nullopt, int activitiesNum = 0);
    ~MomentView() override;

    // Turns the card over, rests on the number, turns back to the static bubble.
    void flipBubble();
    void dispose();

    const QString& id() const { return _id; }
    const std::optional<ActivityDataList>& data() const { return _data; }
    // The tap targets: the static bubble and the back face (none until built).
    const std::shared_ptr<stage::MovieClip>& bubble() const { return _bubble; }
    const std::shared_ptr<stage::MovieClip>& bubbleBack() const { return _bubbleBack; }
    bool isBubbleFlipped() const { return _isBubbleFlipped; }
    // The number the card shows on its back: the moment's activities for the
    // baby's age group and the younger ones, or the given total.
    int activityCount() const;

protected:
    // Builds the view.
    void onFirstAddedToStage() override;

private:
    void buildCard();
    void buildTimeline();
    void turnFinished();
    void onUserDataSaved();

    QString _id;
    std::optional<ActivityDataList> _data;
    int _activitiesNum;
    std::shared_ptr<stage::MovieClip> _asset;
    std::shared_ptr<stage::MovieClip> _bubble;
    std::shared_ptr<stage::MovieClip> _waveLineAsset;
    std::shared_ptr<stage::MovieClip> _flipper;
    std::shared_ptr<stage::MovieClip> _bubbleBack;
    std::shared_ptr<stage::Timeline> tl;
    bool _isBubbleFlipped = false;

    stage::Subscription m_userDataSaved;
};
