#include "app/util/glidekit/controls/UIControl.h"

#include <algorithm>

namespace {

// The redraw queue and the display object that receives the frame ticks which
// serve it. The object is never shown, so the queue is served whether or not
// any control is on the display. Created once and never destroyed: it must
// outlive every control, also one released during the program's exit.
struct RedrawQueue {
    std::vector<UIControl*> controls;
    std::shared_ptr<stage::DisplayObject> ticker = std::make_shared<stage::DisplayObject>();
    stage::Subscription tick;
};

RedrawQueue& redrawQueue()
{
    static auto* shared = new RedrawQueue;
    return *shared;
}

} // namespace

UIControl::UIControl()
{
    setClassName(QStringLiteral("UIControl"));
    invalidateDisplayList(*this);
}

UIControl::~UIControl()
{
    dequeue(*this);
}

void UIControl::setWidth(double w)
{
    if (w == _width)
        return;
    _width = w;
    invalidateDisplayList(*this);
}

void UIControl::setHeight(double h)
{
    if (h == _height)
        return;
    _height = h;
    invalidateDisplayList(*this);
}

std::vector<UIControl*>& UIControl::invalidateDisplayListQueue()
{
    return redrawQueue().controls;
}

void UIControl::invalidateDisplayList(UIControl& control)
{
    auto& queue = invalidateDisplayListQueue();
    if (queue.empty())
        listenForNextTick();
    if (std::find(queue.begin(), queue.end(), &control) == queue.end())
        queue.push_back(&control);
}

void UIControl::validateNow()
{
    dequeue(*this);
    updateDisplayList(_width, _height);
}

void UIControl::updateDisplayList(double, double)
{
}

void UIControl::dequeue(UIControl& control)
{
    auto& queue = invalidateDisplayListQueue();
    const auto found = std::find(queue.begin(), queue.end(), &control);
    if (found == queue.end())
        return;
    queue.erase(found);
    if (queue.empty())
        redrawQueue().tick.reset();
}

void UIControl::serveQueue()
{
    redrawQueue().tick.reset();
    // Each control leaves the queue just before its redraw, so a redraw that
    // asks for another one (of itself or of a control already served) is kept
    // for the next tick; the count bounds this tick to the controls queued at its start.
    auto& queue = invalidateDisplayListQueue();
    for (std::size_t pending = queue.size(); pending > 0 && !queue.empty(); --pending) {
        UIControl* control = queue.front();
        queue.erase(queue.begin());
        const auto hold = control->weak_from_this().lock();
        control->updateDisplayList(control->_width, control->_height);
    }
    if (!queue.empty() && !redrawQueue().tick)
        listenForNextTick();
}

void UIControl::listenForNextTick()
{
    redrawQueue().tick = redrawQueue().ticker->on(stage::Events::EnterFrame, [](stage::Event&) { serveQueue(); });
}
