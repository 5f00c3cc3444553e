#include "stage/platform/Analytics.h"

#include "stage/platform/AnalyticsProvider.h"
#include "stage/platform/AnalyticsTracker.h"

#include <QRegularExpression>
#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace stage {

namespace {
struct Installed {
    std::uint64_t id;
    std::shared_ptr<AnalyticsProvider> provider;
};
// Most recent last; shells may end in any order.
std::vector<Installed>& installed()
{
    static std::vector<Installed> list;
    return list;
}

AnalyticsProvider* current()
{
    return installed().empty() ? nullptr : installed().back().provider.get();
}
}

bool Analytics::isSupported()
{
    AnalyticsProvider* provider = current();
    return provider && provider->supported();
}

std::unique_ptr<AnalyticsTracker> Analytics::getTracker(const QString& propertyId)
{
    if (!isPropertyId(propertyId))
        throw std::invalid_argument("\"" + propertyId.toStdString() + "\" is not an analytics property id");
    if (!isSupported())
        throw std::runtime_error("analytics is not supported on this device");
    return current()->createTracker(propertyId);
}

bool Analytics::isPropertyId(const QString& propertyId)
{
    static const QRegularExpression form(QStringLiteral("^UA-\\d+-\\d+$"));
    return form.match(propertyId).hasMatch();
}

Subscription Analytics::install(std::shared_ptr<AnalyticsProvider> provider)
{
    static std::uint64_t nextId = 1;
    const std::uint64_t id = nextId++;
    installed().push_back({ id, std::move(provider) });
    return Subscription([id] {
        auto& list = installed();
        list.erase(std::remove_if(list.begin(), list.end(), [id](const Installed& entry) { return entry.id == id; }), list.end());
    });
}

} // namespace stage
