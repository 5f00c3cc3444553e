#pragma once

#include "WindowApp.h"
#include "app/Main.h"
#include "app/control/ViewController.h"
#include "support/SavedProfile.h"

#include <QTemporaryDir>
#include <QTest>
#include <memory>

// The app in its 480x800 window on a returning user's home screen; no analytics
// hit leaves the machine.
struct HomeWindow {
    // Shows the window and waits for the home screen; false when it does not come.
    bool openAtHome(const SavedProfile& profile = {})
    {
        qputenv("BUMBLEKIN_ANALYTICS_ENDPOINT", "http://127.0.0.1:9/collect");
        writeSavedProfile(storage.path(), QDateTime::currentDateTime(), profile);
        headless::HeadlessOptions options;
        options.storageDir = storage.path();
        app = std::make_unique<WindowApp>(options);
        app->shell().window().resize(480, 800);
        app->shell().window().show();
        if (!QTest::qWaitForWindowExposed(&app->shell().window()))
            return false;
        root = app->main()->viewController().get();
        return QTest::qWaitFor([&] { return root && root->screenQueue().size() == 1 && !root->isMoving() && root->menu(); }, 10000);
    }

    QTemporaryDir storage;
    std::unique_ptr<WindowApp> app;
    ViewController* root = nullptr;
};
