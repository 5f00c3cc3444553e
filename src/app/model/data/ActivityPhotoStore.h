#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

// The photo and thumbnail files of the saved runs, in the storage folder's
// media/activities/activity<id>/ as image<run>.jpg and thumbnail<run>.jpg. The
// two files of a run are written as one (old pair or new pair after any crash),
// owner-only. The user data file names them by absolute path, so a path read
// from it is only ever deleted, or read, when it lies inside the media folder.
class ActivityPhotoStore {
public:
    struct Encoded {
        QByteArray photo;
        QByteArray thumbnail;
    };
    struct Paths {
        QString image;
        QString thumbnail;
    };

    // The JPEG bytes of both, at the encoder's default quality; none when either cannot be encoded.
    static std::optional<Encoded> encode(const QImage& photo, const QImage& thumbnail);
    // Writes the pair of run sessionId of activity activityId (both decimal
    // digits); their absolute paths, or none with the reason in error.
    static std::optional<Paths> write(const QString& activityId, const QString& sessionId, const Encoded& files, QString* error = nullptr);

    // Whether path is an absolute path inside the storage folder's media folder,
    // the folders on the way resolved (a folder link out of it is outside), and
    // no link itself.
    static bool holds(const QString& path);
    // Deletes the stored file at path. False, with the reason in error, when
    // path is not held by the store, or is no file, or cannot be deleted.
    static bool remove(const QString& path, QString* error = nullptr);
};
