#pragma once

#include "stage/display/Forward.h"

#include <QString>
#include <memory>

class Main;

// What both shells do before the app starts: find the installation folder,
// open the private storage folder and put the app on the stage.
class AppLauncher {
public:
    // The installation folder: next to the executable in the build tree, or
    // share/bumblekin under the install prefix (where the build put it).
    static QString findInstallFolder();
    static std::shared_ptr<Main> launch(stage::Stage& stage, const QString& storageFolder);
};
