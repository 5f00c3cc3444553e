/*
 * Builds the formats and styles for the text tests and examines what a field paints. A test paints
 * with paintOnWhite, then hands the image to countPixels or inkColumns.
 */
#pragma once

#include "stage/text/TextField.h"

#include <QImage>
#include <QPainter>
#include <functional>

namespace stage::testing {

inline TextFormat arial(double size)
{
    TextFormat format;
    format.font = QStringLiteral("Arial");
    format.size = size;
    return format;
}

// Without an align the style's textAlign stays unset, which is different from asking for left.
inline Style classStyle(double size, const char* color, const char* weight = "normal", std::optional<TextAlign> align = std::nullopt)
{
    Style style;
    style.fontFamily = QStringLiteral("Arial");
    style.fontSize = size;
    style.color = QString::fromLatin1(color);
    style.fontWeight = QString::fromLatin1(weight);
    style.textAlign = align;
    return style;
}

// The field's own drawing (field coordinates) on white.
inline QImage paintOnWhite(const TextField& field, QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    field.paintContent(painter);
    return image;
}

inline int countPixels(const QImage& image, QRect area, const std::function<bool(QColor)>& wanted)
{
    int count = 0;
    // Cuts the area to the image, so a caller may pass one that is too large. QRect's right and
    // bottom are inclusive, hence the <= in the loops; an empty area counts 0.
    area = area.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (wanted(image.pixelColor(x, y)))
                ++count;
    return count;
}

// One channel below 200 is enough, so pure red counts as ink while a faint edge such as (230, 230,
// 230) does not.
inline bool isInk(QColor c)
{
    return c.red() < 200 || c.green() < 200 || c.blue() < 200;
}

// Columns [first, last] that hold ink in rows [top, bottom]; first > last when there is none.
inline std::pair<int, int> inkColumns(const QImage& image, int top, int bottom)
{
    // Both start beyond the opposite end, so the first ink pixel sets both.
    int first = image.width(), last = -1;
    for (int y = std::max(0, top); y <= std::min(bottom, image.height() - 1); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isInk(image.pixelColor(x, y))) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return { first, last };
}

} // namespace stage::testing
