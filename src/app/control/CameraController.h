#pragma once

#include "stage/display/BitmapData.h"
#include "stage/display/Video.h"
#include "stage/media/Forward.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

// The device camera as a live view, and the photos of the run in progress:
// snapshots (newest first) and the thumbnails made from them, held until they
// are purged. The getters hand out the stored bitmaps themselves, not copies;
// purging releases their pixels.
class CameraController {
    class SingletonEnforcer;

public:
    static constexpr int DEFAULT_WIDTH = 480;
    static constexpr int DEFAULT_HEIGHT = 800;
    static constexpr int BACK_CAMERA = 0;
    static constexpr int FRONT_CAMERA = 1;
    // The developer's line when no camera could be opened.
    static inline const QString CAMERA_NOT_FOUND = QStringLiteral("Camera not found.");

    static CameraController& getInstance();
    // Only getInstance holds the token; any other construction throws
    // std::logic_error("You cannot instantiate this class.").
    explicit CameraController(const SingletonEnforcer* token);
    ~CameraController();
    CameraController(const CameraController&) = delete;
    CameraController& operator=(const CameraController&) = delete;

    // How many cameras the device lists.
    int availableCameras() const;
    // How many snapshots are held.
    int totalSnapshopts() const;

    // Opens a camera and returns its live view, standing upright over a portrait
    // area of width x height from its top-left corner. With more than one camera,
    // 0 opens the camera "0" (the back one) and any other name the camera "1" (the
    // front one); with one camera, that camera. The picture is turned by where
    // the device says the opened camera looks (a camera of no known position as
    // a back one), since devices list their cameras in an order of their own.
    // Null, with the debug line "Camera not found.", when no camera could be
    // opened. A camera that fails later tells the listeners of camera()->onFailure.
    std::shared_ptr<stage::Video> getVideo(int cameraName = BACK_CAMERA, double width = DEFAULT_WIDTH, double height = DEFAULT_HEIGHT);
    // Stops the camera and forgets it and its live view.
    void disposeVideo();
    const std::shared_ptr<stage::Camera>& camera() const { return _camera; }
    const std::shared_ptr<stage::Video>& video() const { return _cameraVideo; }
    // 0 while the live view shows the back camera, 1 for the front one.
    int cameraPosition() const { return _cameraPosition; }

    // The upright live picture at imageWidth x imageHeight (the view's own size
    // when either is 0): scaled to cover it and cut about its centre, so it
    // keeps its proportions; opaque, black where the camera has drawn nothing
    // yet; stored as snapshot 0. Null without a live view.
    std::shared_ptr<stage::BitmapData> takeSnapshot(int imageWidth = 0, int imageHeight = 0);
    // Stores a picture made elsewhere as snapshot 0.
    void addSnapshot(std::shared_ptr<stage::BitmapData> bitmap);
    // The stored bitmap, or null past the end of the list or without one.
    std::shared_ptr<stage::BitmapData> getSnapshot(int index) const;
    std::shared_ptr<stage::BitmapData> getThumbnail(int index) const;
    // Makes snapshot index into a thumbnail thumbWidth wide (its height in
    // proportion, cut to whole pixels), stores it as thumbnail index and returns
    // it; null when there is no snapshot at index.
    std::shared_ptr<stage::BitmapData> createSnapshotThumbnail(int index, int thumbWidth);
    // A new opaque width x height image holding bitmap stretched to it, without smoothing.
    static std::shared_ptr<stage::BitmapData> scaleImage(const stage::BitmapData& bitmap, int width, int height);

    // Release and forget every snapshot, or every thumbnail; nothing happens
    // without a list. Purging thumbnails then announces "camera_thumbnails_removed".
    void purgeSnapshots();
    void purgeThumbnails();

private:
    using BitmapList = std::vector<std::shared_ptr<stage::BitmapData>>;
    static std::shared_ptr<stage::BitmapData> at(const std::optional<BitmapList>& list, int index);
    static void release(std::optional<BitmapList>& list);

    static const SingletonEnforcer s_token;

    std::shared_ptr<stage::Camera> _camera;
    std::shared_ptr<stage::Video> _cameraVideo;
    int _cameraPosition = BACK_CAMERA;
    std::optional<BitmapList> _snapshots;
    // By the index of the snapshot each was made from; a gap is null.
    std::optional<BitmapList> _thumbnails;
};
