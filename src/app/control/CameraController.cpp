#include "app/control/CameraController.h"

#include "app/control/EventController.h"
#include "app/events/ViewEvent.h"
#include "app/util/AppLog.h"
#include "app/util/TrackingManager.h"
#include "stage/media/CameraProvider.h"
#include "stage/media/Cameras.h"

#include <QPainter>
#include <algorithm>
#include <stdexcept>

class CameraController::SingletonEnforcer { };

const CameraController::SingletonEnforcer CameraController::s_token;

namespace {
// Frames at half the screen's resolution each way, at 15 a second, at the best quality.
constexpr double FRAME_SCALE = 0.5;
constexpr double FRAME_RATE = 15;
constexpr int BEST_QUALITY = 100;
constexpr int NO_BANDWIDTH_LIMIT = 0;
constexpr std::uint32_t OPAQUE_BLACK = 0xFF000000;
}

CameraController::CameraController(const SingletonEnforcer* token)
{
    if (token != &s_token)
        throw std::logic_error("You cannot instantiate this class.");
}

CameraController::~CameraController() = default;

CameraController& CameraController::getInstance()
{
    static CameraController instance(&s_token);
    return instance;
}

int CameraController::availableCameras() const
{
    return stage::Cameras::provider()->count();
}

int CameraController::totalSnapshopts() const
{
    return _snapshots ? static_cast<int>(_snapshots->size()) : 0;
}

std::shared_ptr<stage::Video> CameraController::getVideo(int cameraName, double width, double height)
{
    disposeVideo();
    const auto provider = stage::Cameras::provider();
    std::shared_ptr<stage::Camera> camera = provider->count() > 1
        ? provider->cameraNamed(cameraName == BACK_CAMERA ? QStringLiteral("0") : QStringLiteral("1"))
        : provider->defaultCamera();
    if (camera) {
        // The sensor's picture is landscape: the area's long side across.
        camera->setMode(qRound(height * FRAME_SCALE), qRound(width * FRAME_SCALE), FRAME_RATE);
        camera->setQuality(NO_BANDWIDTH_LIMIT, BEST_QUALITY);
        camera->start();
        if (camera->failed()) {
            camera->stop();
            camera.reset();
        }
    }
    if (!camera) {
        stage::Log::debug(appLog(), CAMERA_NOT_FOUND);
        return nullptr;
    }
    _camera = std::move(camera);
    // The shell hands the frames over laid as this camera's sensor lies.
    _cameraPosition = _camera->position() == stage::CameraPosition::Front ? FRONT_CAMERA : BACK_CAMERA;
    _cameraVideo = std::make_shared<stage::Video>(height, width);
    _cameraVideo->attachCamera(_camera);
    // Upright over the area from its top-left corner: the front camera's picture
    // turns anticlockwise and comes down by its height, the back camera's turns
    // clockwise and moves right by its width.
    if (_cameraPosition == FRONT_CAMERA) {
        _cameraVideo->setRotation(-90);
        _cameraVideo->setY(height);
    } else {
        _cameraVideo->setRotation(90);
        _cameraVideo->setX(width);
    }
    return _cameraVideo;
}

void CameraController::disposeVideo()
{
    if (_cameraVideo)
        _cameraVideo->attachCamera(nullptr);
    // A camera left running would keep the device's camera (and its light) on.
    if (_camera)
        _camera->stop();
    _cameraVideo.reset();
    _camera.reset();
}

