#include "HomeApp.h"

#include "app/view/homescreen/CarouselStepsIndicator.h"
#include "app/view/menu/Menu.h"
#include "support/Shots.h"

#include <QImage>
#include <cmath>
#include <gtest/gtest.h>

// The home screen as people see it, drawn at both reference sizes and checked
// where the picture is the point. The frames are kept in $BUMBLEKIN_SHOTS_DIR
// (else the temporary folder) as home-<state>-<size>.png.
namespace {
class HomePicturesTest : public ::testing::TestWithParam<QSize> {
protected:
    static QImage keep(HomeApp& app, const QString& state) { return keepShot(app.app.shell.frame(), QStringLiteral("home"), state); }
    static QDateTime at(int hour) { return QDateTime(QDate(2026, 12, 23), QTime(hour, 0)).addMSecs(-static_cast<qint64>(HomeApp::BUILT_AT_MS)); }
};

// How far two frames are apart over an area: the mean of each pixel's largest
// channel difference, and the share of pixels more than an eighth of the range apart.
struct Difference {
    double mean = 0;
    double farApart = 0;
};

Difference difference(const QImage& a, const QImage& b, QRect area)
{
    area &= a.rect();
    Difference d;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int largest = std::max({ std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q)) });
            d.mean += largest;
            d.farApart += largest > 32;
        }
    const double pixels = std::max(1.0, double(area.width()) * area.height());
    d.mean /= pixels;
    d.farApart /= pixels;
    return d;
}

TEST_P(HomePicturesTest, TheMomentOfTheHourSitsOverTheDotsAndTheStatusStripEndsTheScreen)
{
    for (const int hour : { 8, 17, 23 }) {
        HomeApp app(at(hour), GetParam());
        app.wait(HomeApp::ARRIVAL_MS);
        const QImage frame = keep(app, QStringLiteral("%1h").arg(hour, 2, 10, QLatin1Char('0')));
        ASSERT_EQ(frame.size(), GetParam());
        // The strip's navy runs to the last row, under the name line's right end.
        const QColor strip = frame.pixelColor(frame.width() - 4, frame.height() - 1);
        EXPECT_LT(strip.red(), 40) << hour;
        EXPECT_GT(strip.blue(), 120) << hour;
        // The marker fills the first dot with navy; the others are light.
        const QRectF first = app.home()->carouselStepsIndicator()->steps()[0]->getBounds(nullptr);
        const QRectF second = app.home()->carouselStepsIndicator()->steps()[1]->getBounds(nullptr);
        EXPECT_LT(frame.pixelColor(first.center().toPoint()).lightness(), 90) << hour;
        EXPECT_GT(frame.pixelColor(second.center().toPoint()).lightness(), 150) << hour;
    }
}

TEST_P(HomePicturesTest, TheCardTurnsInPerspectiveAndItsBackShowsTheCount)
{
    // Old enough for every age group: the bath has a two-digit count.
    HomeApp app(at(17), GetParam(), HomeProfile { QStringLiteral("Mia"), 300 });
    const double scale = GetParam().width() / 480.0;
    std::shared_ptr<stage::DisplayObject> front;
    for (const auto& child : app.home()->currentAsset()->children())
        if (child->className() == QLatin1String("MomentViewBubbles"))
            front = std::static_pointer_cast<stage::Container>(child)->childByName(u"front");
    ASSERT_TRUE(front);
    app.wait(1000 + 100); // the front a quarter of the turn on (45 degrees)
    const QImage turning = keep(app, QStringLiteral("mid-flip"));

    // The near edge is taller than the far one, as a card turning is, not a squash.
    const QRectF face = front->getBounds(front.get());
    const QPointF nearTop = front->localToGlobal(face.topRight()), nearBottom = front->localToGlobal(face.bottomRight());
    const QPointF farTop = front->localToGlobal(face.topLeft()), farBottom = front->localToGlobal(face.bottomLeft());
    EXPECT_GT((nearBottom.y() - nearTop.y()) / (farBottom.y() - farTop.y()), 1.5);
    // And it is drawn so: the near rim is white where a squashed card would have left sky.
    const int centreRow = static_cast<int>((nearTop.y() + nearBottom.y()) / 2);
    const int squashedEdge = static_cast<int>(GetParam().width() / 2.0 + face.width() / 2 * scale * std::cos(M_PI / 4));
    EXPECT_GT(nearTop.x(), squashedEdge + 30 * scale);
    EXPECT_GT(turning.pixelColor(static_cast<int>(nearTop.x() - 16 * scale), centreRow).lightness(), 235);
    EXPECT_LT(turning.pixelColor(static_cast<int>(farTop.x() - 16 * scale), centreRow).lightness(), 235);

    app.wait(400); // resting on its back
    const QImage back = keep(app, QStringLiteral("back-face"));
    const auto number = app.home()->currentAsset()->bubbleBack()->child<stage::Container>(u"number");
    ASSERT_EQ(number->numChildren(), 2);
    // Both glyphs are drawn in white over the face's blue.
    for (const auto& glyph : number->children()) {
        const QRectF box = glyph->getBounds(nullptr);
        int white = 0;
        for (int y = static_cast<int>(box.top()); y < box.bottom(); ++y)
            for (int x = static_cast<int>(box.left()); x < box.right(); ++x)
                white += back.pixelColor(x, y).lightness() > 230;
        EXPECT_GT(white, box.width() * box.height() / 4) << glyph->className().toStdString();
    }
    const QPointF centre = app.home()->currentAsset()->bubbleBack()->localToGlobal(QPointF());
    EXPECT_LT(back.pixelColor(centre.toPoint() + QPoint(0, static_cast<int>(150 * scale))).red(), 60);
}

