/*
 * Keeps borrowed pointers to the native inputs that exist and to the focused one, in a state the
 * subscriptions know only weakly. Ending a subscription takes its input out of both places, so
 * neither is left dangling.
 */
#include "shell/headless/HeadlessTextInputs.h"

#include <algorithm>

namespace headless {

HeadlessTextInputs::HeadlessTextInputs()
    : m_state(std::make_shared<State>())
{
}

stage::Subscription HeadlessTextInputs::add(HeadlessTextInput& input)
{
    m_state->inputs.push_back(&input);
    return stage::Subscription([weak = std::weak_ptr<State>(m_state), input = &input] {
        auto state = weak.lock();
        if (!state)
            return;
        std::erase(state->inputs, input);
        if (state->focused == input)
            state->focused = nullptr;
    });
}

std::vector<HeadlessTextInput*> HeadlessTextInputs::onScreen() const
{
    std::vector<HeadlessTextInput*> shown;
    std::copy_if(m_state->inputs.begin(), m_state->inputs.end(), std::back_inserter(shown),
        [](const HeadlessTextInput* input) { return !input->screenBounds().isEmpty(); });
    // Tops are compared exactly: an input at y 99.5 comes before one at y 100, whatever their x.
    std::stable_sort(shown.begin(), shown.end(), [](const HeadlessTextInput* a, const HeadlessTextInput* b) {
        const QRectF ra = a->screenBounds();
        const QRectF rb = b->screenBounds();
        return ra.top() != rb.top() ? ra.top() < rb.top() : ra.left() < rb.left();
    });
    return shown;
}

void HeadlessTextInputs::focus(HeadlessTextInput& input)
{
    if (m_state->focused == &input)
        return;
    // The old input is blurred before the new one is recorded, as blur clears whatever is
    // recorded.
    blur();
    m_state->focused = &input;
    input.focus();
}

void HeadlessTextInputs::blur()
{
    // Cleared before the call, so that focused() is already null while the input handles its blur.
    if (auto* previous = std::exchange(m_state->focused, nullptr))
        previous->blur();
}

} // namespace headless
