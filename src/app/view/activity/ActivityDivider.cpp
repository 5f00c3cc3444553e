/*
 * Fills one plain bar on construction, using the width unscaled and multiplying only the thickness
 * by Main::appScale.
 */
#include "app/view/activity/ActivityDivider.h"

#include "app/Main.h"

ActivityDivider::ActivityDivider(double width)
{
    setClassName(QStringLiteral("ActivityDivider"));
    setName(QStringLiteral("divider"));
    graphics().beginFill(COLOUR);
    graphics().drawRect(0, 0, width, THICKNESS * Main::appScale);
    graphics().endFill();
}
