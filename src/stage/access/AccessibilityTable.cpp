/*
 * Keeps the app's rules in a per-runtime service and finds the one that applies to a display
 * object. Setting a table also indexes it by object string, so a lookup tries just the rules filed
 * under the object's name and its class name, and the earliest in table order wins. Returned
 * pointers lead into the stored vector, so the next set leaves them dangling.
 */
#include "stage/access/AccessibilityTable.h"

#include "stage/core/Runtime.h"
#include "stage/display/Container.h"

#include <QHash>

namespace stage {

namespace {

struct Rules {
    std::vector<AccessibleRule> all;
    // Rule indices by the name or class they are for, in table order.
    QHash<QString, std::vector<std::size_t>> byObject;
};

Rules& rules()
{
    return Runtime::current().service<Rules>();
}

bool isWithin(const DisplayObject& object, const QString& ancestor)
{
    if (ancestor.isEmpty())
        return true;
    // Starts at the parent, so an object does not count as its own ancestor.
    for (const DisplayObject* node = object.parent(); node; node = node->parent())
        if (node->name() == ancestor || node->className() == ancestor)
            return true;
    return false;
}

} // namespace

void AccessibilityTable::set(std::vector<AccessibleRule> table)
{
    Rules& current = rules();
    current.all = std::move(table);
    current.byObject.clear();
    for (std::size_t i = 0; i < current.all.size(); ++i)
        current.byObject[current.all[i].object].push_back(i);
}

const AccessibleRule* AccessibilityTable::ruleFor(const DisplayObject& object)
{
    if (!Runtime::exists())
        return nullptr;
    const Rules& current = rules();
    if (current.all.empty())
        return nullptr;
    const AccessibleRule* found = nullptr;
    std::size_t foundAt = current.all.size();
    for (const QString* key : { &object.name(), &object.className() }) {
        if (key->isEmpty())
            continue;
        const auto candidates = current.byObject.constFind(*key);
        if (candidates == current.byObject.constEnd())
            continue;
        for (const std::size_t index : *candidates) {
            // Indices ascend within a key, so its first fit ends the scan; a class rule at 2 still
            // replaces a name rule at 5.
            if (index < foundAt && isWithin(object, current.all[index].within)) {
                found = &current.all[index];
                foundAt = index;
                break;
            }
        }
    }
    return found;
}

} // namespace stage
