/*
 * Runs a two-photo sequence on top of the base camera screen and turns the result into one saved
 * picture. The number of photos in m_pairPhotos decides what follows a capture: the first may
 * start the pause, the second opens the review. Every way of starting again ends in
 * backToCamera(), which clears whatever stage was showing and keeps the chosen face. Work that
 * must not run during a screen transition is remembered in m_leaving and m_pairReleased and picked
 * up by transitionComplete(). The watchers on the photos must be dropped before this screen itself
 * has the photos' pixels released.
 */
#include "app/view/activity/ActivityFunnyFaceScreen.h"

#include "app/control/CameraController.h"
#include "app/control/EventController.h"
#include "app/control/ViewRequests.h"
#include "app/events/ApplicationEvent.h"
#include "app/events/ViewEvent.h"
#include "app/model/data/ApplicationData.h"
#include "app/view/PhotoPrint.h"
#include "stage/assets/AssetLibrary.h"
#include "stage/display/Bitmap.h"
#include "stage/text/TextField.h"
#include "stage/tween/Tween.h"
#include "stage/tween/TweenEngine.h"

#include <QRandomGenerator>
#include <cmath>

namespace {
// A length that is whole but for rounding noise stays whole when it is cut.
int wholePixels(double length)
{
    // The small addition absorbs floating-point error: 381.9999999 becomes 382, while 382.4 is
    // still cut to 382.
    return static_cast<int>(std::floor(length + 1e-6));
}

// Moves object so that what it draws has its top-left corner at left, top of its parent.
void placeDrawingAt(stage::DisplayObject& object, double left, double top)
{
    // The bounds are measured in the parent's coordinates, so the object must already be added and
    // scaled. Art drawn from -12 with x at 0 and a wanted left of 20 ends at x = 0 + 20 + 12 = 32.
    const QRectF drawn = object.getBounds(object.parent());
    object.setPosition(object.x() + left - drawn.left(), object.y() + top - drawn.top());
}

}

const QStringList& ActivityFunnyFaceScreen::FUNNY_FACES()
{
    static const QStringList faces { QStringLiteral("happy"), QStringLiteral("sad"), QStringLiteral("surprised") };
    return faces;
}

QString ActivityFunnyFaceScreen::chooseFunnyFace()
{
    const QStringList& faces = FUNNY_FACES();
    // bounded() excludes its upper limit, so three faces give an index from 0 to 2.
    return faces[QRandomGenerator::global()->bounded(static_cast<int>(faces.size()))];
}

ActivityFunnyFaceScreen::ActivityFunnyFaceScreen(std::shared_ptr<ActivityData> data)
    : ActivityCameraScreen(std::move(data), DataModel::ACTIVITY_FUNNY_FACE)
{
    setClassName(QStringLiteral("ActivityFunnyFaceScreen"));
}

ActivityFunnyFaceScreen::~ActivityFunnyFaceScreen() = default;

void ActivityFunnyFaceScreen::onAdded()
{
    // Without a camera the user is told and the run's previous screen comes back.
    m_unavailable = on(ViewEvent::CAMERA_UNAVAILABLE, [this](stage::Event&) { leaveWhenInPlace(); });
    // Runs after the subscription above, so a missing camera announced during the base set-up is
    // already heard.
    ActivityCameraScreen::onAdded();
    showLargeFace();
}

void ActivityFunnyFaceScreen::showLargeFace()
{
    // Does nothing while a face is up, or without the bottom bar, from which the face's position
    // is measured.
    if (_largeFunnyFaces || !_bottomBarAsset)
        return;
    // Chosen once and then kept, which is how a retake comes back with the same face.
    if (_selectedFunnyFace.isEmpty())
        _selectedFunnyFace = chooseFunnyFace();
    _largeFunnyFaces = stage::AssetLibrary::create(QStringLiteral("FunnyFacesAsset"));
    _largeFunnyFaces->setName(QStringLiteral("largeFunnyFaces"));
    _largeFunnyFaces->gotoAndStop(_selectedFunnyFace);
    _largeFunnyFaces->setScale(LARGE_FACE_SCALE * appScale);
    // The face lies over the live picture, so it lets taps through to what is beneath it.
    _largeFunnyFaces->setMouseEnabled(false);
    _largeFunnyFaces->setMouseChildren(false);
    addChild(_largeFunnyFaces);
    // Called after addChild and setScale, because both the position and the height depend on them.
    // At a scale of 1, with the bar at 900 and a face 100 high, the top is 900 - 20 - 100 = 780.
    placeDrawingAt(*_largeFunnyFaces, m_guiFrame.x() + LARGE_FACE_MARGIN * appScale,
        _bottomBarAsset->y() - LARGE_FACE_MARGIN * appScale - _largeFunnyFaces->height());
}

