#pragma once

#include "stage/display/Sprite.h"

#include <vector>

// The base of controls whose redraw waits for the next frame tick, so that
// several changes within one frame cost one redraw.
class UIControl : public stage::Sprite {
public:
    static constexpr double DEFAULT_WIDTH = 100;
    static constexpr double DEFAULT_HEIGHT = 100;

    UIControl();
    ~UIControl() override;

    // The control's logical size, not the measured size of its content (also
    // for tweens and scripts, which read and write "width" and "height").
    double width() const override { return _width; }
    double height() const override { return _height; }
    // A different value is stored and asks for a redraw; nothing is scaled.
    void setWidth(double w) override;
    void setHeight(double h) override;

    // Queues the control for a redraw at the next frame tick (once, however often asked).
    static void invalidateDisplayList(UIControl& control);
    // Redraws now and takes the control out of the queue.
    void validateNow();

protected:
    // The redraw hook, called with the stored size.
    virtual void updateDisplayList(double width, double height);

    double _width = DEFAULT_WIDTH;
    double _height = DEFAULT_HEIGHT;

private:
    static void listenForNextTick();
    static void serveQueue();
    static void dequeue(UIControl& control);

    // Controls awaiting a redraw, in the order they asked; borrowed (a control
    // takes itself out when it is destroyed).
    static std::vector<UIControl*>& invalidateDisplayListQueue();
};
