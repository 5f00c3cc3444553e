#pragma once

#include "app/Main.h"
#include "app/control/ViewController.h"
#include "app/model/DataModel.h"
#include "app/util/glidekit/controls/DraggableVerticalContainer.h"
#include "shell/headless/HeadlessShell.h"
#include "stage/assets/AssetLibrary.h"
#include "stage/display/Stage.h"
#include "stage/platform/Platform.h"
#include "stage/render/Renderer.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <sstream>

// The real app at the phone's 720x1280 on a fixed morning, with a saved profile
// and its memories, the shipped catalogue and art, and Main just put on the stage.
class BenchApp {
public:
    static constexpr double kFrameMs = 1000.0 / 60;
    // Writes what the memories need into the storage folder and gives their
    // completedActivity elements.
    using Memories = std::function<QString(const QString& storage)>;

    explicit BenchApp(const Memories& memories = {})
        : shell(options(m_storage.path()), m_handOffs)
    {
        QFile profile(QDir(m_storage.path()).filePath(DataModel::APPLICATION_DATA_FILE_PATH));
        profile.open(QIODevice::WriteOnly);
        profile.write(QStringLiteral("<App-data><firstRun>false</firstRun><totalUses>2</totalUses><parentName>Sam</parentName>"
                                     "<babyName>Mia</babyName><babyGender>female</babyGender><birthday>1762000000000</birthday>"
                                     "<alreadyRated>true</alreadyRated><noThanksCounter>0</noThanksCounter><dayCountStartDate/>"
                                     "<tapInCount/><completedActivities>%1</completedActivities></App-data>")
                          .arg(memories ? memories(m_storage.path()) : QString())
                          .toUtf8());
        profile.close();
        stage::Platform::setInstallFolder(QStringLiteral(BUMBLEKIN_SOURCE_ASSETS));
        stage::Platform::setStorageFolder(m_storage.path());
        stage::AssetLibrary::setArtFolder(QDir(QStringLiteral(BUMBLEKIN_SOURCE_ASSETS)).filePath(QStringLiteral("art")));
        DataModel::reset();
        main = std::make_shared<Main>();
        shell.stage().addChild(main);
    }
    ~BenchApp()
    {
        shell.stage().removeChild(main.get());
        main.reset();
        stage::Platform::reset();
    }
    BenchApp(const BenchApp&) = delete;
    BenchApp& operator=(const BenchApp&) = delete;

    void wait(double ms) { shell.runLoop().advance(ms); }
    // One frame tick and the paint it causes, as the device shell does it.
    bool frame()
    {
        wait(kFrameMs);
        return renderer.renderIfDirty(shell.stage(), image);
    }
    // A frame of a list moving 12 pixels, as a fling's glide moves it; back at
    // its top once it reaches its end.
    bool scrollFrame(DraggableVerticalContainer& scroller)
    {
        const double y = scroller.scrollY() + 12 > scroller.maxScroll() ? 0 : scroller.scrollY() + 12;
        scroller.setScrollY(y);
        return frame();
    }
    ScreenBase* topScreen() const { return main->viewController()->screenQueue().back().get(); }

private:
    static headless::HeadlessOptions options(const QString& storage)
    {
        headless::HeadlessOptions o;
        o.size = QSize(720, 1280);
        o.storageDir = storage;
        o.now = QDateTime(QDate(2026, 12, 23), QTime(9, 30));
        return o;
    }

    QTemporaryDir m_storage;
    std::ostringstream m_handOffs;

public:
    headless::HeadlessShell shell;
    std::shared_ptr<Main> main;
    stage::Renderer renderer;
    QImage image;
};
