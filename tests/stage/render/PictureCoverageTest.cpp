/*
 * Checks that drawing a picture through its coverage gives the same pixels as drawing it whole,
 * and that the coverage knows which parts are opaque. The coverage is built once from a picture;
 * draw() is then handed that picture again with the part to show, while isOpaque() takes the part
 * alone. The test picture mixes transparent, translucent, antialiased and solid areas, so that
 * each kind is met.
 */
#include "stage/render/PictureCoverage.h"

#include <QPainter>
#include <QPainterPath>
#include <gtest/gtest.h>

using namespace stage;

namespace {

// Sky with a translucent cloud over a solid hill with a curved top, in the
// transparent margin every cached picture has.
QImage landscape()
{
    // A 300x400 scene with a margin of one pixel on every side: the content has columns 1 to 300
    // and rows 1 to 400.
    QImage picture(302, 402, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 170));
    painter.drawEllipse(QRectF(40.5, 60, 90, 40));
    painter.setBrush(QColor(134, 178, 64));
    QPainterPath hill(QPointF(1, 250));
    // The curve starts and ends at y = 250 and peaks halfway between that and its control point,
    // at y = 215. From row 250 down the hill is therefore solid across its width.
    hill.quadTo(QPointF(150, 180), QPointF(301, 250));
    hill.lineTo(301, 401);
    hill.lineTo(1, 401);
    painter.drawPath(hill);
    return picture;
}

QImage frame(QColor color)
{
    QImage image(320, 420, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

} // namespace

TEST(PictureCoverage, DrawsWhatTheWholePictureDraws)
{
    const QImage picture = landscape();
    const PictureCoverage coverage(picture);
    const QRect parts[] = { picture.rect(), QRect(0, 50, 302, 300), QRect(60, 70, 20, 300), QRect(0, 0, 302, 40) };
    for (const QRect& source : parts)
        for (const double opacity : { 1.0, 0.6 })
            for (const QPoint at : { QPoint(0, 0), QPoint(9, -7) }) {
                QImage expected = frame(QColor(200, 30, 90)), drawn = expected;
                // Both images start equal and get the same opacity and offset, so a difference can
                // come only from the way the picture is drawn.
                for (QImage* image : { &expected, &drawn }) {
                    QPainter painter(image);
                    painter.setOpacity(opacity);
                    painter.translate(at);
                    if (image == &expected)
                        painter.drawImage(QRectF(source), picture, QRectF(source));
                    else
                        coverage.draw(painter, picture, source);
                }
                EXPECT_EQ(drawn, expected) << source.y() << " opacity " << opacity;
            }
}

TEST(PictureCoverage, KnowsWhereThePictureIsOpaque)
{
    const PictureCoverage coverage(landscape());
    struct Case {
        QRect part;
        bool opaque;
    };
    // The height decides between the first and the last case: 260 + 141 ends with row 400, the
    // hill's last, while 142 takes in row 401, which is margin.
    const Case cases[] = {
        { QRect(1, 260, 300, 141), true }, // under the hill's top
        { QRect(1, 230, 300, 40), false }, // the curve, with sky at its ends
        { QRect(100, 300, 10, 10), true },
        { QRect(0, 300, 10, 10), false }, // the margin
        { QRect(1, 20, 300, 60), false }, // sky and cloud
        { QRect(1, 260, 300, 142), false }, // past the bottom
    };
    for (const Case& c : cases)
        EXPECT_EQ(coverage.isOpaque(c.part), c.opaque) << c.part.y() << "+" << c.part.height();
}

TEST(PictureCoverage, AnEmptyPictureDrawsNothing)
{
    QImage empty(50, 50, QImage::Format_ARGB32_Premultiplied);
    empty.fill(Qt::transparent);
    const PictureCoverage coverage(empty);
    QImage drawn = frame(Qt::red);
    {
        // The painter ends with this block, before the image is compared.
        QPainter painter(&drawn);
        coverage.draw(painter, empty, empty.rect());
    }
    EXPECT_EQ(drawn, frame(Qt::red));
    EXPECT_FALSE(coverage.isOpaque(QRect(10, 10, 5, 5)));
}
