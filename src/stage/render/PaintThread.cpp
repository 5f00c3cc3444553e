#include "stage/render/PaintThread.h"

#include <QThreadPool>
#include <utility>

namespace stage {

PaintThread::~PaintThread()
{
    if (!m_started)
        return;
    {
        std::unique_lock lock(m_mutex);
        m_ending = true;
        m_wake.notify_all();
        // The thread's last touch of this object is letting go of the mutex, which this takes after it.
        m_wake.wait(lock, [this] { return m_ended; });
    }
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(pool->maxThreadCount() - 1);
}

void PaintThread::run(const std::function<void()>& work)
{
    if (!m_started) {
        // Reserved, so that it never queues behind other work of the pool, and
        // not counted against the pool's room for that work (on one core the
        // pool has room for one thread, which the image queue needs).
        QThreadPool* pool = QThreadPool::globalInstance();
        pool->setMaxThreadCount(pool->maxThreadCount() + 1);
        pool->reserveThread();
        pool->startOnReservedThread([this] { serve(); });
        m_started = true;
    }
    std::unique_lock lock(m_mutex);
    m_work = &work;
    m_wake.notify_all();
    m_wake.wait(lock, [this] { return !m_work; });
    if (std::exception_ptr failure = std::exchange(m_failure, nullptr)) {
        lock.unlock();
        std::rethrow_exception(failure);
    }
}

void PaintThread::serve()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_work || m_ending; });
        if (m_ending)
            break;
        try {
            (*m_work)();
        } catch (...) {
            m_failure = std::current_exception();
        }
        m_work = nullptr;
        m_wake.notify_all();
    }
    m_ended = true;
    m_wake.notify_all();
}

} // namespace stage
