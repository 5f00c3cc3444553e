/*
 * Sends touch events to the device window and checks which pointer events the stage makes of them.
 * One button covers the whole stage, so wherever the window is touched, something is hit. The
 * fixture listens on the stage and writes the event types into heard in the order they arrive, and
 * the tests compare that list.
 */
#include "shell/qt/DeviceShell.h"
#include "stage/display/Shape.h"
#include "stage/display/Sprite.h"

#include <QCoreApplication>
#include <QPointingDevice>
#include <QStringList>
#include <QTest>
#include <QTouchEvent>
#include <gtest/gtest.h>

namespace {

// The window over a stage that one button covers, touched as a phone's screen
// is; what the stage makes of it is written down.
struct DeviceWindowTouchTest : ::testing::Test {
    void SetUp() override
    {
        shell = std::make_unique<DeviceShell>(QSize(480, 800), 60);
        auto face = std::make_shared<stage::Shape>();
        face->graphics().beginFill(0x00A1E2);
        face->graphics().drawRect(0, 0, 480, 800);
        face->graphics().endFill();
        button->addChild(face);
        shell->stage().addChild(button);
        // The returned subscriptions are kept in heardBy for as long as the fixture lives.
        for (const QString& type : { stage::Events::Press, stage::Events::Release, stage::Events::Tap, stage::Events::PressCancel })
            heardBy.push_back(shell->stage().on(type, [this](stage::Event& e) { heard << e.type(); }));
        shell->window().resize(240, 400);
        shell->window().show();
        // Touches are sent only once the window is on the display.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell->window()));
    }

    void touch(QEvent::Type type, QEventPoint::State state, QPointF at)
    {
        QList<QEventPoint> points;
        // The Unknown state stands for an event that carries no point at all. Otherwise the point
        // has id 1 each time, so press and release belong to the same finger.
        if (state != QEventPoint::State::Unknown)
            points << QEventPoint(1, state, at, shell->window().mapToGlobal(at));
        QTouchEvent event(type, device.get(), Qt::NoModifier, points);
        // The event is delivered before this returns, so heard can be checked right after a touch.
        QCoreApplication::sendEvent(&shell->window(), &event);
    }

    std::unique_ptr<QPointingDevice> device { new QPointingDevice(QStringLiteral("touch screen"), 1, QInputDevice::DeviceType::TouchScreen,
        QPointingDevice::PointerType::Finger, QInputDevice::Capability::Position, 1, 0) };
    // Declared ahead of heardBy, so the subscriptions are destroyed before the stage they listen
    // to.
    std::unique_ptr<DeviceShell> shell;
    std::shared_ptr<stage::Sprite> button = std::make_shared<stage::Sprite>();
    std::vector<stage::Subscription> heardBy;
    QStringList heard;
};

TEST_F(DeviceWindowTouchTest, ATouchThatEndsIsATap)
{
    touch(QEvent::TouchBegin, QEventPoint::State::Pressed, { 100, 100 });
    touch(QEvent::TouchEnd, QEventPoint::State::Released, { 100, 100 });
    EXPECT_EQ(heard, QStringList({ "press", "release", "tap" }));
}

// The system took the touch (a gesture of its own, a call coming in): no release, no tap.
TEST_F(DeviceWindowTouchTest, ACancelledTouchEndsThePressWithoutAReleaseOrATap)
{
    // A cancel may or may not name the finger, and both kinds must end the press alike.
    for (const bool withPoint : { true, false }) {
        SCOPED_TRACE(withPoint ? "the cancel names the point" : "the cancel names no point");
        heard.clear();
        touch(QEvent::TouchBegin, QEventPoint::State::Pressed, { 100, 100 });
        touch(QEvent::TouchCancel, withPoint ? QEventPoint::State::Released : QEventPoint::State::Unknown, { 100, 100 });
        EXPECT_EQ(heard, QStringList({ "press", "pressCancel" }));
        // The stage must not go on believing that a finger is down.
        EXPECT_FALSE(shell->stage().pointerDown());

        // The mouse is heard again once the touch has ended.
        heard.clear();
        QTest::mouseClick(&shell->window(), Qt::LeftButton, {}, QPoint(120, 120));
        EXPECT_EQ(heard, QStringList({ "press", "release", "tap" }));
    }
}

} // namespace
