#pragma once

#include "stage/assets/ArtPlacement.h"
#include "stage/assets/ArtText.h"
#include "stage/assets/Forward.h"
#include "stage/display/Graphics.h"

#include <QImage>
#include <QRectF>
#include <optional>
#include <QString>
#include <variant>
#include <vector>

namespace stage {

// Numbered frame of a clip: its objects are the clip's children while it shows,
// inserted at insertIndex among the clip's other children.
struct ArtFrame {
    QString label;
    int insertIndex = 0;
    std::vector<ArtNode> objects;
};

// A <g> (or the root): a sprite, or a clip when it has frames.
struct ArtGroup {
    std::vector<ArtNode> children;
    std::vector<ArtFrame> frames;
    // data-scale9: the nine-slice grid, in the group's own coordinates.
    std::optional<QRectF> scale9Grid;
};

// Ready geometry: a named shape's sprite drawing, or a run of unnamed shapes as one Shape.
struct ArtDrawing {
    std::vector<Graphics::Item> items;
};

struct ArtImage {
    QImage image;
};

// Another art class placed here.
struct ArtUse {
    QString className;
};

// One object of an art class's description, built into display objects on every create.
struct ArtNode {
    QString name;
    ArtPlacement placement;
    double alpha = 1;
    bool visible = true;
    // data-mouse="none": neither it nor anything in it takes pointer input.
    bool mouseOff = false;
    std::variant<ArtGroup, ArtDrawing, ArtText, ArtImage, ArtUse> content;
};

// One parsed art file: its root (always a clip) and its design size.
struct ArtDocument {
    QString className;
    QSizeF designSize;
    ArtNode root;
};

} // namespace stage
