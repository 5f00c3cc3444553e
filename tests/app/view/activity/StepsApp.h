#pragma once

#include "app/control/EventController.h"
#include "app/events/ViewEvent.h"
#include "app/model/DataModel.h"
#include "app/model/data/ConfigurationData.h"
#include "app/model/data/events/ScreenEventData.h"
#include "app/view/activity/ActivityStepScreen.h"
#include "stage/display/Stage.h"
#include "support/AppHarness.h"
#include "support/SavedProfile.h"

#include <QImage>

// The real app with a saved profile on the home screen, from where an activity's
// steps are opened as the description screen's Play opens them. It writes down
// the screen requests on the bus as "<id> <activity id>".
class StepsApp {
public:
    static inline const QDateTime NOW = QDateTime(QDate(2026, 12, 23), QTime(9, 30));
    // The splash, then the home screen's slide.
    static constexpr double HOME_SHOWN_MS = 2600;
    // A screen's slide and a little more.
    static constexpr double SLIDE_MS = 600;

    explicit StepsApp(QSize size = QSize(480, 800), SavedProfile profile = {})
        : app(NOW, size)
    {
        writeSavedProfile(app.storagePath(), NOW, profile);
        DataModel::reset();
        m_next = EventController::getInstance().on<ViewEvent>(ViewEvent::SHOW_NEXT_SCREEN, [this](ViewEvent& e) { requests << describe(e); });
        app.start();
        app.wait(HOME_SHOWN_MS);
        requests.clear();
    }

    // The catalogue's record of that id, with a fresh run identifier.
    static std::shared_ptr<ActivityData> catalogueActivity(const QString& id)
    {
        for (const auto& activity : DataModel::configurationData->activities)
            if (activity->id == id) {
                activity->sessionId = DataModel::newSessionId();
                return activity;
            }
        return nullptr;
    }
    // Opens the steps of a record and waits until they have slid in.
    ActivityStepScreen* open(const std::shared_ptr<ActivityData>& activity)
    {
        ViewEvent next(ViewEvent::SHOW_NEXT_SCREEN, ScreenEventData(DataModel::ACTIVITY_STEPS, activity));
        EventController::getInstance().dispatchEvent(next);
        app.wait(SLIDE_MS);
        requests.clear();
        return steps();
    }
    ActivityStepScreen* open(const QString& catalogueId) { return open(catalogueActivity(catalogueId)); }

    // The newest screen of the navigation, when it is the steps.
    ActivityStepScreen* steps() const
    {
        const auto& queue = app.viewController()->screenQueue();
        return queue.empty() ? nullptr : dynamic_cast<ActivityStepScreen*>(queue.back().get());
    }
    stage::Stage& surface() { return app.shell.stage(); }
    void wait(double ms) { app.wait(ms); }
    void tap(QPointF point)
    {
        surface().pointerPress(point);
        surface().pointerRelease(point);
    }
    void tap(const stage::DisplayObject& object) { tap(object.getBounds(nullptr).center()); }
    QString handOffs() const { return QString::fromStdString(app.handOffs()); }

    static QString describe(const ViewEvent& e)
    {
        const auto* request = std::any_cast<ScreenEventData>(&e.data);
        if (!request)
            return QStringLiteral("?");
        if (const auto* activity = std::any_cast<std::shared_ptr<ActivityData>>(&request->data))
            return request->id + QLatin1Char(' ') + (*activity)->id;
        return request->id;
    }

    AppHarness app;
    QStringList requests;

private:
    stage::Subscription m_next;
};
