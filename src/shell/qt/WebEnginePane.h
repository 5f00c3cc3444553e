#pragma once

#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class QWidget;

// What a device web view needs of Qt WebEngine, made by a library of its own
// (webengine/) that WebEngineLibrary loads when the window makes its first web
// view: loading the engine costs more than the rest of the program's start,
// and most runs never show a page. Only Qt types and this header cross between
// the program and the library, so the library needs nothing of the program.
class WebEnginePane {
public:
    // A load that ended without its page.
    struct LoadFailure {
        enum class Cause {
            // Offline, or no such host.
            Unreachable,
            // The site's certificate did not check out.
            Certificate,
            Other,
        };
        QUrl url;
        Cause cause = Cause::Other;
        // The engine's words for it, with its error domain and code.
        QString description;
    };
    struct Hooks {
        // Asked before the page's main frame goes to url; typed: an address given to load().
        std::function<bool(const QUrl& url, bool typed)> accepts;
        // Each load that ended: its failure, or none when the page is there (or the load was stopped).
        std::function<void(const std::optional<LoadFailure>& failure)> loadEnded;
        std::function<void(const QUrl& url)> urlChanged;
    };
    // The library's one entry: a new pane (owned by the caller) whose view is a hidden child of parent.
    using Make = WebEnginePane* (*)(QWidget* parent, Hooks hooks);
    static constexpr const char* MAKE_SYMBOL = "bumblekin_makeWebEnginePane";
    static constexpr const char* LIBRARY_NAME = "libbumblekin_webengine.so";

    virtual ~WebEnginePane() = default;

    // The engine's view, owned by the parent widget: it outlives the pane
    // until deleted, and the hooks are never called once the pane is gone.
    virtual QWidget* view() const = 0;
    virtual void load(const QUrl& url) = 0;
    virtual void setHtml(const QString& html) = 0;
};
