#pragma once

#include "stage/assets/ArtPlacement.h"
#include "stage/display/Graphics.h"
#include "stage/text/TextFormat.h"

#include <QImage>
#include <QString>
#include <variant>
#include <vector>

namespace stage {

struct ArtNode;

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
};

// Ready geometry: a named shape's sprite drawing, or a run of unnamed shapes as one Shape.
struct ArtDrawing {
    std::vector<Graphics::Item> items;
};

struct ArtText {
    TextFormat format;
    QString text;
    // The box width; unset fields size themselves to their text.
    std::optional<double> width;
    int lines = 1;
    // The text element's x and y (the anchor point of text-anchor on the first
    // baseline) in the field's placed coordinates.
    QPointF anchor;
    // How far the first baseline sits below the top of the text (the gutter not included).
    double ascent = 0;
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
