#include "CameraOverlay.h"

#include "app/events/ApplicationEvent.h"
#include "app/model/data/ApplicationData.h"
#include "app/view/activity/PictureTakeDeleteModule.h"

#include <QImageReader>
#include <gtest/gtest.h>

// A photo taken on a 720-pixel-wide phone (layout scale 1.5), shown in the photo
// area and saved with the run as Done saves it: the files are the photo at the
// layout's size and its thumbnail 133 x 1.5 pixels wide, cut to whole pixels.
TEST(RunPhoto, OnA720WidePhoneThePhotoIs720x1200AndItsThumbnail199x331)
{
    CameraOverlay overlay(QSize(720, 1280));
    overlay.open();
    overlay.wait(4500);
    overlay.tapCentreOf(*overlay.camera->shutter());
    auto& controller = CameraController::getInstance();
    auto module = std::make_shared<PictureTakeDeleteModule>(overlay.activity);
    overlay.home.home()->addChild(module);
    ASSERT_TRUE(module->pictureBitmap());

    overlay.activity->sessionId = QStringLiteral("555");
    int saved = 0;
    const auto listening = EventController::getInstance().on(ApplicationEvent::ACTIVITY_DATA_SAVED, [&](stage::Event&) { ++saved; });
    DataModel::applicationData->saveActivityData(*overlay.activity, { .image = controller.getSnapshot(0), .thumbnail = controller.getThumbnail(0) });
    overlay.wait(ApplicationData::SAVE_DELAY_MS);
    ASSERT_EQ(saved, 1);
    const auto& memory = DataModel::applicationData->completedActivites->back();
    QImageReader photo(memory->imageAssetPath);
    QImageReader thumbnail(memory->thumbnailAssetPath);
    EXPECT_EQ(photo.size(), QSize(720, 1200));
    EXPECT_EQ(thumbnail.size(), QSize(199, 331));
    EXPECT_TRUE(memory->imageAssetPath.endsWith("/media/activities/activity" + overlay.activity->id + "/image555.jpg"));
    // What was saved is the camera's upright picture: its sky at the top.
    const QImage top = thumbnail.read();
    const QColor sky = top.pixelColor(10, 40);
    EXPECT_GT(sky.blue(), sky.red() + 30);
    overlay.home.home()->removeChild(module.get());
    module->dispose();
}
