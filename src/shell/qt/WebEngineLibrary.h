#pragma once

#include "shell/qt/WebEnginePane.h"

#include <memory>

class QWidget;

// The web engine library (WebEnginePane), loaded once, when the first pane is
// made: from beside the program in the build tree, or from the installation's
// library folder (lib/bumblekin under the prefix, where the build put it).
class WebEngineLibrary {
public:
    // A new pane over parent, or none when the library cannot be loaded (said
    // once, in a debug line): then no page can be shown.
    static std::unique_ptr<WebEnginePane> makePane(QWidget& parent, WebEnginePane::Hooks hooks);
};
