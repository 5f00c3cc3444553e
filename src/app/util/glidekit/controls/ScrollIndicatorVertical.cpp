/*
 * Builds a bar from three stacked skins and fits it to a height by resizing the middle skin alone,
 * so the caps keep their drawn shape.
 */
#include "app/util/glidekit/controls/ScrollIndicatorVertical.h"

#include "app/util/RoundHalfUp.h"
#include "stage/assets/AssetLibrary.h"

#include <algorithm>

ScrollIndicatorVertical::ScrollIndicatorVertical()
    : m_topSkin(stage::AssetLibrary::create(QStringLiteral("ScrollIndicatorTopSkin")))
    , m_middleSkin(stage::AssetLibrary::create(QStringLiteral("ScrollIndicatorMiddleSkin")))
    , m_bottomSkin(stage::AssetLibrary::create(QStringLiteral("ScrollIndicatorBottomSkin")))
{
    setClassName(QStringLiteral("ScrollIndicatorVertical"));
    addChild(m_topSkin);
    m_middleSkin->setY(TOP_SKIN_HEIGHT);
    addChild(m_middleSkin);
    // Until a height is set the middle piece keeps the height it was drawn at.
    const double middleHeight = m_middleSkin->height();
    m_bottomSkin->setY(TOP_SKIN_HEIGHT + middleHeight);
    addChild(m_bottomSkin);
    _height = TOP_SKIN_HEIGHT + middleHeight + BOTTOM_SKIN_HEIGHT;
}

void ScrollIndicatorVertical::setHeight(double h)
{
    if (h == _height)
        return;
    // The caps take 6 of the height: 50 gives a middle of 44 and a bottom cap at 47. Below 6 the
    // middle stops at 0, so the bar still covers 6 while height() reports the smaller value.
    const double middleHeight = std::max(0.0, roundHalfUp(h - TOP_SKIN_HEIGHT - BOTTOM_SKIN_HEIGHT));
    m_middleSkin->setHeight(middleHeight);
    m_bottomSkin->setY(roundHalfUp(middleHeight + TOP_SKIN_HEIGHT));
    _height = h;
}
