#include "shell/qt/DeviceWindow.h"

#include "shell/qt/StageAccessibility.h"
#include "stage/display/Stage.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTouchEvent>

DeviceWindow::DeviceWindow(stage::Stage& stage)
    : m_stage(stage)
{
    setAttribute(Qt::WA_AcceptTouchEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    setWindowTitle(QStringLiteral("Bumblekin"));
    m_accessibility = std::make_unique<StageAccessibility>(*this, stage);
}

DeviceWindow::~DeviceWindow()
{
    // Qt may still ask the window's interface while the widget goes: it finds no bridge.
    m_accessibility.reset();
}

QRectF DeviceWindow::stageRect() const
{
    const QSizeF stageSize = m_stage.fullScreenSize();
    if (stageSize.isEmpty() || width() <= 0 || height() <= 0)
        return {};
    const double scale = std::min(width() / stageSize.width(), height() / stageSize.height());
    const QSizeF shown = stageSize * scale;
    return QRectF(QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), shown);
}

QPointF DeviceWindow::toStage(QPointF windowPoint) const
{
    const QRectF r = stageRect();
    if (r.isEmpty())
        return {};
    const double scale = m_stage.fullScreenSize().width() / r.width();
    return (windowPoint - r.topLeft()) * scale;
}

double DeviceWindow::stageScale() const
{
    const QRectF r = stageRect();
    return r.isEmpty() ? 0 : r.width() / m_stage.fullScreenSize().width();
}

QRectF DeviceWindow::toWindow(const QRectF& stagePixels) const
{
    const double scale = stageScale();
    return QRectF(stageRect().topLeft() + stagePixels.topLeft() * scale, stagePixels.size() * scale);
}

void DeviceWindow::paintEvent(QPaintEvent*)
{
    m_accessibility->stageChanged();
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (m_frame.isNull())
        return;
    // The frame is in device pixels; draw it at full physical resolution.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(stageRect(), m_frame);
}

void DeviceWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_touchActive)
        return;
    m_stage.pointerPress(toStage(event->position()));
}

void DeviceWindow::mouseMoveEvent(QMouseEvent* event)
{
    if (!(event->buttons() & Qt::LeftButton) || m_touchActive)
        return;
    m_stage.pointerMove(toStage(event->position()));
}

void DeviceWindow::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || m_touchActive)
        return;
    m_stage.pointerRelease(toStage(event->position()));
}

bool DeviceWindow::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        // One finger drives the pointer, as on the phone.
        auto* touch = static_cast<QTouchEvent*>(event);
        event->accept();
        if (event->type() == QEvent::TouchCancel) {
            // The system took the touch: it ends without a release, so it cannot become a tap.
            m_stage.pointerCancel();
            m_touchActive = false;
            return true;
        }
        if (touch->points().isEmpty())
            return true;
        const QPointF at = toStage(touch->points().first().position());
        if (event->type() == QEvent::TouchBegin) {
            m_touchActive = true;
            m_stage.pointerPress(at);
        } else if (event->type() == QEvent::TouchUpdate) {
            m_stage.pointerMove(at);
        } else {
            m_stage.pointerRelease(at);
            m_touchActive = false;
        }
        return true;
    }
    default:
        return QWidget::event(event);
    }
}

int DeviceWindow::deviceKey(int qtKey)
{
    // Escape stands in for the phone's Back key on a desktop.
    return qtKey == Qt::Key_Escape ? int(Qt::Key_Back) : qtKey;
}

void DeviceWindow::keyPressEvent(QKeyEvent* event)
{
    m_stage.keyDown(deviceKey(event->key()), event->text());
}

void DeviceWindow::keyReleaseEvent(QKeyEvent* event)
{
    m_stage.keyUp(deviceKey(event->key()), event->text());
}

bool DeviceWindow::focusNextPrevChild(bool next)
{
    // An input that is hidden hands its focus on as Qt does; that is no key.
    if (const QWidget* focused = QApplication::focusWidget(); focused && focused != this && focused->isHidden())
        return QWidget::focusNextPrevChild(next);
    // Tab and Shift+Tab, in the window or in a native input over it, go to the stage.
    const int key = next ? Qt::Key_Tab : Qt::Key_Backtab;
    m_stage.keyDown(key);
    m_stage.keyUp(key);
    return true;
}
