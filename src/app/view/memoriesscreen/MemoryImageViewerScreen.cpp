/*
 * Builds a photo viewer in stages, because the photo arrives by event. onAdded puts up the
 * background and the footer; transitionComplete then asks the data model for the photo, and the
 * ready event leads through onImageAssetsReady to showPhoto, which lays out the print. The
 * footer's taps start two further chains: askToDelete opens a dialog whose button runs
 * deletePhoto, and share waits for the Facebook login before postPhoto runs. The waits are held as
 * subscription members, and dispose drops them before it takes the display apart.
 */
#include "app/view/memoriesscreen/MemoryImageViewerScreen.h"

#include "app/Main.h"
#include "app/control/EventController.h"
#include "app/control/ViewRequests.h"
#include "app/events/ApplicationEvent.h"
#include "app/events/ViewEvent.h"
#include "app/model/DataModel.h"
#include "app/model/business/FacebookDelegate.h"
#include "app/model/data/ApplicationData.h"
#include "app/view/PhotoPrint.h"
#include "app/view/modal/ModalWindow.h"
#include "stage/assets/AssetLibrary.h"
#include "stage/display/Bitmap.h"
#include "stage/display/BitmapData.h"
#include "stage/display/Stage.h"

#include <algorithm>
#include <cmath>

namespace {
}

MemoryImageViewerScreen::MemoryImageViewerScreen(std::shared_ptr<CompletedActivityData> data)
    : ScreenBase(DataModel::MEMORY_IMAGE_VIEWER_SCREEN)
    , _data(std::move(data))
{
    setClassName(QStringLiteral("MemoryImageViewerScreen"));
}

MemoryImageViewerScreen::~MemoryImageViewerScreen() = default;

void MemoryImageViewerScreen::onAdded()
{
    ScreenBase::onAdded();
    _background = addChild(stage::AssetLibrary::create(QStringLiteral("ActivitiesViewBackground")));
    Main::placeBackground(*_background);

    _footer = addChild(stage::AssetLibrary::create(QStringLiteral("MemoryImageViewFooterAsset")));
    _footer->setScale(appScale);
    // On the frame across, its bar running on to the edges; along the screen's bottom.
    const double barHeight = _footer->childByName(u"background")->height() * appScale;
    // The bar's height is in the asset's own units, hence the factor appScale: a bar 60 high at
    // scale 2 on a screen 1000 high puts the footer at y 880.
    _footer->setPosition(m_guiFrame.x(), deviceSize.height() - barHeight);
    m_buttonTaps.push_back(_footer->childByName(u"deleteButton")->on(stage::Events::Tap, [this](stage::Event&) { askToDelete(); }));
    m_buttonTaps.push_back(_footer->childByName(u"shareButton")->on(stage::Events::Tap, [this](stage::Event&) { share(); }));
}

void MemoryImageViewerScreen::transitionComplete()
{
    // Read after the slide, so that decoding a large photo cannot hold it up.
    if (m_imageRequested || !_data)
        return;
    // Set before the request, so that a repeated call returns early and the photo is asked for
    // once.
    m_imageRequested = true;
    // Subscribed before the request, so that an answer sent from within getImageAssets would still
    // be heard.
    m_imageAssetsReady = EventController::getInstance().on(ApplicationEvent::IMAGE_ASSETS_READY, [this](stage::Event&) { onImageAssetsReady(); });
    DataModel::applicationData->getImageAssets({ _data->imageAssetPath });
}

void MemoryImageViewerScreen::onImageAssetsReady()
{
    // Ends the wait even if the photo turns out null; isWaitingForImage() reads this subscription.
    m_imageAssetsReady.reset();
    const QImage photo = DataModel::applicationData->imageAsset(_data->imageAssetPath);
    if (photo.isNull())
        return; // no photo and no frame; Delete still works
    _image = std::make_shared<stage::BitmapData>(photo);
    showPhoto();
}

