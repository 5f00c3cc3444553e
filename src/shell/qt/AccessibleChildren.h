#pragma once

class QAccessibleInterface;

// The lookups among an accessible's children that Qt asks every interface for,
// made from the interface's own childCount() and child().
class AccessibleChildren {
public:
    // The child's index, or -1 when it is none of the parent's.
    static int indexOf(const QAccessibleInterface& parent, const QAccessibleInterface* child);
    // The top-most child whose rectangle holds the screen point, or none.
    static QAccessibleInterface* at(const QAccessibleInterface& parent, int x, int y);
};
