#pragma once

#include <QAccessibleWidget>

class DeviceWindow;

// The device window to Qt's accessibility: a window whose children are the
// parts of the stage's accessibility tree rather than its child widgets.
class DeviceWindowAccessible : public QAccessibleWidget {
public:
    explicit DeviceWindowAccessible(DeviceWindow& window);

    // Qt's accessibility asks this for every object; it answers for device windows.
    static QAccessibleInterface* factory(const QString& className, QObject* object);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;
    QString text(QAccessible::Text type) const override;

private:
    DeviceWindow& deviceWindow() const;
};
