#pragma once

#include "app/model/DataModel.h"
#include "app/model/data/activity/ActivityData.h"
#include "app/view/ScreenBase.h"
#include "stage/display/BitmapData.h"
#include "stage/display/MovieClip.h"
#include "stage/display/Video.h"

#include <memory>
#include <vector>

// The full-screen camera: the back camera's live picture with a shutter over a
// bottom bar, under a black cover with a spinner for its first 4 s while the
// camera starts (the shutter works meanwhile). Its owner places it over itself
// (it is never a navigation step) and, after either report, removes and disposes it:
// - "camera_complete" on the screen: a photo was taken; it is the camera
//   controller's snapshot 0.
// - "camera_unavailable" on the screen, on a later turn of the run loop: no
//   camera could be opened, or the camera failed; the user has been told in a
//   dialog, and the owner's screen shows again behind it.
class ActivityCameraScreen : public ScreenBase {
public:
    // How long the cover stays, and how long it then takes to fade.
    static constexpr double COVER_MS = 4000;
    static constexpr double COVER_FADE_SECONDS = 0.4;
    // Where the spinner's top stands, in design pixels from the top.
    static constexpr double SPINNER_TOP = 300;
    // How far the shutter's top stands above the bar's, in design pixels.
    static constexpr double SHUTTER_OVER_BAR = 14;
    static inline const QString NO_CAMERA_HEADER = QStringLiteral("Sorry!");
    static inline const QString NO_CAMERA_TEXT = QStringLiteral("No camera is available on this device, so a photo cannot be taken.");

    explicit ActivityCameraScreen(std::shared_ptr<ActivityData> activityData, QString id = DataModel::ACTIVITY_CAMERA);
    ~ActivityCameraScreen() override;

    // Shows the live picture of a camera (0 the back one, 1 the front one) with
    // the bar and the shutter above it; without a camera, tells the user.
    void showCameraVideo(int cameraName);
    // Replaces the live picture by one of that camera; false when none could be opened.
    bool displayVideoFromCamera(int cameraName);
    // The shutter's tap: a photo of the portrait layout's size, then "camera_complete".
    virtual void onCaptureImage();
    // A photo of 308 x 443 design pixels (cut to whole pixels) kept with the
    // others; after the first, on a device with more than one camera, the bar goes.
    void captureImageForApplet();
    // The screen, or the screen it lies over, starts to leave: a camera left
    // running under another screen keeps the device's camera and its light on.
    void transitionStart() override;
    // Back in place: a camera stopped as the screen left starts again.
    void transitionComplete() override;
    // Stops the camera if it still shows here, and drops everything; the owner
    // takes the screen off the display.
    void dispose() override;

    const std::shared_ptr<ActivityData>& data() const { return _data; }
    const std::shared_ptr<stage::Video>& video() const { return _video; }
    const std::shared_ptr<stage::MovieClip>& bottomBar() const { return _bottomBarAsset; }
    const std::shared_ptr<stage::MovieClip>& shutter() const { return _takePicBtn; }
    // The black start-up cover with the spinner, while it shows.
    const std::shared_ptr<stage::Sprite>& cover() const { return m_cover; }
    const std::shared_ptr<stage::MovieClip>& spinner() const { return m_spinner; }
    const std::vector<std::shared_ptr<stage::BitmapData>>& bitmaps() const { return _bitmaps; }

protected:
    void onAdded() override;

    std::shared_ptr<ActivityData> _data;
    std::shared_ptr<stage::Sprite> _videoContainer;
    std::shared_ptr<stage::Video> _video;
    std::shared_ptr<stage::MovieClip> _bottomBarAsset;
    std::shared_ptr<stage::MovieClip> _takePicBtn;
    // Every photo this screen has taken, in order.
    std::vector<std::shared_ptr<stage::BitmapData>> _bitmaps;

    // Takes the live picture out and stops the camera if it is still the controller's.
    void releaseVideo();
    // Takes the bar and the shutter off; the next live picture brings new ones.
    void removeBarAndShutter();
    // Tells the user that no camera is available, then reports "camera_unavailable".
    void cameraUnavailable();
    // The camera was stopped as the screen left, and no live picture has come since.
    bool cameraStopped() const { return m_cameraStopped; }

private:
    void buildCover();
    void removeCover();
    void placeBarAndShutter();

    std::shared_ptr<stage::Sprite> m_cover;
    std::shared_ptr<stage::MovieClip> m_spinner;
    stage::Subscription m_shutterTap;
    stage::Subscription m_cameraFailure;
    bool m_unavailable = false;
    bool m_cameraStopped = false;
};
