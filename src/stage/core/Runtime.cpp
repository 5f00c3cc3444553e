#include "stage/core/Runtime.h"

#include <algorithm>
#include <stdexcept>

namespace stage {

namespace {
// Oldest first; a runtime leaves wherever it stands.
std::vector<Runtime*>& living()
{
    static std::vector<Runtime*> runtimes;
    return runtimes;
}
}

Runtime::Runtime()
{
    living().push_back(this);
}

Runtime::~Runtime()
{
    // Services made while others shut down are shut down too, before any goes.
    for (std::size_t i = 0; i < m_services.size(); ++i)
        m_services[i].service->shutDown();
    while (!m_services.empty()) {
        auto last = std::move(m_services.back().service);
        m_services.pop_back();
        last.reset();
    }
    std::erase(living(), this);
}

Runtime& Runtime::current()
{
    if (living().empty())
        throw std::logic_error("no stage::Runtime exists: a shell or a test makes one");
    return *living().back();
}

bool Runtime::exists()
{
    return !living().empty();
}

} // namespace stage
