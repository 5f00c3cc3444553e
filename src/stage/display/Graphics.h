#pragma once

#include <QBrush>
#include <QPainterPath>
#include <QPen>
#include <QTransform>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QPainter;

namespace stage {

enum class GradientType { Linear, Radial };

// A vector drawing: fills, gradient fills and lines, recorded as paths and
// painted in order. Coordinates are the owner's own.
class Graphics {
public:
    // Called on every change, so the owner can repaint.
    explicit Graphics(std::function<void()> onChange = {});

    void clear();
    void beginFill(std::uint32_t rgb, double alpha = 1);
    // colors/alphas/ratios (0..255) as in the usual gradient description; the
    // matrix maps the gradient square (-819.2..819.2) into place (see gradientBox).
    void beginGradientFill(GradientType type, const std::vector<std::uint32_t>& colors, const std::vector<double>& alphas,
        const std::vector<int>& ratios, const QTransform& matrix, double focalPointRatio = 0);
    void beginBitmapFill(const QImage& image, const QTransform& matrix = {}, bool repeat = true, bool smooth = false);
    void endFill();
    // thickness < 0 (or NaN) turns lines off.
    void lineStyle(double thickness = -1, std::uint32_t rgb = 0, double alpha = 1);

    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double controlX, double controlY, double anchorX, double anchorY);
    void cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double ax, double ay);
    void drawRect(double x, double y, double w, double h);
    // ellipseWidth/Height: the size of the corner ellipse (height defaults to width).
    void drawRoundRect(double x, double y, double w, double h, double ellipseWidth, double ellipseHeight = -1);
    void drawCircle(double x, double y, double radius);
    void drawEllipse(double x, double y, double w, double h);
    // A ready path with its own fill and stroke (the art loader uses this).
    void drawPath(const QPainterPath& path, std::optional<QBrush> fill, std::optional<QPen> stroke);

    // The gradient box: maps the gradient square onto (tx, ty, width, height), rotated by radians.
    static QTransform gradientBox(double width, double height, double rotationRadians = 0, double tx = 0, double ty = 0);

    bool isEmpty() const;
    QRectF bounds() const;
    bool hitTest(QPointF point) const;
    void paint(QPainter& painter) const;

    struct Item {
        QPainterPath path;
        std::optional<QBrush> fill;
        std::optional<QPen> stroke;
    };
    const std::vector<Item>& items() const;

private:
    void flush() const;
    void changed();
    void ensureStarted(double x, double y);

    std::function<void()> m_onChange;
    mutable std::vector<Item> m_items;
    // The open item being drawn with the current fill and line.
    mutable Item m_open;
    mutable bool m_openHasContent = false;
    std::optional<QBrush> m_fill;
    std::optional<QPen> m_pen;
    QPointF m_pen_pos;
};

} // namespace stage
