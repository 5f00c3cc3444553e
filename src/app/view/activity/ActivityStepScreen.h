#pragma once

#include "app/model/data/activity/ActivityData.h"
#include "app/view/activity/ActivityCameraOverlay.h"
#include "app/view/ScreenBase.h"
#include "stage/display/MovieClip.h"

#include <memory>
#include <vector>

class ActivitiesBottomNavigation;
class ActivityCameraScreen;
class ActivityDivider;
class ActivityHeader;
class DraggableVerticalContainer;
class PictureTakeDeleteModule;

// The second screen of an activity run: on a scrolled card the title beside the
// moment icon, the run indicator at step 2 and the numbered steps. An ordinary
// activity has a photo area under its steps, whose camera opens over this screen;
// a photo leads on to the completion screen at once, the photo waiting with the
// camera controller. Its bar offers Done, which saves the run at once, without a
// memory, and then leads to the completion screen. An applet's bar offers Next,
// which leads to its own screen without saving.
class ActivityStepScreen : public ScreenBase {
public:
    // Layout lengths in design pixels (the header's own are ActivityHeader's).
    static constexpr double PADDING = 10;
    static constexpr double DEVIDER_LINE_PADDING = 10;
    static constexpr double LIST_ITEM_VERTICAL_PADDING = 14;
    static constexpr double CONTENT_YPOS = 110;
    // The tracking action of Done and Next alike.
    static inline const QString DONE_ACTION = QStringLiteral("Done");

    explicit ActivityStepScreen(std::shared_ptr<ActivityData> data);
    ~ActivityStepScreen() override;

    void onAdded() override;
    void dispose() override;
    void transitionComplete() override;
    void transitionStart() override;

    const std::shared_ptr<ActivityData>& data() const { return _data; }
    // Null until built and after dispose.
    const std::vector<std::shared_ptr<stage::MovieClip>>& stepItems() const { return _stepItemContainerRef; }
    const std::shared_ptr<stage::MovieClip>& card() const { return m_card; }
    const std::shared_ptr<ActivityHeader>& header() const { return m_header; }
    const std::shared_ptr<DraggableVerticalContainer>& scroller() const { return m_scroller; }
    const std::shared_ptr<ActivitiesBottomNavigation>& bottomNavigation() const { return m_bottomNavigation; }
    // Ordinary activities only.
    const std::shared_ptr<PictureTakeDeleteModule>& pictureTakeDeleteModule() const { return _pictureTakeDeleteModule; }
    // While the camera is open over the screen.
    const std::shared_ptr<ActivityCameraScreen>& cameraScreen() const { return m_camera.screen(); }

private:
    double px(double designPixels) const { return designPixels * appScale; }
    void buildHeader(double cardWidth);
    void buildSteps();
    void buildPhotoArea();
    // Stacks the steps under the header and fits the card to what it holds.
    void layoutContent();
    void refreshSteps();
    void onDoneOrNext();
    void saveRun();
    void showCamera();
    void onPhotoTaken();

    std::shared_ptr<ActivityData> _data;
    std::vector<std::shared_ptr<stage::MovieClip>> _stepItemContainerRef;
    std::shared_ptr<stage::Sprite> m_content;
    std::shared_ptr<stage::MovieClip> m_card;
    std::shared_ptr<ActivityHeader> m_header;
    std::shared_ptr<stage::Sprite> m_stepsColumn;
    std::shared_ptr<ActivityDivider> m_photoDivider;
    std::shared_ptr<PictureTakeDeleteModule> _pictureTakeDeleteModule;
    // The camera while it is open over the screen.
    ActivityCameraOverlay m_camera;
    std::shared_ptr<DraggableVerticalContainer> m_scroller;
    std::shared_ptr<ActivitiesBottomNavigation> m_bottomNavigation;

    stage::Subscription m_barDone;
    stage::Subscription m_userDataUpdated;
    stage::Subscription m_activityDataSaved;
    stage::Subscription m_showCamera;
    stage::Subscription m_thumbnailsRemoved;
};
