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
    // Makes the folder at relativePath ("media/activities/activity2") inside the
    // storage folder, each missing level owner-only; every level must be a real
    // folder, not a link. Its absolute path, or "" with the reason in error.
    static QString makeStorageFolder(const QString& relativePath, QString* error = nullptr);
    // The read-only installation folder (catalogue and art).
    static QString installFolder();
    static void setInstallFolder(const QString& folder);
    // The named key-value store in private storage, opened on first use.
    static KeyValueStore& keyValueStore(const QString& name);
    // Drops opened stores (tests that switch storage folders).
    static void reset();
};

} // namespace stage
