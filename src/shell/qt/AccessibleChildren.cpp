/*
 * Searches an accessible's children by asking for each in turn, forwards for an index and
 * backwards for a point, so the last child wins where several overlap.
 */
#include "shell/qt/AccessibleChildren.h"

#include <QAccessibleInterface>

int AccessibleChildren::indexOf(const QAccessibleInterface& parent, const QAccessibleInterface* child)
{
    for (int i = 0; i < parent.childCount(); ++i)
        if (parent.child(i) == child)
            return i;
    return -1;
}

QAccessibleInterface* AccessibleChildren::at(const QAccessibleInterface& parent, int x, int y)
{
    for (int i = parent.childCount() - 1; i >= 0; --i)
        if (QAccessibleInterface* part = parent.child(i); part && part->rect().contains(x, y))
            return part;
    return nullptr;
}
