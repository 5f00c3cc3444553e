/*
 * Keeps the installed providers in a service of the current Runtime and passes requests to the one
 * now serving, after getTracker has checked the id's form and then the support.
 */
#include "stage/platform/Analytics.h"

#include "stage/core/Installations.h"
#include "stage/core/Runtime.h"
#include "stage/platform/AnalyticsProvider.h"
#include "stage/platform/AnalyticsTracker.h"

#include <QRegularExpression>
#include <stdexcept>

namespace stage {

namespace {
Installations<std::shared_ptr<AnalyticsProvider>>& installed()
{
    return Runtime::current().service<Installations<std::shared_ptr<AnalyticsProvider>>>();
}

AnalyticsProvider* current()
{
    const auto* provider = installed().current();
    // Null when nothing is installed, which isSupported reports as no support.
    return provider ? provider->get() : nullptr;
}
}

bool Analytics::isSupported()
{
    AnalyticsProvider* provider = current();
    return provider && provider->supported();
}

std::unique_ptr<AnalyticsTracker> Analytics::getTracker(const QString& propertyId)
{
    if (!propertyId.isEmpty() && !isPropertyId(propertyId))
        throw std::invalid_argument("\"" + propertyId.toStdString() + "\" is not an analytics property id");
    if (!isSupported())
        throw std::runtime_error("analytics is not supported on this device");
    // Not null here: isSupported has just returned true, which takes an installed provider.
    return current()->createTracker(propertyId);
}

bool Analytics::isPropertyId(const QString& propertyId)
{
    // UA-12-3 and G-AB1 match; UA-12 lacks its second number and g-ab1 has small letters.
    static const QRegularExpression form(QStringLiteral("^(UA-\\d+-\\d+|G-[A-Z0-9]+)$"));
    return form.match(propertyId).hasMatch();
}

Subscription Analytics::install(std::shared_ptr<AnalyticsProvider> provider)
{
    return installed().install(std::move(provider));
}

} // namespace stage
