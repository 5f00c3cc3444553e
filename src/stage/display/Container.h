#pragma once

#include "stage/display/DisplayObject.h"

#include <memory>
#include <vector>

namespace stage {

// A display object with children, drawn in order (the last on top).
class Container : public DisplayObject {
public:
    Container();
    ~Container() override;

    // Adding a child that has a parent moves it. Returns the child.
    template<class T>
    std::shared_ptr<T> addChild(std::shared_ptr<T> child)
    {
        addChildAtImpl(child, static_cast<int>(m_children.size()));
        return child;
    }
    template<class T>
    std::shared_ptr<T> addChildAt(std::shared_ptr<T> child, int index)
    {
        addChildAtImpl(child, index);
        return child;
    }
    // Removing a child that is not ours does nothing and returns nullptr.
    std::shared_ptr<DisplayObject> removeChild(const DisplayObject* child);
    std::shared_ptr<DisplayObject> removeChildAt(int index);
    void removeChildren();

    int numChildren() const { return static_cast<int>(m_children.size()); }
    std::shared_ptr<DisplayObject> childAt(int index) const;
    // The first child with that instance name, or nullptr.
    std::shared_ptr<DisplayObject> childByName(QStringView name) const;
    template<class T>
    std::shared_ptr<T> child(QStringView name) const
    {
        return std::dynamic_pointer_cast<T>(childByName(name));
    }
    // The first descendant (depth first) with that instance name.
    std::shared_ptr<DisplayObject> findByName(QStringView name) const;
    template<class T>
    std::shared_ptr<T> find(QStringView name) const
    {
        return std::dynamic_pointer_cast<T>(findByName(name));
    }
    int childIndex(const DisplayObject* child) const;
    void setChildIndex(const DisplayObject* child, int index);
    void swapChildren(const DisplayObject* a, const DisplayObject* b);
    // True for this container itself and every descendant.
    bool contains(const DisplayObject* object) const;
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return m_children; }

    // Whether children can be event targets (false: this container takes their hits).
    bool mouseChildren() const { return m_mouseChildren; }
    void setMouseChildren(bool v) { m_mouseChildren = v; }
    bool isInteractive() const override { return true; }

    QRectF contentBounds() const override;
    bool hitTestLocal(QPointF local, HitTestMode mode) const override;
    bool drawsContent() const override { return false; }

protected:
    // Own drawn content bounds and hit test (a sprite's graphics); none by default.
    virtual QRectF ownContentBounds() const { return {}; }
    virtual bool hitTestOwnContent(QPointF, HitTestMode) const { return false; }

private:
    friend class Stage;
    void addChildAtImpl(const std::shared_ptr<DisplayObject>& child, int index);
    static void notifyStage(DisplayObject& object, const QString& type);

    std::vector<std::shared_ptr<DisplayObject>> m_children;
    bool m_mouseChildren = true;
};

} // namespace stage
