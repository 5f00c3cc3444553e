#pragma once

#include "shell/headless/HeadlessOutput.h"

#include <memory>
#include <vector>

namespace headless {

class HeadlessWebView;

// The web views that exist in a headless run. Views know it weakly: one that
// outlives the run (a service the app keeps) shows nothing more.
class HeadlessWebViews : public std::enable_shared_from_this<HeadlessWebViews> {
public:
    // Pages shown go to output as web-view lines; it is borrowed and must outlive this registry.
    explicit HeadlessWebViews(HeadlessOutput& output);
    HeadlessWebViews(const HeadlessWebViews&) = delete;
    HeadlessWebViews& operator=(const HeadlessWebViews&) = delete;

    // A new view in this registry, not yet attached.
    std::shared_ptr<HeadlessWebView> create();
    // The view the user sees: the latest shown one, or null.
    HeadlessWebView* shown() const;

    HeadlessOutput& output() { return m_output; }

private:
    friend class HeadlessWebView;
    void remove(const HeadlessWebView* view);

    HeadlessOutput& m_output;
    std::vector<HeadlessWebView*> m_views;
};

} // namespace headless
