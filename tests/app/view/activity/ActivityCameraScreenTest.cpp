#include "CameraOverlay.h"

#include "app/view/modal/ModalWindow.h"
#include "stage/media/CameraProvider.h"
#include "stage/media/Cameras.h"
#include "support/FakeCamera.h"
#include "support/NoCameras.h"
#include "support/ScreenShapes.h"

#include <gtest/gtest.h>

namespace {
// One fake camera, which the test can break.
class OneFakeCamera final : public stage::CameraProvider {
public:
    int count() const override { return 1; }
    QString nameAt(int index) const override { return index == 0 ? camera->name() : QString(); }
    std::shared_ptr<stage::Camera> cameraAt(int index) override { return index == 0 ? camera : nullptr; }
    const std::shared_ptr<FakeCamera> camera = std::make_shared<FakeCamera>();
};

class ActivityCameraScreenTest : public ::testing::TestWithParam<QSize> {
protected:
    CameraOverlay overlay { GetParam() };
    double scale() const { return Main::appScale; }
};

QString dialogText(ViewController& vc)
{
    if (vc.modalWindows().empty())
        return QStringLiteral("no dialog");
    const auto& window = vc.modalWindows().front();
    return window->headerField()->text() + QStringLiteral(" | ") + window->bodyField()->text();
}
}

// The live picture fills the screen; the bar lies along its bottom and the shutter
// stands over the bar's top, both above the start-up cover.
TEST_P(ActivityCameraScreenTest, TheLiveViewFillsTheScreenWithTheShutterOverTheBar)
{
    overlay.open();
    const auto& camera = *overlay.camera;
    const QSizeF screen = GetParam();
    ASSERT_TRUE(camera.video());
    EXPECT_EQ(camera.video()->getBounds(nullptr), QRectF(QPointF(), screen));
    EXPECT_TRUE(CameraController::getInstance().camera()->active());

    const QRectF bar = camera.bottomBar()->getBounds(nullptr);
    EXPECT_NEAR(bar.bottom(), screen.height(), 0.01);
    EXPECT_LE(bar.left(), 0.01);
    EXPECT_GE(bar.right(), screen.width() - 0.01);
    const QRectF shutter = camera.shutter()->getBounds(nullptr);
    EXPECT_NEAR(shutter.center().x(), screen.width() / 2, 0.01);
    EXPECT_NEAR(shutter.top(), bar.top() - 14 * scale(), 0.01);
    EXPECT_LT(shutter.bottom(), screen.height());
    EXPECT_GT(camera.childIndex(camera.shutter().get()), camera.childIndex(camera.cover().get()));
    EXPECT_GT(camera.childIndex(camera.bottomBar().get()), camera.childIndex(camera.cover().get()));
    EXPECT_EQ(drawnOver(overlay.home.surface(), *camera.shutter()), QStringList());
}

// A black cover with a turning spinner hides the camera's start for 4 s, then fades in 0.4 s.
TEST_P(ActivityCameraScreenTest, TheCoverShowsForFourSecondsAndFades)
{
    overlay.open();
    const auto cover = overlay.camera->cover();
    const auto spinner = overlay.camera->spinner();
    ASSERT_TRUE(cover);
    const QSizeF screen = GetParam();
    EXPECT_EQ(cover->getBounds(nullptr), QRectF(QPointF(), screen));
    const QRectF spin = spinner->getBounds(nullptr);
    EXPECT_NEAR(spin.center().x(), screen.width() / 2, 0.01);
    EXPECT_NEAR(spin.top(), Main::guiFrame().top() + 300 * scale(), 0.01);
    EXPECT_TRUE(spinner->isPlaying());
    const QPointF besideSpinner(screen.width() / 2, spin.bottom() + 40 * scale());
    EXPECT_EQ(overlay.frame().pixelColor(besideSpinner.toPoint()), QColor(Qt::black));

    overlay.wait(3990);
    EXPECT_EQ(cover->alpha(), 1);
    EXPECT_EQ(overlay.camera->cover(), cover);
    overlay.wait(200);
    EXPECT_GT(cover->alpha(), 0.2);
    EXPECT_LT(cover->alpha(), 0.8);
    EXPECT_FALSE(spinner->isPlaying());
    EXPECT_EQ(spinner->currentFrame(), 1);
    overlay.wait(220);
    EXPECT_FALSE(overlay.camera->cover());
    EXPECT_FALSE(cover->parent());
    // The camera's own picture shows: the back camera's sky, not black.
    EXPECT_NE(overlay.frame().pixelColor(besideSpinner.toPoint()), QColor(Qt::black));
}

