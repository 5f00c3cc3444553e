#pragma once

#include "stage/access/AccessibleRule.h"
#include "stage/display/Forward.h"

#include <vector>

namespace stage {

// The rules the app gives the current runtime, looked up per display object.
class AccessibilityTable {
public:
    // Replaces the current runtime's rules; the first rule that matches an object serves.
    static void set(std::vector<AccessibleRule> rules);
    // The current runtime's rule for an object, or none.
    static const AccessibleRule* ruleFor(const DisplayObject& object);
};

} // namespace stage
