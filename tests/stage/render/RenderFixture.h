/*
 * Gives the render tests a 120x120 stage on a manual clock, a renderer and the frame it paints
 * into. A test adds objects to the stage, calls render() and reads pixels, which show the state at
 * the last render. The scene is separate from the gtest fixture so that a helper can build further
 * stages within one test.
 */
#pragma once

#include "stage/core/Clock.h"
#include "stage/core/RunLoop.h"
#include "stage/display/Shape.h"
#include "stage/display/Stage.h"
#include "stage/render/Renderer.h"

#include <QImage>
#include <gtest/gtest.h>
#include <cstdlib>
#include <memory>

// A filled rectangle shape.
inline std::shared_ptr<stage::Shape> rect(double x, double y, double w, double h, std::uint32_t rgb, double alpha = 1)
{
    auto shape = std::make_shared<stage::Shape>();
    shape->graphics().beginFill(rgb, alpha);
    shape->graphics().drawRect(x, y, w, h);
    shape->graphics().endFill();
    return shape;
}

// A small stage, its renderer and the last frame, for pixel checks.
class RenderFixtureScene {
public:
    explicit RenderFixtureScene(QSize size = QSize(120, 120))
        : stage(loop, size)
    {
    }

    const QImage& render()
    {
        renderer.render(stage, frame);
        return frame;
    }
    QRgb pixel(int x, int y) const { return frame.pixel(x, y); }
    bool isWhite(int x, int y) const { return pixel(x, y) == 0xFFFFFFFFu; }

    // The order matters: the loop is built on the clock and the stage on the loop, and they are
    // destroyed in reverse.
    stage::ManualClock clock;
    stage::RunLoop loop { clock };
    stage::Stage stage;
    stage::Renderer renderer;
    QImage frame;
};

class RenderFixture : public ::testing::Test, public RenderFixtureScene { };

// Channel-wise closeness of two colours.
inline bool near(QRgb a, QRgb b, int tolerance = 3)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance && std::abs(qGreen(a) - qGreen(b)) <= tolerance
        && std::abs(qBlue(a) - qBlue(b)) <= tolerance && std::abs(qAlpha(a) - qAlpha(b)) <= tolerance;
}
