#pragma once

#include "shell/headless/HeadlessShell.h"
#include "shell/headless/ScriptRunner.h"
#include "stage/display/Sprite.h"
#include "stage/display/Stage.h"

#include <sstream>
#include <string>

// A headless shell on a small screen, and script text run on it.
struct ScriptFixture {
    explicit ScriptFixture(QSize size = { 200, 200 }, double fps = 60)
        : shell(options(size, fps), handOffs)
    {
    }

    static headless::HeadlessOptions options(QSize size, double fps)
    {
        headless::HeadlessOptions o;
        o.size = size;
        o.fps = fps;
        return o;
    }

    headless::ScriptRunner::Result run(const std::string& script)
    {
        std::istringstream in(script);
        return headless::ScriptRunner(shell).run(in);
    }

    stage::Stage& stage() { return shell.stage(); }

    // A named sprite filled with one colour over rect, added to parent.
    static std::shared_ptr<stage::Sprite> box(stage::Container& parent, const QString& name, QRectF rect, std::uint32_t rgb = 0x808080)
    {
        auto sprite = std::make_shared<stage::Sprite>();
        sprite->setName(name);
        sprite->graphics().beginFill(rgb);
        sprite->graphics().drawRect(rect.x(), rect.y(), rect.width(), rect.height());
        sprite->graphics().endFill();
        return parent.addChild(sprite);
    }

    std::ostringstream handOffs;
    headless::HeadlessShell shell;
};
