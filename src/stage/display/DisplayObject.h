#pragma once

#include "stage/display/DropShadowFilter.h"
#include "stage/display/Forward.h"
#include "stage/events/EventDispatcher.h"

#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace stage {

// What a hit test compares a point with: the bounds, or the drawn shape.
enum class HitTestMode { Bounds, Shape };

// A node of the display tree. Held by std::shared_ptr; a container owns its
// children and a child knows its parent by a plain pointer.
class DisplayObject : public EventDispatcher, public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject();
    ~DisplayObject() override;

    // The class name shown in tree dumps and used by typed lookups of art:
    // "Sprite", "MovieClip", or an art class such as "MomentViewAsset".
    const QString& className() const { return m_className; }
    void setClassName(QString name) { m_className = std::move(name); }
    const QString& name() const { return m_name; }
    void setName(QString name) { m_name = std::move(name); }

    // Position and visibility are virtual for objects that also move or show
    // something drawn outside the tree (a native input over the stage).
    double x() const { return m_x; }
    double y() const { return m_y; }
    virtual void setX(double v);
    virtual void setY(double v);
    virtual void setPosition(double x, double y);
    QPointF position() const { return { m_x, m_y }; }
    double scaleX() const { return m_scaleX; }
    double scaleY() const { return m_scaleY; }
    void setScaleX(double v);
    void setScaleY(double v);
    void setScale(double v);
    // Degrees, clockwise.
    double rotation() const { return m_rotation; }
    void setRotation(double degrees);
    // Degrees about the vertical axis through the origin, drawn with perspective.
    double rotationY() const { return m_rotationY; }
    void setRotationY(double degrees);
    double alpha() const { return m_alpha; }
    void setAlpha(double v);
    bool visible() const { return m_visible; }
    virtual void setVisible(bool v);

    // By default the bounds' size in the parent's coordinates, and writing it
    // scales the object. An object with a size of its own (a control that draws
    // itself to the size it is given) reads back what was written instead.
    virtual double width() const;
    virtual double height() const;
    virtual void setWidth(double w);
    virtual void setHeight(double h);

    // The mask's shape (its drawn alpha) clips this object; the mask itself is not drawn.
    const std::shared_ptr<DisplayObject>& mask() const { return m_mask; }
    void setMask(std::shared_ptr<DisplayObject> mask);
    bool isMask() const { return m_maskUsers > 0; }
    // A clipping window over the object's own coordinates; its top-left is drawn at the origin.
    const std::optional<QRectF>& scrollRect() const { return m_scrollRect; }
    void setScrollRect(std::optional<QRectF> rect);
    const std::vector<DropShadowFilter>& filters() const { return m_filters; }
    void setFilters(std::vector<DropShadowFilter> filters);
    // Draw once into a cached picture, reused until something inside changes.
    bool cacheAsBitmap() const { return m_cacheAsBitmap; }
    void setCacheAsBitmap(bool v);

    bool mouseEnabled() const { return m_mouseEnabled; }
    void setMouseEnabled(bool v) { m_mouseEnabled = v; }
    // Shapes and bitmaps are not event targets themselves: their container is.
    virtual bool isInteractive() const { return false; }
    // Something of the app listens for taps on it (a control, for screen readers and the keyboard).
    virtual bool listensForTaps() const { return hasEventListener(Events::Tap); }

    Container* parent() const { return m_parent; }
    // The stage this object is on, or none when it is off the display.
    Stage* stage() const;
    DisplayObject* root() const;
    std::shared_ptr<DisplayObject> sharedFromThis() { return shared_from_this(); }

    // The transform from own coordinates to the parent's.
    QTransform localTransform() const;
    // The transform from own coordinates to the stage's (or the root's).
    QTransform concatenatedTransform() const;
    QTransform transformTo(const DisplayObject* targetSpace) const;

    // Content bounds in own coordinates (children included, transforms of this object excluded).
    virtual QRectF contentBounds() const;
    // Bounds in targetSpace's coordinates (nullptr: the stage's).
    QRectF getBounds(const DisplayObject* targetSpace) const;
    QPointF localToGlobal(QPointF local) const;
    QPointF globalToLocal(QPointF global) const;
    // Does the stage point fall on this object's bounds, or on its drawn shape?
    bool hitTestPoint(QPointF stagePoint, HitTestMode mode = HitTestMode::Bounds) const;
    // The same test in own coordinates, ignoring visibility, masks and scroll windows.
    virtual bool hitTestLocal(QPointF local, HitTestMode mode) const;

    // Paints this object's own content (not children) in own coordinates.
    virtual void paintContent(QPainter& painter) const;
    // False when paintContent would draw nothing (an empty drawing, a bare container).
    virtual bool drawsContent() const { return true; }

    // Named numeric properties, for tweens and scripts. Unknown names give nullopt / false.
    virtual std::optional<double> numericProperty(QStringView name) const;
    virtual bool setNumericProperty(QStringView name, double value);

    // Change tracking: content changes invalidate cached pictures up the tree and
    // mark the stage for repainting; a transform change leaves this object's own cache alone.
    void contentChanged();
    void transformChanged();
    bool subtreeDirty() const { return m_subtreeDirty; }
    void clearSubtreeDirty() { m_subtreeDirty = false; }

    // Renderer cache slot (the cached picture of cacheAsBitmap); it empties when the
    // object leaves the stage.
    struct RenderCache;
    RenderCache* renderCache() const { return m_renderCache.get(); }
    void setRenderCache(std::unique_ptr<RenderCache> cache);
    // The renderer's note that the object moved to show a part its picture had
    // left out (one wider or taller than the screen holds only what shows):
    // from then on its pictures hold all of its content.
    bool picturesWhole() const { return m_picturesWhole; }
    void setPicturesWhole() { m_picturesWhole = true; }

