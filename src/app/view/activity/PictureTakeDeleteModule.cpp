/*
 * Switches one asset between two states: a take button while the camera controller has no picture,
 * and a framed thumbnail with a delete button once it has one. getPicture asks the controller and
 * picks the state; showPicture and showTakeButton each wire their own button and drop the other's
 * tap. The camera is not opened here: the tap sends SHOW_CAMERA on the module for its owner to
 * handle. Deleting goes through a modal window, then purges the controller's pictures and returns
 * to the take button.
 */
#include "app/view/activity/PictureTakeDeleteModule.h"

#include "app/Main.h"
#include "app/control/CameraController.h"
#include "app/control/ViewRequests.h"
#include "app/events/ViewEvent.h"
#include "app/util/AppLog.h"
#include "app/view/modal/ModalWindow.h"
#include "stage/assets/AssetLibrary.h"

#include <cmath>

namespace {
}

// A null record is accepted and counts as an ordinary activity, which decides the thumbnail width
// in getPicture.
PictureTakeDeleteModule::PictureTakeDeleteModule(std::shared_ptr<ActivityData> activityData)
    : _data(std::move(activityData))
    , _isApplet(_data && _data->isApplet)
{
    setClassName(QStringLiteral("PictureTakeDeleteModule"));
    m_asset = stage::AssetLibrary::create(QStringLiteral("PictureTakeDeleteModuleAsset"));
    m_asset->setScale(Main::appScale);
    m_takeContainer = m_asset->child<stage::Sprite>(u"pictureTakeContainer");
    m_deleteContainer = m_asset->child<stage::Sprite>(u"pictureDeleteContainer");
    m_takeButton = m_takeContainer->child<stage::Sprite>(u"takePicBtn");
    m_deleteButton = m_deleteContainer->child<stage::Sprite>(u"deletePicBtn");
    m_frame = m_deleteContainer->child<stage::Sprite>(u"frame");
    // Each button is one target, whatever part of it is tapped.
    m_takeButton->setMouseChildren(false);
    m_deleteButton->setMouseChildren(false);
    // Needs the containers, buttons and frame looked up above, because it shows one of the two
    // states at once.
    getPicture();
    addChild(m_asset);
    ViewRequests::send(ViewEvent::SAVED_ACTIVITY_ASSET_READY);
}

PictureTakeDeleteModule::~PictureTakeDeleteModule() = default;

void PictureTakeDeleteModule::getPicture()
{
    CameraController& controller = CameraController::getInstance();
    // An existing thumbnail is used as it is; one is made from the snapshot only when there is
    // none. The owner can call this again after a new photo to refresh the view.
    _pictureBitmap = controller.getThumbnail(0);
    if (!_pictureBitmap) {
        const double width = _isApplet ? APPLET_THUMBNAIL_WIDTH : THUMBNAIL_WIDTH;
        // The width is turned from design pixels into whole screen pixels: 101 at scale 1.5 gives
        // 151.5, rounded down to 151.
        _pictureBitmap = controller.createSnapshotThumbnail(0, static_cast<int>(std::floor(width * Main::appScale)));
        if (!_pictureBitmap)
            stage::Log::debug(appLog(), QStringLiteral("no photo to show: the camera holds no snapshot"));
    }
    if (_pictureBitmap)
        showPicture();
    else
        showTakeButton();
}

QRectF PictureTakeDeleteModule::shownBounds(const stage::DisplayObject* targetSpace) const
{
    if (!m_asset)
        return {};
    // Measures the container on show, going by the visibility that showPicture and showTakeButton
    // set.
    return (m_deleteContainer->visible() ? m_deleteContainer : m_takeContainer)->getBounds(targetSpace);
}

