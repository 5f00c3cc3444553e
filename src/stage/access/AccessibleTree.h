#pragma once

#include "stage/access/AccessibleNode.h"
#include "stage/display/Forward.h"

#include <QPointF>
#include <optional>
#include <vector>

namespace stage {

// The screen as a screen reader sees it, built from the display tree, the
// app's rules (AccessibilityTable) and the native views over the stage:
// - an object that takes taps (a "tap" listener; a "press" listener where a
//   rule gives it a tapping role) is a button, or the role its rule gives,
//   named by its rule, by the label beside it that its rule names, or by the
//   text and named art drawn in it; it is there only where a tap can reach it
//   (nothing covers it, it is not off the screen), or where scrolling would
//   bring it into view: inside an object that listens for "showInView", whose
//   own scroll window or its children's hides some of it;
// - an object whose rule calls it so is a tapping role's part even without a
//   listener of its own where one above it tells the parts apart (tapsOfParts);
// - a text field is static text (a heading where its rule says so), unless it
//   is a button's label; a picture whose rule makes it an image is one;
// - an object whose rule makes it a dialog or a list holds what is in it, and
//   while one shows only the top-most one is there;
// - a native text input is named by the rule for the display object that
//   holds it (NativeView::holder), else by the text just above it;
// - nothing that is hidden, fully transparent or off the screen is there.
// Everything is in reading order: rows from the top, each from the left.
class AccessibleTree {
public:
    static std::vector<AccessibleNode> build(Stage& stage);
    // Every node, depth first in reading order (a dialog before what it holds).
    static std::vector<const AccessibleNode*> flatten(const std::vector<AccessibleNode>& nodes);
    // A point where a finger's tap reaches the object (and no other object
    // inside it that takes taps), or none.
    static std::optional<QPointF> tapPoint(Stage& stage, const DisplayObject& object);
    // Text as it is read: every run of white space one space, none at the ends.
    static QString spoken(const QString& text);
    // Asks what scrolls the part to bring it into its window ("showInView").
    static void bringIntoView(DisplayObject& object);
};

} // namespace stage