void ActivityFunnyFaceScreen::onCaptureImage()
{
    // The base class adds a photo to _bitmaps when a capture succeeds, so an unchanged size means
    // there is nothing to count.
    const std::size_t taken = _bitmaps.size();
    captureImageForApplet();
    if (_bitmaps.size() == taken)
        return; // no live picture to take
    // The pair's photos are the controller's: if it lets them go, the pair starts again.
    const auto& photo = _bitmaps.back();
    m_pairPhotos.push_back(photo);
    // The watcher holds the photo weakly, so the callback does not keep it alive. Only a change
    // that leaves the photo disposed counts; other changes are ignored.
    m_pairPixels.push_back(photo->onChanged([this, weak = std::weak_ptr(photo)] {
        if (const auto p = weak.lock(); p && p->disposed())
            onPairReleased();
    }));
    switch (m_pairPhotos.size()) {
    case 1:
        // The baby's photo. With the front camera to come, the parent holds the pose meanwhile.
        if (CameraController::getInstance().availableCameras() > 1)
            holdThatPose();
        break;
    case 2:
        // The parent's photo: the pair is complete.
        showComposite();
        break;
    default:
        break;
    }
}

void ActivityFunnyFaceScreen::holdThatPose()
{
    // Added last and as large as the screen, the tint covers the controls as well as the picture.
    _tint = addChild(std::make_shared<stage::Sprite>());
    _tint->setName(QStringLiteral("tint"));
    _tint->graphics().beginFill(0x000000);
    _tint->graphics().drawRect(0, 0, deviceSize.width(), deviceSize.height());
    _tint->graphics().endFill();
    _tint->setAlpha(0);
    stage::Tween::to(_tint, HOLD_POSE_FADE_SECONDS, { { QStringLiteral("alpha"), TINT_ALPHA } });

    _holdPoseAsset = addChild(stage::AssetLibrary::create(QStringLiteral("HoldThatPoseAsset")));
    _holdPoseAsset->setName(QStringLiteral("holdPoseAsset"));
    _holdPoseAsset->setScale(appScale);
    _holdPoseAsset->setMouseChildren(false);
    _holdPoseAsset->setPosition((deviceSize.width() - _holdPoseAsset->width()) / 2, (deviceSize.height() - _holdPoseAsset->height()) / 2);
    _holdPoseAsset->setAlpha(0);
    stage::Tween::to(_holdPoseAsset, HOLD_POSE_FADE_SECONDS, { { QStringLiteral("alpha"), 1.0 } });

    if (_largeFunnyFaces)
        _largeFunnyFaces->setVisible(false);
    // If the front camera fails, no end of the pause is scheduled and the failure takes the
    // cameraUnavailable() path instead.
    if (!displayVideoFromCamera(CameraController::FRONT_CAMERA)) {
        cameraUnavailable();
        return;
    }
    // Tied to the tint, so that removeHoldThatPose() can cancel it. The wait is 5000 / 1000 = 5
    // seconds, and the fade out adds another 0.5 before the second photo can be taken.
    stage::TweenEngine::delayedCall(HOLD_POSE_MS / 1000, [this] { endHoldThatPose(); }, _tint.get());
}

void ActivityFunnyFaceScreen::endHoldThatPose()
{
    if (_largeFunnyFaces)
        _largeFunnyFaces->setVisible(true);
    if (_bottomBarAsset)
        _bottomBarAsset->setVisible(true);
    // Until both are gone the tint takes every tap, so the second photo waits for the message to go.
    stage::Tween::to(_holdPoseAsset, HOLD_POSE_FADE_SECONDS, { { QStringLiteral("alpha"), 0.0 } });
    // Both fades last equally long, so the end of this one is enough to remove the tint and the
    // message together.
    stage::Tween::to(_tint, HOLD_POSE_FADE_SECONDS, { { QStringLiteral("alpha"), 0.0 } }, stage::Ease::linear,
        { .onComplete = [this] { removeHoldThatPose(); } });
}

