#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>

namespace stage {

// One thread of Qt's global pool, kept for painting from its first paint to
// the end of its owner. Qt keeps font engines, glyph caches and FreeType faces
// per thread: painting each frame on whichever pool thread was free built a set
// of them (and mapped every font file again) on each of those threads. Being a
// thread of the global pool, its large fills are not handed on to the pool.
class PaintThread {
public:
    PaintThread() = default;
    PaintThread(const PaintThread&) = delete;
    PaintThread& operator=(const PaintThread&) = delete;
    // Lets the thread go back to the pool.
    ~PaintThread();

    // Runs work on the thread and waits for it; what it throws is thrown here.
    void run(const std::function<void()>& work);

private:
    void serve();

    std::mutex m_mutex;
    // Work handed over, work done, the end asked for and reached.
    std::condition_variable m_wake;
    // Borrowed from run() while it waits; none once done.
    const std::function<void()>* m_work = nullptr;
    std::exception_ptr m_failure;
    bool m_started = false;
    bool m_ending = false;
    bool m_ended = false;
};

} // namespace stage
