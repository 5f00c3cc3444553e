#pragma once

#include "app/view/activity/ActivityCameraScreen.h"

#include <QStringList>

// The funny-face activity: a face to copy over the camera's live picture, a
// photo of the baby with the back camera, a pause while the front camera starts
// (so the parent can hold the pose), a photo of the parent, and the two side by
// side with a small copy of the face. Retake takes the pair again with the same
// face; Save records the run with the joined picture as its photo and opens the
// completion screen.
//
// The screen counts the pair's photos itself, not the controller's snapshots:
// photos an earlier screen left with the controller are never taken for this
// pair's. The camera is off while the screen is away; when it comes back (the
// navigation has purged the photos by then) the pair starts again.
class ActivityFunnyFaceScreen : public ActivityCameraScreen {
public:
    // The faces, each also a frame label of FunnyFacesAsset.
    static const QStringList& FUNNY_FACES();
    // Design pixels: each photo's width in the joined picture, the height the frame
    // allows for it, and the margin around and between the photos.
    static constexpr double IMAGE_WIDTH = 187;
    static constexpr double IMAGE_HEIGHT = 268;
    static constexpr double PADDING = 8;
    // The large face over the live picture: its scale over the layout's, and its
    // distance from the frame's left and above the bar.
    static constexpr double LARGE_FACE_SCALE = 1.27;
    static constexpr double LARGE_FACE_MARGIN = 20;
    // The pause between the photos, and how long the tint and the message take to come and go.
    static constexpr double HOLD_POSE_MS = 5000;
    static constexpr double HOLD_POSE_FADE_SECONDS = 0.5;
    static constexpr double TINT_ALPHA = 0.8;
    // The review: the frame's top, the buttons' gap and how far they stand above the bar.
    static constexpr double FRAME_TOP = 350;
    static constexpr double BUTTON_GAP = 17;
    static constexpr double BUTTONS_OVER_BAR = 10;
    // The small face's top in the image group.
    static constexpr double SMALL_FACE_TOP = 14;
    // The thumbnail of the joined picture, in screen pixels.
    static constexpr int THUMBNAIL_WIDTH = 192;
    static inline const QString RETAKE_LABEL = QStringLiteral("Retake");

    explicit ActivityFunnyFaceScreen(std::shared_ptr<ActivityData> data = nullptr);
    ~ActivityFunnyFaceScreen() override;

    // One of the faces, each as likely.
    static QString chooseFunnyFace();

    void onAdded() override;
    // The pair's photos; a third photo of the screen's, or one after the pair, does nothing more.
    void onCaptureImage() override;
    void transitionComplete() override;
    void transitionStart() override;
    // Releases the pair's pixels when they were shown; the navigation purges the controller after.
    void dispose() override;

    const QString& selectedFunnyFace() const { return _selectedFunnyFace; }
    const std::shared_ptr<stage::MovieClip>& largeFunnyFaces() const { return _largeFunnyFaces; }
    const std::shared_ptr<stage::Sprite>& tint() const { return _tint; }
    const std::shared_ptr<stage::MovieClip>& holdPoseAsset() const { return _holdPoseAsset; }
    const std::shared_ptr<stage::MovieClip>& funnyFaceCompositeAsset() const { return _funnyFaceCompositeAsset; }
    const std::shared_ptr<stage::Sprite>& compositeContainer() const { return _compositeContainer; }
    const std::shared_ptr<stage::Sprite>& imageContainer() const { return _imageContainer; }
    const std::shared_ptr<stage::MovieClip>& smallFunnyFaces() const { return _smallFunnyFaces; }
    const std::shared_ptr<stage::BitmapData>& adultBitmap() const { return _adultBitmap; }
    const std::shared_ptr<stage::BitmapData>& babyBitmap() const { return _babyBitmap; }

private:
    void showLargeFace();
    void holdThatPose();
    void endHoldThatPose();
    // Ends the pause at once.
    void removeHoldThatPose();
    void showComposite();
    void placeCompositeButtons();
    void buildFrame();
    void forgetPair();
    void retake();
    void backToCamera();
    void removeComposite();
    void onPairReleased();
    void save();
    void leaveWhenInPlace();

    QString _selectedFunnyFace;
    std::shared_ptr<stage::MovieClip> _largeFunnyFaces;
    std::shared_ptr<stage::Sprite> _tint;
    std::shared_ptr<stage::MovieClip> _holdPoseAsset;
    std::shared_ptr<stage::MovieClip> _funnyFaceCompositeAsset;
    std::shared_ptr<stage::Sprite> _compositeContainer;
    std::shared_ptr<stage::Sprite> _imageContainer;
    std::shared_ptr<stage::MovieClip> _smallFunnyFaces;
    std::shared_ptr<stage::BitmapData> _adultBitmap;
    std::shared_ptr<stage::BitmapData> _babyBitmap;
    // The joined picture once Save has made it: a save tapped again sends the same one.
    std::shared_ptr<stage::BitmapData> m_joinedPicture;

    // The photos of the pair being taken (the controller's snapshots), the baby's first.
    std::vector<std::shared_ptr<stage::BitmapData>> m_pairPhotos;
    bool m_inPlace = false;
    // No camera could be opened: the screen goes back as soon as it stands still.
    bool m_leaving = false;
    // The pair's pixels were released under the review (the navigation purged
    // the photos): the camera comes back once the screen is in place.
    bool m_pairReleased = false;
    stage::Subscription m_unavailable;
    stage::Subscription m_retakeTap;
    stage::Subscription m_saveTap;
    // The pair's photos, watched for their pixels going.
    std::vector<stage::Subscription> m_pairPixels;
    stage::Subscription m_activityDataSaved;
};
