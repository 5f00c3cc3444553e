#pragma once

#include <QImage>
#include <QRect>
#include <vector>

class QPainter;

namespace stage {

// Where a picture has anything to show, band by band of rows: what is wholly
// transparent is left out and a part that is wholly opaque is copied instead
// of blended. A frame made of large pictures is bound by the memory it reads,
// and a background layer is mostly sky or mostly solid.
class PictureCoverage {
public:
    PictureCoverage() = default;
    // Reads the premultiplied picture once.
    explicit PictureCoverage(const QImage& picture);

    // Draws the source part of the picture through the painter's transform,
    // which must move it by whole pixels at most, as drawImage(source, picture, source) would.
    void draw(QPainter& painter, const QImage& picture, const QRect& source) const;
    // Whether every pixel of the part is opaque.
    bool isOpaque(const QRect& part) const;

private:
    struct Band {
        QRect rect;
        bool opaque;
    };
    std::vector<Band> m_bands;
};

} // namespace stage
