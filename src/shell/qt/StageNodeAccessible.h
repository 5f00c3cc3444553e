#pragma once

#include "stage/access/AccessibleNode.h"

#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <vector>

class StageAccessibility;

// One part of the stage's accessibility tree as Qt's accessibility sees it:
// its role, name, states and place on the screen, what a dialog holds, and the
// press that taps it as a finger does. The bridge keeps one for as long as its
// part is on the screen and gives it the part's latest state.
class StageNodeAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    StageNodeAccessible(StageAccessibility& bridge, const stage::AccessibleNode& node, const void* parent, std::vector<const void*> children);

    const stage::AccessibleNode& node() const { return m_node; }
    void update(const stage::AccessibleNode& node, const void* parent, std::vector<const void*> children);

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override { return static_cast<int>(m_children.size()); }
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text type) const override;
    void setText(QAccessible::Text, const QString&) override { }
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    StageAccessibility& m_bridge;
    // Without its children, which are the keys below.
    stage::AccessibleNode m_node;
    const void* m_parent;
    std::vector<const void*> m_children;
};
