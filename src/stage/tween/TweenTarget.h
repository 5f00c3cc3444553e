#pragma once

#include "stage/display/DisplayObject.h"

#include <QString>
#include <concepts>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace stage {

// Property names with values, in the order given: {{"alpha", 0.8}, {"scaleX", 1}}.
using PropertyValues = std::vector<std::pair<QString, double>>;

// A property of a target that is not a display object, read and written through two functions.
struct TweenProperty {
    QString name;
    std::function<double()> get;
    std::function<void(double)> set;
};

// What a tween animates. A display object is held weakly and animated through its named
// numeric properties; once it is destroyed its tweens stop without completing. Any other
// object is described by its properties and identified by a key (for TweenEngine::killTweensOf).
class TweenTarget {
public:
    TweenTarget(const std::shared_ptr<DisplayObject>& object);
    template<class T>
        requires std::derived_from<T, DisplayObject>
    TweenTarget(const std::shared_ptr<T>& object)
        : TweenTarget(std::static_pointer_cast<DisplayObject>(object))
    {
    }
    // Unguarded: the property functions must stay callable while a tween of this target lives.
    TweenTarget(const void* key, std::vector<TweenProperty> properties);
    // Guarded by owner (held weakly, also the key): tweens stop once the owner is gone.
    TweenTarget(const std::shared_ptr<const void>& owner, std::vector<TweenProperty> properties);

    const void* key() const { return m_key; }
    bool alive() const;
    // Unknown names give nullopt / false.
    std::optional<double> get(QStringView name) const;
    bool set(QStringView name, double value) const;

private:
    const TweenProperty* property(QStringView name) const;

    enum class Kind { DisplayObject, Owned, Unguarded };
    Kind m_kind;
    const void* m_key;
    std::weak_ptr<DisplayObject> m_object;
    std::weak_ptr<const void> m_owner;
    std::vector<TweenProperty> m_properties;
};

} // namespace stage
