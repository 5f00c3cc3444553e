#pragma once

#include "app/Main.h"
#include "app/control/CameraController.h"
#include "app/control/ViewController.h"
#include "shell/headless/HeadlessOptions.h"
#include "shell/headless/HeadlessShell.h"
#include "stage/assets/AssetLibrary.h"
#include "stage/display/Stage.h"
#include "stage/platform/Platform.h"

#include <QDir>
#include <QTemporaryDir>
#include <memory>
#include <sstream>

// The real app on the headless shell, with a fresh storage folder and a chosen
// local start time: what a person sees, driven by time and synthetic input.
class AppHarness {
public:
    explicit AppHarness(const QDateTime& now = QDateTime(QDate(2026, 12, 23), QTime(9, 30)), QSize size = QSize(480, 800),
        const QString& storage = {})
        : shell(options(now, size, storage.isEmpty() ? m_storage.path() : storage), m_handOffs)
    {
        stage::Platform::setInstallFolder(QStringLiteral(BUMBLEKIN_SOURCE_ASSETS));
        stage::Platform::setStorageFolder(storage.isEmpty() ? m_storage.path() : storage);
        stage::AssetLibrary::setArtFolder(QDir(QStringLiteral(BUMBLEKIN_SOURCE_ASSETS)).filePath(QStringLiteral("art")));
    }
    ~AppHarness()
    {
        if (main)
            shell.stage().removeChild(main.get());
        // The camera keeps the photos of a run for the process, not for one app: the next app starts without them.
        CameraController::getInstance().purgeSnapshots();
        CameraController::getInstance().purgeThumbnails();
        stage::Platform::reset();
    }

    // Puts Main on the stage: the start-up chain runs at once.
    void start()
    {
        main = std::make_shared<Main>();
        shell.stage().addChild(main);
    }
    void wait(double ms) { shell.runLoop().advance(ms); }
    ViewController* viewController() const
    {
        return main ? main->viewController().get() : nullptr;
    }
    std::string handOffs() const { return m_handOffs.str(); }
    QString storagePath() const { return m_storage.path(); }

    static headless::HeadlessOptions options(const QDateTime& now, QSize size, const QString& storage)
    {
        headless::HeadlessOptions o;
        o.now = now;
        o.size = size;
        o.storageDir = storage;
        return o;
    }

    QTemporaryDir m_storage;
    std::ostringstream m_handOffs;
    headless::HeadlessShell shell;
    std::shared_ptr<Main> main;
};
