#pragma once

#include "app/control/EventController.h"
#include "app/events/ViewEvent.h"
#include "app/model/DataModel.h"
#include "app/model/data/events/ScreenEventData.h"
#include "app/util/glidekit/events/SwipeEvent.h"
#include "app/view/homescreen/HomeScreen.h"
#include "app/view/homescreen/HomeStatusBar.h"
#include "app/view/homescreen/MomentView.h"
#include "stage/display/Stage.h"
#include "support/AppHarness.h"
#include "support/SavedProfile.h"

#include <QVariantMap>

// The saved profile: the baby's name and age in days.
using HomeProfile = SavedProfile;

// The real app with a saved profile, so the splash gives way to the home
// screen; it writes down the swipe events and screen requests on the bus.
// The list screens are replaced by factories that build nothing, so a tap
// on a bubble is recorded and the home screen stays on display.
class HomeApp {
public:
    // The splash ends and the home screen is built at this time after start.
    static constexpr double BUILT_AT_MS = 2000;
    // It then slides in from the right edge for this long.
    static constexpr double ARRIVAL_MS = 500;

    explicit HomeApp(const QDateTime& now = QDateTime(QDate(2026, 12, 23), QTime(9, 30)), QSize size = QSize(480, 800), HomeProfile profile = {})
        : app(now, size)
    {
        writeSavedProfile(app.storagePath(), now, profile);
        DataModel::reset();
        auto& bus = EventController::getInstance();
        m_swipeStart = bus.on<SwipeEvent>(SwipeEvent::HORIZONTAL_SWIPE_START, [this](SwipeEvent& e) { swipes << describe("start", e); });
        m_swipeEnd = bus.on<SwipeEvent>(SwipeEvent::HORIZONTAL_SWIPE_END, [this](SwipeEvent& e) { swipes << describe("end", e); });
        m_next = bus.on<ViewEvent>(ViewEvent::SHOW_NEXT_SCREEN, [this](ViewEvent& e) { requests << describe(e); });
        app.start();
        for (const QString& id : { DataModel::ACTIVITY_LIST, DataModel::ACTIVITY_ALL })
            app.viewController()->setScreenFactory(id, [](const std::any&) { return std::shared_ptr<ScreenBase>(); });
        app.wait(BUILT_AT_MS);
        requests.clear();
    }

    // The newest screen of the navigation (the home screen once the splash has ended).
    HomeScreen* home() const
    {
        const auto& queue = app.viewController()->screenQueue();
        return queue.empty() ? nullptr : dynamic_cast<HomeScreen*>(queue.back().get());
    }
    stage::Stage& surface() { return app.shell.stage(); }
    double width() { return surface().stageWidth(); }
    double height() { return surface().stageHeight(); }
    void wait(double ms) { app.wait(ms); }

    // Press, then release dx screen pixels to the side, in the sky above the carousel.
    void swipe(double dx)
    {
        const double y = height() * 0.06;
        const double from = dx < 0 ? width() - 20 : 20;
        surface().pointerPress({ from, y });
        surface().pointerRelease({ from + dx, y });
    }
    void tap(QPointF point)
    {
        surface().pointerPress(point);
        surface().pointerRelease(point);
    }
    // The middle of the current page's bubble, wherever its faces are.
    QPointF bubbleCentre() const
    {
        const auto& view = home()->currentAsset();
        const QRectF bounds = view->bubble()->getBounds(nullptr);
        return view->bubble()->parent() ? bounds.center() : view->bubbleBack()->getBounds(nullptr).center();
    }

    static QString describe(const char* phase, const SwipeEvent& e)
    {
        return QStringLiteral("%1 %2 %3").arg(QLatin1String(phase), e.direction.value_or(QStringLiteral("none"))).arg(e.index);
    }
    static QString describe(const ViewEvent& e)
    {
        const auto* request = std::any_cast<ScreenEventData>(&e.data);
        if (!request)
            return QStringLiteral("?");
        if (const auto* record = std::any_cast<QVariantMap>(&request->data))
            return request->id + QLatin1Char(' ') + record->value(QStringLiteral("momentType")).toString();
        return request->id;
    }

    AppHarness app;
    QStringList swipes;
    QStringList requests;

private:
    stage::Subscription m_swipeStart;
    stage::Subscription m_swipeEnd;
    stage::Subscription m_next;
};
