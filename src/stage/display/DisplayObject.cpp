/*
 * Holds the state of one tree node and works out transforms, bounds and hits on demand by
 * following parent pointers. Setters that see a new value report it through contentChanged or
 * transformChanged, which mark the ancestors dirty and notify the stage at the top, if there is
 * one. A content change also marks the node itself; a transform change starts at its parent.
 * Container drives the stage hooks, and the enter-frame listener count decides whether the object
 * belongs to a stage's broadcaster.
 */
#include "stage/display/DisplayObject.h"

#include "stage/display/Container.h"
#include "stage/display/EnterFrameBroadcaster.h"
#include "stage/display/RenderCache.h"
#include "stage/display/Stage.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace stage {

DisplayObject::DisplayObject() = default;

// The broadcaster keeps plain pointers to its members, so the object must leave before it is gone.
// The weak pointer locks to null if the broadcaster went first. Giving up the mask lets that
// object count as an ordinary one again once nobody else uses it.
DisplayObject::~DisplayObject()
{
    if (auto broadcaster = m_enterFrame.lock())
        broadcaster->remove(*this);
    if (m_mask)
        --m_mask->m_maskUsers;
}

void DisplayObject::setX(double v)
{
    if (m_x == v)
        return;
    m_x = v;
    transformChanged();
}

void DisplayObject::setY(double v)
{
    if (m_y == v)
        return;
    m_y = v;
    transformChanged();
}

void DisplayObject::setPosition(double x, double y)
{
    if (m_x == x && m_y == y)
        return;
    m_x = x;
    m_y = y;
    transformChanged();
}

void DisplayObject::setScaleX(double v)
{
    if (m_scaleX == v)
        return;
    m_scaleX = v;
    transformChanged();
}

void DisplayObject::setScaleY(double v)
{
    if (m_scaleY == v)
        return;
    m_scaleY = v;
    transformChanged();
}

void DisplayObject::setScale(double v)
{
    setScaleX(v);
    setScaleY(v);
}

void DisplayObject::setRotation(double degrees)
{
    // Kept in -180..180 like the runtime the designs were drawn for.
    double r = std::fmod(degrees, 360.0);
    // fmod keeps the sign and leaves less than a full turn, so one correction is enough: 270
    // becomes -90, -190 becomes 170, and 540 becomes 180.
    if (r > 180)
        r -= 360;
    else if (r < -180)
        r += 360;
    if (m_rotation == r)
        return;
    m_rotation = r;
    transformChanged();
}

// Unlike the flat rotation this angle is not wrapped: 370 reads back as 370.
void DisplayObject::setRotationY(double degrees)
{
    if (m_rotationY == degrees)
        return;
    m_rotationY = degrees;
    transformChanged();
}

void DisplayObject::setAlpha(double v)
{
    if (m_alpha == v)
        return;
    m_alpha = v;
    // Alpha is reported like a move: the parents must be drawn again, but this object's own
    // content is the same.
    transformChanged();
}

void DisplayObject::setVisible(bool v)
{
    if (m_visible == v)
        return;
    m_visible = v;
    transformChanged();
}

double DisplayObject::width() const
{
    // Without a parent this passes null, and the transform to the root is then just the object's
    // own, so its scale still counts.
    return getBounds(m_parent).width();
}

double DisplayObject::height() const
{
    return getBounds(m_parent).height();
}

void DisplayObject::setWidth(double w)
{
    // The size before scaling, taken from the scroll window if there is one. An empty size returns
    // early, since no scale could reach the requested width and the division below would fail.
    const QRectF inner = m_scrollRect ? QRectF(QPointF(), m_scrollRect->size()) : contentBounds();
    if (inner.width() <= 0)
        return;
    // An inner width of 100 at 60 degrees has a factor of 0.5, so asking for 100 gives a scale of
    // 2. At 90 degrees the cosine is nearly zero, and 1 is used instead to avoid an enormous
    // scale.
    const double factor = std::abs(std::cos(m_rotation * M_PI / 180.0));
    setScaleX(w / (inner.width() * (factor > 1e-9 ? factor : 1)));
}

// Works like setWidth, with the same cosine factor, on the vertical scale.
void DisplayObject::setHeight(double h)
{
    const QRectF inner = m_scrollRect ? QRectF(QPointF(), m_scrollRect->size()) : contentBounds();
    if (inner.height() <= 0)
        return;
    const double factor = std::abs(std::cos(m_rotation * M_PI / 180.0));
    setScaleY(h / (inner.height() * (factor > 1e-9 ? factor : 1)));
}

void DisplayObject::setMask(std::shared_ptr<DisplayObject> mask)
{
    if (m_mask == mask)
        return;
    // A count rather than a flag, because one object may mask several others. The old mask is
    // released before the assignment, which may destroy it.
    if (m_mask)
        --m_mask->m_maskUsers;
    m_mask = std::move(mask);
    if (m_mask)
        ++m_mask->m_maskUsers;
    contentChanged();
}

