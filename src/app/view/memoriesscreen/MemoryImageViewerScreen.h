#pragma once

#include "app/model/data/activity/CompletedActivityData.h"
#include "app/view/ScreenBase.h"
#include "stage/display/Forward.h"
#include "stage/display/MovieClip.h"
#include "stage/display/Sprite.h"

#include <memory>
#include <vector>

// The full photo of one memory, in a white print fitted to the screen, above a
// bar with Delete and Share. Delete asks first, then removes the photo (the
// memory stays) and goes back to the timeline; Share posts the photo on
// Facebook without a message. The photo is read once the screen has slid in.
class MemoryImageViewerScreen : public ScreenBase {
public:
    // Design pixels.
    static constexpr double FRAME_BORDER = 5;
    static constexpr double FIT_MARGIN = 38;

    static inline const QString DELETE_FAILED_HEADER = QStringLiteral("Oops!");
    static inline const QString DELETE_FAILED_TEXT = QStringLiteral("Your photo could not be deleted. Please try again.");

    explicit MemoryImageViewerScreen(std::shared_ptr<CompletedActivityData> data);
    ~MemoryImageViewerScreen() override;

    void onAdded() override;
    void transitionComplete() override;
    void dispose() override;

    const std::shared_ptr<CompletedActivityData>& data() const { return _data; }
    // Null until built and after dispose.
    const std::shared_ptr<stage::MovieClip>& footer() const { return _footer; }
    // Null until the photo is there (and when it cannot be read).
    const std::shared_ptr<stage::BitmapData>& image() const { return _image; }
    const std::shared_ptr<stage::Sprite>& imageContainer() const { return _imageContainer; }
    bool isWaitingForImage() const { return static_cast<bool>(m_imageAssetsReady); }

private:
    void onImageAssetsReady();
    void showPhoto();
    void askToDelete();
    void deletePhoto();
    void share();
    void postPhoto();

    std::shared_ptr<CompletedActivityData> _data;
    std::shared_ptr<stage::MovieClip> _background;
    std::shared_ptr<stage::MovieClip> _footer;
    std::shared_ptr<stage::BitmapData> _image;
    std::shared_ptr<stage::Sprite> _imageContainer;
    bool m_imageRequested = false;

    stage::Subscription m_imageAssetsReady;
    stage::Subscription m_facebookAuthenticated;
    std::vector<stage::Subscription> m_buttonTaps;
};
