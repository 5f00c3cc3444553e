#pragma once

#include "app/model/data/activity/ActivityData.h"
#include "app/view/activity/ActivityCameraOverlay.h"
#include "app/view/ScreenBase.h"
#include "stage/display/MovieClip.h"
#include "stage/text/Forward.h"

#include <QStringList>
#include <memory>

class ActivityCameraScreen;
class ActivityHeader;
class ActivityMilestoneModule;
class DraggableVerticalContainer;
class ModalWindow;
class NativeText;
class PictureTakeDeleteModule;

// The last screen of an activity run, opened once the run has been recorded: a
// word of praise, a one-line memory the parent types, the run's photo (taken or
// taken again here), the activity's first milestone to tick, sharing on Facebook
// or by e-mail, and Play Another, which saves the run again with the memory, milestone and
// photo and returns home. The save that makes ten memories invites the parent
// to the rewards programme.
//
// The memory input is a native input drawn above the whole display: it stands
// over the memory box only while the screen is in place and nothing covers it
// (no slide, dialog or camera), and follows the box as the card scrolls.
class ActivityCompleteScreen : public ScreenBase {
public:
    // Design pixels.
    static constexpr double PADDING = 10;
    static constexpr double HEADER_PADDING = 16;
    static constexpr double CONTENT_YPOS = 110;
    static constexpr double BACKGROUND_PADDING = 20;
    // The memory input: its font size, the height added to its line and its width.
    static constexpr double MEMORY_FONT_SIZE = 26;
    static constexpr double MEMORY_EXTRA_HEIGHT = 26;
    static constexpr double MEMORY_WIDTH = 394;
    static constexpr std::uint32_t MEMORY_COLOR = 0x666666;

    static inline const QString MEMORY_PLACEHOLDER = QStringLiteral("Describe your memory.");
    // A memory is a line or two: enough for any moment, and small enough that
    // thousands of them keep the user data file within what it reads back and
    // the e-mail link within what mail apps take.
    static constexpr int MEMORY_MAX_CHARS = 500;
    static const QStringList& praiseHeaders();

    static inline const QString GENERIC_CATEGORY = QStringLiteral("Generic Activity");
    static inline const QString SHARE_FACEBOOK_ACTION = QStringLiteral("Activity Share Facebook");
    static inline const QString SHARE_EMAIL_ACTION = QStringLiteral("Activity Share Email");
    static inline const QString PLAY_ANOTHER_ACTION = QStringLiteral("Play Another");
    static inline const QString DESCRIBE_MEMORY_ACTION = QStringLiteral("Activity Describe Memory");
    static inline const QString REWARDS_CATEGORY = QStringLiteral("NCC Registration");
    static inline const QString SIGN_ME_UP_ACTION = QStringLiteral("NCC Sign Me Up");
    static inline const QString NO_THANKS_ACTION = QStringLiteral("NCC No Thanks");
    // The save that leaves this many memories shows the rewards invitation.
    static constexpr int REWARDS_AT_COMPLETIONS = 10;
    static inline const QString REWARDS_HEADER = QStringLiteral("Nurtola Cradle Club&#174;");
    static inline const QString REWARDS_BODY
        = QStringLiteral("Register for Nurtola Cradle Club now and get up to $250 in free gifts from the maker of Nurtola&#174;.");

    explicit ActivityCompleteScreen(std::shared_ptr<ActivityData> data);
    ~ActivityCompleteScreen() override;

    void onAdded() override;
    void dispose() override;
    void transitionComplete() override;
    void transitionStart() override;

    // One of the praise headers, each as likely.
    static QString choosePraiseHeader();
    // The memory as typed, markup and all; empty while it is the placeholder.
    QString memory() const;
    // The milestone module exists and its box is ticked.
    bool isMilestone() const;
    // What a Facebook post says: the memory without markup, then what was played.
    QString facebookMessage() const;
    // What the e-mail carries: the memory without markup, and the milestone
    // sentence when the milestone is ticked.
    QString emailComment() const;

    const std::shared_ptr<ActivityData>& data() const { return _data; }
    // The parts, null until built and after dispose (the milestone module also
    // for an activity without milestones, the camera while it is closed).
    const std::shared_ptr<stage::MovieClip>& card() const { return m_card; }
    const std::shared_ptr<ActivityHeader>& header() const { return m_header; }
    const std::shared_ptr<stage::MovieClip>& memoryPanel() const { return m_memoryComment; }
    const std::shared_ptr<NativeText>& memoryInput() const { return m_memoryInput; }
    const std::shared_ptr<PictureTakeDeleteModule>& pictureTakeDeleteModule() const { return _pictureTakeDeleteModule; }
    const std::shared_ptr<ActivityMilestoneModule>& milestoneModule() const { return _activityMilestoneModule; }
    const std::shared_ptr<stage::MovieClip>& bottomBar() const { return m_bottomBar; }
    const std::shared_ptr<DraggableVerticalContainer>& scroller() const { return m_scroller; }
    const std::shared_ptr<ActivityCameraScreen>& cameraScreen() const { return m_camera.screen(); }

private:
    double px(double designPixels) const { return designPixels * appScale; }
    void buildMemoryInput();
    void buildBottomBar();
    // Stacks the photo and the milestone under the memory and fits the card to them.
    void layoutContent();
    // Where the memory input stands now: over the memory box when the screen is in
    // place, uncovered and the box wholly in view; otherwise off the screen.
    void placeMemoryInput();

    void onShowCamera();
    void onPhotoTaken();
    void showShareDialog();
    void shareOnFacebook();
    void shareByEmail();
    void playAnother();
    void onActivitySaved();
    static std::shared_ptr<ModalWindow> rewardsDialog();

    std::shared_ptr<ActivityData> _data;
    QString m_praiseHeader;
    std::shared_ptr<stage::Sprite> m_content;
    std::shared_ptr<stage::MovieClip> m_card;
    std::shared_ptr<ActivityHeader> m_header;
    std::shared_ptr<stage::MovieClip> m_memoryComment;
    std::shared_ptr<stage::TextField> m_memoryText;
    std::shared_ptr<NativeText> m_memoryInput;
    std::shared_ptr<PictureTakeDeleteModule> _pictureTakeDeleteModule;
    std::shared_ptr<ActivityMilestoneModule> _activityMilestoneModule;
    std::shared_ptr<DraggableVerticalContainer> m_scroller;
    std::shared_ptr<stage::MovieClip> m_bottomBar;
    // The camera while it is open over the screen.
    ActivityCameraOverlay m_camera;

    bool m_inPlace = false;
    bool m_dialogOpen = false;

    stage::Subscription m_thumbnailsRemoved;
    stage::Subscription m_dialogShown;
    stage::Subscription m_dialogClosed;
    stage::Subscription m_memoryFocus;
    stage::Subscription m_scrolled;
    stage::Subscription m_showCamera;
    stage::Subscription m_shareTap;
    stage::Subscription m_playAnotherTap;
    stage::Subscription m_activitySaved;
    stage::Subscription m_facebookAuthenticated;
};