void MemoryImageViewerScreen::showPhoto()
{
    const double border = FRAME_BORDER * appScale;
    // The border is added on both sides: a 600 by 400 photo with a border of 10 gets a 620 by 420
    // print, with the photo at (10, 10).
    _imageContainer = PhotoPrint::create(_image->width() + 2 * border, _image->height() + 2 * border);
    _imageContainer->setName(QStringLiteral("imageContainer"));
    auto photo = _imageContainer->addChild(std::make_shared<stage::Bitmap>(_image, true));
    photo->setName(QStringLiteral("photo"));
    photo->setPosition(border, border);

    // The photo itself, not its print, fits a square as wide as the screen less the margin.
    const double side = std::floor(deviceSize.width() - FIT_MARGIN * appScale);
    // The smaller ratio wins, so that both sides fit: with side 600, a 1200 by 800 photo gives 0.5
    // and 0.75, and is shown at 0.5 as 600 by 400. The ratio may exceed 1, so a small photo is
    // enlarged. The border is scaled along with it.
    _imageContainer->setScale(std::min(side / _image->width(), side / _image->height()));
    // Must follow setScale, as the centring needs the print's final size.
    _imageContainer->setPosition((deviceSize.width() - _imageContainer->width()) / 2, (deviceSize.height() - _imageContainer->height()) / 2);
    // Below the bar, so that nothing is drawn over its buttons.
    addChildAt(_imageContainer, childIndex(_footer.get()));
}

void MemoryImageViewerScreen::askToDelete()
{
    auto remove = std::make_shared<ModalButton>(QStringLiteral("Delete"), [this] { deletePhoto(); }, ModalButton::DELETE_BUTTON);
    // With an empty callback, ModalButton itself asks for the dialog to be closed.
    auto cancel = std::make_shared<ModalButton>(QStringLiteral("Cancel"), std::function<void()>(), ModalButton::CANCEL_BUTTON);
    ViewRequests::send(ViewEvent::DISPLAY_MODAL_WINDOW, std::make_shared<ModalWindow>(QString(), QString(), ModalButtonList { remove, cancel }));
}

void MemoryImageViewerScreen::deletePhoto()
{
    // A button that has a callback does not close its dialog, so it is done here, before a failure
    // notice may open.
    ViewRequests::send(ViewEvent::CLOSE_MODAL_WINDOW);
    if (!DataModel::applicationData->deleteImageByDateCompleted(_data->dateCompleted)) {
        // Nothing was deleted: the photo stays, and the parent may try again.
        ViewRequests::send(ViewEvent::DISPLAY_MODAL_WINDOW,
            std::make_shared<ModalWindow>(DELETE_FAILED_HEADER, DELETE_FAILED_TEXT,
                ModalButtonList { std::make_shared<ModalButton>(QStringLiteral("Okay"), std::function<void()>(), ModalButton::CANCEL_BUTTON) }));
        // Skips the way back, so the screen stays open under the notice.
        return;
    }
    ViewRequests::send(ViewEvent::SHOW_PREVIOUS_SCREEN);
}

void MemoryImageViewerScreen::share()
{
    stage::Stage* surface = stage();
    if (!surface)
        return;
    // Subscribed before initFacebook, so that a login completed at once still leads to postPhoto.
    m_facebookAuthenticated
        = EventController::getInstance().on(ApplicationEvent::FACEBOOK_AUTHENTICATION_COMPLETE, [this](stage::Event&) { postPhoto(); });
    FacebookDelegate::getInstance().initFacebook(*surface);
}

void MemoryImageViewerScreen::postPhoto()
{
    // One post for one login: a later authentication event posts nothing until Share is tapped
    // again.
    m_facebookAuthenticated.reset();
    // The photo alone, without a message; before the photo is there, an empty status.
    FacebookPostData post;
    post.image = _image;
    FacebookDelegate::getInstance().post(post);
}

void MemoryImageViewerScreen::dispose()
{
    // Hooks and subscriptions end first, so that no handler meets a half-dismantled screen.
    endLifecycleHooks();
    m_imageAssetsReady.reset();
    m_facebookAuthenticated.reset();
    m_buttonTaps.clear();
    if (_imageContainer) {
        _imageContainer->removeChildren();
        removeChild(_imageContainer.get());
    }
    if (_background)
        removeChild(_background.get());
    if (_footer)
        removeChild(_footer.get());
    // The pointers are let go only now, since the removals above still need them. With _data gone
    // too, a late transitionComplete returns at once.
    _imageContainer.reset();
    _image.reset();
    _background.reset();
    _footer.reset();
    _data.reset();
}
