#include "stage/core/RunLoop.h"

#include "stage/core/Installations.h"
#include "stage/core/Runtime.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace stage {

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

RunLoop::RunLoop(Clock& clock, double frameRate)
    : m_clock(clock)
    , m_frameRate(frameRate > 0 ? frameRate : 60)
    , m_nextFrameTime(clock.nowMs() + 1000.0 / m_frameRate)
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
    const TaskId id = m_nextId++;
    const double due = now() + std::max(0.0, delayMs);
    m_calls.emplace(std::make_pair(due, id), std::move(fn));
    m_dueById.emplace(id, due);
    return id;
}

void RunLoop::cancel(TaskId id)
{
    auto it = m_dueById.find(id);
    if (it == m_dueById.end())
        return;
    m_calls.erase(std::make_pair(it->second, id));
    m_dueById.erase(it);
}

bool RunLoop::isPending(TaskId id) const
{
    return m_dueById.count(id) != 0;
}

void RunLoop::post(std::function<void()> fn)
{
    std::lock_guard<std::mutex> lock(m_postedMutex);
    m_posted.push_back(std::move(fn));
}

void RunLoop::setFrameRate(double fps)
{
    if (fps <= 0)
        return;
    m_frameRate = fps;
    m_nextFrameTime = now() + 1000.0 / m_frameRate;
}

Subscription RunLoop::addListener(std::vector<std::shared_ptr<Listener>>& list, std::function<void()> fn)
{
    auto listener = std::make_shared<Listener>(Listener { m_nextId++, std::move(fn) });
    list.push_back(listener);
    std::weak_ptr<bool> alive = m_alive;
    auto* listPtr = &list;
    return Subscription([alive, listPtr, id = listener->id, weak = std::weak_ptr<Listener>(listener)] {
        if (auto l = weak.lock())
            l->fn = nullptr;
        if (alive.expired())
            return;
        auto& v = *listPtr;
        v.erase(std::remove_if(v.begin(), v.end(), [id](const auto& l) { return l->id == id; }), v.end());
    });
}

Subscription RunLoop::onFrame(std::function<void()> fn)
{
    return addListener(m_frameListeners, std::move(fn));
}

Subscription RunLoop::onAfterFrame(std::function<void()> fn)
{
    return addListener(m_afterFrameListeners, std::move(fn));
}

void RunLoop::runListeners(const std::vector<std::shared_ptr<Listener>>& list)
{
    // A snapshot: listeners added during the tick wait for the next one, removed ones are skipped.
    const auto snapshot = list;
    for (const auto& listener : snapshot) {
        if (listener->fn) {
            auto fn = listener->fn;
            fn();
        }
    }
}

double RunLoop::nextDueTime() const
{
    double due = m_nextFrameTime;
    if (!m_calls.empty())
        due = std::min(due, m_calls.begin()->first.first);
    return due;
}

void RunLoop::runFrame()
{
    ++m_frameCount;
    runListeners(m_frameListeners);
    runListeners(m_afterFrameListeners);
}

void RunLoop::runCall(TaskId id)
{
    auto byId = m_dueById.find(id);
    if (byId == m_dueById.end())
        return;
    auto it = m_calls.find(std::make_pair(byId->second, id));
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
        work.swap(m_posted);
    }
    for (auto& fn : work)
        fn();
}

void RunLoop::runDue()
{
    runPosted();
    const double t = now();
    // Calls scheduled during this turn for "now" run too, but frames at most once.
    bool frameRan = false;
    while (true) {
        const bool callDue = !m_calls.empty() && m_calls.begin()->first.first <= t;
        const bool frameDue = !frameRan && m_nextFrameTime <= t;
        if (!callDue && !frameDue)
            break;
        if (callDue && (!frameDue || m_calls.begin()->first.first <= m_nextFrameTime)) {
            runCall(m_calls.begin()->first.second);
        } else {
            const double period = 1000.0 / m_frameRate;
            // A late shell skips missed frames instead of running a burst of them.
            m_nextFrameTime = std::max(m_nextFrameTime + period, t + period * 0.5);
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
    const double target = now() + std::max(0.0, ms);
    waitForBackgroundWork();
    runPosted();
    while (true) {
        const bool haveCall = !m_calls.empty();
        const double callTime = haveCall ? m_calls.begin()->first.first : INFINITY;
        const double next = std::min(callTime, m_nextFrameTime);
        if (next > target)
            break;
        manual->setNowMs(std::max(now(), next));
        if (haveCall && callTime <= m_nextFrameTime) {
            runCall(m_calls.begin()->first.second);
        } else {
            m_nextFrameTime += 1000.0 / m_frameRate;
            runFrame();
        }
        waitForBackgroundWork();
        runPosted();
    }
    manual->setNowMs(target);
}

} // namespace stage