void ActivityFunnyFaceScreen::removeHoldThatPose()
{
    // The tint and the message are created together, so checking one covers both, and calling this
    // with no pause running is harmless.
    if (!_tint)
        return;
    // Pending calls and tweens are stopped before the pointers are cleared; otherwise
    // endHoldThatPose() could still run and start a fade on a message that is gone.
    stage::TweenEngine::killDelayedCallsTo(_tint.get());
    stage::TweenEngine::killTweensOf(_tint.get());
    stage::TweenEngine::killTweensOf(_holdPoseAsset.get());
    removeChild(_tint.get());
    removeChild(_holdPoseAsset.get());
    _tint.reset();
    _holdPoseAsset.reset();
}

void ActivityFunnyFaceScreen::showComposite()
{
    if (_largeFunnyFaces)
        removeChild(_largeFunnyFaces.get());
    _largeFunnyFaces.reset();
    // The live picture and its controls go before the review is built, so the review does not
    // share the screen with them.
    releaseVideo();
    removeBarAndShutter();

    _funnyFaceCompositeAsset = addChild(stage::AssetLibrary::create(QStringLiteral("FunnyFacesCompositeAsset")));
    _funnyFaceCompositeAsset->setName(QStringLiteral("funnyFaceCompositeAsset"));
    placeCompositeButtons();
    buildFrame();
    // Added after the composite art, so the framed photos are drawn above its background.
    addChild(_compositeContainer);
    m_retakeTap = _funnyFaceCompositeAsset->childByName(u"retakeButton")->on(stage::Events::Tap, [this](stage::Event&) { retake(); });
    m_saveTap = _funnyFaceCompositeAsset->childByName(u"saveItButton")->on(stage::Events::Tap, [this](stage::Event&) { save(); });
}

void ActivityFunnyFaceScreen::placeCompositeButtons()
{
    const auto& asset = *_funnyFaceCompositeAsset;
    const auto background = asset.childByName(u"background");
    const auto bar = asset.childByName(u"bottomBar");
    const auto retakeButton = asset.child<stage::Container>(u"retakeButton");
    const auto saveButton = asset.child<stage::Container>(u"saveItButton");
    // Scaled first, because the bar's height and the buttons' widths used below are measured after
    // scaling.
    for (const auto& part : { background, bar, std::static_pointer_cast<stage::DisplayObject>(retakeButton),
             std::static_pointer_cast<stage::DisplayObject>(saveButton) })
        part->setScale(appScale);
    // The background stands on the frame and its art runs on to the screen's edges.
    background->setPosition(m_guiFrame.x(), m_guiFrame.y());
    bar->setPosition(m_guiFrame.x(), deviceSize.height() - bar->height());
    // Each button is one target, whatever part of it is tapped.
    retakeButton->setMouseChildren(false);
    saveButton->setMouseChildren(false);
    // The label is set before the row is measured, since its text can change the button's width.
    retakeButton->find<stage::TextField>(u"labelField")->setText(RETAKE_LABEL);
    const double gap = BUTTON_GAP * appScale;
    // Centres the two buttons and their gap as one row. At a scale of 1, a screen 640 wide with
    // two buttons of 200 gives (640 - 417) / 2 = 111.5, and Save starts at 328.5.
    const double left = (deviceSize.width() - (retakeButton->width() + gap + saveButton->width())) / 2;
    const double top = bar->y() - BUTTONS_OVER_BAR * appScale;
    retakeButton->setPosition(left, top);
    saveButton->setPosition(left + retakeButton->width() + gap, top);
}

