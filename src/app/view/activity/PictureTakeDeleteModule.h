#pragma once

#include "app/model/data/activity/ActivityData.h"
#include "stage/display/Bitmap.h"
#include "stage/display/MovieClip.h"
#include "stage/display/Sprite.h"

#include <memory>

// The photo area of an activity run: a take-photo button while the camera
// controller holds no photo, or the photo's thumbnail in a frame with a delete
// button beside it. It is built by its constructor, so that its owner can lay
// it out by its size before placing it, and announces "saved_activity_asset_ready"
// on the bus once built. Reports on itself "show_camera" (a ViewEvent without
// data) when the take-photo button is tapped; the owner then opens the camera.
// Delete asks first; confirming drops the controller's photos (files of a run
// already saved stay) and goes back to the take-photo button.
class PictureTakeDeleteModule : public stage::Sprite {
public:
    // Thumbnail widths in design pixels: an ordinary activity's, and an applet's.
    static constexpr double THUMBNAIL_WIDTH = 133;
    static constexpr double APPLET_THUMBNAIL_WIDTH = 192;
    // Where the picture stands in its frame, and the frame's margin round it, in design pixels.
    static constexpr double PICTURE_INSET = 5;
    static constexpr double DELETE_BUTTON_GAP = 10;
    static inline const QString DELETE_LABEL = QStringLiteral("Delete");
    static inline const QString CANCEL_LABEL = QStringLiteral("Cancel");

    explicit PictureTakeDeleteModule(std::shared_ptr<ActivityData> activityData);
    ~PictureTakeDeleteModule() override;

    // Shows the controller's thumbnail 0 (making it from snapshot 0 when there
    // is none yet), or the take-photo button when there is no photo.
    void getPicture();
    // Back to the take-photo button; callable any number of times.
    void disableDeleteButton();
    // Removes the tap handlers, the picture and the asset.
    void dispose();

    // The thumbnail shown, or null in the take-photo state.
    const std::shared_ptr<stage::BitmapData>& pictureBitmap() const { return _pictureBitmap; }
    const std::shared_ptr<stage::Bitmap>& picture() const { return m_picture; }
    const std::shared_ptr<stage::MovieClip>& asset() const { return m_asset; }
    // Where what it shows stands in targetSpace: the framed photo with its
    // button, or the take-photo button. Its bounds count the hidden one too.
    QRectF shownBounds(const stage::DisplayObject* targetSpace) const;

private:
    void showPicture();
    void showTakeButton();
    void askToDelete();
    void confirmDelete();

    std::shared_ptr<ActivityData> _data;
    bool _isApplet;
    std::shared_ptr<stage::BitmapData> _pictureBitmap;
    std::shared_ptr<stage::Bitmap> m_picture;
    std::shared_ptr<stage::MovieClip> m_asset;
    std::shared_ptr<stage::Sprite> m_takeContainer;
    std::shared_ptr<stage::Sprite> m_deleteContainer;
    std::shared_ptr<stage::Sprite> m_takeButton;
    std::shared_ptr<stage::Sprite> m_deleteButton;
    std::shared_ptr<stage::Sprite> m_frame;
    stage::Subscription m_takeTap;
    stage::Subscription m_deleteTap;
};