TEST_P(HomePicturesTest, TheMenuDropsOverTheScreenAndShowsItsBackButton)
{
    HomeApp app(at(8), GetParam());
    app.wait(HomeApp::ARRIVAL_MS);
    const double scale = GetParam().width() / 480.0;
    app.tap(QPointF(GetParam().width() / 2.0, 35 * scale));
    app.wait(600);
    const QImage expanded = keep(app, QStringLiteral("menu-expanded"));
    // The button row is navy where the app's logo stood; the logo has come down with the white bar.
    EXPECT_GT(expanded.pixelColor(static_cast<int>(58 * scale), static_cast<int>(20 * scale)).blue(), 120);
    EXPECT_LT(expanded.pixelColor(static_cast<int>(58 * scale), static_cast<int>(20 * scale)).red(), 40);
    EXPECT_GT(expanded.pixelColor(static_cast<int>(200 * scale), static_cast<int>(145 * scale)).lightness(), 240);
    app.wait(3500); // folded, and the card has turned back to the static bubble

    app.app.viewController()->menu()->showBackButton();
    app.wait(20);
    const QImage withBack = keep(app, QStringLiteral("menu-back-button"));
    // The logos give way to the back button at the left of the white bar.
    EXPECT_GT(withBack.pixelColor(static_cast<int>(200 * scale), static_cast<int>(35 * scale)).lightness(), 240);
    int drawn = 0;
    for (int x = static_cast<int>(20 * scale); x < static_cast<int>(60 * scale); ++x)
        drawn += withBack.pixelColor(x, static_cast<int>(35 * scale)).lightness() < 200;
    EXPECT_GT(drawn, 0);
}

TEST_P(HomePicturesTest, TheCardTurnsFromItsPicturesAsItsShapesWouldTurn)
{
    HomeApp app(at(17), GetParam(), HomeProfile { QStringLiteral("Mia"), 300 });
    std::shared_ptr<stage::DisplayObject> card, faces[2];
    for (const auto& child : app.home()->currentAsset()->children())
        if (child->className() == QLatin1String("MomentViewBubbles")) {
            card = child;
            faces[0] = std::static_pointer_cast<stage::Container>(child)->childByName(u"front");
            faces[1] = std::static_pointer_cast<stage::Container>(child)->childByName(u"back");
        }
    ASSERT_TRUE(card && faces[0] && faces[1]);
    // The same moment drawn with the faces' shapes under the turn, as without pictures.
    const auto fromShapes = [&] {
        for (const auto& face : faces)
            face->setCacheAsBitmap(false);
        QImage frame = app.app.shell.frame();
        for (const auto& face : faces)
            face->setCacheAsBitmap(true);
        return frame;
    };
    // The front turns away from 1000 ms after the screen is built, the back turns in from 1200 ms.
    double now = 0;
    for (const double moment : { 1040.0, 1100.0, 1160.0, 1240.0, 1300.0, 1360.0 }) {
        app.wait(moment - now);
        now = moment;
        const QImage fromPictures = app.app.shell.frame();
        ASSERT_TRUE(faces[0]->renderCache() || faces[1]->renderCache()) << moment;
        const QImage shapes = fromShapes();
        const QRect area = card->getBounds(nullptr).toAlignedRect().adjusted(-4, -4, 4, 4);
        const Difference d = difference(fromPictures, shapes, area);
        keepShot(fromPictures, QStringLiteral("home"), QStringLiteral("turn-%1-pictures").arg(moment));
        keepShot(shapes, QStringLiteral("home"), QStringLiteral("turn-%1-shapes").arg(moment));
        // Edges a little softer, where pixels shared by an edge are smoothed from the picture's.
        EXPECT_LT(d.mean, 1.5) << moment;
        EXPECT_LT(d.farApart, 0.01) << moment;
        if (moment == 1100.0) {
            // The tolerance tells a turn one frame further on from this one.
            app.wait(1000.0 / 60);
            now += 1000.0 / 60;
            const Difference next = difference(shapes, fromShapes(), area);
            EXPECT_GT(next.mean, 1.5 * 4);
            EXPECT_GT(next.farApart, 0.01 * 4);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, HomePicturesTest, ::testing::Values(QSize(480, 800), QSize(720, 1280)));
}
