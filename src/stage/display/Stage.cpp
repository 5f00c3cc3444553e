/*
 * Turns a shell's pointer and key input into events on the display tree and ties the stage to the
 * run loop's frames. A press records its place and target, later travel may turn it into a drag,
 * and the release compares its own target with the recorded one to decide on a tap. Pointer events
 * go to whatever hitTarget() finds at that moment; keys go to the focused object, or to the stage
 * when there is none.
 */
#include "stage/display/Stage.h"

#include "stage/access/KeyboardFocus.h"
#include "stage/core/Installations.h"
#include "stage/core/Runtime.h"
#include "stage/display/EnterFrameBroadcaster.h"
#include "stage/display/UnseenPictures.h"
#include "stage/events/KeyboardEvent.h"
#include "stage/events/PointerEvent.h"

#include <QSysInfo>
#include <cmath>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace stage {

namespace {
// The stages of a runtime; the latest that lives is the app's.
using Stages = Installations<Stage*>;

QString hostArchitecture()
{
    const QString cpu = QSysInfo::currentCpuArchitecture();
    // Covers 32-bit and 64-bit ARM alike, as Qt names them "arm" and "arm64".
    if (cpu.startsWith(QLatin1String("arm")))
        return QStringLiteral("ARM");
    return cpu == QLatin1String("x86_64") ? QStringLiteral("x64") : QStringLiteral("x86");
}
}

Stage::Stage(RunLoop& loop, QSize fullScreenSize)
    : m_loop(loop)
    , m_size(fullScreenSize)
    , m_cpuArchitecture(hostArchitecture())
    , m_enterFrame(std::make_shared<EnterFrameBroadcaster>(loop))
    , m_registration(Runtime::current().service<Stages>().install(this))
{
    setClassName(QStringLiteral("Stage"));
    // The listener goes with the stage, and a broadcast holds its broadcaster itself;
    // the broadcaster keeps the frames ticking while it has listeners to call.
    m_frame = m_loop.onFrame([broadcaster = m_enterFrame.get()] { broadcaster->broadcast(); }, RunLoop::Ticking::Follow);
    // The first paint.
    m_loop.requestFrame();
    m_keyboardFocus = std::make_unique<KeyboardFocus>(*this);
    // Before the shells paint: the ring follows a dialog that opened in this frame.
    m_settleFocus = m_loop.onAfterFrame([this] {
        if (m_keyboardFocus->ringShown() && needsRender())
            m_keyboardFocus->settle();
    });
}

Stage::~Stage() = default;

Stage* Stage::instance()
{
    if (!Runtime::exists())
        return nullptr;
    Stage* const* stage = Runtime::current().service<Stages>().current();
    return stage ? *stage : nullptr;
}

void Stage::setFullScreenSize(QSize size)
{
    if (m_size == size)
        return;
    m_size = size;
    markDirty();
}

void Stage::reclaimMemory()
{
    // The pictures go first, so that the trim below can return their memory too.
    UnseenPictures::drop(*this);
#if defined(__GLIBC__)
    // The allocator would keep the freed pages for later; they go back to the system now.
    malloc_trim(0);
#endif
}

QRectF Stage::contentBounds() const
{
    return Container::contentBounds();
}

// Searches from the last child to the first, so the top-most hit wins. A hit on a leaf that is no
// event target returns null with hitWithoutTarget set, and the container directly around it takes
// the hit if its mouse is enabled: a click on a Shape inside a Sprite targets the Sprite.
DisplayObject* Stage::hitDescend(DisplayObject& object, QPointF stagePoint, bool& hitWithoutTarget)
{
    hitWithoutTarget = false;
    if (!object.visible() || object.isMask())
        return nullptr;
    const QPointF local = object.globalToLocal(stagePoint);
    if (object.scrollRect() && !object.scrollRect()->contains(local))
        return nullptr;
    if (object.mask() && !object.mask()->hitTestPoint(stagePoint, HitTestMode::Shape))
        return nullptr;

    auto* container = dynamic_cast<Container*>(&object);
    if (!container) {
        if (!object.hitTestLocal(local, HitTestMode::Shape))
            return nullptr;
        // With its mouse disabled, an interactive leaf leaves hitWithoutTarget false, so the
        // search goes on to what lies beneath it.
        if (object.isInteractive())
            return object.mouseEnabled() ? &object : nullptr;
        hitWithoutTarget = true;
        return nullptr;
    }
    const auto& children = container->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        bool childShapeHit = false;
        DisplayObject* target = hitDescend(**it, stagePoint, childShapeHit);
        // A container with mouseChildren off takes its descendants' hits itself. If its own mouse
        // is off too, its remaining children are not tried.
        if (target)
            return container->mouseChildren() ? target : (container->mouseEnabled() ? container : nullptr);
        if (childShapeHit && container->mouseEnabled())
            return container;
    }
    // Own drawing of a sprite, under its children.
    if (container->hitTestOwnContent(local, HitTestMode::Shape) && container->mouseEnabled())
        return container;
    return nullptr;
}

