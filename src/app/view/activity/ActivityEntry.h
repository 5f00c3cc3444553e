#pragma once

#include "app/model/data/activity/ActivityData.h"
#include "stage/display/MovieClip.h"

#include <QString>
#include <memory>

// The bubble of one activity in a list of activities: its title and the start of
// its description, both as the baby's copy, in the text formats the art draws.
class ActivityEntry {
public:
    // A new bubble of that art class (with the text children titleField and
    // descriptionField), scaled by Main::appScale; a tap anywhere on it is a tap
    // on the bubble itself.
    static std::shared_ptr<stage::MovieClip> create(const QString& artClass, const ActivityData& activity);
    // The start of a description as a bubble shows it: up to the last word boundary
    // within the first 30 characters, then " ..." ("..." when there is no boundary).
    static QString shortenDescription(const QString& plainText);
};
