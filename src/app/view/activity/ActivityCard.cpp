/*
 * Lays a stretched background card under a content sprite and centres that sprite by the card's
 * width: a card 442 wide on an 800 screen gives x = 179.
 */
#include "app/view/activity/ActivityCard.h"

#include "app/Main.h"
#include "stage/assets/AssetLibrary.h"

#include <cmath>

std::shared_ptr<stage::MovieClip> ActivityCard::addTo(stage::Sprite& content)
{
    auto card = content.addChildAt(stage::AssetLibrary::create(QStringLiteral("ActivityContentBgAsset")), 0);
    card->setScale(Main::appScale);
    card->setWidth(Main::guiFrame().width() - CARD_MARGIN * Main::appScale);
    content.setX(std::floor((Main::deviceSize.width() - card->width()) / 2));
    return card;
}
