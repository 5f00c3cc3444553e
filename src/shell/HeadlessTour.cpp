#include "HeadlessTour.h"

#include "AppLauncher.h"
#include "CommandLine.h"

#include <QDir>
#include <QFile>

namespace {

const QDateTime TourMorning(QDate(2026, 12, 23), QTime(8, 0));

// A fresh, empty storage folder at path: a previous tour's is removed first.
void makeFreshStorage(const QString& path)
{
    QDir storage(path);
    if (storage.exists()) {
        if (!storage.exists(HeadlessTour::MARKER_FILE))
            throw headless::HeadlessOptions::Error(
                QStringLiteral("%1 was not made by a tour, so the tour leaves it alone: give --tour another folder, or --storage").arg(path));
        if (!storage.removeRecursively())
            throw headless::HeadlessOptions::Error(QStringLiteral("cannot remove the previous tour's storage %1").arg(path));
    }
    QFile marker(QDir(path).filePath(HeadlessTour::MARKER_FILE));
    if (!QDir().mkpath(path) || !marker.open(QIODevice::WriteOnly))
        throw headless::HeadlessOptions::Error(QStringLiteral("cannot make the tour's storage %1").arg(path));
}

} // namespace

headless::HeadlessOptions HeadlessTour::prepare(const CommandLine& command)
{
    const QDir folder(*command.tourFolder);
    if (!QDir().mkpath(folder.path()))
        throw headless::HeadlessOptions::Error(QStringLiteral("cannot make the tour's folder %1").arg(folder.path()));
    headless::HeadlessOptions options = command.options;
    // The tour runs in its folder (its pictures land there), so a storage folder given relative to where it started is made absolute first.
    if (command.storageGiven) {
        options.storageDir = QDir(options.storageDir).absolutePath();
    } else {
        options.storageDir = folder.absoluteFilePath(STORAGE_FOLDER);
        makeFreshStorage(options.storageDir);
    }
    if (!options.now)
        options.now = TourMorning;
    options.scriptPath = QDir(AppLauncher::findInstallFolder()).filePath(QStringLiteral("tour.txt"));
    return options;
}
