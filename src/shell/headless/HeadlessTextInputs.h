#pragma once

#include "shell/headless/HeadlessTextInput.h"
#include "stage/core/Subscription.h"

#include <memory>
#include <vector>

namespace headless {

// The native text inputs that exist in a headless run, and which one has focus.
class HeadlessTextInputs {
public:
    HeadlessTextInputs();
    HeadlessTextInputs(const HeadlessTextInputs&) = delete;
    HeadlessTextInputs& operator=(const HeadlessTextInputs&) = delete;

    // The input is borrowed; it stays registered until the subscription ends.
    [[nodiscard]] stage::Subscription add(HeadlessTextInput& input);

    // The shown inputs in reading order: top to bottom, then left to right.
    std::vector<HeadlessTextInput*> onScreen() const;

    // Focuses the input, blurring the one that had focus before.
    void focus(HeadlessTextInput& input);
    HeadlessTextInput* focused() const { return m_state->focused; }
    // Blurs the focused input, if any.
    void blur();

private:
    struct State {
        std::vector<HeadlessTextInput*> inputs;
        HeadlessTextInput* focused = nullptr;
    };
    // Shared with the subscriptions so one that outlives this registry does no harm.
    std::shared_ptr<State> m_state;
};

} // namespace headless
