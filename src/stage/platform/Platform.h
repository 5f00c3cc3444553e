#pragma once

#include "stage/platform/Forward.h"

#include <QString>
#include <memory>

namespace stage {

// Where the app's files live, set once by the shell before the app starts.
class Platform {
public:
    // The app's private storage folder. Setting it makes it (and every parent
    // folder it creates) owner-only and removes what interrupted saves left.
    static QString storageFolder();
    static void setStorageFolder(const QString& folder);
    // The read-only installation folder (catalogue and art).
    static QString installFolder();
    static void setInstallFolder(const QString& folder);
    // The named key-value store in private storage, opened on first use.
    static KeyValueStore& keyValueStore(const QString& name);
    // Drops opened stores (tests that switch storage folders).
    static void reset();
};

} // namespace stage
