/*
 * Puts a drawn page over a solid ground and links three of its buttons to other screens. The
 * constructor tracks the visit, and onAdded() builds the ground, then the page, then the tap
 * handlers. Each handler tracks the tap before it asks for the next screen.
 */
#include "app/view/aboutscreen/AboutScreen.h"

#include "BuildSettings.h"
#include "app/control/ViewRequests.h"
#include "app/model/DataModel.h"
#include "app/util/TrackingManager.h"

namespace {
void track(const QString& category, const QString& action)
{
    TrackingManager::getInstance().track(category, action);
}
}

AboutScreen::AboutScreen()
    : DrawnPageScreen(DataModel::ABOUT_SCREEN)
{
    setClassName(QStringLiteral("AboutScreen"));
    track(QStringLiteral("About"), QStringLiteral("About Page"));
}

AboutScreen::~AboutScreen() = default;

void AboutScreen::onAdded()
{
    DrawnPageScreen::onAdded();
    // Added before the page so that it lies beneath the scroller, whose own background has opacity
    // 0.
    m_background = addChild(std::make_shared<stage::Sprite>());
    m_background->setName(QStringLiteral("background"));
    m_background->graphics().beginFill(BACKGROUND_COLOR);
    m_background->graphics().drawRect(0, 0, deviceSize.width(), deviceSize.height());
    m_background->graphics().endFill();
    showPage(QStringLiteral("AboutScreenAsset"));
    // Comes after showPage(), because the button is looked up in the page built there.
    onButtonTap(QStringLiteral("learnAboutBtn"), [] {
        track(QStringLiteral("About"), QStringLiteral("Learn About Nurtola"));
        ViewRequests::showScreen(DataModel::LEARN_ABOUT_NURTOLA_SCREEN);
    });
    onButtonTap(QStringLiteral("privacyPolicyBtn"), [] {
        track(QStringLiteral("Privacy Policy"), QStringLiteral("Visit Mobile Site"));
        // The web screen serves several links; the address to open travels as the second argument.
        ViewRequests::showScreen(DataModel::WEB_SCREEN, DataModel::PRIVACY_POLICY_URL());
    });
    onButtonTap(QStringLiteral("healthChildrenBtn"), [] {
        track(QStringLiteral("About"), QStringLiteral("Visit Mobile Site"));
        ViewRequests::showScreen(DataModel::WEB_SCREEN, BuildSettings::CHILD_HEALTH_URL.value());
    });
}
