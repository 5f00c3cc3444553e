/*
 * Stores a run's photo and thumbnail as JPEG files and later checks or deletes them by path.
 * encode() and write() are the way in: the pair is encoded in memory first, then named by activity
 * and run and written together. holds() and remove() share folderInMedia(), which resolves the
 * folder but not the file name itself, so each of them deals with a link in the last place on its
 * own.
 */
#include "app/model/data/ActivityPhotoStore.h"

#include "stage/media/JpegCodec.h"
#include "stage/platform/AtomicFilePair.h"
#include "stage/platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString MEDIA_FOLDER = QStringLiteral("media");

bool isDecimal(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(text).hasMatch();
}

bool fail(QString* error, const QString& what)
{
    // Gives false so that a caller can report and return in one statement.
    if (error)
        *error = what;
    return false;
}

// The folder of path with every link on the way resolved, when it lies in the
// media folder; else "".
QString folderInMedia(const QString& path)
{
    if (!QDir::isAbsolutePath(path))
        return {};
    // canonicalFilePath() is empty for a folder that does not exist, so without a media folder
    // nothing counts as inside.
    const QString media = QFileInfo(QDir(stage::Platform::storageFolder()).filePath(MEDIA_FOLDER)).canonicalFilePath();
    const QString folder = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    // The slash keeps a neighbour such as "media2" from passing as "media".
    if (media.isEmpty() || folder.isEmpty() || (folder != media && !folder.startsWith(media + QLatin1Char('/'))))
        return {};
    return folder;
}
}

std::optional<ActivityPhotoStore::Encoded> ActivityPhotoStore::encode(const QImage& photo, const QImage& thumbnail)
{
    Encoded encoded { stage::JpegCodec::encode(photo), stage::JpegCodec::encode(thumbnail) };
    if (encoded.photo.isEmpty() || encoded.thumbnail.isEmpty())
        return std::nullopt;
    return encoded;
}

std::optional<ActivityPhotoStore::Paths> ActivityPhotoStore::write(const QString& activityId, const QString& sessionId, const Encoded& files, QString* error)
{
    // Both become parts of file names: nothing but digits may.
    if (!isDecimal(activityId) || !isDecimal(sessionId)) {
        fail(error, QStringLiteral("the activity %1 or its run %2 is no plain number").arg(activityId, sessionId));
        return std::nullopt;
    }
    // Activity 12 and run 345 give media/activities/activity12/image345.jpg.
    const QString folder = stage::Platform::makeStorageFolder(QStringLiteral("%1/activities/activity%2").arg(MEDIA_FOLDER, activityId), error);
    if (folder.isEmpty())
        return std::nullopt;
    const QString image = QStringLiteral("image%1.jpg").arg(sessionId);
    const QString thumbnail = QStringLiteral("thumbnail%1.jpg").arg(sessionId);
    if (!stage::AtomicFilePair::write(folder, { image, files.photo }, { thumbnail, files.thumbnail }, error))
        return std::nullopt;
    return Paths { QDir(folder).filePath(image), QDir(folder).filePath(thumbnail) };
}

bool ActivityPhotoStore::holds(const QString& path)
{
    return !folderInMedia(path).isEmpty() && !QFileInfo(path).isSymLink();
}

bool ActivityPhotoStore::remove(const QString& path, QString* error)
{
    const QString folder = folderInMedia(path);
    if (folder.isEmpty())
        return fail(error, QStringLiteral("%1 is not in the photo folder").arg(path));
    // The name is joined to the resolved folder, so the calls below work on the folder that was
    // checked.
    const QByteArray file = QFile::encodeName(QDir(folder).filePath(QFileInfo(path).fileName()));
    struct stat status {};
    // lstat does not follow a link, so a link is seen as one and refused by the next test.
    if (::lstat(file.constData(), &status) != 0)
        return fail(error, QStringLiteral("%1: %2").arg(path, qt_error_string(errno)));
    if (!S_ISREG(status.st_mode))
        return fail(error, QStringLiteral("%1 is not a photo file").arg(path));
    if (::unlink(file.constData()) != 0)
        return fail(error, QStringLiteral("%1 not deleted: %2").arg(path, qt_error_string(errno)));
    return true;
}
