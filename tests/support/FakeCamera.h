#pragma once

#include "stage/media/Camera.h"

// A camera whose frames and failures the test hands in, as a shell's device would.
class FakeCamera final : public stage::Camera {
public:
    explicit FakeCamera(stage::CameraPosition position = stage::CameraPosition::Back)
        : m_position(position)
    {
    }
    QString name() const override { return QStringLiteral("Fake camera"); }
    stage::CameraPosition position() const override { return m_position; }
    void setMode(int, int, double) override { }
    QSize frameSize() const override { return latestFrame().size(); }
    double fps() const override { return 0; }
    // After failStarts(reason), fails as a device that cannot be opened does.
    void start() override
    {
        clearFailure();
        if (!m_startFailure.isEmpty()) {
            reportFailure(m_startFailure);
            return;
        }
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
        m_active = false;
        reportFailure(reason);
    }
    // Every start from now on fails with reason (none: starts work again).
    void failStarts(QString reason) { m_startFailure = std::move(reason); }

private:
    stage::CameraPosition m_position;
    bool m_active = false;
    QString m_startFailure;
};
