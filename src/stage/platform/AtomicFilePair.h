#pragma once

#include <QByteArray>
#include <QString>

namespace stage {

// Two files of one folder written as one: a crash, a kill or a full disk leaves
// both old files or both new ones (a photo and its thumbnail, say). Both new
// files are first written whole, each through AtomicFile, into a staging folder
// beside them (the first file's name, ".pair-" and six letters or digits), as
// "1-" and "2-" plus their names; then each is renamed over its name, the
// first before the second, and the staging folder goes. Files are the owner's
// alone, and a link in a file's place is replaced, never written through.
class AtomicFilePair {
public:
    struct File {
        QString name;
        QByteArray bytes;
    };

    // False, with the reason in error, when any step failed: then both old
    // files are untouched, unless the second rename failed after the first
    // (the next finishInterrupted completes the pair) or the folder could not be
    // flushed (the new pair is in place but may not survive a power loss).
    static bool write(const QString& folder, const File& first, const File& second, QString* error = nullptr);

    // Ends what interrupted writes left in folder and its subfolders: a staging
    // folder whose first file has been renamed gets its second renamed too; any
    // other is removed with what it holds. Run after AtomicFile::removeLeftovers,
    // which takes the temporaries inside staging folders. Returns how many staging
    // folders it ended.
    static int finishInterrupted(const QString& folder);
};

} // namespace stage
