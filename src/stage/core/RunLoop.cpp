/*
 * Keeps time-ordered calls and numbered frame times side by side and runs whichever falls due
 * first, taking in posted work between steps. runDue() does this for the clock's present time,
 * while advance() moves a manual clock from one due time to the next. Both hold a Turn, which
 * keeps wake() from calling the handler meanwhile. Calls, frames and listeners are unlocked and
 * belong to the app thread; m_postedMutex guards the posted queue, and the in-flight count has its
 * own mutex.
 */
#include "stage/core/RunLoop.h"

#include "stage/core/Installations.h"
#include "stage/core/Runtime.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace stage {

// Shared between the loop and its BackgroundWork handles, so a handle that outlives the loop still
// has a mutex and a count to release.
struct RunLoop::BackgroundWork::InFlight {
    std::mutex mutex;
    std::condition_variable idle;
    int count = 0;
};

RunLoop::BackgroundWork::BackgroundWork(std::shared_ptr<InFlight> inFlight)
    : m_inFlight(std::move(inFlight))
{
    std::lock_guard<std::mutex> lock(m_inFlight->mutex);
    ++m_inFlight->count;
}

RunLoop::BackgroundWork::~BackgroundWork()
{
    std::lock_guard<std::mutex> lock(m_inFlight->mutex);
    if (--m_inFlight->count == 0)
        m_inFlight->idle.notify_all();
}

struct RunLoop::Turn {
    // Turns may nest, as when a call run by one turn calls runDue() itself: the former flag is
    // kept and put back, so the outer turn still counts as running.
    explicit Turn(RunLoop& loop)
        : m_loop(loop)
        , m_outer(std::exchange(loop.m_turning, true))
    {
    }
    ~Turn() { m_loop.m_turning = m_outer; }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;

private:
    RunLoop& m_loop;
    bool m_outer;
};

RunLoop::RunLoop(Clock& clock, double frameRate)
    : m_clock(clock)
    , m_frameRate(frameRate > 0 ? frameRate : 60)
    , m_frameOrigin(clock.nowMs())
    , m_alive(std::make_shared<bool>(true))
    , m_inFlight(std::make_shared<BackgroundWork::InFlight>())
    , m_registration(Runtime::current().service<Installations<RunLoop*>>().install(this))
{
}

RunLoop::~RunLoop()
{
    *m_alive = false;
}

RunLoop& RunLoop::instance()
{
    RunLoop* const* loop = Runtime::current().service<Installations<RunLoop*>>().current();
    if (!loop)
        throw std::logic_error("no RunLoop exists on this thread");
    return **loop;
}

bool RunLoop::hasInstance()
{
    return Runtime::exists() && Runtime::current().service<Installations<RunLoop*>>().current();
}

RunLoop::TaskId RunLoop::callLater(double delayMs, std::function<void()> fn)
{
    // Ids start at 1 and are shared with listeners, so 0 is never a task and can stand for none.
    const TaskId id = m_nextId++;
    const double due = now() + std::max(0.0, delayMs);
    m_calls.emplace(std::make_pair(due, id), std::move(fn));
    m_dueById.emplace(id, due);
    wake();
    return id;
}

void RunLoop::cancel(TaskId id)
{
    auto it = m_dueById.find(id);
    if (it == m_dueById.end())
        return;
    // Both maps hold the same ids, and m_dueById supplies the due time that is half of the key in
    // m_calls, so they must change together.
    m_calls.erase(std::make_pair(it->second, id));
    m_dueById.erase(it);
}

bool RunLoop::isPending(TaskId id) const
{
    return m_dueById.count(id) != 0;
}

void RunLoop::post(std::function<void()> fn)
{
    std::function<void()> wake;
    {
        std::lock_guard<std::mutex> lock(m_postedMutex);
        m_posted.push_back(std::move(fn));
        // A copy taken under the lock, called outside it: the handler may look at the loop.
        wake = m_wake;
    }
    if (wake)
        wake();
}

void RunLoop::setWakeHandler(std::function<void()> wake)
{
    std::lock_guard<std::mutex> lock(m_postedMutex);
    m_wake = std::move(wake);
}

void RunLoop::wake()
{
    // A turn of the loop ends with its shell asking for the next due time anyway.
    if (!m_turning && m_wake)
        m_wake();
}

