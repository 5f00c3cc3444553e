/*
 * Lists the living web views in the order they were made, as plain pointers. The caller of create
 * owns the view; the view takes itself out on release or destruction.
 */
#include "shell/headless/HeadlessWebViews.h"

#include "shell/headless/HeadlessWebView.h"

#include <algorithm>

namespace headless {

HeadlessWebViews::HeadlessWebViews(HeadlessOutput& output)
    : m_output(output)
{
}

std::shared_ptr<HeadlessWebView> HeadlessWebViews::create()
{
    // Gives a usable pointer only when a shared_ptr owns this registry.
    auto view = std::make_shared<HeadlessWebView>(weak_from_this());
    m_views.push_back(view.get());
    return view;
}

HeadlessWebView* HeadlessWebViews::shown() const
{
    const auto latest = std::find_if(m_views.rbegin(), m_views.rend(), [](const HeadlessWebView* view) { return view->shown(); });
    return latest == m_views.rend() ? nullptr : *latest;
}

void HeadlessWebViews::remove(const HeadlessWebView* view)
{
    std::erase(m_views, view);
}

} // namespace headless
