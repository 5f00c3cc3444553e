#pragma once

#include "stage/display/Sprite.h"

#include <memory>

namespace stage {
class Stage;
}

// A screen that uses most of what the renderer draws: gradients, rounded
// rectangles, styled text in two styles, a mask, a drop shadow and a card
// half-way through its turn. Laid out on the 480-wide design and scaled to the
// stage's width, as the app's screens are.
class DemoScene {
public:
    static constexpr double DesignWidth = 480;

    explicit DemoScene(stage::Stage& stage);

    double scale() const { return m_root->scaleX(); }
    // Design coordinates to stage pixels.
    QPointF toStage(QPointF design) const { return design * scale(); }

    // Where the parts are, in design coordinates.
    static constexpr QPointF BubbleCentre { 240, 330 };
    static constexpr double BubbleRadius = 120;
    static constexpr QRectF Banner { 20, 24, 440, 130 };
    static constexpr QRectF Button { 140, 500, 200, 64 };
    static constexpr QPointF CardCentre { 240, 680 };
    static constexpr QSizeF CardSize { 200, 130 };
    static constexpr double CardTurn = 55;

private:
    std::shared_ptr<stage::Sprite> m_root;
};
