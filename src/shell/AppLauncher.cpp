/*
 * Finds the folder with the app's data, points the platform and the art library at it, and then
 * creates Main and puts it on the stage.
 */
#include "AppLauncher.h"

#include "BuildSettings.h"
#include "app/Main.h"
#include "stage/assets/AssetLibrary.h"
#include "stage/display/Stage.h"
#include "stage/platform/Platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

QString AppLauncher::findInstallFolder()
{
    const QDir exe(QCoreApplication::applicationDirPath());
    const QStringList candidates { exe.filePath(QStringLiteral("assets")), exe.filePath(QLatin1String(BuildSettings::DATA_FROM_PROGRAM)) };
    for (const QString& folder : candidates)
        if (QFile::exists(QDir(folder).filePath(QStringLiteral("App-config.xml"))))
            return QDir(folder).canonicalPath();
    // With no App-config.xml in either place, the assets folder beside the program is returned,
    // whether or not it exists.
    return candidates.first();
}

std::shared_ptr<Main> AppLauncher::launch(stage::Stage& stage, const QString& storageFolder)
{
    const QString install = findInstallFolder();
    stage::Platform::setInstallFolder(install);
    stage::Platform::setStorageFolder(storageFolder);
    stage::AssetLibrary::setArtFolder(QDir(install).filePath(QStringLiteral("art")));
    // Made after the folders are set, so that they are known to whatever Main loads.
    auto main = std::make_shared<Main>();
    stage.addChild(main);
    return main;
}
