#pragma once

#include "stage/access/AccessibleNode.h"
#include "stage/core/Subscription.h"
#include "stage/display/Forward.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <vector>

class DeviceWindow;
class QAccessibleInterface;
class StageNodeAccessible;

// The bridge between the stage's accessibility tree and Qt's accessibility
// (and so AT-SPI and the screen readers of every platform): the window's
// accessible children are the tree's parts, each a QAccessibleInterface of our
// own that a screen reader reads and presses, and the native views' widgets
// with their own interfaces, named by the tree. Once the frames that changed
// something have settled, while a screen reader listens, the tree is built
// again and what changed is told: parts that came and went, dialogs opening
// (once they have a name to read) and closing, names, checked states, the
// keyboard focus (a dialog takes it), and the screen's title in the window's name.
class StageAccessibility {
public:
    StageAccessibility(DeviceWindow& window, stage::Stage& stage);
    ~StageAccessibility();
    StageAccessibility(const StageAccessibility&) = delete;
    StageAccessibility& operator=(const StageAccessibility&) = delete;

    // A frame was shown: the tree is built again soon.
    void stageChanged();
    // The keys of the window's accessible children, in reading order, built again first when stale.
    const std::vector<const void*>& topLevel();
    // The interface of a part (a stage part's own, a native view's widget's), or none.
    QAccessibleInterface* interfaceFor(const void* key) const;
    // The focused stage part's interface, or none; the tree is built again first when stale.
    QAccessibleInterface* focused();
    QAccessibleInterface* windowInterface() const;
    // The window's accessible name: the app's, and the screen's title after it.
    QString windowName() const;
    QWindow* windowHandle() const;
    // Global screen pixels of a rectangle in stage pixels.
    QRect screenRect(const QRectF& stagePixels) const;
    // Taps the part where a finger would; false when no tap reaches it now.
    bool press(const stage::AccessibleNode& node);

private:
    struct Entry {
        QAccessible::Id id = 0;
        StageNodeAccessible* interface = nullptr;
        QPointer<QWidget> widget;
        // A dialog's opening is told once it can be read: when it has a name.
        bool opened = false;
    };
    void refresh();
    void keep(const std::vector<stage::AccessibleNode>& nodes, const void* parent, std::vector<const void*>& keys,
        QHash<const void*, Entry>& kept, std::vector<StageNodeAccessible*>& created, std::vector<QAccessibleEvent*>& changes);
    static void tell(QAccessibleEvent& event);

    DeviceWindow& m_window;
    stage::Stage& m_stage;
    std::vector<const void*> m_topLevel;
    QHash<const void*, Entry> m_entries;
    const void* m_focused = nullptr;
    QString m_title;
    bool m_stale = true;
    bool m_refreshing = false;
    bool m_focusMovedMeanwhile = false;
    QTimer m_soon;
    // Since the first frame of changes not told yet.
    QElapsedTimer m_changingFor;
    stage::Subscription m_focusMoved;
};
