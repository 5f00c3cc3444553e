/*
 * Shows a live camera picture with a shutter and hands the outcome to its owner as an event.
 * onAdded stacks the video container, then the cover, then the bar and shutter. showCameraVideo
 * goes through displayVideoFromCamera, and a failure there or later while the camera runs ends in
 * cameraUnavailable. The camera belongs to the shared CameraController, so paths that give up the
 * picture go through releaseVideo, which may be called repeatedly. m_cameraStopped remembers a
 * picture given up for a transition, so that transitionComplete restarts just that case.
 */
#include "app/view/activity/ActivityCameraScreen.h"

#include "app/control/CameraController.h"
#include "app/control/ViewRequests.h"
#include "app/events/ViewEvent.h"
#include "app/view/modal/ModalWindow.h"
#include "stage/assets/AssetLibrary.h"
#include "stage/media/Camera.h"
#include "stage/tween/Tween.h"
#include "stage/tween/TweenEngine.h"

#include <cmath>

namespace {
// The photos' sizes in design pixels: the portrait layout, and the applet's picture.
constexpr double PHOTO_WIDTH = 480;
constexpr double PHOTO_HEIGHT = 800;
constexpr double APPLET_PHOTO_WIDTH = 308;
constexpr double APPLET_PHOTO_HEIGHT = 443;

}

ActivityCameraScreen::ActivityCameraScreen(std::shared_ptr<ActivityData> activityData, QString id)
    : ScreenBase(std::move(id))
    , _data(std::move(activityData))
{
    setClassName(QStringLiteral("ActivityCameraScreen"));
}

ActivityCameraScreen::~ActivityCameraScreen()
{
    // The delayed calls capture this, so none may outlive the screen, even when dispose was not
    // called.
    stage::TweenEngine::killDelayedCallsTo(this);
    releaseVideo();
}

void ActivityCameraScreen::onAdded()
{
    ScreenBase::onAdded();
    _videoContainer = addChild(std::make_shared<stage::Sprite>());
    _videoContainer->setName(QStringLiteral("videoContainer"));
    buildCover();
    // The delay is in seconds: 4000 / 1000 = 4. Passing this as the last argument ties the call to
    // the screen, which is how killDelayedCallsTo finds it.
    stage::TweenEngine::delayedCall(COVER_MS / 1000, [this] { removeCover(); }, this);
    showCameraVideo(CameraController::BACK_CAMERA);
}

void ActivityCameraScreen::buildCover()
{
    m_cover = addChild(std::make_shared<stage::Sprite>());
    m_cover->setName(QStringLiteral("cover"));
    m_cover->graphics().beginFill(0x000000);
    m_cover->graphics().drawRect(0, 0, deviceSize.width(), deviceSize.height());
    m_cover->graphics().endFill();
    m_spinner = m_cover->addChild(stage::AssetLibrary::create(QStringLiteral("CameraSpinner")));
    m_spinner->setScale(appScale);
    m_spinner->setPosition((deviceSize.width() - m_spinner->width()) / 2, m_guiFrame.y() + SPINNER_TOP * appScale);
    m_spinner->play();
}

void ActivityCameraScreen::removeCover()
{
    if (!m_cover)
        return;
    m_spinner->gotoAndStop(1);
    // The cover stays in place until the fade ends, as the callback still needs it; dispose stops
    // the tween before it drops the cover.
    stage::Tween::to(m_cover, COVER_FADE_SECONDS, { { QStringLiteral("alpha"), 0.0 } }, stage::Ease::linear, { .onComplete = [this] {
        removeChild(m_cover.get());
        m_cover.reset();
        m_spinner.reset();
    } });
}

void ActivityCameraScreen::showCameraVideo(int cameraName)
{
    if (!displayVideoFromCamera(cameraName)) {
        cameraUnavailable();
        return;
    }
    placeBarAndShutter();
}

bool ActivityCameraScreen::displayVideoFromCamera(int cameraName)
{
    // The old picture is given up before a new one is requested. The stopped flag is cleared even
    // if opening then fails, so a failed start is not tried again by transitionComplete.
    releaseVideo();
    m_cameraStopped = false;
    CameraController& controller = CameraController::getInstance();
    _video = controller.getVideo(cameraName, deviceSize.width(), deviceSize.height());
    if (!_video)
        return false;
    _videoContainer->addChild(_video);
    m_cameraFailure = controller.camera()->onFailure([this](const QString&) { cameraUnavailable(); });
    return true;
}

void ActivityCameraScreen::placeBarAndShutter()
{
    // Above the cover: the shutter works while the camera starts.
    if (!_bottomBarAsset) {
        _bottomBarAsset = stage::AssetLibrary::create(QStringLiteral("BottomPlayBarAsset"));
        _bottomBarAsset->setName(QStringLiteral("bottomBar"));
        _bottomBarAsset->setScale(appScale);
        // On the design's frame, against the screen's bottom edge; its art runs on to the sides.
        _bottomBarAsset->setPosition(m_guiFrame.x(), deviceSize.height() - _bottomBarAsset->height());
        _takePicBtn = stage::AssetLibrary::create(QStringLiteral("ButtonCamera"));
        _takePicBtn->setName(QStringLiteral("takePicBtn"));
        _takePicBtn->setScale(appScale);
        _takePicBtn->setMouseChildren(false);
        // Centred, and overlapping the bar's top edge from above: with a screen 800 high, a bar
        // 100 high and a scale of 1, the bar stands at 700 and the shutter at 686.
        _takePicBtn->setPosition((deviceSize.width() - _takePicBtn->width()) / 2, _bottomBarAsset->y() - SHUTTER_OVER_BAR * appScale);
    }
    addChild(_bottomBarAsset);
    addChild(_takePicBtn);
    // Assigning replaces the subscription of an earlier start, so a restarted camera does not
    // answer one tap twice.
    m_shutterTap = _takePicBtn->on(stage::Events::Tap, [this](stage::Event&) { onCaptureImage(); });
}