void ActivityFunnyFaceScreen::buildFrame()
{
    const double padding = PADDING * appScale;
    // Two photos and three margins: 2 * 187 + 3 * 8 = 398 design pixels wide, and 268 + 2 * 8 =
    // 284 high.
    const double frameWidth = (2 * IMAGE_WIDTH + 3 * PADDING) * appScale;
    const double frameHeight = (IMAGE_HEIGHT + 2 * PADDING) * appScale;
    _compositeContainer = PhotoPrint::create(frameWidth, frameHeight);
    _compositeContainer->setName(QStringLiteral("compositeContainer"));
    _compositeContainer->setPosition((deviceSize.width() - frameWidth) / 2, m_guiFrame.y() + FRAME_TOP * appScale);
    _compositeContainer->setMouseChildren(false);

    // The parent's photo (the second, the controller's snapshot 0) at the left,
    // the baby's beside it, both IMAGE_WIDTH wide.
    _adultBitmap = m_pairPhotos[1];
    _babyBitmap = m_pairPhotos[0];
    // One factor, taken from the parent's photo, scales both. At a layout scale of 1, a photo 374
    // pixels wide gets 187 / 374 = 0.5, and the baby's photo then starts at 187 + 8 = 195.
    const double photoScale = IMAGE_WIDTH * appScale / _adultBitmap->width();
    _imageContainer = _compositeContainer->addChild(std::make_shared<stage::Sprite>());
    _imageContainer->setName(QStringLiteral("imageContainer"));
    _imageContainer->setPosition(padding, padding);
    auto adult = _imageContainer->addChild(std::make_shared<stage::Bitmap>(_adultBitmap, true));
    adult->setName(QStringLiteral("adultPhoto"));
    adult->setScale(photoScale);
    auto baby = _imageContainer->addChild(std::make_shared<stage::Bitmap>(_babyBitmap, true));
    baby->setName(QStringLiteral("babyPhoto"));
    baby->setScale(photoScale);
    baby->setX(adult->width() + padding);

    // Belongs to the image group rather than to the frame, so save() draws it into the joined
    // picture.
    _smallFunnyFaces = _imageContainer->addChild(stage::AssetLibrary::create(QStringLiteral("FunnyFacesAsset")));
    _smallFunnyFaces->setName(QStringLiteral("smallFunnyFaces"));
    _smallFunnyFaces->gotoAndStop(_selectedFunnyFace);
    _smallFunnyFaces->setScale(appScale);
    placeDrawingAt(*_smallFunnyFaces, frameWidth / 2 - _smallFunnyFaces->width() / 2, SMALL_FACE_TOP * appScale);
}

void ActivityFunnyFaceScreen::forgetPair()
{
    // The watchers go first, so nothing that happens to the photos afterwards can reach
    // onPairReleased().
    m_pairPixels.clear();
    m_pairPhotos.clear();
}

void ActivityFunnyFaceScreen::retake()
{
    // Must come before the purge below: with the watchers still attached, releasing the photos
    // would be taken for a purge by the navigation.
    forgetPair();
    CameraController& controller = CameraController::getInstance();
    controller.purgeSnapshots();
    controller.purgeThumbnails();
    backToCamera();
}

void ActivityFunnyFaceScreen::onPairReleased()
{
    // The navigation purged the photos (the screen was left for another one):
    // a review or a half-taken pair would show, or save, pixels that are gone.
    forgetPair();
    m_pairReleased = true;
    // This runs inside a photo's change notice, so the rebuild waits for a delayed call. If the
    // screen is in transition by then, the call does nothing and transitionComplete() finds the
    // flag still set.
    stage::TweenEngine::delayedCall(
        0,
        [this] {
            if (m_inPlace && m_pairReleased)
                backToCamera();
        },
        this);
}

void ActivityFunnyFaceScreen::backToCamera()
{
    // Cleared first, so a delayed call still waiting from onPairReleased() does not start the
    // camera a second time.
    m_pairReleased = false;
    forgetPair();
    removeHoldThatPose();
    removeComposite();
    if (_largeFunnyFaces)
        removeChild(_largeFunnyFaces.get());
    _largeFunnyFaces.reset();
    removeBarAndShutter();
    showCameraVideo(CameraController::BACK_CAMERA);
    // Comes last because the face is placed by the bar and is skipped when there is none.
    showLargeFace();
}

