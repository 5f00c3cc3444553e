#pragma once

#include "shell/qt/WebEnginePane.h"

#include <memory>

class QWidget;

// The web engine library (WebEnginePane), loaded once, when the first pane is
// made: from beside the program in the build tree, or from ../lib/bumblekin
// beside an installed program's folder.
class WebEngineLibrary {
public:
    // A new pane over parent, or none when the library cannot be loaded (said
    // once, in a debug line): then no page can be shown.
    static std::unique_ptr<WebEnginePane> makePane(QWidget& parent, WebEnginePane::Hooks hooks);
};
