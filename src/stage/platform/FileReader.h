#pragma once

#include <QByteArray>
#include <QString>

namespace stage {

// Reads whole files with a size limit, never more than the limit into memory.
class FileReader {
public:
    enum class Status {
        Read,
        Missing,
        // There, but it cannot be read: permissions, an I/O error, not a
        // regular file, or a link where links are refused. Not damage.
        Unreadable,
        // Larger than the limit: not read at all.
        TooLarge,
    };
    enum class Links {
        Follow,
        // The file itself must not be a symbolic link (the app's private files).
        Refuse,
    };
    struct Result {
        Status status = Status::Missing;
        QByteArray bytes;
        QString error;
    };

    static Result read(const QString& path, qint64 maxBytes, Links links);
};

} // namespace stage
