#pragma once

#include "app/util/glidekit/controls/DraggableVerticalContainer.h"
#include "app/util/glidekit/events/ScrollEvent.h"
#include "app/util/glidekit/events/SwipeEvent.h"
#include "app/util/glidekit/events/TweenEvent.h"
#include "stage/assets/AssetLibrary.h"
#include "stage/core/Clock.h"
#include "stage/core/RunLoop.h"
#include "stage/display/Sprite.h"
#include "stage/display/Stage.h"

#include <QStringList>
#include <memory>
#include <vector>

// A 480x800 stage on a manual clock, input given as on a device, and a log of
// what a container announces. The clock starts at 0; frames fall every
// 1000 / fps milliseconds.
class ScrollerStage {
public:
    explicit ScrollerStage(double fps = 60)
        : loop(clock, fps)
        , screen(std::make_shared<stage::Stage>(loop, QSize(480, 800)))
    {
        stage::AssetLibrary::setArtFolder(QStringLiteral(BUMBLEKIN_SOURCE_ASSETS "/art"));
    }

    // A solid block of content, 480 wide.
    static std::shared_ptr<stage::Sprite> block(double height, std::uint32_t rgb = 0x00a1e2)
    {
        auto item = std::make_shared<stage::Sprite>();
        item->graphics().beginFill(rgb);
        item->graphics().drawRect(0, 0, 480, height);
        item->graphics().endFill();
        return item;
    }

    // A container on the stage at (0, 0), sized, holding blocks of these heights, refreshed to the top.
    std::shared_ptr<DraggableVerticalContainer> place(std::shared_ptr<DraggableVerticalContainer> view, double width, double height,
        std::initializer_list<double> blockHeights)
    {
        screen->addChild(view);
        view->setWidth(width);
        view->setHeight(height);
        for (double h : blockHeights)
            view->addItem(block(h));
        view->refreshView(true);
        listen(*view);
        return view;
    }
    std::shared_ptr<DraggableVerticalContainer> place(
        const DraggableVerticalContainer::Settings& settings, double width, double height, std::initializer_list<double> blockHeights)
    {
        return place(std::make_shared<DraggableVerticalContainer>(settings), width, height, blockHeights);
    }
    std::shared_ptr<DraggableVerticalContainer> place(double height, std::initializer_list<double> blockHeights)
    {
        return place(std::make_shared<DraggableVerticalContainer>(), 480, height, blockHeights);
    }

    // Records "startScroll:<direction>", "tweenComplete" and "horizontalSwipeStart:<direction>:<index>".
    void listen(DraggableVerticalContainer& view)
    {
        scrollListener = view.on<ScrollEvent>(ScrollEvent::START_SCROLL,
            [this](ScrollEvent& e) { events << e.type() + QLatin1Char(':') + e.direction.value_or(QString()); });
        tweenListener = view.on<TweenEvent>(TweenEvent::TWEEN_COMPLETE, [this](TweenEvent& e) { events << e.type(); });
        swipeListener = view.on<SwipeEvent>(SwipeEvent::HORIZONTAL_SWIPE_START, [this](SwipeEvent& e) {
            events << e.type() + QLatin1Char(':') + e.direction.value_or(QString()) + QLatin1Char(':') + QString::number(e.index);
        });
    }

    double now() const { return clock.nowMs(); }
    double framePeriod() const { return 1000 / loop.frameRate(); }
    // Runs time forward to the next frame tick, and that tick.
    void nextFrame()
    {
        loop.requestFrame();
        loop.advance(loop.nextDueTime() - clock.nowMs());
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            nextFrame();
    }
    void waitMs(double ms) { loop.advance(ms); }

    void press(double x, double y) { screen->pointerPress(QPointF(x, y)); }
    void move(double x, double y) { screen->pointerMove(QPointF(x, y)); }
    void release(double x, double y) { screen->pointerRelease(QPointF(x, y)); }
    // Moves the pointer (x = 240) to each y, one frame tick after each move.
    void dragThroughFrames(const std::vector<double>& ys)
    {
        for (double y : ys) {
            move(240, y);
            nextFrame();
        }
    }

    stage::ManualClock clock;
    stage::RunLoop loop;
    std::shared_ptr<stage::Stage> screen;
    QStringList events;

private:
    stage::Subscription scrollListener;
    stage::Subscription tweenListener;
    stage::Subscription swipeListener;
};
