#pragma once

#include <memory>
#include <type_traits>
#include <typeindex>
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
            const std::type_index type(typeid(T));
            for (const auto& entry : m_services)
                if (entry.type == type)
                    return static_cast<T&>(*entry.service);
            m_services.push_back({ type, std::make_unique<T>() });
            return static_cast<T&>(*m_services.back().service);
        } else {
            return service<Kept<T>>().value;
        }
    }

private:
    template <typename T>
    struct Kept : Service {
        T value {};
    };
    struct Entry {
        std::type_index type;
        std::unique_ptr<Service> service;
    };

    std::vector<Entry> m_services;
};

} // namespace stage
