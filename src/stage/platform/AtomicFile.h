#pragma once

#include <QByteArray>
#include <QString>

namespace stage {

// Whole-file writes that a crash can never tear: the bytes go to a temporary
// file in the same folder, are flushed to disk and renamed over the old file,
// and the folder itself is flushed so the rename survives power loss.
// New files are readable and writable by the owner only.
class AtomicFile {
public:
    // Returns false (with a reason in error) when the file could not be written;
    // the old content is then untouched.
    static bool write(const QString& path, const QByteArray& bytes, QString* error = nullptr);
    // Reads a whole file; nullopt-like: returns false when it cannot be read.
    static bool read(const QString& path, QByteArray& bytes, QString* error = nullptr);
};

} // namespace stage
