#pragma once

#include "shell/qt/QtWebView.h"

#include <QWebEngineView>

// The engine's own view behind a device web view, for tests that look into its page.
inline QWebEngineView* engineView(const QtWebView& view)
{
    return qobject_cast<QWebEngineView*>(view.widget());
}
