#pragma once

#include "stage/platform/WebView.h"

#include <memory>

namespace headless {

class HeadlessWebViews;

// The web view of scripted runs: it loads nothing, and writes each page it
// goes to as a "web-view URL" line. A test (or the script's `navigate`) makes
// the page go somewhere with loadUrl, as a link or a redirect would, so what
// the app does with navigations is seen as on a device: an address a listener
// takes, or a mail or phone link handed to the system, shows nothing here.
class HeadlessWebView final : public stage::WebView {
public:
    explicit HeadlessWebView(std::weak_ptr<HeadlessWebViews> registry);
    ~HeadlessWebView() override;

    bool hasFocus() const { return m_focused; }

protected:
    void load(const QUrl& url) override;
    void takeFocus() override;
    void applyPlacement() override;
    void release() override;

private:
    std::weak_ptr<HeadlessWebViews> m_registry;
    bool m_focused = false;
};

} // namespace headless
