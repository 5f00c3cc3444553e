/*
 * Puts up the splash art, fitting its content to the design's frame and its grass to the bottom of
 * the device.
 */
#include "app/view/splashscreen/SplashScreen.h"

#include "stage/assets/AssetLibrary.h"

SplashScreen::SplashScreen()
    : ScreenBase(QString())
{
    setClassName(QStringLiteral("SplashScreen"));
}

void SplashScreen::onAdded()
{
    ScreenBase::onAdded();
    m_asset = addChild(stage::AssetLibrary::create(QStringLiteral("SplashScreenAsset")));
    if (auto content = m_asset->childByName(QStringLiteral("content"))) {
        content->setScale(appScale);
        content->setPosition(m_guiFrame.x(), m_guiFrame.y());
    }
    if (auto grass = m_asset->childByName(QStringLiteral("grass"))) {
        grass->setScale(appScale);
        grass->setX(m_guiFrame.x());
        // Its bottom on the bottom of the device, whatever the art's own origin.
        const QRectF bounds = grass->getBounds(m_asset.get());
        // Needs the scale set first, since the bounds include it. With y 50, bounds ending at 900
        // and a device 1000 high, y becomes 150.
        grass->setY(grass->y() + deviceSize.height() - bounds.bottom());
    }
}