void ActivityFunnyFaceScreen::removeComposite()
{
    m_retakeTap.reset();
    m_saveTap.reset();
    // Also drops a save still waiting for its answer, so a late announcement no longer opens the
    // completion screen.
    m_activityDataSaved.reset();
    if (_funnyFaceCompositeAsset)
        removeChild(_funnyFaceCompositeAsset.get());
    if (_compositeContainer)
        removeChild(_compositeContainer.get());
    _funnyFaceCompositeAsset.reset();
    _compositeContainer.reset();
    _imageContainer.reset();
    _smallFunnyFaces.reset();
    _adultBitmap.reset();
    _babyBitmap.reset();
    // Forgotten with the review, so the next pair is joined afresh instead of saving the previous
    // picture.
    m_joinedPicture.reset();
}

void ActivityFunnyFaceScreen::save()
{
    if (!_data || !DataModel::applicationData)
        return;
    CameraController& controller = CameraController::getInstance();
    if (!m_joinedPicture) {
        // The photos and the small face only: the frame's border and shadow stay on the screen.
        const QRectF group = _imageContainer->getBounds(_imageContainer.get());
        // Opaque and filled with white, so the gap between the photos comes out white. At a layout
        // scale of 1 the photos alone span 187 + 8 + 187 = 382 pixels.
        m_joinedPicture = std::make_shared<stage::BitmapData>(wholePixels(group.width()), wholePixels(group.height()), false, 0xFFFFFFFF);
        // The shift moves the group's top-left corner to 0, 0, so parts at negative coordinates
        // are drawn too.
        m_joinedPicture->draw(*_imageContainer, QTransform::fromTranslate(-group.left(), -group.top()), true);
        // Added before the thumbnail is requested, because the thumbnail is made, and later read,
        // by index 0.
        controller.addSnapshot(m_joinedPicture);
        controller.createSnapshotThumbnail(0, THUMBNAIL_WIDTH);
    }
    // A save that fails announces nothing, and a later tap listens afresh.
    m_activityDataSaved = EventController::getInstance().on(ApplicationEvent::ACTIVITY_DATA_SAVED, [this](stage::Event&) {
        m_activityDataSaved.reset();
        ViewRequests::showScreen(DataModel::ACTIVITY_COMPLETE, _data);
    });
    // Called after the listener is in place, so an announcement made during the call itself is not
    // missed.
    DataModel::applicationData->saveActivityData(*_data, { .image = m_joinedPicture, .thumbnail = controller.getThumbnail(0) });
}

void ActivityFunnyFaceScreen::leaveWhenInPlace()
{
    // Remembered even when the request is sent at once; during a transition transitionComplete()
    // sends it instead.
    m_leaving = true;
    if (m_inPlace)
        ViewRequests::send(ViewEvent::SHOW_PREVIOUS_SCREEN);
}

void ActivityFunnyFaceScreen::transitionComplete()
{
    m_inPlace = true;
    // Leaving takes precedence over restarting, so a screen without a camera does not try to open
    // it again. Otherwise the camera returns if the pair was released or the video has stopped.
    if (m_leaving)
        ViewRequests::send(ViewEvent::SHOW_PREVIOUS_SCREEN);
    else if (m_pairReleased || cameraStopped())
        backToCamera();
}

void ActivityFunnyFaceScreen::transitionStart()
{
    // From here until transitionComplete(), leaving and restarting are only noted, not carried
    // out.
    m_inPlace = false;
    // Whoever comes back here comes back from a screen whose leaving purges the
    // photos: the pair starts again then, with the camera.
    ActivityCameraScreen::transitionStart();
}

void ActivityFunnyFaceScreen::dispose()
{
    m_unavailable.reset();
    // The watchers must be gone before the photos are disposed below, or each disposal would ask
    // for a restart of a closing screen.
    forgetPair();
    m_activityDataSaved.reset();
    m_retakeTap.reset();
    m_saveTap.reset();
    removeHoldThatPose();
    // The pair's pixels go now; the navigation purges the rest of the controller's photos.
    for (const auto& photo : { _adultBitmap, _babyBitmap })
        if (photo)
            photo->dispose();
    _largeFunnyFaces.reset();
    // Follows the loop above, since it clears the two photo pointers. The joined picture is only
    // let go here, not disposed, because save() has handed it on.
    removeComposite();
    ActivityCameraScreen::dispose();
}
