#pragma once

namespace stage {

// What an exposed part of the screen is to a screen reader.
enum class AccessibleRole {
    // In a rule: what the runtime finds (a button for what takes taps, text for a text field).
    Unset,
    Button,
    RadioButton,
    CheckBox,
    Tab,
    ListItem,
    StaticText,
    Heading,
    // A picture that says something (the face to copy).
    Image,
    Dialog,
    List,
    TextInput,
    WebPage,
};

// The roles of what a finger taps.
constexpr bool takesTaps(AccessibleRole role)
{
    return role == AccessibleRole::Button || role == AccessibleRole::RadioButton || role == AccessibleRole::CheckBox
        || role == AccessibleRole::Tab || role == AccessibleRole::ListItem;
}

// The roles of what may cover the screen: only it is exposed while it shows.
constexpr bool isScope(AccessibleRole role)
{
    return role == AccessibleRole::Dialog || role == AccessibleRole::List;
}

} // namespace stage
