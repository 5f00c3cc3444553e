/*
 * Passes links out of the app through the opener installed in the current runtime. open() checks
 * the scheme against a fixed list before it looks for an opener, and returns false when either
 * step fails.
 */
#include "stage/platform/UrlLauncher.h"

#include "stage/core/Installations.h"
#include "stage/core/Log.h"
#include "stage/core/Runtime.h"

namespace stage {

namespace {
Installations<UrlLauncher::Opener>& openers()
{
    return Runtime::current().service<Installations<UrlLauncher::Opener>>();
}
}

Subscription UrlLauncher::install(Opener opener)
{
    return openers().install(std::move(opener));
}

bool UrlLauncher::isLaunchable(const QUrl& url)
{
    static const QStringList schemes { QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto"), QStringLiteral("tel"),
        QStringLiteral("sms"), QStringLiteral("appstream") };
    // A relative address has an empty scheme, which is not in the list, so it is refused too.
    return url.isValid() && schemes.contains(url.scheme().toLower());
}

bool UrlLauncher::open(const QUrl& url)
{
    if (!isLaunchable(url)) {
        Log::debug(webLog(), QStringLiteral("not handing a %1: link to the system").arg(url.scheme()));
        return false;
    }
    const Opener* current = openers().current();
    if (!current) {
        Log::debug(webLog(), QStringLiteral("no shell opens links"));
        return false;
    }
    // A copy, so an opener that installs or ends another one does not pull the rug.
    const Opener opener = *current;
    opener(url);
    // The opener returns nothing, so true means only that it was called, not that the system
    // opened the link.
    return true;
}

} // namespace stage