void RunLoop::setFrameRate(double fps)
{
    if (fps <= 0)
        return;
    m_frameRate = fps;
    // Numbering starts again from now, so frame 1 comes one new period later: at 50 fps, 20 ms
    // from this moment.
    m_frameOrigin = now();
    m_nextFrame = 1;
    wake();
}

std::function<void()> RunLoop::addFrameHold()
{
    // Only the change from unwanted to wanted resumes the numbering; with a hold or a request in
    // place, m_nextFrame is already current.
    if (m_frameHolds++ == 0 && !m_frameRequested)
        resumeFrames();
    return [this, alive = std::weak_ptr<bool>(m_alive)] {
        if (!alive.expired())
            --m_frameHolds;
    };
}

Subscription RunLoop::holdFrames()
{
    return Subscription(addFrameHold());
}

void RunLoop::requestFrame()
{
    if (m_frameRequested)
        return;
    m_frameRequested = true;
    if (m_frameHolds == 0)
        resumeFrames();
}

Subscription RunLoop::addListener(std::vector<std::shared_ptr<Listener>>& list, std::function<void()> fn, bool holdsFrames)
{
    auto listener = std::make_shared<Listener>(Listener { m_nextId++, std::move(fn) });
    list.push_back(listener);
    std::weak_ptr<bool> alive = m_alive;
    auto* listPtr = &list;
    std::function<void()> releaseHold = holdsFrames ? addFrameHold() : nullptr;
    return Subscription([alive, listPtr, id = listener->id, weak = std::weak_ptr<Listener>(listener), releaseHold] {
        // A tick may be walking a snapshot that still owns this listener; the empty function makes
        // it pass over.
        if (auto l = weak.lock())
            l->fn = nullptr;
        if (releaseHold)
            releaseHold();
        // The list is a member of the loop, so listPtr may be followed only while the loop lives.
        if (alive.expired())
            return;
        auto& v = *listPtr;
        v.erase(std::remove_if(v.begin(), v.end(), [id](const auto& l) { return l->id == id; }), v.end());
    });
}

Subscription RunLoop::onFrame(std::function<void()> fn, Ticking ticking)
{
    return addListener(m_frameListeners, std::move(fn), ticking == Ticking::Keep);
}

Subscription RunLoop::onAfterFrame(std::function<void()> fn)
{
    return addListener(m_afterFrameListeners, std::move(fn), false);
}

void RunLoop::runListeners(const std::vector<std::shared_ptr<Listener>>& list)
{
    // A snapshot: listeners added during the tick wait for the next one, removed ones are skipped.
    const auto snapshot = list;
    for (const auto& listener : snapshot) {
        if (listener->fn) {
            // The copy keeps the function and its captures alive if the listener ends its own
            // subscription, which clears listener->fn during the call.
            auto fn = listener->fn;
            fn();
        }
    }
}

double RunLoop::frameTime(std::uint64_t frame) const
{
    // Counted from the origin rather than summed, so that every frame falls on the
    // same time however many were skipped before it.
    return m_frameOrigin + static_cast<double>(frame) * 1000.0 / m_frameRate;
}

std::uint64_t RunLoop::firstFrameFrom(double t) const
{
    // With origin 0 and 50 fps, t = 105 gives 5.25, rounded up to frame 6 at 120 ms.
    // Floating-point rounding can land on either side of a frame time, so the two loops below
    // settle the result against frameTime() itself.
    const double estimate = std::ceil(std::max(0.0, t - m_frameOrigin) * m_frameRate / 1000.0);
    auto frame = static_cast<std::uint64_t>(estimate);
    while (frame > 0 && frameTime(frame - 1) >= t)
        --frame;
    while (frameTime(frame) < t)
        ++frame;
    return frame;
}

void RunLoop::resumeFrames()
{
    // The frame times that passed while nothing wanted them are skipped.
    m_nextFrame = std::max(m_nextFrame, firstFrameFrom(now()));
    wake();
}

double RunLoop::nextDueTime() const
{
    {
        std::lock_guard<std::mutex> lock(m_postedMutex);
        if (!m_posted.empty())
            return now();
    }
    double due = framesWanted() ? frameTime(m_nextFrame) : INFINITY;
    if (!m_calls.empty())
        due = std::min(due, m_calls.begin()->first.first);
    return due;
}

