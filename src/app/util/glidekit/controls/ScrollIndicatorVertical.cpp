#include "app/util/glidekit/controls/ScrollIndicatorVertical.h"

#include "app/util/RoundHalfUp.h"
#include "stage/assets/AssetLibrary.h"

#include <algorithm>

ScrollIndicatorVertical::ScrollIndicatorVertical()
    : topSkin(stage::AssetLibrary::create(QStringLiteral("ScrollIndicatorTopSkin")))
    , middleSkin(stage::AssetLibrary::create(QStringLiteral("ScrollIndicatorMiddleSkin")))
    , bottomSkin(stage::AssetLibrary::create(QStringLiteral("ScrollIndicatorBottomSkin")))
{
    setClassName(QStringLiteral("ScrollIndicatorVertical"));
    addChild(topSkin);
    middleSkin->setY(TOP_SKIN_HEIGHT);
    addChild(middleSkin);
    // Until a height is set the middle piece keeps the height it was drawn at.
    const double middleHeight = middleSkin->height();
    bottomSkin->setY(TOP_SKIN_HEIGHT + middleHeight);
    addChild(bottomSkin);
    _height = TOP_SKIN_HEIGHT + middleHeight + BOTTOM_SKIN_HEIGHT;
}

void ScrollIndicatorVertical::setHeight(double h)
{
    if (h == _height)
        return;
    const double middleHeight = std::max(0.0, roundHalfUp(h - TOP_SKIN_HEIGHT - BOTTOM_SKIN_HEIGHT));
    middleSkin->setHeight(middleHeight);
    bottomSkin->setY(roundHalfUp(middleHeight + TOP_SKIN_HEIGHT));
    _height = h;
}
