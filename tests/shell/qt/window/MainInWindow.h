#pragma once

#include "app/Main.h"
#include "shell/qt/DeviceShell.h"
#include "stage/assets/AssetLibrary.h"
#include "stage/platform/Platform.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// The real app in a device shell's window on a storage folder of its own,
// shown and active at a quarter of its 480x800 stage; the clock is the real
// one, and no analytics hit leaves the machine.
struct MainInWindow {
    ~MainInWindow() { close(); }

    // The storage folder stays.
    void close()
    {
        if (shell)
            shell->stage().removeChild(main.get());
        main.reset();
        shell.reset();
        stage::Platform::reset();
    }

    ::testing::AssertionResult open()
    {
        qputenv("BUMBLEKIN_ANALYTICS_ENDPOINT", "http://127.0.0.1:9/collect");
        shell = std::make_unique<DeviceShell>(QSize(480, 800), 60);
        // The folders are the shell's runtime's.
        stage::Platform::setInstallFolder(QStringLiteral(BUMBLEKIN_SOURCE_ASSETS));
        stage::Platform::setStorageFolder(storage.path());
        stage::AssetLibrary::setArtFolder(QDir(QStringLiteral(BUMBLEKIN_SOURCE_ASSETS)).filePath(QStringLiteral("art")));
        main = std::make_shared<Main>();
        shell->stage().addChild(main);
        shell->window().resize(240, 400);
        shell->window().show();
        if (!QTest::qWaitForWindowExposed(&shell->window()))
            return ::testing::AssertionFailure() << "the window was not shown";
        shell->window().activateWindow();
        if (!QTest::qWaitForWindowActive(&shell->window()))
            return ::testing::AssertionFailure() << "the window did not become active";
        return ::testing::AssertionSuccess();
    }

    QTemporaryDir storage;
    std::unique_ptr<DeviceShell> shell;
    std::shared_ptr<Main> main;
};