void RunLoop::runFrame()
{
    ++m_frameCount;
    runListeners(m_frameListeners);
    // What the frame's listeners changed is painted by this frame.
    m_frameRequested = false;
    // A request from these listeners comes after the flag was cleared, so it brings another frame.
    runListeners(m_afterFrameListeners);
}

void RunLoop::runCall(TaskId id)
{
    auto byId = m_dueById.find(id);
    if (byId == m_dueById.end())
        return;
    auto it = m_calls.find(std::make_pair(byId->second, id));
    // Taken out of both maps before it runs, so fn may cancel its own id without effect and
    // schedule new calls freely.
    auto fn = std::move(it->second);
    m_calls.erase(it);
    m_dueById.erase(byId);
    fn();
}

std::unique_ptr<RunLoop::BackgroundWork> RunLoop::beginBackgroundWork()
{
    return std::unique_ptr<BackgroundWork>(new BackgroundWork(m_inFlight));
}

void RunLoop::waitForBackgroundWork()
{
    std::unique_lock<std::mutex> lock(m_inFlight->mutex);
    m_inFlight->idle.wait(lock, [this] { return m_inFlight->count == 0; });
}

void RunLoop::runPosted()
{
    std::vector<std::function<void()>> work;
    {
        std::lock_guard<std::mutex> lock(m_postedMutex);
        // Swapping empties the queue and lets the lock go before anything runs, so work may post
        // again; that waits for the next runPosted().
        work.swap(m_posted);
    }
    for (auto& fn : work)
        fn();
}

void RunLoop::runDue()
{
    Turn turn(*this);
    runPosted();
    const double t = now();
    // Calls scheduled during this turn for "now" run too, but frames at most once.
    bool frameRan = false;
    while (true) {
        const bool callDue = !m_calls.empty() && m_calls.begin()->first.first <= t;
        const double frameDue = framesWanted() ? frameTime(m_nextFrame) : INFINITY;
        const bool frameIsDue = !frameRan && frameDue <= t;
        if (!callDue && !frameIsDue)
            break;
        // On a tie the call goes before the frame, so the frame can show what it did. After a
        // frame the next one lies at least half a period ahead of t: at 50 fps from origin 0,
        // frame 1 run late at t = 95 is followed by the first frame from 105, which is frame 6 at
        // 120.
        if (callDue && (!frameIsDue || m_calls.begin()->first.first <= frameDue)) {
            runCall(m_calls.begin()->first.second);
        } else {
            // A late shell skips missed frames instead of running a burst of them.
            m_nextFrame = std::max(m_nextFrame + 1, firstFrameFrom(t + 500.0 / m_frameRate));
            frameRan = true;
            runFrame();
        }
        runPosted();
    }
}

void RunLoop::advance(double ms)
{
    auto* manual = dynamic_cast<ManualClock*>(&m_clock);
    if (!manual)
        throw std::logic_error("RunLoop::advance needs a ManualClock");
    Turn turn(*this);
    const double target = now() + std::max(0.0, ms);
    waitForBackgroundWork();
    runPosted();
    while (true) {
        const bool haveCall = !m_calls.empty();
        const double callTime = haveCall ? m_calls.begin()->first.first : INFINITY;
        const double frameDue = framesWanted() ? frameTime(m_nextFrame) : INFINITY;
        const double next = std::min(callTime, frameDue);
        // Infinite: nothing will ever fall due.
        if (next > target || std::isinf(next))
            break;
        // An overdue call has its due time in the past; max() runs it at the present time rather
        // than turning the clock back.
        manual->setNowMs(std::max(now(), next));
        if (haveCall && callTime <= frameDue) {
            runCall(m_calls.begin()->first.second);
        } else {
            ++m_nextFrame;
            runFrame();
        }
        waitForBackgroundWork();
        runPosted();
    }
    manual->setNowMs(target);
    // Every frame up to the target has had its time, as on a loop that ticks always.
    const std::uint64_t next = firstFrameFrom(target);
    // At 50 fps from origin 0, a target of 100 is the time of frame 5, so frame 6 comes next; a
    // target of 105 already finds frame 6.
    m_nextFrame = std::max(m_nextFrame, frameTime(next) == target ? next + 1 : next);
}

} // namespace stage
