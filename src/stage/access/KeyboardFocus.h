#pragma once

#include "stage/access/AccessibleNode.h"
#include "stage/core/ListenerList.h"
#include "stage/display/Forward.h"

#include <QRectF>
#include <memory>
#include <optional>
#include <vector>

namespace stage {

// The keyboard's way through the screen: Tab and Shift+Tab move the focus
// through what takes taps and the native text inputs, in reading order, within
// the top-most dialog while one shows; Enter and Space tap the focused object;
// Back taps the way back. What a scrolling list's window cuts is scrolled into
// view as it takes the focus. A dialog that opens takes the focus, which goes back
// where it was when the dialog goes. The stage draws a ring around the focused
// object while the keyboard is in use, never after a touch.
class KeyboardFocus {
public:
    enum class Direction { Forward, Backward };

    explicit KeyboardFocus(Stage& stage);
    KeyboardFocus(const KeyboardFocus&) = delete;
    KeyboardFocus& operator=(const KeyboardFocus&) = delete;

    // What a key does when nothing that heard it prevented its default; true when it did something.
    bool keyPressed(int keyCode);
    void move(Direction direction);
    // Taps the focused object as a finger would; false when nothing is focused.
    bool activate();
    // Taps the way back of the screen or the dialog; false when there is none.
    bool goBack();
    // A finger or the mouse was used: the ring goes until the keyboard moves again.
    void pointerUsed();

    // The focused display object, or none (a native input holds its own focus).
    const DisplayObject* focusedObject() const;
    bool ringShown() const { return m_ringShown; }
    // Where the ring goes now, in stage pixels, or none.
    std::optional<QRectF> ringBounds() const;

    // Follows the screen: a dialog that opened takes the focus, one that went
    // gives it back, and a focused object that left the screen lets it go.
    // The stage calls it after frames that changed something while the ring
    // shows; a screen reader's bridge calls it with the tree it built.
    void settle();
    void settle(const std::vector<AccessibleNode>& tree);

    // Told after the focus moved to another object (or to none).
    [[nodiscard]] Subscription onChange(std::function<void()> listener) { return m_changed.add(std::move(listener)); }

private:
    void focus(const AccessibleNode* node);
    const AccessibleNode* current(const std::vector<const AccessibleNode*>& focusable) const;

    Stage& m_stage;
    std::weak_ptr<DisplayObject> m_focused;
    bool m_ringShown = false;
    // The dialog the focus went into, and where it was before.
    std::weak_ptr<DisplayObject> m_scope;
    std::weak_ptr<DisplayObject> m_beforeScope;
    bool m_inScope = false;
    // Where the focused part was on the screen when last seen.
    std::optional<QRectF> m_place;
    ListenerList<> m_changed;
};

} // namespace stage
