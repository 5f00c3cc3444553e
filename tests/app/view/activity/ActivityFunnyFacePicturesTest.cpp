#include "OpenFunnyFace.h"

#include "stage/assets/AssetLibrary.h"
#include "stage/display/BitmapData.h"
#include "support/Shots.h"

#include <gtest/gtest.h>

// The funny-face screen as people see it: the live picture with its face, the
// pause between the photos and the review, at 480 x 800, a 16:9 phone
// and a 20:9 one. The frames are kept in $BUMBLEKIN_SHOTS_DIR (else the temporary
// folder) as funnyface-<state>-<size>.png.
namespace {
class ActivityFunnyFacePicturesTest : public ::testing::TestWithParam<QSize> {
protected:
    static QImage keep(ActivityApp& app, const QString& state) { return keepShot(app.app.shell.frame(), QStringLiteral("funnyface"), state); }
    static QColor at(const QImage& frame, QPointF point) { return frame.pixelColor(point.toPoint()); }
};

QRectF bounds(const stage::DisplayObject& object)
{
    return object.getBounds(nullptr);
}
}

TEST_P(ActivityFunnyFacePicturesTest, TheLiveFaceThePauseAndTheReview)
{
    ActivityApp app(49, GetParam());
    ActivityFunnyFaceScreen* screen = openFunnyFace(app);
    ASSERT_TRUE(screen);
    const double scale = Main::appScale;
    app.wait(COVER_GONE_MS);
    const QImage live = keep(app, QStringLiteral("live-") + screen->selectedFunnyFace());
    // The face's white rim at its top, over the back camera's grass.
    const QRectF face = bounds(*screen->largeFunnyFaces());
    EXPECT_EQ(at(live, { face.center().x(), face.top() + 2 * scale }), QColor(Qt::white));
    const QColor liveGrass = at(live, { face.center().x(), face.top() - 10 * scale });
    EXPECT_GT(liveGrass.green(), liveGrass.blue() + 30);

    tapShutter(app, *screen);
    app.wait(1000);
    const QImage pause = keep(app, QStringLiteral("hold-pose"));
    // The tint darkens the front camera's picture to a fifth; the message card is white.
    const QColor dark = at(pause, { 10 * scale, GetParam().height() * 0.3 });
    EXPECT_LT(dark.red(), 60);
    EXPECT_LT(dark.green(), 60);
    const QRectF card = bounds(*screen->holdPoseAsset());
    EXPECT_EQ(at(pause, card.topLeft() + QPointF(30, 30) * scale), QColor(Qt::white));

    app.wait(POSE_HELD_MS);
    tapShutter(app, *screen);
    const QImage review = keep(app, QStringLiteral("review"));
    // The white frame round the photos, the parent's peach at the left, the baby's grass at the right.
    const QRectF white = bounds(*screen->compositeContainer());
    EXPECT_EQ(at(review, { white.center().x(), white.top() + 3 * scale }), QColor(Qt::white));
    const QColor parent = at(review, white.bottomLeft() + QPointF(20, -20) * scale);
    EXPECT_GT(parent.red(), parent.green() + 40);
    const QColor grass = at(review, white.bottomRight() + QPointF(-20, -20) * scale);
    EXPECT_GT(grass.green(), grass.red() + 20);
    // The shadow falls below the frame, darker than the sky beside it.
    const QColor shadow = at(review, { white.center().x(), white.bottom() + 2 * scale });
    const QColor besideShadow = at(review, { white.center().x(), white.bottom() + 30 * scale });
    EXPECT_LT(shadow.value(), besideShadow.value());
    // The buttons: sky Retake, green Save It, on the white bar.
    const QRectF retake = bounds(compositeButton(*screen, u"retakeButton"));
    const QRectF save = bounds(compositeButton(*screen, u"saveItButton"));
    EXPECT_GT(at(review, retake.center() + QPointF(-70, 18) * scale).blue(), 180);
    EXPECT_GT(at(review, save.center() + QPointF(-70, 18) * scale).green(), 150);
    EXPECT_EQ(at(review, { 6 * scale, GetParam().height() - 6 * scale }), QColor(Qt::white));
}

// The three faces are three drawings, each kept as funnyface-face-<name>-<size>.png.
TEST_P(ActivityFunnyFacePicturesTest, EachFaceIsADrawingOfItsOwn)
{
    ActivityApp app(49, GetParam());
    std::vector<QImage> drawings;
    for (const QString& name : ActivityFunnyFaceScreen::FUNNY_FACES()) {
        auto face = stage::AssetLibrary::create(QStringLiteral("FunnyFacesAsset"));
        face->gotoAndStop(name);
        ASSERT_EQ(face->currentLabel(), name);
        face->setScale(ActivityFunnyFaceScreen::LARGE_FACE_SCALE * Main::appScale);
        stage::BitmapData picture(qCeil(face->width()), qCeil(face->height()), false, 0xFF808080);
        picture.draw(*face, face->localTransform());
        keepShot(picture.image(), QStringLiteral("funnyface-face"), name);
        drawings.push_back(picture.image());
    }
    EXPECT_NE(drawings[0], drawings[1]);
    EXPECT_NE(drawings[1], drawings[2]);
    EXPECT_NE(drawings[0], drawings[2]);
}

INSTANTIATE_TEST_SUITE_P(ReferenceSizes, ActivityFunnyFacePicturesTest,
    ::testing::Values(QSize(480, 800), QSize(720, 1280), QSize(1080, 2400)),
    [](const auto& info) { return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height()); });
