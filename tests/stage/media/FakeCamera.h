/*
 * Gives tests a camera without a device: push() goes straight to the base class's publishFrame()
 * and breakDown() to reportFailure(). push() does not look at the active flag, so it publishes
 * even before start().
 */
#pragma once

#include "stage/media/Camera.h"

// A camera whose frames and failures the test hands in, as a shell's device would.
class FakeCamera final : public stage::Camera {
public:
    QString name() const override { return QStringLiteral("Fake camera"); }
    stage::CameraPosition position() const override { return stage::CameraPosition::Back; }
    void setMode(int, int, double) override { }
    QSize frameSize() const override { return latestFrame().size(); }
    double fps() const override { return 0; }
    void start() override
    {
        clearFailure();
        m_active = true;
    }
    void stop() override
    {
        m_active = false;
        clearLatestFrame();
    }
    bool active() const override { return m_active; }

    void push(QImage frame) { publishFrame(std::move(frame)); }
    void breakDown(const QString& reason)
    {
        // Cleared before the report, because a listener may call start() from inside it and a
        // later write would undo that restart.
        m_active = false;
        reportFailure(reason);
    }

private:
    bool m_active = false;
};
