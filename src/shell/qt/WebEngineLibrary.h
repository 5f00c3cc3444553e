#pragma once

#include "shell/qt/WebEnginePane.h"

#include <memory>

class QWidget;

// The web engine library (WebEnginePane), loaded once (ProgramLibrary), when
// the first pane is made.
class WebEngineLibrary {
public:
    // A new pane over parent, or none when the library cannot be loaded (said
    // once, in a debug line): then no page can be shown.
    static std::unique_ptr<WebEnginePane> makePane(QWidget& parent, WebEnginePane::Hooks hooks);
};