void ActivityCameraScreen::onCaptureImage()
{
    auto photo = CameraController::getInstance().takeSnapshot(qRound(PHOTO_WIDTH * appScale), qRound(PHOTO_HEIGHT * appScale));
    // Without a photo the camera keeps running and nothing is reported, so the shutter can be
    // tapped again.
    if (!photo)
        return;
    _bitmaps.push_back(std::move(photo));
    // The snapshot is taken before the picture is given up. The event comes last because the owner
    // disposes this screen in answer to it, so nothing after it may rely on the screen's members.
    releaseVideo();
    ViewEvent complete(ViewEvent::CAMERA_COMPLETE);
    dispatchEvent(complete);
}

void ActivityCameraScreen::captureImageForApplet()
{
    CameraController& controller = CameraController::getInstance();
    // Cut down, not rounded as in onCaptureImage: at a scale of 1.3, 308 x 443 becomes 400 x 575,
    // from 400.4 x 575.9. The camera stays on and no event is sent, so further photos can follow.
    auto photo = controller.takeSnapshot(
        static_cast<int>(std::floor(APPLET_PHOTO_WIDTH * appScale)), static_cast<int>(std::floor(APPLET_PHOTO_HEIGHT * appScale)));
    if (!photo)
        return;
    _bitmaps.push_back(std::move(photo));
    if (_bitmaps.size() == 1 && controller.availableCameras() > 1 && _bottomBarAsset)
        _bottomBarAsset->setVisible(false);
}

void ActivityCameraScreen::removeBarAndShutter()
{
    m_shutterTap.reset();
    if (_bottomBarAsset)
        removeChild(_bottomBarAsset.get());
    if (_takePicBtn)
        removeChild(_takePicBtn.get());
    // Clearing the bar's pointer is what makes placeBarAndShutter build a new pair.
    _bottomBarAsset.reset();
    _takePicBtn.reset();
}

void ActivityCameraScreen::releaseVideo()
{
    // Dropped first, so that stopping the camera here is not taken for a failure.
    m_cameraFailure.reset();
    if (!_video)
        return;
    if (_videoContainer)
        _videoContainer->removeChild(_video.get());
    CameraController& controller = CameraController::getInstance();
    // The controller may have moved on to another picture by now; that one must be left running,
    // and only this screen's own is let go.
    if (controller.video() == _video)
        controller.disposeVideo();
    _video.reset();
}

void ActivityCameraScreen::cameraUnavailable()
{
    // The flag is not cleared again, so a screen shows the dialog and sends its report once at
    // most, however many failures come in.
    if (m_unavailable)
        return;
    m_unavailable = true;
    releaseVideo();
    m_shutterTap.reset();
    auto okay = std::make_shared<ModalButton>(
        QStringLiteral("Okay"), [] { ViewRequests::send(ViewEvent::CLOSE_MODAL_WINDOW); }, ModalButton::CANCEL_BUTTON);
    ViewRequests::send(ViewEvent::DISPLAY_MODAL_WINDOW, std::make_shared<ModalWindow>(NO_CAMERA_HEADER, NO_CAMERA_TEXT, ModalButtonList { okay }));
    // Later: the owner takes this screen away, which it must not do while the screen is being put on the display.
    stage::TweenEngine::delayedCall(
        0,
        [this] {
            ViewEvent unavailable(ViewEvent::CAMERA_UNAVAILABLE);
            dispatchEvent(unavailable);
        },
        this);
}

void ActivityCameraScreen::transitionStart()
{
    // Without a live picture there is nothing to restart, so the flag stays as it is.
    if (!_video)
        return;
    releaseVideo();
    m_cameraStopped = true;
}

void ActivityCameraScreen::transitionComplete()
{
    // False on the first arrival, where onAdded has already started the camera.
    if (m_cameraStopped)
        showCameraVideo(CameraController::BACK_CAMERA);
}

void ActivityCameraScreen::dispose()
{
    endLifecycleHooks();
    // Drops a pending cover removal or unavailable report, both of which would act on a disposed
    // screen.
    stage::TweenEngine::killDelayedCallsTo(this);
    if (m_cover)
        stage::TweenEngine::killTweensOf(m_cover.get());
    m_shutterTap.reset();
    releaseVideo();
    removeChildren();
    _videoContainer.reset();
    _bottomBarAsset.reset();
    _takePicBtn.reset();
    m_cover.reset();
    m_spinner.reset();
    _bitmaps.clear();
    _data.reset();
}
