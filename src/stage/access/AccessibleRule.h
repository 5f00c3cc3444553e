#pragma once

#include "stage/access/AccessibleRole.h"

#include <QString>

namespace stage {

// What the app tells the runtime about one kind of display object that the
// display tree alone does not say: a role, a name where the label is drawn art,
// what makes it checked, whether it covers the screen or is the way back.
struct AccessibleRule {
    // The instance name or class name of the objects the rule is for...
    QString object {};
    // ...inside an object (at any depth) of this instance name or class name; any when empty.
    QString within {};
    AccessibleRole role = AccessibleRole::Unset;
    // What the object is called. For a piece of drawn art inside a label (a
    // digit, an icon), the text it stands for in that label.
    QString name {};
    // Said after the name.
    QString description {};
    // The name is the text of the text field of this instance name in the
    // object's parent: a label drawn beside it rather than in it.
    QString labelledBy {};
    // Checked (selected, for a tab) while its child of this instance name shows...
    QString checkedWhenShown {};
    // ...or while it is hidden.
    QString checkedWhenHidden {};
    // Taps of the Back key (Escape in the window) go to it.
    bool back = false;
    // Decoration: neither it nor anything in it is exposed.
    bool hidden = false;
    // Its "tap" listener serves the parts in it that rules give a tapping role
    // (it tells them apart by the tap's target): they take taps, it does not.
    bool tapsOfParts = false;
};

} // namespace stage
