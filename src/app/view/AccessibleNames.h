#pragma once

#include "stage/access/AccessibleRule.h"

#include <vector>

// What screen readers and the keyboard are told about the app's screens that
// the display tree does not say itself: which text is a screen's title, what
// a control is where its label is drawn art, which controls are radio buttons,
// check boxes or list items and what makes them checked, which views cover the
// screen, and which button is the way back. Every screen's entries are here;
// a new screen adds its own.
class AccessibleNames {
public:
    static std::vector<stage::AccessibleRule> rules();
};
