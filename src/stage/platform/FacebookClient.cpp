/*
 * Keeps the installed clients in a service of the current Runtime, where install adds one and
 * current looks up the serving one.
 */
#include "stage/platform/FacebookClient.h"

#include "stage/core/Installations.h"
#include "stage/core/Runtime.h"

namespace stage {

namespace {
Installations<std::shared_ptr<FacebookClient>>& clients()
{
    return Runtime::current().service<Installations<std::shared_ptr<FacebookClient>>>();
}
}

FacebookClient::~FacebookClient() = default;

Subscription FacebookClient::install(std::shared_ptr<FacebookClient> client)
{
    return clients().install(std::move(client));
}

FacebookClient* FacebookClient::current()
{
    const auto* client = clients().current();
    // The plain pointer keeps nothing alive, so callers should not store it.
    return client ? client->get() : nullptr;
}

} // namespace stage
