#pragma once

#include "stage/display/Forward.h"

#include <QImage>
#include <QWidget>
#include <memory>

class StageAccessibility;

// The device's screen: shows the stage's image scaled to the window (kept in
// proportion, centred) and turns mouse, touch and keys into stage input, Tab
// and Shift+Tab too (they move the stage's keyboard focus, not the widgets').
// Screen readers read the stage through its accessibility bridge.
class DeviceWindow : public QWidget {
public:
    explicit DeviceWindow(stage::Stage& stage);
    ~DeviceWindow() override;

    // None once the window is going.
    StageAccessibility* accessibility() const { return m_accessibility.get(); }

    // The latest painted frame of the stage.
    QImage& frame() { return m_frame; }
    // Where the stage image sits in the window, in window coordinates.
    QRectF stageRect() const;
    // Window point to stage pixels.
    QPointF toStage(QPointF windowPoint) const;
    // Stage pixels to window coordinates: where a native widget over the stage goes.
    QRectF toWindow(const QRectF& stagePixels) const;
    // Window pixels per stage pixel (0 while the window has no size).
    double stageScale() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    static int deviceKey(int qtKey);

    stage::Stage& m_stage;
    QImage m_frame;
    bool m_touchActive = false;
    std::unique_ptr<StageAccessibility> m_accessibility;
};
