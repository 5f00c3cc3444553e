/*
 * Turns the display tree into JSON, starting from the stage and recursing through containers. Each
 * level hands its children the alpha accumulated so far, so a node reports what its ancestors
 * leave of its own alpha. Numbers are rounded on the way out, but the recursion carries the
 * unrounded alpha.
 */
#include "shell/headless/TreeDump.h"

#include "stage/display/VisibleObjects.h"
#include "stage/display/Stage.h"
#include "stage/text/TextField.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>

namespace headless {

namespace {

// Transforms leave float dust (99.99999999); a dump is easier to read and compare without it.
double tidy(double value, double unit)
{
    // Rounds to the nearest multiple of unit: 99.99999999 with unit 0.01 gives 100. Adding 0.0
    // turns a negative zero, as from -0.001, into plain 0.
    return std::round(value / unit) * unit + 0.0;
}

QJsonObject bounds(const QRectF& rect)
{
    constexpr double pixel = 0.01;
    return QJsonObject {
        { QStringLiteral("x"), tidy(rect.x(), pixel) },
        { QStringLiteral("y"), tidy(rect.y(), pixel) },
        { QStringLiteral("w"), tidy(rect.width(), pixel) },
        { QStringLiteral("h"), tidy(rect.height(), pixel) },
    };
}

// The caller supplies the bounds because the stage reports the full screen instead of its own
// extent.
QJsonObject describeObject(const stage::DisplayObject& object, const QRectF& globalBounds, double parentAlpha)
{
    const double alpha = parentAlpha * object.alpha();
    QJsonObject node {
        { QStringLiteral("class"), object.className() },
        { QStringLiteral("name"), object.name() },
        { QStringLiteral("bounds"), bounds(globalBounds) },
        { QStringLiteral("alpha"), tidy(alpha, 0.0001) },
    };
    if (const auto* field = dynamic_cast<const stage::TextField*>(&object))
        node.insert(QStringLiteral("text"), field->text());
    if (const auto* container = dynamic_cast<const stage::Container*>(&object)) {
        QJsonArray children;
        for (const auto& child : container->children()) {
            // A child that fails the test is left out with its whole subtree.
            if (stage::VisibleObjects::showsItself(*child))
                children.append(describeObject(*child, child->getBounds(nullptr), alpha));
        }
        node.insert(QStringLiteral("children"), children);
    }
    return node;
}

} // namespace

QJsonObject TreeDump::describe(const stage::Stage& stage)
{
    if (!stage::VisibleObjects::showsItself(stage))
        return {};
    // The stage stands for the whole screen, whatever its children cover.
    return describeObject(stage, QRectF(QPointF(0, 0), stage.fullScreenSize()), 1);
}

QByteArray TreeDump::toJson(const stage::Stage& stage)
{
    return QJsonDocument(describe(stage)).toJson(QJsonDocument::Indented);
}

} // namespace headless
