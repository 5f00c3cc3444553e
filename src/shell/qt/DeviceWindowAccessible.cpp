/*
 * Presents the device window to Qt's accessibility and fills it with the top-level parts that the
 * stage's bridge lists. Child, focus and name queries ask the window for its bridge afresh,
 * because the window hands out null once it is going; they then report no children or fall back to
 * the plain widget's answer. Index and point lookups go through shared helpers that are handed
 * this interface.
 */
#include "shell/qt/DeviceWindowAccessible.h"

#include "shell/qt/AccessibleChildren.h"
#include "shell/qt/DeviceWindow.h"
#include "shell/qt/StageAccessibility.h"

DeviceWindowAccessible::DeviceWindowAccessible(DeviceWindow& window)
    : QAccessibleWidget(&window, QAccessible::Window)
{
}

QAccessibleInterface* DeviceWindowAccessible::factory(const QString&, QObject* object)
{
    // Null for any other object lets Qt go on to its other factories.
    auto* window = dynamic_cast<DeviceWindow*>(object);
    return window ? new DeviceWindowAccessible(*window) : nullptr;
}

DeviceWindow& DeviceWindowAccessible::deviceWindow() const
{
    // The constructor accepts only a DeviceWindow, so the cast needs no check.
    return static_cast<DeviceWindow&>(*widget());
}

int DeviceWindowAccessible::childCount() const
{
    StageAccessibility* bridge = deviceWindow().accessibility();
    return bridge ? static_cast<int>(bridge->topLevel().size()) : 0;
}

QAccessibleInterface* DeviceWindowAccessible::child(int index) const
{
    StageAccessibility* bridge = deviceWindow().accessibility();
    if (!bridge || index < 0 || index >= childCount())
        return nullptr;
    return bridge->interfaceFor(bridge->topLevel()[static_cast<std::size_t>(index)]);
}

int DeviceWindowAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    return AccessibleChildren::indexOf(*this, child);
}

QAccessibleInterface* DeviceWindowAccessible::childAt(int x, int y) const
{
    return AccessibleChildren::at(*this, x, y);
}

QAccessibleInterface* DeviceWindowAccessible::focusChild() const
{
    StageAccessibility* bridge = deviceWindow().accessibility();
    QAccessibleInterface* focused = bridge ? bridge->focused() : nullptr;
    return focused ? focused : QAccessibleWidget::focusChild();
}

QString DeviceWindowAccessible::text(QAccessible::Text type) const
{
    StageAccessibility* bridge = deviceWindow().accessibility();
    if (type == QAccessible::Name && bridge)
        return bridge->windowName();
    return QAccessibleWidget::text(type);
}
