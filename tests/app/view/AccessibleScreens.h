/*
 * Turns the stage's accessible tree into text a test can compare, and taps controls by their name.
 * Each query builds the tree afresh from the harness's stage, so an answer describes the screen at
 * the moment of the call and goes stale once the app moves on. The nested listing recurses through
 * child nodes, while the searches walk the flattened tree. A press goes from a name to a node,
 * from there to the live object behind it, and ends as a tap on the stage.
 */
#pragma once

#include "support/AppHarness.h"

#include "stage/access/AccessibleTree.h"
#include "stage/display/Stage.h"

#include <QRegularExpression>
#include <QStringList>
#include <optional>
#include <gtest/gtest.h>

// The running app as a screen reader reads it: one line a part, "role 'name'"
// and its states, what a dialog holds indented under it.
class AccessibleScreens {
public:
    explicit AccessibleScreens(AppHarness& app)
        : app(app)
    {
    }

    // An unset role, or a value without a case here, comes out as "?", so a part that lacks a role
    // still shows in the listing.
    static QString roleName(stage::AccessibleRole role)
    {
        using R = stage::AccessibleRole;
        switch (role) {
        case R::Button: return QStringLiteral("button");
        case R::RadioButton: return QStringLiteral("radio");
        case R::CheckBox: return QStringLiteral("check");
        case R::Tab: return QStringLiteral("tab");
        case R::ListItem: return QStringLiteral("item");
        case R::StaticText: return QStringLiteral("text");
        case R::Heading: return QStringLiteral("heading");
        case R::Image: return QStringLiteral("image");
        case R::Dialog: return QStringLiteral("dialog");
        case R::List: return QStringLiteral("list");
        case R::TextInput: return QStringLiteral("input");
        case R::WebPage: return QStringLiteral("page");
        case R::Unset: break;
        }
        return QStringLiteral("?");
    }

    QStringList lines() const
    {
        QStringList out;
        describe(stage::AccessibleTree::build(app.shell.stage()), out, {});
        return out;
    }

    // The headings' lines, in reading order.
    QStringList headings() const { return lines().filter(QRegularExpression(QStringLiteral("^heading "))); }

    // Every control's line, depth first.
    QStringList controls() const
    {
        QStringList out;
        const auto tree = stage::AccessibleTree::build(app.shell.stage());
        for (const auto* node : stage::AccessibleTree::flatten(tree))
            if (node->focusable())
                out << line(*node);
        return out;
    }

    // The part of that name as the tree has it now, or none.
    std::optional<stage::AccessibleNode> find(const QString& name) const
    {
        // The tree needs a name of its own: the flattened list holds pointers to nodes, which must
        // stay alive for the whole loop.
        const auto tree = stage::AccessibleTree::build(app.shell.stage());
        for (const auto* node : stage::AccessibleTree::flatten(tree))
            if (node->name == name)
                return *node;
        return std::nullopt;
    }

    // Taps the control of that name where a finger would (scrolled to first where
    // its list hides it), then lets the screen settle.
    void press(const QString& name, double settleMs = 1500)
    {
        const auto tree = stage::AccessibleTree::build(app.shell.stage());
        for (const auto* node : stage::AccessibleTree::flatten(tree)) {
            // The node does not own its object. One already gone locks to null and is passed over,
            // as is a part of the same name whose role takes no taps.
            const auto object = node->object.lock();
            if (node->name == name && stage::takesTaps(node->role) && object) {
                if (!node->inView)
                    stage::AccessibleTree::bringIntoView(*object);
                // Worked out after the scrolling above, which moves the object. A failed assertion
                // leaves press() only, so the calling test runs on.
                const auto point = stage::AccessibleTree::tapPoint(app.shell.stage(), *object);
                ASSERT_TRUE(point) << "'" << name.toStdString() << "' cannot be tapped";
                app.shell.stage().tapAt(*point);
                app.wait(settleMs);
                return;
            }
        }
        ADD_FAILURE() << "no control called '" << name.toStdString() << "' in:\n" << lines().join('\n').toStdString();
    }

    static QString line(const stage::AccessibleNode& node)
    {
        QString text = roleName(node.role) + QStringLiteral(" '") + node.name + QLatin1Char('\'');
        // The state is optional: a part that cannot be checked gets neither word. A focused,
        // ticked box called Sound reads "check 'Sound' checked focused".
        if (node.checked)
            text += *node.checked ? QStringLiteral(" checked") : QStringLiteral(" unchecked");
        if (node.focused)
            text += QStringLiteral(" focused");
        if (node.back)
            text += QStringLiteral(" back");
        return text;
    }

private:
    static void describe(const std::vector<stage::AccessibleNode>& nodes, QStringList& out, const QString& indent)
    {
        for (const auto& node : nodes) {
            out << indent + line(node);
            describe(node.children, out, indent + QStringLiteral("  "));
        }
    }

    AppHarness& app;
};
