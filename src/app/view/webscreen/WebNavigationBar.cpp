/*
 * Builds the bar and its back button in the constructor, so barHeight can be asked before the bar
 * is on the display, and passes presses on to whoever subscribes through onBack.
 */
#include "app/view/webscreen/WebNavigationBar.h"

#include "app/Main.h"
#include "stage/assets/AssetLibrary.h"

WebNavigationBar::WebNavigationBar()
{
    setClassName(QStringLiteral("WebNavigationBar"));
    const double scale = Main::appScale;
    const double frameX = Main::guiFrame().x();
    m_bar = addChild(stage::AssetLibrary::create(QStringLiteral("BackNavAsset")));
    m_bar->setScale(scale);
    m_bar->setPosition(frameX, 0);
    m_backButton = addChild(stage::AssetLibrary::create(QStringLiteral("BackButonAsset")));
    m_backButton->setName(QStringLiteral("backButton"));
    m_backButton->setScale(scale);
    // The button answers as a whole; its inner parts are no mouse targets.
    m_backButton->setMouseChildren(false);
    // Comes after both scalings, as it uses the scaled heights: a 60 high button in a 100 high bar
    // gets y 20.
    m_backButton->setPosition(frameX + BACK_BUTTON_PADDING_LEFT * scale, (barHeight() - m_backButton->height()) / 2);
}

WebNavigationBar::~WebNavigationBar() = default;

stage::Subscription WebNavigationBar::onBack(std::function<void()> handler)
{
    return m_backButton->on(stage::Events::Press, [handler = std::move(handler)](stage::Event&) { handler(); });
}

double WebNavigationBar::barHeight() const
{
    return m_bar->height();
}