std::shared_ptr<stage::BitmapData> CameraController::takeSnapshot(int imageWidth, int imageHeight)
{
    if (!_cameraVideo)
        return nullptr;
    // The view's size on the screen (it stands upright) and the landscape picture's own rectangle.
    const double viewWidth = _cameraVideo->width();
    const double viewHeight = _cameraVideo->height();
    const QRectF picture(0, 0, viewHeight, viewWidth);
    const bool sized = imageWidth > 0 && imageHeight > 0;
    const QSizeF image = sized ? QSizeF(imageWidth, imageHeight) : QSizeF(viewWidth, viewHeight);
    // A photo of another shape than the screen's (a tall phone's, the funny
    // faces') is the middle of the picture at one scale: stretched, a round
    // face would come out oval.
    const double scale = std::max(image.width() / viewWidth, image.height() / viewHeight);
    // The picture's centre to the origin, a quarter turn upright, then to the photo's centre.
    const QTransform matrix = QTransform::fromTranslate(-viewHeight / 2, -viewWidth / 2)
        * QTransform().rotate(_cameraPosition == FRONT_CAMERA ? -90 : 90) * QTransform::fromScale(scale, scale)
        * QTransform::fromTranslate(image.width() / 2, image.height() / 2);
    auto snapshot = std::make_shared<stage::BitmapData>(qRound(image.width()), qRound(image.height()), false, OPAQUE_BLACK);
    if (const QImage& frame = _cameraVideo->frame(); !frame.isNull()) {
        QPainter painter(&snapshot->image());
        // The frames are half the screen's resolution: a photo is smoothed, not blocky.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setTransform(matrix);
        painter.drawImage(picture, frame);
        painter.end();
        snapshot->markChanged();
    }
    addSnapshot(snapshot);
    TrackingManager::getInstance().track(QStringLiteral("Generic Activity"), QStringLiteral("Activity Photo"));
    return snapshot;
}

void CameraController::addSnapshot(std::shared_ptr<stage::BitmapData> bitmap)
{
    if (!_snapshots)
        _snapshots.emplace();
    _snapshots->insert(_snapshots->begin(), std::move(bitmap));
}

std::shared_ptr<stage::BitmapData> CameraController::at(const std::optional<BitmapList>& list, int index)
{
    if (!list || index < 0 || index >= static_cast<int>(list->size()))
        return nullptr;
    return (*list)[static_cast<std::size_t>(index)];
}

std::shared_ptr<stage::BitmapData> CameraController::getSnapshot(int index) const
{
    return at(_snapshots, index);
}

std::shared_ptr<stage::BitmapData> CameraController::getThumbnail(int index) const
{
    return at(_thumbnails, index);
}

std::shared_ptr<stage::BitmapData> CameraController::createSnapshotThumbnail(int index, int thumbWidth)
{
    const auto snapshot = getSnapshot(index);
    if (!snapshot || snapshot->disposed() || thumbWidth <= 0)
        return nullptr;
    const int thumbHeight = static_cast<int>(static_cast<qint64>(snapshot->height()) * thumbWidth / snapshot->width());
    auto thumbnail = scaleImage(*snapshot, thumbWidth, thumbHeight);
    if (!_thumbnails)
        _thumbnails.emplace();
    if (static_cast<int>(_thumbnails->size()) <= index)
        _thumbnails->resize(static_cast<std::size_t>(index) + 1);
    (*_thumbnails)[static_cast<std::size_t>(index)] = thumbnail;
    return thumbnail;
}

std::shared_ptr<stage::BitmapData> CameraController::scaleImage(const stage::BitmapData& bitmap, int width, int height)
{
    auto scaled = std::make_shared<stage::BitmapData>(width, height, false, OPAQUE_BLACK);
    scaled->draw(bitmap, QTransform::fromScale(static_cast<double>(width) / bitmap.width(), static_cast<double>(height) / bitmap.height()));
    return scaled;
}

void CameraController::release(std::optional<BitmapList>& list)
{
    for (auto it = list->rbegin(); it != list->rend(); ++it)
        if (*it)
            (*it)->dispose();
    list.reset();
}

void CameraController::purgeSnapshots()
{
    if (_snapshots)
        release(_snapshots);
}

void CameraController::purgeThumbnails()
{
    if (!_thumbnails)
        return;
    release(_thumbnails);
    ViewEvent removed(ViewEvent::CAMERA_THUMBNAILS_REMOVED);
    EventController::getInstance().dispatchEvent(removed);
}
