#pragma once

#include "app/control/EventController.h"
#include "app/control/ViewController.h"
#include "app/events/ViewEvent.h"
#include "app/model/data/events/ScreenEventData.h"
#include "app/view/ScreenBase.h"
#include "stage/display/Stage.h"
#include "support/AppHarness.h"

#include <QStringList>
#include <optional>

// The real app on the headless shell, driven as a person drives it (time, taps,
// going back), with the screen requests on the bus written down. The caller
// prepares the storage folder, then starts the app on its home screen.
class RunningApp {
public:
    // The home screen has slid in by then.
    static constexpr double HOME_ARRIVED_MS = 2600;
    // A screen change, with a frame to spare.
    static constexpr double SLIDE_MS = 520;

    RunningApp(const QDateTime& now, QSize size)
        : app(now, size)
    {
        m_next = EventController::getInstance().on<ViewEvent>(ViewEvent::SHOW_NEXT_SCREEN, [this](ViewEvent& e) {
            const auto* request = std::any_cast<ScreenEventData>(&e.data);
            requests << (request ? request->id : QStringLiteral("?"));
            if (request)
                lastRequest = *request;
        });
    }

    void startOnHomeScreen()
    {
        app.start();
        app.wait(HOME_ARRIVED_MS);
        requests.clear();
    }
    void goBack()
    {
        ViewEvent back(ViewEvent::SHOW_PREVIOUS_SCREEN);
        EventController::getInstance().dispatchEvent(back);
        wait(SLIDE_MS);
    }
    // The screen shown or arriving: the newest of the navigation's queue.
    template<class T = ScreenBase>
    T* newest() const
    {
        const auto& queue = app.viewController()->screenQueue();
        return queue.empty() ? nullptr : dynamic_cast<T*>(queue.back().get());
    }
    stage::Stage& surface() { return app.shell.stage(); }
    void wait(double ms) { app.wait(ms); }
    void tap(QPointF point)
    {
        surface().pointerPress(point);
        wait(1000.0 / 60);
        surface().pointerRelease(point);
    }
    void tap(const stage::DisplayObject& object) { tap(object.getBounds(nullptr).center()); }

    AppHarness app;
    QStringList requests;
    // The newest request's screen and what it is built from.
    std::optional<ScreenEventData> lastRequest;

private:
    stage::Subscription m_next;
};
