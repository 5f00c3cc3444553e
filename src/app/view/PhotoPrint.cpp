/*
 * Draws a white rectangle of the requested size as a sprite and gives it a drop shadow.
 */
#include "app/view/PhotoPrint.h"

#include "app/Main.h"
#include "stage/display/DropShadowFilter.h"

std::shared_ptr<stage::Sprite> PhotoPrint::create(double width, double height)
{
    const double s = Main::appScale;
    auto print = std::make_shared<stage::Sprite>();
    print->graphics().beginFill(0xFFFFFF);
    print->graphics().drawRect(0, 0, width, height);
    print->graphics().endFill();
    // At a scale of 2 the shadow lies 1 pixel away with a blur of 10.
    print->setFilters({ stage::DropShadowFilter {
        .distance = 0.5 * s, .angle = 45, .color = 0x000000, .alpha = 0.8, .blurX = 5 * s, .blurY = 5 * s, .strength = 1, .quality = 15 } });
    return print;
}
