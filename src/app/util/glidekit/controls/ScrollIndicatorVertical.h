#pragma once

#include "stage/display/Sprite.h"

#include <memory>

// A thin vertical scroll bar: a top cap, a middle piece stretched to the
// height, and a bottom cap, drawn by the art classes ScrollIndicatorTopSkin,
// ScrollIndicatorMiddleSkin and ScrollIndicatorBottomSkin.
class ScrollIndicatorVertical : public stage::Sprite {
public:
    static constexpr double WIDTH = 10;
    static constexpr double TOP_SKIN_HEIGHT = 3;
    static constexpr double BOTTOM_SKIN_HEIGHT = 3;

    ScrollIndicatorVertical();

    // The height last set, not the measured one.
    double height() const override { return _height; }
    // Stretches the middle piece and moves the bottom cap; nothing is scaled as a whole.
    void setHeight(double h) override;

private:
    std::shared_ptr<stage::DisplayObject> m_topSkin;
    std::shared_ptr<stage::DisplayObject> m_middleSkin;
    std::shared_ptr<stage::DisplayObject> m_bottomSkin;
    double _height;
};
