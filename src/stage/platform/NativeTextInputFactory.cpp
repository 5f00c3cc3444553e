/*
 * Keeps the makers that shells install in a service of the current runtime and makes each text
 * input through the one serving now. Every input made is also noted in NativeViews, which can then
 * find it while it is shown.
 */
#include "stage/platform/NativeTextInputFactory.h"

#include "stage/core/Installations.h"
#include "stage/core/Runtime.h"
#include "stage/platform/NativeTextInput.h"
#include "stage/platform/NativeViews.h"

#include <stdexcept>

namespace stage {

namespace {
Installations<NativeTextInputFactory::Maker>& makers()
{
    return Runtime::current().service<Installations<NativeTextInputFactory::Maker>>();
}
}

Subscription NativeTextInputFactory::install(Maker maker)
{
    return makers().install(std::move(maker));
}

bool NativeTextInputFactory::installed()
{
    return makers().current() != nullptr;
}

std::shared_ptr<NativeTextInput> NativeTextInputFactory::create(bool multiline)
{
    const Maker* current = makers().current();
    if (!current)
        throw std::logic_error("no native text input: the shell has not installed a NativeTextInputFactory maker");
    // A copy, so a maker that installs or ends another one does not pull the rug.
    const Maker maker = *current;
    auto input = maker(multiline);
    // Kept there as a weak pointer only, so this does not prolong the input's life.
    NativeViews::remember(input);
    return input;
}

} // namespace stage
