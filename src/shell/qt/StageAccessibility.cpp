/*
 * Keeps Qt's accessibility objects in step with the stage. Frames arrive through stageChanged()
 * and wait on a timer, while a keyboard focus move refreshes at once; both do so only while
 * accessibility is active. refresh() builds the tree, keep() matches its nodes by key against the
 * entries of the pass before, and the differences are then told to Qt. Interfaces refer to each
 * other by key through interfaceFor(), so the entries must be up to date before an event goes out.
 * m_stale makes topLevel() and focused() rebuild first, and m_refreshing stops them from doing so
 * inside a build.
 */
#include "shell/qt/StageAccessibility.h"

#include "shell/qt/DeviceWindow.h"
#include "shell/qt/DeviceWindowAccessible.h"
#include "shell/qt/QtNativeTextInput.h"
#include "shell/qt/QtWebView.h"
#include "shell/qt/StageNodeAccessible.h"
#include "stage/access/AccessibleTree.h"
#include "stage/access/KeyboardFocus.h"
#include "stage/display/Stage.h"

namespace {

// A screen reader hears of changes once no frame has changed anything for this long,
// so a slide or a dialog's opening is told once, when it has settled...
constexpr int kSettleMs = 100;
// ...or this long after the first of them, while something goes on moving.
constexpr qint64 kLongestWaitMs = 1000;

// Null when the node's view is gone or is neither of these two kinds; the views themselves may
// also answer null.
QWidget* widgetOf(const stage::AccessibleNode& node)
{
    const auto view = node.view.lock();
    if (auto* input = dynamic_cast<QtNativeTextInput*>(view.get()))
        return input->widget();
    if (auto* page = dynamic_cast<QtWebView*>(view.get()))
        return page->widget();
    return nullptr;
}

} // namespace

StageAccessibility::StageAccessibility(DeviceWindow& window, stage::Stage& stage)
    : m_window(window)
    , m_stage(stage)
{
    // A function static, so the factory is installed once per process however many bridges are
    // made.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&DeviceWindowAccessible::factory);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    m_soon.setSingleShot(true);
    m_soon.setInterval(kSettleMs);
    QObject::connect(&m_soon, &QTimer::timeout, &m_soon, [this] { refresh(); });
    // A move made during refresh() comes while the tree is being built, so it only leaves a flag
    // that has the tree built again; refreshing here would nest.
    m_focusMoved = stage.keyboardFocus().onChange([this] {
        m_stale = true;
        if (m_refreshing)
            m_focusMovedMeanwhile = true;
        else if (QAccessible::isActive())
            refresh(); // a key moved it: told at once
    });
}

StageAccessibility::~StageAccessibility()
{
    // Entries without an interface stand for native widgets, whose interfaces were not registered
    // here.
    for (const Entry& entry : std::as_const(m_entries))
        if (entry.interface)
            QAccessible::deleteAccessibleInterface(entry.id);
}

void StageAccessibility::stageChanged()
{
    m_stale = true;
    if (!QAccessible::isActive())
        return;
    // Each frame restarts the 100 ms wait until 1000 ms have passed since the first one. After
    // that the running timer is left alone, so steady motion is told at most about 1100 ms after
    // it began.
    if (!m_soon.isActive())
        m_changingFor.start();
    else if (m_changingFor.elapsed() >= kLongestWaitMs)
        return;
    m_soon.start();
}

const std::vector<const void*>& StageAccessibility::topLevel()
{
    if (m_stale && !m_refreshing)
        refresh();
    return m_topLevel;
}

QAccessibleInterface* StageAccessibility::interfaceFor(const void* key) const
{
    const auto found = m_entries.constFind(key);
    if (found == m_entries.constEnd())
        return nullptr;
    // A widget that has been deleted leaves its QPointer null, and the key then has no interface.
    if (found->interface)
        return found->interface;
    return found->widget ? QAccessible::queryAccessibleInterface(found->widget.data()) : nullptr;
}

QAccessibleInterface* StageAccessibility::focused()
{
    // The keys may have moved the focus since the tree was last built.
    if (m_stale && !m_refreshing)
        refresh();
    return m_focused ? interfaceFor(m_focused) : nullptr;
}

QAccessibleInterface* StageAccessibility::windowInterface() const
{
    return QAccessible::queryAccessibleInterface(&m_window);
}

QString StageAccessibility::windowName() const
{
    const QString app = m_window.windowTitle();
    return m_title.isEmpty() ? app : app + QStringLiteral(": ") + m_title;
}

QWindow* StageAccessibility::windowHandle() const
{
    return m_window.windowHandle();
}

QRect StageAccessibility::screenRect(const QRectF& stagePixels) const
{
    // Rounds outwards so that the whole part is covered: a span from 10.4 to 20.2 becomes 10 to
    // 21.
    const QRect inWindow = m_window.toWindow(stagePixels).toAlignedRect();
    return QRect(m_window.mapToGlobal(inWindow.topLeft()), inWindow.size());
}

bool StageAccessibility::press(const stage::AccessibleNode& node)
{
    const auto object = node.object.lock();
    // The node is a copy from an earlier refresh, so its object may be gone by now.
    if (!object)
        return false;
    // A part that its list's window hides is scrolled to first, as a finger would.
    if (!node.inView)
        stage::AccessibleTree::bringIntoView(*object);
    // Asked for after the scroll, which may have moved the part.
    const auto point = stage::AccessibleTree::tapPoint(m_stage, *object);
    if (!point)
        return false;
    m_stage.tapAt(*point);
    stageChanged();
    return true;
}

void StageAccessibility::tell(QAccessibleEvent& event)
{
    QAccessible::updateAccessibility(&event);
}