protected:
    // Lifecycle hooks: called as the object goes on or off a stage (itself or
    // with an ancestor), before any listener of the object hears addedToStage
    // or removedFromStage, so an owner listening for that moment finds what
    // the hook built. The first time the object is on a stage:
    virtual void onFirstAddedToStage() { }
    // Every time it is put on a stage (after the first-time hook):
    virtual void onAddedToStage() { }
    // Every time it is taken off, while it is still on the stage:
    virtual void onRemovedFromStage() { }
    // No hook is called any more: a disposed component builds nothing and
    // reacts no more to being put on or taken off the stage.
    void endLifecycleHooks() { m_lifecycle = Lifecycle::Ended; }

    void propagationPath(std::vector<EventDispatcher*>& path, std::vector<std::shared_ptr<const void>>& retain) const override;
    void listenerCountChanged(const QString& type, int count) override;

private:
    friend class Container;
    void markDirtyUpward(DisplayObject* from);
    // Called by the container that puts this object on a stage or takes it off.
    void runAddedToStageHooks();
    void runRemovedFromStageHooks();

    enum class Lifecycle { NeverOnStage, BeenOnStage, Ended };
    Lifecycle m_lifecycle = Lifecycle::NeverOnStage;

    QString m_className = QStringLiteral("DisplayObject");
    QString m_name;
    double m_x = 0, m_y = 0, m_scaleX = 1, m_scaleY = 1, m_rotation = 0, m_rotationY = 0, m_alpha = 1;
    bool m_visible = true;
    bool m_mouseEnabled = true;
    bool m_cacheAsBitmap = false;
    bool m_subtreeDirty = true;
    bool m_picturesWhole = false;
    int m_maskUsers = 0;
    std::shared_ptr<DisplayObject> m_mask;
    std::optional<QRectF> m_scrollRect;
    std::vector<DropShadowFilter> m_filters;
    Container* m_parent = nullptr;
    std::unique_ptr<RenderCache> m_renderCache;
    // The enter-frame broadcast this object is in while it has enter-frame listeners:
    // its stage's, or the current stage's when it is off the display.
    std::weak_ptr<EnterFrameBroadcaster> m_enterFrame;
};

} // namespace stage
