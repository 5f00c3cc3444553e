/*
 * Checks what the shot, tree and frame commands leave behind: a PNG of the screen, a JSON
 * description of the display tree, and one more tick of the run loop with the stage painted. The
 * shot and tree tests write into a QTemporaryDir that vanishes with the test, then read the file
 * back and compare pixels or nodes with values worked out from the scene. The small JSON helpers
 * return empty results for missing data, so a broken file shows up as failed expectations and not
 * as a crash.
 */
#include "ScriptFixture.h"

#include "stage/display/Shape.h"
#include "stage/text/TextField.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace stage;

namespace {

// A file that can't be opened or parsed gives an empty object.
QJsonObject readJson(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Looks at direct children only and returns the first match, or an empty object if there is none.
QJsonObject childNamed(const QJsonObject& node, const QString& name)
{
    for (const auto& child : node.value(QStringLiteral("children")).toArray()) {
        if (child.toObject().value(QStringLiteral("name")).toString() == name)
            return child.toObject();
    }
    return {};
}

// Keeps the order of the file, so comparing the list also checks the order of the children.
QStringList childNames(const QJsonObject& node)
{
    QStringList names;
    for (const auto& child : node.value(QStringLiteral("children")).toArray())
        names << child.toObject().value(QStringLiteral("name")).toString();
    return names;
}

// Missing numbers read as 0, so a node without bounds yields an empty rectangle.
QRectF boundsOf(const QJsonObject& node)
{
    const QJsonObject b = node.value(QStringLiteral("bounds")).toObject();
    return { b.value("x").toDouble(), b.value("y").toDouble(), b.value("w").toDouble(), b.value("h").toDouble() };
}

} // namespace

TEST(ScriptRunnerShot, WritesAPngOfTheScreenAsItIsNow)
{
    QTemporaryDir dir;
    ScriptFixture f({ 40, 30 });
    auto red = ScriptFixture::box(f.stage(), QStringLiteral("red"), { 10, 5, 20, 10 }, 0xff0000);
    // The frames folder does not exist yet; the command has to create it, or this shot would fail.
    const QString first = dir.filePath(QStringLiteral("frames/first.png"));
    const QString second = dir.filePath(QStringLiteral("second.png"));

    ASSERT_EQ(f.run("shot " + first.toStdString()).error, QString());
    red->setX(20);
    ASSERT_EQ(f.run("shot " + second.toStdString()).error, QString());

    const QImage a(first);
    ASSERT_EQ(a.size(), QSize(40, 30));
    EXPECT_EQ(a.pixel(0, 0), qRgb(255, 255, 255));
    EXPECT_EQ(a.pixel(10, 5), qRgb(255, 0, 0));
    // The box covers columns 10..29 and rows 5..14, so this is its last pixel; the two checks
    // after it look one column to the right and one row below.
    EXPECT_EQ(a.pixel(29, 14), qRgb(255, 0, 0));
    EXPECT_EQ(a.pixel(30, 14), qRgb(255, 255, 255));
    EXPECT_EQ(a.pixel(10, 15), qRgb(255, 255, 255));

    // No frame command ran between the move and this shot, so shot itself has to bring the picture
    // up to date.
    const QImage b(second);
    EXPECT_EQ(b.pixel(10, 5), qRgb(255, 255, 255));
    EXPECT_EQ(b.pixel(39, 14), qRgb(255, 0, 0));
}

TEST(ScriptRunnerShot, TheShotFollowsTheScreenSize)
{
    QTemporaryDir dir;
    ScriptFixture f({ 720, 1280 });
    const QString path = dir.filePath(QStringLiteral("big.png"));
    ASSERT_EQ(f.run("shot " + path.toStdString()).exitCode, 0);
    // The picture takes the size given to the fixture, with no scaling or fixed default.
    EXPECT_EQ(QImage(path).size(), QSize(720, 1280));
}

TEST(ScriptRunnerTree, ListsShownObjectsWithGlobalBoundsEffectiveAlphaAndText)
{
    QTemporaryDir dir;
    ScriptFixture f({ 200, 100 });
    auto panel = ScriptFixture::box(f.stage(), QStringLiteral("panel"), { 0, 0, 10, 10 });
    panel->setPosition(10, 20);
    panel->setAlpha(0.5);
    auto dot = panel->addChild(std::make_shared<Shape>());
    dot->setName(QStringLiteral("dot"));
    dot->graphics().beginFill(0x00ff00);
    dot->graphics().drawRect(0, 0, 30, 40);
    dot->setPosition(5, 5);
    dot->setScale(2);
    dot->setAlpha(0.5);
    ScriptFixture::box(f.stage(), QStringLiteral("ghost"), { 0, 0, 10, 10 })->setVisible(false);
    auto hole = ScriptFixture::box(f.stage(), QStringLiteral("hole"), { 0, 0, 5, 5 });
    // As a mask, hole stops being an object shown in its own right and must drop out of the
    // listing, as the invisible ghost does.
    panel->setMask(hole);
    auto label = f.stage().addChild(std::make_shared<TextField>());
    label->setName(QStringLiteral("label"));
    label->setAutoSize(AutoSize::Left);
    label->setText(QStringLiteral("Hello"));
    label->setPosition(100, 50);

    const QString path = dir.filePath(QStringLiteral("tree.json"));
    ASSERT_EQ(f.run("tree " + path.toStdString()).error, QString());
    const QJsonObject root = readJson(path);

    EXPECT_EQ(root.value("class").toString(), QStringLiteral("Stage"));
    EXPECT_EQ(boundsOf(root), QRectF(0, 0, 200, 100));
    EXPECT_EQ(childNames(root), (QStringList { "panel", "label" }));

    const QJsonObject panelNode = childNamed(root, QStringLiteral("panel"));
    EXPECT_EQ(panelNode.value("class").toString(), QStringLiteral("Sprite"));
    // The union of the panel's own 10 by 10 box and the dot, which reaches from 5 to 5 + 2 * 30 =
    // 65 across and 5 + 2 * 40 = 85 down. The 5 by 5 mask does not shrink it.
    EXPECT_EQ(boundsOf(panelNode), QRectF(10, 20, 65, 85));
    EXPECT_DOUBLE_EQ(panelNode.value("alpha").toDouble(), 0.5);
    EXPECT_FALSE(panelNode.contains("text"));

    const QJsonObject dotNode = childNamed(panelNode, QStringLiteral("dot"));
    EXPECT_EQ(dotNode.value("class").toString(), QStringLiteral("Shape"));
    // Global position is panel plus dot, 10 + 5 and 20 + 5; the size is 30 by 40 doubled by the
    // scale.
    EXPECT_EQ(boundsOf(dotNode), QRectF(15, 25, 60, 80));
    // Alpha multiplies down the tree: 0.5 * 0.5.
    EXPECT_DOUBLE_EQ(dotNode.value("alpha").toDouble(), 0.25);

    const QJsonObject labelNode = childNamed(root, QStringLiteral("label"));
    EXPECT_EQ(labelNode.value("class").toString(), QStringLiteral("TextField"));
    EXPECT_EQ(labelNode.value("text").toString(), QStringLiteral("Hello"));
    // Text size depends on the font in use, so the expected size is taken from the field itself,
    // with a tolerance for rounding in the file.
    const QRectF labelBounds = label->getBounds(nullptr);
    EXPECT_NEAR(boundsOf(labelNode).x(), 100, 0.01);
    EXPECT_NEAR(boundsOf(labelNode).width(), labelBounds.width(), 0.01);
    EXPECT_NEAR(boundsOf(labelNode).height(), labelBounds.height(), 0.01);
    // Guards against two empty rectangles agreeing with each other.
    EXPECT_GT(labelBounds.width(), 10);
}

TEST(ScriptRunnerTree, RoundsAwayTransformDust)
{
    QTemporaryDir dir;
    ScriptFixture f;
    auto turned = ScriptFixture::box(f.stage(), QStringLiteral("turned"), { 0, 0, 40, 20 });
    turned->setRotation(90);
    turned->setX(100);
    const QString path = dir.filePath(QStringLiteral("tree.json"));
    ASSERT_EQ(f.run("tree " + path.toStdString()).exitCode, 0);
    const QJsonObject bounds = childNamed(readJson(path), QStringLiteral("turned")).value("bounds").toObject();
    // Turning by 90 degrees sends the 40 by 20 box to x -20..0 and y 0..40, and x = 100 shifts
    // that to 80..100. The sine and cosine are not exact in floating point, so this exact
    // comparison holds only if the written values are rounded.
    EXPECT_EQ(bounds, (QJsonObject { { "x", 80 }, { "y", 0 }, { "w", 20 }, { "h", 40 } }));
}

TEST(ScriptRunnerFrame, TicksOneFrameAndPaintsIt)
{
    ScriptFixture f({ 40, 30 });
    ScriptFixture::box(f.stage(), QStringLiteral("red"), { 10, 5, 20, 10 }, 0xff0000);
    const auto frames = f.shell.runLoop().frameCount();
    // The new box must have left the stage waiting for a paint, or the check after the frame would
    // prove nothing.
    ASSERT_TRUE(f.stage().needsRender());

    ASSERT_EQ(f.run("frame\n").error, QString());

    EXPECT_EQ(f.shell.runLoop().frameCount(), frames + 1);
    EXPECT_FALSE(f.stage().needsRender());
    EXPECT_EQ(f.run("frame now").error, QString("line 1: frame takes no arguments, got 'now'"));
}
