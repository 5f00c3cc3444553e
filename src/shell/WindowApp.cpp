#include "WindowApp.h"

#include "AppLauncher.h"
#include "BuildSettings.h"
#include "app/Main.h"
#include "app/util/TrackingManager.h"

#include <QGuiApplication>

namespace {

// The app's property, with the API secret of this build (or of $BUMBLEKIN_ANALYTICS_API_SECRET).
MeasurementProtocolAnalytics::Settings analyticsOfThisBuild()
{
    MeasurementProtocolAnalytics::Settings settings;
    settings.propertyId = TrackingManager::ANALYTICS_PROPERTY_ID();
    settings.apiSecret = BuildSettings::ANALYTICS_API_SECRET.value();
    return settings;
}

// Facebook's Graph API at the address of this build (or of $BUMBLEKIN_FACEBOOK_GRAPH_URL).
GraphFacebookClient::Settings facebookOfThisBuild()
{
    GraphFacebookClient::Settings settings;
    settings.graphUrl = QUrl(BuildSettings::FACEBOOK_GRAPH_URL.value());
    return settings;
}

} // namespace

void WindowApp::nameApplication()
{
    QGuiApplication::setApplicationName(QStringLiteral("Bumblekin"));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(BuildSettings::APP_ID));
}

WindowApp::WindowApp(const headless::HeadlessOptions& options)
    : m_shell(options.size, options.fps, analyticsOfThisBuild(), facebookOfThisBuild())
    , m_main(AppLauncher::launch(m_shell.stage(), options.storageDir))
{
}

WindowApp::~WindowApp()
{
    // The app leaves the stage before the shell that owns the stage goes.
    m_shell.stage().removeChild(m_main.get());
}
