#pragma once

#include <QPainter>

namespace stage {

// Saves a painter's state for the length of a scope, so that every clip,
// transform or mode set inside it is undone on every way out.
class PainterStateGuard {
public:
    explicit PainterStateGuard(QPainter& painter)
        : m_painter(painter)
    {
        m_painter.save();
    }
    ~PainterStateGuard() { m_painter.restore(); }
    PainterStateGuard(const PainterStateGuard&) = delete;
    PainterStateGuard& operator=(const PainterStateGuard&) = delete;

private:
    QPainter& m_painter;
};

} // namespace stage
