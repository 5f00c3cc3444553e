#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <functional>

// Runs Qt's event loop until done() holds or a generous bound passes; returns
// done(). The bound only keeps a broken test from hanging: nothing is timed.
inline bool pumpUntil(const std::function<bool()>& done, int boundMs = 15000)
{
    QTimer wake; // wakes the wait below now and then so done() is looked at again
    wake.start(10);
    const QDeadlineTimer bound(boundMs);
    while (!done() && !bound.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    return done();
}