// Moves the entry of each node still present from m_entries to kept, so what is left in m_entries
// afterwards has gone from the stage. Events are only collected here, because the new entries
// cannot be looked up until refresh() has swapped them in.
void StageAccessibility::keep(const std::vector<stage::AccessibleNode>& nodes, const void* parent, std::vector<const void*>& keys,
    QHash<const void*, Entry>& kept, std::vector<StageNodeAccessible*>& created, std::vector<QAccessibleEvent*>& changes)
{
    for (const stage::AccessibleNode& node : nodes) {
        const void* key = node.key();
        // A skipped node takes its children with it.
        if (!key || kept.contains(key))
            continue;
        keys.push_back(key);
        Entry entry = m_entries.take(key);
        if (node.role == stage::AccessibleRole::TextInput || node.role == stage::AccessibleRole::WebPage) {
            // The widget's own interface serves; it is called what the tree calls it.
            entry.widget = widgetOf(node);
            // Compared first because setAccessibleName() sends a name change of its own, which
            // would otherwise be repeated on every refresh.
            if (entry.widget && !node.name.isEmpty() && entry.widget->accessibleName() != node.name)
                entry.widget->setAccessibleName(node.name);
            kept.insert(key, entry);
            continue;
        }
        std::vector<const void*> children;
        // Children go first, since the interface below is given their finished list of keys.
        keep(node.children, key, children, kept, created, changes);
        if (!entry.interface) {
            entry.interface = new StageNodeAccessible(*this, node, parent, children);
            entry.id = QAccessible::registerAccessibleInterface(entry.interface);
            created.push_back(entry.interface);
        } else {
            // A copy, because update() overwrites the node it is compared with.
            const stage::AccessibleNode before = entry.interface->node();
            entry.interface->update(node, parent, children);
            if (before.name != node.name)
                changes.push_back(new QAccessibleEvent(entry.interface, QAccessible::NameChanged));
            if (before.checked != node.checked) {
                QAccessible::State changed;
                changed.checked = true;
                changes.push_back(new QAccessibleStateChangeEvent(entry.interface, changed));
            }
            // Only for an interface that already existed; refresh() tells the focus of a newly
            // made one after its creation.
            if (node.focused && !before.focused)
                changes.push_back(new QAccessibleEvent(entry.interface, QAccessible::Focus));
        }
        // A dialog without a name in one pass and with one in the next is told in the second, and
        // opened keeps it from being told again.
        if (node.role == stage::AccessibleRole::Dialog && !entry.opened && !node.name.isEmpty()) {
            entry.opened = true;
            changes.push_back(new QAccessibleEvent(entry.interface, QAccessible::DialogStart));
        }
        if (node.focused)
            m_focused = key;
        kept.insert(key, entry);
    }
}

void StageAccessibility::refresh()
{
    m_soon.stop();
    m_refreshing = true;
    m_focusMovedMeanwhile = false;
    std::vector<stage::AccessibleNode> tree = stage::AccessibleTree::build(m_stage);
    // A dialog that opened takes the focus; the tree then shows where it went.
    m_stage.keyboardFocus().settle(tree);
    // The first tree still marks the focus where it was before settle() moved it.
    if (m_focusMovedMeanwhile)
        tree = stage::AccessibleTree::build(m_stage);
    m_refreshing = false;
    m_stale = false;

    const void* focusedBefore = m_focused;
    m_focused = nullptr;
    std::vector<const void*> topLevel;
    QHash<const void*, Entry> kept;
    std::vector<StageNodeAccessible*> created;
    std::vector<QAccessibleEvent*> changes;
    keep(tree, nullptr, topLevel, kept, created, changes);
    // Swapped in before any event is told, so that a listener asking back finds the new parts.
    const QHash<const void*, Entry> gone = std::exchange(m_entries, std::move(kept));
    m_topLevel = std::move(topLevel);

    QString title;
    // The first heading or dialog decides, even when its name is empty; the window then goes by
    // the app's name alone.
    for (const stage::AccessibleNode* node : stage::AccessibleTree::flatten(tree)) {
        if (node->role == stage::AccessibleRole::Heading || node->role == stage::AccessibleRole::Dialog) {
            title = node->name;
            break;
        }
    }

    // The interfaces must outlive their last events, so each is deleted only after its dialog's
    // end and its destruction are told.
    for (const Entry& entry : gone) {
        if (!entry.interface)
            continue;
        if (entry.opened) {
            QAccessibleEvent ended(entry.interface, QAccessible::DialogEnd);
            tell(ended);
        }
        QAccessibleEvent destroyed(entry.interface, QAccessible::ObjectDestroyed);
        tell(destroyed);
        QAccessible::deleteAccessibleInterface(entry.id);
    }
    for (StageNodeAccessible* made : created) {
        QAccessibleEvent came(made, QAccessible::ObjectCreated);
        tell(came);
    }
    if (!gone.isEmpty() || !created.empty()) {
        QAccessibleEvent reordered(&m_window, QAccessible::ObjectReorder);
        tell(reordered);
    }
    // keep() allocated these events, and they are freed here once told.
    for (QAccessibleEvent* change : changes) {
        tell(*change);
        delete change;
    }
    // Covers a focused part made in this pass, for which keep() queued no focus event.
    if (m_focused && m_focused != focusedBefore && std::any_of(created.begin(), created.end(), [this](StageNodeAccessible* made) {
            return made == interfaceFor(m_focused);
        })) {
        QAccessibleEvent focus(interfaceFor(m_focused), QAccessible::Focus);
        tell(focus);
    }
    if (title != m_title) {
        // Stored before the event, since windowName() reads it when a listener asks for the new
        // name.
        m_title = title;
        QAccessibleEvent renamed(&m_window, QAccessible::NameChanged);
        tell(renamed);
    }
}
