#pragma once

#include <QColor>

class QPainter;

namespace stage {

// The colour a frame starts from. It is filled when the first thing is drawn,
// unless that first thing is an opaque picture over the whole frame, which
// makes the fill a wasted pass over every pixel.
class Backdrop {
public:
    Backdrop(QPainter& painter, QColor color);

    // Fills the frame unless it is filled or covered already.
    void fill();
    // What is drawn next hides every pixel of the frame.
    void cover() { m_pending = false; }

private:
    QPainter& m_painter; // borrowed
    QColor m_color;
    bool m_pending = true;
};

} // namespace stage
