#pragma once

#include <functional>
#include <utility>

namespace stage {

// A move-only handle on a connection (an event listener, a frame listener, ...).
// Resetting or destroying it ends the connection, so a member subscription can
// never call into an object that is gone.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> release)
        : m_release(std::move(release))
    {
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept
        : m_release(std::exchange(other.m_release, nullptr))
    {
    }
    Subscription& operator=(Subscription&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_release = std::exchange(other.m_release, nullptr);
        }
        return *this;
    }
    ~Subscription() { reset(); }

    void reset()
    {
        if (auto release = std::exchange(m_release, nullptr))
            release();
    }
    bool active() const { return static_cast<bool>(m_release); }
    explicit operator bool() const { return active(); }

private:
    std::function<void()> m_release;
};

} // namespace stage
