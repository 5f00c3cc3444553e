#pragma once

#include "stage/text/TextField.h"

#include <QSizeF>
#include <QString>

namespace stage {

// A <text> element as a text field: its default format, text and box. Where
// the field goes is the node's placement.
struct ArtText {
    TextFormat format;
    QString text;
    AutoSize autoSize = AutoSize::None;
    bool multiline = false;
    bool wordWrap = false;
    // The box of a field that does not size itself.
    QSizeF box;

    void applyTo(TextField& field) const;
};

} // namespace stage
