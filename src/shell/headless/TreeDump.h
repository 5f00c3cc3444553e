#pragma once

#include "stage/display/Forward.h"

#include <QByteArray>
#include <QJsonObject>

namespace headless {

// The `tree FILE.json` picture of the screen: every shown object with its
// class, instance name, global bounds {x, y, w, h}, effective alpha, a text
// field's plain text, and its shown children in drawing order.
class TreeDump {
public:
    static QJsonObject describe(const stage::Stage& stage);
    static QByteArray toJson(const stage::Stage& stage);
};

} // namespace headless
