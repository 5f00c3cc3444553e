#include "stage/core/Runtime.h"

#include <algorithm>
#include <atomic>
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
    for (std::size_t i = 0; i < m_made.size(); ++i)
        m_services[m_made[i]]->shutDown();
    while (!m_made.empty()) {
        auto last = std::move(m_services[m_made.back()]);
        m_made.pop_back();
        last.reset();
    }
    std::erase(living(), this);
}

std::size_t Runtime::newSlot()
{
    static std::atomic<std::size_t> next { 0 };
    return next++;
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
