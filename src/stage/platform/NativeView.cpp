/*
 * Holds the placement state of a native view and calls applyPlacement() only when a part of it
 * really changes, until dispose() ends that for good.
 */
#include "stage/platform/NativeView.h"

namespace stage {

NativeView::NativeView() = default;

NativeView::~NativeView() = default;

void NativeView::setViewPort(const QRect& stagePixels)
{
    if (m_disposed || stagePixels == m_viewPort)
        return;
    m_viewPort = stagePixels;
    applyPlacement();
}

void NativeView::setVisible(bool visible)
{
    if (m_disposed || visible == m_visible)
        return;
    m_visible = visible;
    applyPlacement();
}

void NativeView::attach()
{
    if (m_disposed || m_attached)
        return;
    m_attached = true;
    applyPlacement();
}

bool NativeView::shown() const
{
    return m_attached && m_visible && !m_disposed && !m_viewPort.isEmpty();
}

void NativeView::dispose()
{
    if (m_disposed)
        return;
    // Set before release(), so a call back into this view from there already finds it disposed.
    m_disposed = true;
    release();
}

} // namespace stage
