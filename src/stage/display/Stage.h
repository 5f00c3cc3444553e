#pragma once

#include "stage/access/Forward.h"
#include "stage/core/RunLoop.h"
#include "stage/display/Container.h"

#include <QSize>
#include <algorithm>
#include <functional>
#include <memory>

namespace stage {

// Announced before the device turns; cancelling it keeps the present orientation.
class OrientationEvent : public Event {
public:
    OrientationEvent(QString before, QString after)
        : Event(Events::OrientationChanging, false, true)
        , m_before(std::move(before))
        , m_after(std::move(after))
    {
    }
    const QString& beforeOrientation() const { return m_before; }
    const QString& afterOrientation() const { return m_after; }

    static inline const QString Default = QStringLiteral("default");
    static inline const QString RotatedLeft = QStringLiteral("rotatedLeft");
    static inline const QString RotatedRight = QStringLiteral("rotatedRight");
    static inline const QString UpsideDown = QStringLiteral("upsideDown");

private:
    QString m_before;
    QString m_after;
};

// The root of the display tree: the full screen of the device. It turns the
// shell's raw pointer and key input into events, broadcasts frame ticks and
// knows whether anything changed since the last paint.
class Stage : public Container {
public:
    Stage(RunLoop& loop, QSize fullScreenSize);
    ~Stage() override;

    // The stage of the app: the current runtime's latest stage that still lives, or none.
    static Stage* instance();

    RunLoop& runLoop() const { return m_loop; }
    // The broadcast of this stage's frames to enter-frame listeners.
    const std::shared_ptr<EnterFrameBroadcaster>& enterFrameBroadcaster() const { return m_enterFrame; }
    QSize fullScreenSize() const { return m_size; }
    void setFullScreenSize(QSize size);
    double stageWidth() const { return m_size.width(); }
    double stageHeight() const { return m_size.height(); }
    double frameRate() const { return m_loop.frameRate(); }
    void setFrameRate(double fps) { m_loop.setFrameRate(fps); }

    // "x86", "x64" or "ARM"; shells and tests may set it.
    const QString& cpuArchitecture() const { return m_cpuArchitecture; }
    void setCpuArchitecture(QString architecture) { m_cpuArchitecture = std::move(architecture); }

    bool needsRender() const { return m_dirty; }
    // A change to paint: the next frame ticks to show it.
    void markDirty()
    {
        m_dirty = true;
        m_loop.requestFrame();
    }
    void clearDirty() { m_dirty = false; }

    // Raw input from a shell, in stage pixels. A press hides the keyboard's focus ring.
    void pointerPress(QPointF position);
    void pointerMove(QPointF position);
    void pointerRelease(QPointF position);
    // The system took the press away (a cancelled touch): it ends with "pressCancel", never a release or a tap.
    void pointerCancel();
    bool pointerDown() const { return m_pointerDown; }
    QPointF pointerPosition() const { return m_pointer; }
    // Heard first by the focused object; what nothing prevented goes on to the keyboard focus (Tab, Enter, ...).
    void keyDown(int keyCode, const QString& text = {});
    void keyUp(int keyCode, const QString& text = {});
    // The device is about to turn; returns false when a listener refused it.
    bool orientationChanging(const QString& before, const QString& after);
    QString orientation() const { return m_orientation; }
    void activate();
    void deactivate();

    // A tap at a point as a finger's, for the keyboard and screen readers: the focus ring stays.
    void tapAt(QPointF position);

    // The top-most event target under a stage point (the stage itself over nothing).
    DisplayObject* hitTarget(QPointF position);
    // The object that hears keys first (the stage when none).
    DisplayObject* focus() const;
    void setFocus(DisplayObject* object);
    // Where Tab, Enter, Space and Back go when no listener took them, and the ring it draws.
    KeyboardFocus& keyboardFocus() const { return *m_keyboardFocus; }

    // Ending the app: the shell installs what that means for it.
    void requestQuit();
    bool quitRequested() const { return m_quitRequested; }
    void setQuitHandler(std::function<void()> handler) { m_quitHandler = std::move(handler); }
    // Memory may be reclaimed now: the cached pictures of what does not show go
    // (drawn again when it shows), and freed memory goes back to the system.
    void reclaimMemory();

    // A press that travels farther than this from where it began is a drag: its release is no tap.
    static constexpr double TAP_SLOP_DP = 8;
    // A phone's screen is about 360 density-independent pixels across, whatever its pixel count.
    static constexpr double SCREEN_WIDTH_DP = 360;
    double pixelsPerDp() const { return std::min(m_size.width(), m_size.height()) / SCREEN_WIDTH_DP; }
    double tapSlop() const { return TAP_SLOP_DP * pixelsPerDp(); }

    bool isInteractive() const override { return true; }
    QRectF contentBounds() const override;

private:
    static DisplayObject* hitDescend(DisplayObject& object, QPointF stagePoint, bool& hitWithoutTarget);
    void press(QPointF position);
    void dispatchPointer(const QString& type, DisplayObject* target, QPointF position);
    void notePressTravel(QPointF position);
    void endPress();

    RunLoop& m_loop;
    QSize m_size;
    QString m_cpuArchitecture;
    QString m_orientation = OrientationEvent::Default;
    bool m_dirty = true;
    bool m_pointerDown = false;
    QPointF m_pointer;
    QPointF m_pressPosition;
    bool m_pressIsDrag = false;
    // Frames tick while a press or a drag goes on.
    Subscription m_pressFrames;
    std::weak_ptr<DisplayObject> m_pressTarget;
    // The stage itself may not be held by a shared pointer, so a press on it is remembered apart.
    bool m_pressedStage = false;
    std::weak_ptr<DisplayObject> m_focus;
    bool m_quitRequested = false;
    std::function<void()> m_quitHandler;
    // Every display object with enter-frame listeners made while this stage serves.
    std::shared_ptr<EnterFrameBroadcaster> m_enterFrame;
    Subscription m_frame;
    std::unique_ptr<KeyboardFocus> m_keyboardFocus;
    Subscription m_settleFocus;
    // This stage's place among the runtime's stages.
    Subscription m_registration;
};

} // namespace stage