void DisplayObject::setScrollRect(std::optional<QRectF> rect)
{
    if (m_scrollRect == rect)
        return;
    // Moving the window changes what is shown but not the content: cached pictures stay.
    m_scrollRect = rect;
    transformChanged();
}

void DisplayObject::setFilters(std::vector<DropShadowFilter> filters)
{
    if (m_filters == filters)
        return;
    m_filters = std::move(filters);
    contentChanged();
}

void DisplayObject::setCacheAsBitmap(bool v)
{
    if (m_cacheAsBitmap == v)
        return;
    m_cacheAsBitmap = v;
    // Frees the picture at once instead of holding its memory until the object leaves the stage.
    if (!v)
        m_renderCache.reset();
    contentChanged();
}

// Null when the topmost ancestor is not a Stage, as in a tree that is not on display.
Stage* DisplayObject::stage() const
{
    return dynamic_cast<Stage*>(root());
}

DisplayObject* DisplayObject::root() const
{
    const DisplayObject* node = this;
    while (node->m_parent)
        node = node->m_parent;
    return const_cast<DisplayObject*>(node);
}

// Each Qt call puts its step in front of the earlier ones, so a point meets them in reverse:
// scroll offset, scale, turn about the vertical axis, rotation, position. With x 10, scaleX 2 and
// a scroll window starting at 50, local 60 becomes 10, then 20, then 30.
QTransform DisplayObject::localTransform() const
{
    QTransform t;
    t.translate(m_x, m_y);
    if (m_rotation != 0)
        t.rotate(m_rotation);
    if (m_rotationY != 0) {
        // Perspective about the vertical axis; the eye sits at the usual focal
        // length of a 55-degree field of view across a 480-wide stage.
        const double a = m_rotationY * M_PI / 180.0;
        constexpr double focalLength = 461.0;
        // The third entry makes the divisor depend on x. At 30 degrees, x 100 becomes 86.6 and is
        // divided by about 0.89, giving about 97, while x -100 is divided by about 1.11 and gives
        // about -78.
        const QTransform turn(std::cos(a), 0, -std::sin(a) / focalLength, 0, 1, 0, 0, 0, 1);
        // The left factor acts first, so the turn comes before the rotation and position already
        // in t.
        t = turn * t;
    }
    t.scale(m_scaleX, m_scaleY);
    if (m_scrollRect)
        t.translate(-m_scrollRect->x(), -m_scrollRect->y());
    return t;
}

QTransform DisplayObject::concatenatedTransform() const
{
    QTransform t = localTransform();
    // Parents are multiplied on the right so that they act after the child; the topmost object's
    // own transform is included.
    for (const DisplayObject* p = m_parent; p; p = p->m_parent)
        t = t * p->localTransform();
    return t;
}

// Goes up to the root and back down through the target's inverse, so both objects must share a
// root for the result to mean anything. The object's own space gives an exact identity, free of
// rounding.
QTransform DisplayObject::transformTo(const DisplayObject* targetSpace) const
{
    const QTransform toGlobal = concatenatedTransform();
    if (!targetSpace)
        return toGlobal;
    if (targetSpace == this)
        return {};
    return toGlobal * targetSpace->concatenatedTransform().inverted();
}

QRectF DisplayObject::contentBounds() const
{
    return {};
}

// A scroll window replaces the content's bounds, even where the content is smaller. The result is
// an upright box: a 10 by 10 square turned 45 degrees measures about 14.1 each way.
QRectF DisplayObject::getBounds(const DisplayObject* targetSpace) const
{
    const QRectF local = m_scrollRect ? *m_scrollRect : contentBounds();
    if (targetSpace == this)
        return local;
    return transformTo(targetSpace).mapRect(local);
}

QPointF DisplayObject::localToGlobal(QPointF local) const
{
    return concatenatedTransform().map(local);
}

QPointF DisplayObject::globalToLocal(QPointF global) const
{
    return concatenatedTransform().inverted().map(global);
}

// The base class takes its bounding box as its shape, so the mode makes no difference here.
bool DisplayObject::hitTestLocal(QPointF local, HitTestMode) const
{
    return contentBounds().contains(local);
}

bool DisplayObject::hitTestPoint(QPointF stagePoint, HitTestMode mode) const
{
    const QPointF local = globalToLocal(stagePoint);
    // Tested against the upright box on the stage, so the empty corners around a rotated object
    // count as hits.
    if (mode == HitTestMode::Bounds)
        return getBounds(nullptr).contains(stagePoint);
    // hitTestLocal knows nothing of this object's own window, so points outside it are turned away
    // first.
    if (m_scrollRect && !m_scrollRect->contains(local))
        return false;
    return hitTestLocal(local, HitTestMode::Shape);
}

void DisplayObject::paintContent(QPainter&) const { }