void PictureTakeDeleteModule::showPicture()
{
    m_takeContainer->setVisible(false);
    m_deleteContainer->setVisible(true);
    // A repeated call replaces the earlier picture instead of stacking a second one on it.
    if (m_picture)
        m_deleteContainer->removeChild(m_picture.get());
    // One pixel of the picture to one pixel of the screen, inside the scaled asset.
    m_picture = std::make_shared<stage::Bitmap>(_pictureBitmap);
    m_picture->setName(QStringLiteral("picture"));
    m_picture->setScale(1 / Main::appScale);
    m_picture->setPosition(PICTURE_INSET, PICTURE_INSET);
    m_deleteContainer->addChild(m_picture);
    // Sizes here are in the container's own units. At scale 2 a bitmap 300 pixels wide measures
    // 150, and the frame adds the inset on both sides.
    m_frame->setWidth(m_picture->width() + 2 * PICTURE_INSET);
    m_frame->setHeight(m_picture->height() + 2 * PICTURE_INSET);
    const QRectF frame = m_frame->getBounds(m_deleteContainer.get());
    const QRectF button = m_deleteButton->getBounds(m_deleteContainer.get());
    // Moves the button by the distance between edges, since its art need not start at its own x.
    // With x 10, left edge 8, frame right edge 160 and a gap of 5, x becomes 167 and the left edge
    // lands on 165. The lower edges are aligned the same way. Bounds are read afresh, so repeated
    // calls do not add up.
    m_deleteButton->setPosition(m_deleteButton->x() + frame.right() + DELETE_BUTTON_GAP - button.left(),
        m_deleteButton->y() + frame.bottom() - button.bottom());
    m_takeTap.reset();
    m_deleteTap = m_deleteButton->on(stage::Events::Tap, [this](stage::Event&) { askToDelete(); });
}

void PictureTakeDeleteModule::showTakeButton()
{
    m_deleteContainer->setVisible(false);
    m_takeContainer->setVisible(true);
    m_deleteTap.reset();
    m_takeTap = m_takeButton->on(stage::Events::Tap, [this](stage::Event&) {
        ViewEvent show(ViewEvent::SHOW_CAMERA);
        dispatchEvent(show);
    });
}

void PictureTakeDeleteModule::askToDelete()
{
    // The window may outlive this module, so its button holds only a weak pointer; once the module
    // is gone the tap does nothing.
    std::weak_ptr<stage::DisplayObject> self = weak_from_this();
    auto remove = std::make_shared<ModalButton>(
        DELETE_LABEL,
        [self] {
            if (auto module = std::static_pointer_cast<PictureTakeDeleteModule>(self.lock()))
                module->confirmDelete();
        },
        ModalButton::DELETE_BUTTON);
    // No callback of its own: the tap just closes the window.
    auto cancel = std::make_shared<ModalButton>(CANCEL_LABEL, std::function<void()>(), ModalButton::CANCEL_BUTTON);
    ViewRequests::send(ViewEvent::DISPLAY_MODAL_WINDOW, std::make_shared<ModalWindow>(QString(), QString(), ModalButtonList { remove, cancel }));
}

void PictureTakeDeleteModule::confirmDelete()
{
    CameraController& controller = CameraController::getInstance();
    // Both must go: with the snapshot left behind, the next getPicture would make a new thumbnail
    // from it.
    controller.purgeSnapshots();
    controller.purgeThumbnails();
    disableDeleteButton();
    ViewRequests::send(ViewEvent::CLOSE_MODAL_WINDOW);
}

// Resets only the view; the controller's pictures are not touched. That lets the owner call it
// when the thumbnails were purged elsewhere, and a second call just shows the take button again.
void PictureTakeDeleteModule::disableDeleteButton()
{
    if (!m_asset)
        return;
    if (m_picture) {
        m_deleteContainer->removeChild(m_picture.get());
        m_picture.reset();
    }
    _pictureBitmap.reset();
    showTakeButton();
}

void PictureTakeDeleteModule::dispose()
{
    m_takeTap.reset();
    m_deleteTap.reset();
    if (m_picture && m_deleteContainer)
        m_deleteContainer->removeChild(m_picture.get());
    m_picture.reset();
    // The pixels are the controller's thumbnail, which the navigation purges with the screen.
    _pictureBitmap.reset();
    if (m_asset)
        removeChild(m_asset.get());
    // A null m_asset marks the module as disposed: shownBounds and disableDeleteButton check it
    // before they use the containers.
    m_asset.reset();
    m_takeContainer.reset();
    m_deleteContainer.reset();
    m_takeButton.reset();
    m_deleteButton.reset();
    m_frame.reset();
    _data.reset();
}
