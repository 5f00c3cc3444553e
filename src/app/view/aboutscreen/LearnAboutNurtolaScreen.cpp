/*
 * Shows a drawn page with two ways out: one button opens the landing page in the app's web screen,
 * the other hands a phone link to the platform.
 */
#include "app/view/aboutscreen/LearnAboutNurtolaScreen.h"

#include "BuildSettings.h"
#include "app/control/ViewRequests.h"
#include "app/model/DataModel.h"
#include "stage/platform/UrlLauncher.h"

#include <QUrl>

LearnAboutNurtolaScreen::LearnAboutNurtolaScreen()
    : DrawnPageScreen(DataModel::LEARN_ABOUT_NURTOLA_SCREEN)
{
    setClassName(QStringLiteral("LearnAboutNurtolaScreen"));
}

LearnAboutNurtolaScreen::~LearnAboutNurtolaScreen() = default;

void LearnAboutNurtolaScreen::onAdded()
{
    DrawnPageScreen::onAdded();
    showPage(QStringLiteral("LearnAboutNurtolaAsset"));
    // Must follow showPage(), as page() is null until then.
    page()->setCacheAsBitmap(true);
    onButtonTap(QStringLiteral("learnBtn"), [] { ViewRequests::showScreen(DataModel::WEB_SCREEN, DataModel::APP_LANDING_PAGE()); });
    // The dialler takes the call; the app records nothing of it.
    onButtonTap(QStringLiteral("callBtn"), [] { stage::UrlLauncher::open(QUrl(BuildSettings::CONSUMER_PHONE_LINE.value())); });
}
