/*
 * Checks that the event bus is a single shared object, that its constructor throws without the
 * right token, and that it calls handlers in the order they registered.
 */
#include "app/control/EventController.h"
#include "app/events/ApplicationEvent.h"

#include <gtest/gtest.h>

TEST(EventController, IsOneInstanceAndRefusesOtherConstruction)
{
    EXPECT_EQ(&EventController::getInstance(), &EventController::getInstance());
    try {
        EventController other(nullptr);
        FAIL() << "constructed without the token";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "You cannot instantiate this class.");
    }
}

TEST(EventController, DeliversInRegistrationOrderAndDropsUnheardEvents)
{
    auto& bus = EventController::getInstance();
    // Declared before the subscriptions, so it outlives the handlers that hold a reference to it.
    std::vector<int> order;
    auto a = bus.on("x_test", [&](stage::Event&) { order.push_back(1); });
    auto b = bus.on("x_test", [&](stage::Event&) { order.push_back(2); });
    ApplicationEvent e("x_test", 5);
    bus.dispatchEvent(e);
    EXPECT_EQ(order, (std::vector<int> { 1, 2 }));
    ApplicationEvent nobody("nobody_listens");
    EXPECT_NO_THROW(bus.dispatchEvent(nobody));
}