DisplayObject* Stage::hitTarget(QPointF position)
{
    const auto& children = this->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        bool shapeHit = false;
        if (DisplayObject* target = hitDescend(**it, position, shapeHit))
            return mouseChildren() ? target : this;
        if (shapeHit)
            return this;
    }
    return this;
}

void Stage::dispatchPointer(const QString& type, DisplayObject* target, QPointF position)
{
    // A listener may drop the last reference to the target; this one keeps it alive until the
    // dispatch ends.
    auto hold = target->weak_from_this().lock();
    PointerEvent e(type, position, true);
    target->dispatchEvent(e);
}

void Stage::pointerPress(QPointF position)
{
    m_keyboardFocus->pointerUsed();
    press(position);
}

void Stage::tapAt(QPointF position)
{
    // Calling press() directly skips pointerUsed(), and a release at the same point has no travel,
    // so it counts as a tap.
    press(position);
    pointerRelease(position);
}

void Stage::press(QPointF position)
{
    m_pointer = position;
    m_pointerDown = true;
    m_pressFrames = m_loop.holdFrames();
    m_pressPosition = position;
    m_pressIsDrag = false;
    DisplayObject* target = hitTarget(position);
    m_pressTarget = target->weak_from_this();
    m_pressedStage = target == this;
    // Sent last, so that a listener which asks about the press or cancels it finds its state
    // complete.
    dispatchPointer(Events::Press, target, position);
}

void Stage::notePressTravel(QPointF position)
{
    if (!m_pointerDown || m_pressIsDrag)
        return;
    const QPointF travel = position - m_pressPosition;
    // Once a drag, the press stays one even if the pointer returns. On a 720 by 1280 stage the
    // slop is 16 pixels: travel of (10,10) is about 14.1 and still a tap, (12,12) is about 17 and
    // a drag.
    m_pressIsDrag = std::hypot(travel.x(), travel.y()) > tapSlop();
}

void Stage::pointerMove(QPointF position)
{
    m_pointer = position;
    notePressTravel(position);
    dispatchPointer(Events::Move, hitTarget(position), position);
}

void Stage::endPress()
{
    m_pointerDown = false;
    m_pressFrames.reset();
    m_pressTarget.reset();
    m_pressedStage = false;
}

void Stage::pointerRelease(QPointF position)
{
    m_pointer = position;
    notePressTravel(position);
    DisplayObject* target = hitTarget(position);
    auto pressed = m_pressTarget.lock();
    const bool pressedHere = target == this ? m_pressedStage : pressed && pressed.get() == target;
    const bool tap = pressedHere && !m_pressIsDrag;
    // Only after the tap is decided, since this clears what the decision reads, but before the
    // events, so listeners find the pointer up.
    endPress();
    // Spans both dispatches: the tap check below still uses the target after the release listeners
    // have run.
    auto hold = target->weak_from_this().lock();
    dispatchPointer(Events::Release, target, position);
    // A tap is a press and a release on the same object (that is still on this stage), not a drag.
    if (tap && target->stage() == this)
        dispatchPointer(Events::Tap, target, position);
}

void Stage::pointerCancel()
{
    if (!m_pointerDown)
        return;
    endPress();
    // A cancel brings no position of its own, so the last known one finds the target.
    dispatchPointer(Events::PressCancel, hitTarget(m_pointer), m_pointer);
}

DisplayObject* Stage::focus() const
{
    auto f = m_focus.lock();
    // An object that is gone or off this stage loses the keys to the stage, but m_focus is kept,
    // so it hears them again if it comes back.
    return f && f->stage() == this ? f.get() : const_cast<Stage*>(this);
}

void Stage::setFocus(DisplayObject* object)
{
    m_focus = object ? object->weak_from_this() : std::weak_ptr<DisplayObject>();
}

void Stage::keyDown(int keyCode, const QString& text)
{
    KeyboardEvent e(Events::KeyDown, keyCode, text);
    DisplayObject* target = focus();
    auto hold = target->weak_from_this().lock();
    if (target->dispatchEvent(e))
        m_keyboardFocus->keyPressed(keyCode);
}

void Stage::keyUp(int keyCode, const QString& text)
{
    KeyboardEvent e(Events::KeyUp, keyCode, text);
    DisplayObject* target = focus();
    auto hold = target->weak_from_this().lock();
    target->dispatchEvent(e);
}

bool Stage::orientationChanging(const QString& before, const QString& after)
{
    OrientationEvent e(before, after);
    const bool allowed = dispatchEvent(e);
    // Listeners still read the old orientation during the event; a refusal leaves it in place.
    if (allowed)
        m_orientation = after;
    return allowed;
}

void Stage::activate()
{
    Event e(Events::Activate);
    dispatchEvent(e);
}

void Stage::deactivate()
{
    Event e(Events::Deactivate);
    dispatchEvent(e);
}

void Stage::requestQuit()
{
    // Set before the handler runs, and kept without one, so quitRequested() tells of the request
    // either way.
    m_quitRequested = true;
    if (m_quitHandler)
        m_quitHandler();
}

} // namespace stage
