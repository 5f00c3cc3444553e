#pragma once

#include "stage/display/Forward.h"
#include "stage/events/EventDispatcher.h"

#include <QRect>
#include <memory>

namespace stage {

// A view of the operating system (a text input, a web page) drawn by it above
// the stage in a rectangle of stage pixels. It is shown once attached, while
// visible and while its rectangle is not empty; once disposed it is gone from
// the screen for good and changes do nothing.
class NativeView : public EventDispatcher {
public:
    NativeView();
    ~NativeView() override;

    QRect viewPort() const { return m_viewPort; }
    void setViewPort(const QRect& stagePixels);
    bool visible() const { return m_visible; }
    void setVisible(bool visible);
    bool attached() const { return m_attached; }
    // Puts the view over the app's display, where it stays until disposed.
    void attach();
    bool shown() const;

    void dispose();
    bool disposed() const { return m_disposed; }

    // The display object that puts the view on the screen, if one does: a
    // screen reader calls the view what the app's rule for that object says.
    std::shared_ptr<DisplayObject> holder() const { return m_holder.lock(); }
    void setHolder(const std::shared_ptr<DisplayObject>& holder) { m_holder = holder; }

protected:
    // What an implementation does; neither is called once disposed.
    // The rectangle, visibility or attachment changed.
    virtual void applyPlacement() = 0;
    virtual void release() = 0;

private:
    QRect m_viewPort;
    bool m_visible = true;
    bool m_attached = false;
    bool m_disposed = false;
    std::weak_ptr<DisplayObject> m_holder;
};

} // namespace stage