// Answers to the same names as setNumericProperty, case included. Width and height go through the
// virtual methods, so a subclass with its own size reports that.
std::optional<double> DisplayObject::numericProperty(QStringView name) const
{
    if (name == u"x")
        return m_x;
    if (name == u"y")
        return m_y;
    if (name == u"scaleX")
        return m_scaleX;
    if (name == u"scaleY")
        return m_scaleY;
    if (name == u"rotation")
        return m_rotation;
    if (name == u"rotationY")
        return m_rotationY;
    if (name == u"alpha")
        return m_alpha;
    if (name == u"width")
        return width();
    if (name == u"height")
        return height();
    return std::nullopt;
}

// True means the name is known, not that the value was kept: a rotation of 270 reads back as -90,
// and a width set on empty content changes nothing.
bool DisplayObject::setNumericProperty(QStringView name, double value)
{
    if (name == u"x")
        setX(value);
    else if (name == u"y")
        setY(value);
    else if (name == u"scaleX")
        setScaleX(value);
    else if (name == u"scaleY")
        setScaleY(value);
    else if (name == u"rotation")
        setRotation(value);
    else if (name == u"rotationY")
        setRotationY(value);
    else if (name == u"alpha")
        setAlpha(value);
    else if (name == u"width")
        setWidth(value);
    else if (name == u"height")
        setHeight(value);
    else
        return false;
    return true;
}

void DisplayObject::markDirtyUpward(DisplayObject* from)
{
    DisplayObject* node = from;
    DisplayObject* last = this;
    // The climb does not stop at a node already dirty, because it must also reach the stage.
    for (; node; node = node->m_parent) {
        node->m_subtreeDirty = true;
        last = node;
    }
    if (auto* s = dynamic_cast<Stage*>(last))
        s->markDirty();
}

void DisplayObject::contentChanged()
{
    markDirtyUpward(this);
}

void DisplayObject::transformChanged()
{
    // An object with no parent that is not a stage has nothing to repaint; adding it to a
    // container later marks that container dirty.
    if (m_parent) {
        markDirtyUpward(m_parent);
    } else if (auto* s = dynamic_cast<Stage*>(this)) {
        s->markDirty();
    }
}

void DisplayObject::runAddedToStageHooks()
{
    if (m_lifecycle == Lifecycle::Ended)
        return;
    if (m_lifecycle == Lifecycle::NeverOnStage) {
        // Set before the hook runs, so that leaving and rejoining the stage inside it cannot run
        // the first-time hook twice.
        m_lifecycle = Lifecycle::BeenOnStage;
        onFirstAddedToStage();
    }
    // The first-time hook may have ended the hooks.
    if (m_lifecycle == Lifecycle::BeenOnStage)
        onAddedToStage();
}

void DisplayObject::runRemovedFromStageHooks()
{
    // Off the display a picture is only memory: it is drawn again when the object is back.
    m_renderCache.reset();
    // removeChildAt gets here before unlinking the child, so the hook can still reach its parent
    // and stage.
    if (m_lifecycle != Lifecycle::Ended)
        onRemovedFromStage();
}

void DisplayObject::setRenderCache(std::unique_ptr<RenderCache> cache)
{
    m_renderCache = std::move(cache);
}

// Lists the ancestors from the nearest up, without the object itself. The retained pointers keep
// all of them held by shared pointers alive, even if a listener drops the last other reference.
// Locking a weak pointer gives null for an object not held that way, where shared_from_this would
// throw.
void DisplayObject::propagationPath(std::vector<EventDispatcher*>& path, std::vector<std::shared_ptr<const void>>& retain) const
{
    if (auto self = weak_from_this().lock())
        retain.push_back(self);
    for (Container* p = m_parent; p; p = static_cast<DisplayObject*>(p)->m_parent) {
        path.push_back(p);
        if (auto held = static_cast<DisplayObject*>(p)->weak_from_this().lock())
            retain.push_back(held);
    }
}

void DisplayObject::listenerCountChanged(const QString& type, int count)
{
    if (type != Events::EnterFrame)
        return;
    auto broadcaster = m_enterFrame.lock();
    // The last enter-frame listener is gone, so the object leaves the broadcast, which can then
    // let go of the frames once it is empty.
    if (count == 0) {
        if (broadcaster)
            broadcaster->remove(*this);
        m_enterFrame.reset();
        return;
    }
    // Already in a live broadcast, so a further listener needs no second entry.
    if (broadcaster)
        return;
    // An object off the display is ticked by the current stage instead; with neither, the listener
    // could never be called, hence the exception.
    Stage* stage = this->stage() ? this->stage() : Stage::instance();
    if (!stage)
        throw std::logic_error("an enter-frame listener needs a stage to tick it");
    broadcaster = stage->enterFrameBroadcaster();
    broadcaster->add(*this);
    m_enterFrame = broadcaster;
}

} // namespace stage
