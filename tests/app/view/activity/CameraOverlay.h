#pragma once

#include "app/control/CameraController.h"
#include "app/model/data/ConfigurationData.h"
#include "app/view/activity/ActivityCameraScreen.h"
#include "view/homescreen/HomeApp.h"

#include <QImage>

// The real app at home with a saved profile, and the camera screen placed over
// the screen shown, as an activity screen places it: the owner takes it away
// after either of its reports and writes the report down.
class CameraOverlay {
public:
    explicit CameraOverlay(QSize size = QSize(480, 800))
        : home(QDateTime(QDate(2026, 12, 23), QTime(9, 30)), size)
    {
        home.wait(HomeApp::ARRIVAL_MS);
        activity = DataModel::configurationData->activities.front();
    }
    ~CameraOverlay()
    {
        close();
        CameraController& controller = CameraController::getInstance();
        controller.purgeSnapshots();
        controller.purgeThumbnails();
    }

    // Places a new camera screen over the home screen: it builds and starts the camera.
    void open()
    {
        camera = std::make_shared<ActivityCameraScreen>(activity);
        for (const QString& report : { ViewEvent::CAMERA_COMPLETE, ViewEvent::CAMERA_UNAVAILABLE })
            m_reports.push_back(camera->on(report, [this, report](stage::Event&) {
                reports << report;
                close();
            }));
        home.home()->addChild(camera);
    }
    void close()
    {
        if (!camera)
            return;
        m_reports.clear();
        home.home()->removeChild(camera.get());
        camera->dispose();
        camera.reset();
    }
    void tapCentreOf(const stage::DisplayObject& object)
    {
        const QPointF at = object.getBounds(nullptr).center();
        home.surface().pointerPress(at);
        home.wait(1000.0 / 60);
        home.surface().pointerRelease(at);
    }
    // The picture as the app shows it now.
    QImage frame() { return home.app.shell.frame(); }
    void wait(double ms) { home.wait(ms); }
    ViewController* viewController() { return home.app.viewController(); }

    HomeApp home;
    std::shared_ptr<ActivityData> activity;
    std::shared_ptr<ActivityCameraScreen> camera;
    QStringList reports;

private:
    std::vector<stage::Subscription> m_reports;
};
