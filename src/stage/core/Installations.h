#pragma once

#include "stage/core/Subscription.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace stage {

// A service that shells install for as long as they live (the analytics
// extension, the maker of native text inputs, the cameras): the latest
// installation serves, and ending it uncovers the one before, whatever order
// the shells end in.
template <typename T>
class Installations {
public:
    [[nodiscard]] Subscription install(T value)
    {
        const std::uint64_t id = m_state->nextId++;
        m_state->stack.push_back({ id, std::move(value) });
        return Subscription([weakState = std::weak_ptr<State>(m_state), id] {
            if (auto state = weakState.lock())
                std::erase_if(state->stack, [id](const Entry& entry) { return entry.id == id; });
        });
    }

    // The serving installation, or null when none is installed.
    const T* current() const { return m_state->stack.empty() ? nullptr : &m_state->stack.back().value; }

private:
    struct Entry {
        std::uint64_t id;
        T value;
    };
    struct State {
        std::vector<Entry> stack;
        std::uint64_t nextId = 1;
    };

    std::shared_ptr<State> m_state = std::make_shared<State>();
};

} // namespace stage
