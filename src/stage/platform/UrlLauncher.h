#pragma once

#include "stage/core/Subscription.h"

#include <QUrl>
#include <functional>

namespace stage {

// The way out of the app to the system's own handlers: the browser for web
// pages, the mail app for "mailto:", the dialler for "tel:" and "sms:", the
// software centre for "appstream:". The running shell installs the opener.
class UrlLauncher {
public:
    using Opener = std::function<void(const QUrl&)>;

    // The opener serves until the subscription ends; one installed later serves
    // instead while it lasts.
    [[nodiscard]] static Subscription install(Opener opener);

    // Whether the system is given links of this scheme. Others (file:, data:,
    // javascript:, an app's private scheme) could run or reveal something on
    // the device, so no page and no setting can hand them over.
    static bool isLaunchable(const QUrl& url);
    // Hands the link to the system. False, with a debug line, when it is not
    // launchable or no shell installed an opener.
    static bool open(const QUrl& url);
};

} // namespace stage
