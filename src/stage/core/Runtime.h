#pragma once

#include <memory>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace stage {

// Everything of the runtime that is not one object's own: the run loops and
// stages that live, the tween engine, and what shells install or the app sets
// once (native text inputs, analytics, cameras, the platform's folders and
// stores, the art). Each shell owns one, and each test gets one; the latest that
// lives is the current one, which the runtime's static entry points
// (RunLoop::instance(), Stage::instance(), Platform, AssetLibrary, Analytics,
// TweenEngine, ...) serve from. Runtimes, loops and stages may end in any order.
class Runtime {
public:
    // A part of the runtime's state that must act before the runtime goes.
    class Service {
    public:
        virtual ~Service() = default;
        // Called on every service before any is destroyed: what is let go here may
        // still call into the runtime and find its services whole.
        virtual void shutDown() { }
    };

    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The latest runtime that lives. Throws std::logic_error when there is none.
    static Runtime& current();
    static bool exists();

    // This runtime's T (default-constructed on first use, destroyed with the runtime,
    // newest first). T is a Service, or any other type kept as it is.
    template <typename T>
    T& service()
    {
        if constexpr (std::is_base_of_v<Service, T>) {
            const std::size_t slot = slotOf<T>();
            if (slot >= m_services.size())
                m_services.resize(slot + 1);
            if (!m_services[slot]) {
                m_services[slot] = std::make_unique<T>();
                m_made.push_back(slot);
            }
            return static_cast<T&>(*m_services[slot]);
        } else {
            return service<Kept<T>>().value;
        }
    }

private:
    template <typename T>
    struct Kept : Service {
        T value {};
    };

    // Each service type's place in every runtime's table, given on its first use.
    template <typename T>
    static std::size_t slotOf()
    {
        static const std::size_t slot = newSlot();
        return slot;
    }
    static std::size_t newSlot();

    // Indexed by slot; empty where this runtime has not made that service.
    std::vector<std::unique_ptr<Service>> m_services;
    // The slots in the order their services were made.
    std::vector<std::size_t> m_made;
};

} // namespace stage
