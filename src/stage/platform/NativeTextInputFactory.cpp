#include "stage/platform/NativeTextInputFactory.h"

#include "stage/platform/NativeTextInput.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace stage {

namespace {
struct Installation {
    std::uint64_t id;
    NativeTextInputFactory::Maker maker;
};
struct Installations {
    // The latest serves; ending one uncovers the one before.
    std::vector<Installation> stack;
    std::uint64_t nextId = 1;
};
Installations& installations()
{
    static Installations all;
    return all;
}
}

Subscription NativeTextInputFactory::install(Maker maker)
{
    Installations& all = installations();
    const std::uint64_t id = all.nextId++;
    all.stack.push_back({ id, std::move(maker) });
    return Subscription([id] {
        std::erase_if(installations().stack, [id](const Installation& i) { return i.id == id; });
    });
}

bool NativeTextInputFactory::installed()
{
    return !installations().stack.empty();
}

std::shared_ptr<NativeTextInput> NativeTextInputFactory::create(bool multiline)
{
    const auto& stack = installations().stack;
    if (stack.empty())
        throw std::logic_error("no native text input: the shell has not installed a NativeTextInputFactory maker");
    // A copy, so a maker that installs or ends another one does not pull the rug.
    const Maker maker = stack.back().maker;
    return maker(multiline);
}

} // namespace stage
