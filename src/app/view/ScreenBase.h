#pragma once

#include "stage/display/MovieClip.h"
#include "stage/display/Sprite.h"

#include <QRectF>

// The base of every screen: what the navigation may call on a screen. A screen
// shows only what falls inside the device's rectangle (its scroll window), so art
// that reaches past the design's frame never paints over the screen beside it
// while the two slide, and a screen is exactly one screen wide.
class ScreenBase : public stage::Sprite {
public:
    explicit ScreenBase(QString id = {});
    ~ScreenBase() override;

    const QString& id() const { return _id; }

    // The first time the screen is placed on the display (the base calls onResize()).
    virtual void onAdded();
    virtual void onResize();
    // Releases everything the screen built; called when it leaves the navigation queue.
    virtual void dispose();
    // The screen has arrived.
    virtual void transitionComplete();
    // The screen starts to move.
    virtual void transitionStart();

protected:
    // A new moment icon of the activity headers ("play time" gives PlayTimeAsset, ...),
    // scaled by appScale; null for a moment that has none.
    std::shared_ptr<stage::MovieClip> getIconAsset(const QString& momentType) const;

    // Screens build in onAdded().
    void onFirstAddedToStage() final;

    QString _id;
    double appScale;
    QRectF deviceSize;
    // Main::guiFrame() at construction: where the design's layout stands.
    QRectF m_guiFrame;
};
