/*
 * Identifies a node by the address of its live display object, else its native view, else null.
 */
#include "stage/access/AccessibleNode.h"

#include "stage/display/DisplayObject.h"
#include "stage/platform/NativeView.h"

namespace stage {

const void* AccessibleNode::key() const
{
    if (auto shown = object.lock())
        return shown.get();
    if (auto native = view.lock())
        return native.get();
    return nullptr;
}

} // namespace stage
