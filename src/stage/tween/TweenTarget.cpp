/*
 * Lets tweens read and write numbers by name, whether a display object has them or a pair of
 * functions reaches them. The constructor fixes the kind, and get() and set() branch on it: a
 * display object is asked directly, the other kinds go through the property list. A target known
 * to be gone answers nullopt or false.
 */
#include "stage/tween/TweenTarget.h"

#include <algorithm>

namespace stage {

// The key is only an address to compare, never dereferenced here; a null object gives a target
// that is dead from the start.
TweenTarget::TweenTarget(const std::shared_ptr<DisplayObject>& object)
    : m_kind(Kind::DisplayObject)
    , m_key(object.get())
    , m_object(object)
{
}

TweenTarget::TweenTarget(const void* key, std::vector<TweenProperty> properties)
    : m_kind(Kind::Unguarded)
    , m_key(key)
    , m_properties(std::move(properties))
{
}

TweenTarget::TweenTarget(const std::shared_ptr<const void>& owner, std::vector<TweenProperty> properties)
    : m_kind(Kind::Owned)
    , m_key(owner.get())
    , m_owner(owner)
    , m_properties(std::move(properties))
{
}

bool TweenTarget::alive() const
{
    switch (m_kind) {
    case Kind::DisplayObject:
        return !m_object.expired();
    case Kind::Owned:
        return !m_owner.expired();
    case Kind::Unguarded:
        break;
    }
    return true;
}

const TweenProperty* TweenTarget::property(QStringView name) const
{
    auto it = std::find_if(m_properties.begin(), m_properties.end(), [name](const auto& p) { return p.name == name; });
    return it == m_properties.end() ? nullptr : &*it;
}

std::optional<double> TweenTarget::get(QStringView name) const
{
    if (m_kind == Kind::DisplayObject) {
        // Locking keeps the object in existence until the read is done.
        const auto object = m_object.lock();
        return object ? object->numericProperty(name) : std::nullopt;
    }
    if (!alive())
        return std::nullopt;
    const auto* p = property(name);
    return p ? std::optional<double>(p->get()) : std::nullopt;
}

bool TweenTarget::set(QStringView name, double value) const
{
    if (m_kind == Kind::DisplayObject) {
        const auto object = m_object.lock();
        return object && object->setNumericProperty(name, value);
    }
    if (!alive())
        return false;
    const auto* p = property(name);
    if (p)
        p->set(value);
    // True says the name was found and its setter called.
    return p != nullptr;
}

} // namespace stage
