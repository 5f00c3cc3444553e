/*
 * Stands in for a browser view: going to a page writes a line and reports the new location, and
 * focus is just a flag. The registry may be gone first, so each use locks it.
 */
#include "shell/headless/HeadlessWebView.h"

#include "shell/headless/HeadlessWebViews.h"

namespace headless {

HeadlessWebView::HeadlessWebView(std::weak_ptr<HeadlessWebViews> registry)
    : m_registry(std::move(registry))
{
}

HeadlessWebView::~HeadlessWebView()
{
    if (const auto registry = m_registry.lock())
        registry->remove(this);
}

void HeadlessWebView::load(const QUrl& url)
{
    if (const auto registry = m_registry.lock())
        registry->output().webView(url.toString(QUrl::FullyEncoded));
    locationChanged(url);
}

void HeadlessWebView::takeFocus()
{
    m_focused = true;
}

void HeadlessWebView::applyPlacement()
{
    if (!shown())
        m_focused = false;
}

void HeadlessWebView::release()
{
    m_focused = false;
    if (const auto registry = m_registry.lock())
        registry->remove(this);
    // With the registry forgotten, a later load writes no line and the destructor has nothing to
    // remove.
    m_registry.reset();
}

} // namespace headless
