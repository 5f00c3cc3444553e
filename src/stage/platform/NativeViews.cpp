/*
 * Keeps weak pointers to native views in the current runtime, from which shown() picks the living
 * ones on the screen.
 */
#include "stage/platform/NativeViews.h"

#include "stage/core/Runtime.h"
#include "stage/platform/NativeView.h"

namespace stage {

namespace {
using Made = std::vector<std::weak_ptr<NativeView>>;

Made& made()
{
    return Runtime::current().service<Made>();
}
}

void NativeViews::remember(const std::shared_ptr<NativeView>& view)
{
    Made& views = made();
    // Dropping dead views at each addition keeps the list from growing with every view ever made.
    std::erase_if(views, [](const std::weak_ptr<NativeView>& kept) { return kept.expired(); });
    views.push_back(view);
}

std::vector<std::shared_ptr<NativeView>> NativeViews::shown()
{
    std::vector<std::shared_ptr<NativeView>> views;
    // made() goes through the current runtime, so without one the answer is an empty list.
    if (!Runtime::exists())
        return views;
    for (const std::weak_ptr<NativeView>& kept : made())
        if (auto view = kept.lock(); view && view->shown())
            views.push_back(std::move(view));
    return views;
}

} // namespace stage