// The shutter works while the cover shows: the photo is the layout's size,
// upright, and the camera stops.
TEST_P(ActivityCameraScreenTest, TheShutterTakesAnUprightPhotoOfTheLayoutsSizeAndReportsIt)
{
    overlay.open();
    overlay.wait(1000);
    const auto device = CameraController::getInstance().camera();
    overlay.tapCentreOf(*overlay.camera->shutter());
    EXPECT_EQ(overlay.reports, QStringList { ViewEvent::CAMERA_COMPLETE });
    EXPECT_FALSE(overlay.camera); // the owner took it away
    EXPECT_FALSE(device->active());
    EXPECT_FALSE(CameraController::getInstance().camera());

    const auto photo = CameraController::getInstance().getSnapshot(0);
    ASSERT_TRUE(photo);
    EXPECT_EQ(QSize(photo->width(), photo->height()), QSize(qRound(480 * scale()), qRound(800 * scale())));
    // The back camera's scene stands upright: sky at the top, grass at the bottom.
    const QColor top = QColor::fromRgba(photo->getPixel32(photo->width() / 10, 2));
    const QColor bottom = QColor::fromRgba(photo->getPixel32(photo->width() / 10, photo->height() - 3));
    EXPECT_GT(top.blue(), top.red() + 40);
    EXPECT_GT(bottom.green(), bottom.blue() + 40);
    EXPECT_NE(overlay.home.app.handOffs().find("analytics event Generic Activity | Activity Photo\n"), std::string::npos);
}

// Without a camera the user is told, and the screen it covered shows again behind the dialog.
TEST_P(ActivityCameraScreenTest, WithoutACameraADialogSaysSoAndTheCoveredScreenReturns)
{
    auto& vc = *overlay.viewController();
    for (const bool breaksLater : { false, true }) {
        SCOPED_TRACE(breaksLater ? "the camera breaks" : "no camera");
        const auto fake = std::make_shared<OneFakeCamera>();
        const stage::Subscription device = breaksLater ? stage::Cameras::install(fake) : stage::Cameras::install(std::make_shared<NoCameras>());
        overlay.reports.clear();
        overlay.open();
        if (breaksLater) {
            overlay.wait(1000);
            EXPECT_EQ(dialogText(vc), "no dialog");
            fake->camera->breakDown(QStringLiteral("unplugged"));
        }
        EXPECT_EQ(dialogText(vc), ActivityCameraScreen::NO_CAMERA_HEADER + " | " + ActivityCameraScreen::NO_CAMERA_TEXT);
        EXPECT_FALSE(CameraController::getInstance().camera());
        overlay.wait(100);
        EXPECT_EQ(overlay.reports, QStringList { ViewEvent::CAMERA_UNAVAILABLE });
        EXPECT_FALSE(overlay.camera);
        for (const auto& child : overlay.home.home()->children())
            EXPECT_NE(child->className(), "ActivityCameraScreen");

        const auto& okay = (*vc.modalWindows().front()->buttons())[0];
        EXPECT_EQ(okay->label(), "Okay");
        overlay.tapCentreOf(*okay);
        EXPECT_TRUE(vc.modalWindows().empty());
        overlay.wait(5000); // nothing more comes of it
        EXPECT_EQ(overlay.reports.size(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ActivityCameraScreenTest, ::testing::ValuesIn(screenShapes()), shapeName);
