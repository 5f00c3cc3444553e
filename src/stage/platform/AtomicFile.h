#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <initializer_list>

namespace stage {

// Whole-file writes that neither a crash nor a full disk can tear. The bytes go
// to a new temporary file beside the target (the target's name, a dot and six
// letters or digits), every write and flush of it is checked, it is renamed
// over the target's name (a link there is replaced, never written through),
// and the folder is flushed so that the rename survives a power loss.
// Files are readable and writable by the owner only.
class AtomicFile {
public:
    // Whether write flushes the folder after its rename, or leaves that to a
    // caller that changes more names in it and flushes it once after them all.
    enum class FolderFlush { Now, ByCaller };

    // False, with the reason in error, when any step failed. The old file is
    // then untouched, except after a failed flush of the folder: the new
    // content is in place but may not survive a power loss.
    static bool write(const QString& path, const QByteArray& bytes, QString* error = nullptr, FolderFlush flush = FolderFlush::Now);
    // The same for a file made of pieces one after the other, so that a file
    // changed in a few bytes is written without a copy of it joined in memory.
    static bool write(const QString& path, std::initializer_list<QByteArrayView> pieces, QString* error = nullptr,
        FolderFlush flush = FolderFlush::Now);

    // Renames a damaged file to path + ".damaged-" + the local time of the
    // run loop's clock (yyyyMMdd-HHmmss), with "-2", "-3", ... added when that
    // name is taken: an earlier kept copy is never replaced. The kept copy
    // becomes owner-only. Returns its path, or "" (with a reason in error)
    // when the file could not be moved.
    static QString keepDamaged(const QString& path, QString* error = nullptr);

    // Removes the temporaries that interrupted writes left in folder and in
    // its subfolders; returns how many were removed.
    static int removeLeftovers(const QString& folder);
};

} // namespace stage
