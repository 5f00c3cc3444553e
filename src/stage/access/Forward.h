#pragma once

// Declarations of the accessibility layer, for headers that only name them.
namespace stage {

class AccessibilityTable;
struct AccessibleNode;
enum class AccessibleRole;
struct AccessibleRule;
class AccessibleTree;
class KeyboardFocus;

} // namespace stage
