/*
 * Records drawing calls as a list of path items and replays them through a QPainter. The calls add
 * to one open item that carries the current fill and line; changing either closes it, so an item
 * has one brush and one pen and the list keeps the painting order. Bounds, hit tests and painting
 * read the list through items(), which closes the open item first, so even a const read can change
 * the mutable list.
 */
#include "stage/display/Graphics.h"

#include <QPainter>
#include <QPainterPathStroker>
#include <cmath>

namespace stage {

namespace {
QColor rgba(std::uint32_t rgb, double alpha)
{
    QColor c(QRgb(0xFF000000u | (rgb & 0xFFFFFFu)));
    c.setAlphaF(static_cast<float>(std::clamp(alpha, 0.0, 1.0)));
    return c;
}
// Shared by the gradient brushes and gradientBox(), which divides by twice this (1638.4); if they
// differed, gradients would no longer fit their box.
constexpr double kGradientHalf = 819.2;
}

Graphics::Graphics(std::function<void()> onChange)
    : m_onChange(std::move(onChange))
{
}

void Graphics::changed()
{
    if (m_onChange)
        m_onChange();
}

// Content with neither fill nor line is dropped, since it could not be seen or hit. The open item
// is left blank; ensureStarted() gives it the current fill and line again.
void Graphics::flush() const
{
    if (m_openHasContent && (m_open.fill || m_open.stroke))
        m_items.push_back(m_open);
    m_open = Item {};
    m_openHasContent = false;
}

void Graphics::clear()
{
    m_items.clear();
    m_open = Item {};
    m_openHasContent = false;
    m_fill.reset();
    m_pen.reset();
    m_pen_pos = {};
    changed();
}

void Graphics::beginFill(std::uint32_t rgb, double alpha)
{
    // What was drawn so far has to close under its old fill before m_fill changes.
    flush();
    m_fill = QBrush(rgba(rgb, alpha));
    m_open.fill = m_fill;
    m_open.stroke = m_pen;
}

void Graphics::beginGradientFill(GradientType type, const std::vector<std::uint32_t>& colors, const std::vector<double>& alphas,
    const std::vector<int>& ratios, const QTransform& matrix, double focalPointRatio)
{
    flush();
    QGradientStops stops;
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const double alpha = i < alphas.size() ? alphas[i] : 1.0;
        // A ratio of 51 gives 0.2. Colours without one are spread by index: three with no ratios
        // land at 0, 0.5 and 1, and a single colour at 0, avoiding a division by zero.
        const double ratio = i < ratios.size() ? ratios[i] / 255.0 : (colors.size() > 1 ? double(i) / (colors.size() - 1) : 0);
        stops.append({ std::clamp(ratio, 0.0, 1.0), rgba(colors[i], alpha) });
    }
    QBrush brush;
    if (type == GradientType::Linear) {
        QLinearGradient g(-kGradientHalf, 0, kGradientHalf, 0);
        g.setStops(stops);
        brush = QBrush(g);
    } else {
        QRadialGradient g(QPointF(0, 0), kGradientHalf, QPointF(focalPointRatio * kGradientHalf, 0));
        g.setStops(stops);
        brush = QBrush(g);
    }
    brush.setTransform(matrix);
    m_fill = brush;
    m_open.fill = m_fill;
    m_open.stroke = m_pen;
}

void Graphics::beginBitmapFill(const QImage& image, const QTransform& matrix, bool, bool)
{
    flush();
    QBrush brush(image);
    brush.setTransform(matrix);
    m_fill = brush;
    m_open.fill = m_fill;
    m_open.stroke = m_pen;
}

void Graphics::endFill()
{
    flush();
    m_fill.reset();
    m_open.stroke = m_pen;
    changed();
}

void Graphics::lineStyle(double thickness, std::uint32_t rgb, double alpha)
{
    flush();
    // Comparisons with NaN are false, so the negated test sends NaN here along with negative
    // values.
    if (!(thickness >= 0)) {
        m_pen.reset();
    } else {
        // Zero thickness is a hairline, as thin as the screen allows.
        QPen pen(rgba(rgb, alpha), thickness);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        m_pen = pen;
    }
    m_open.fill = m_fill;
    m_open.stroke = m_pen;
    // The next line goes on from where the last one stopped. This move does not count as content,
    // so a style change with nothing drawn after it leaves no item.
    m_open.path.moveTo(m_pen_pos);
}

void Graphics::ensureStarted(double, double)
{
    if (!m_openHasContent) {
        m_open.fill = m_fill;
        m_open.stroke = m_pen;
        m_openHasContent = true;
    }
}

void Graphics::moveTo(double x, double y)
{
    ensureStarted(x, y);
    m_open.path.moveTo(x, y);
    m_pen_pos = { x, y };
    changed();
}

void Graphics::lineTo(double x, double y)
{
    ensureStarted(x, y);
    // An empty path would start at 0,0. After a read has closed the item at pen position (10,10),
    // lineTo(20,10) must run from (10,10).
    if (m_open.path.elementCount() == 0)
        m_open.path.moveTo(m_pen_pos);
    m_open.path.lineTo(x, y);
    m_pen_pos = { x, y };
    changed();
}

void Graphics::curveTo(double controlX, double controlY, double anchorX, double anchorY)
{
    ensureStarted(anchorX, anchorY);
    if (m_open.path.elementCount() == 0)
        m_open.path.moveTo(m_pen_pos);
    m_open.path.quadTo(controlX, controlY, anchorX, anchorY);
    m_pen_pos = { anchorX, anchorY };
    changed();
}

void Graphics::cubicCurveTo(double c1x, double c1y, double c2x, double c2y, double ax, double ay)
{
    ensureStarted(ax, ay);
    if (m_open.path.elementCount() == 0)
        m_open.path.moveTo(m_pen_pos);
    m_open.path.cubicTo(c1x, c1y, c2x, c2y, ax, ay);
    m_pen_pos = { ax, ay };
    changed();
}

void Graphics::drawRect(double x, double y, double w, double h)
{
    ensureStarted(x, y);
    m_open.path.addRect(x, y, w, h);
    m_pen_pos = { x, y };
    changed();
}

void Graphics::drawRoundRect(double x, double y, double w, double h, double ellipseWidth, double ellipseHeight)
{
    if (ellipseHeight < 0)
        ellipseHeight = ellipseWidth;
    ensureStarted(x, y);
    // The arguments are full ellipse sizes, so 30 gives a radius of 15, but only 10 in a rectangle
    // 20 wide.
    const double rx = std::min(ellipseWidth / 2, w / 2), ry = std::min(ellipseHeight / 2, h / 2);
    m_open.path.addRoundedRect(x, y, w, h, rx, ry);
    m_pen_pos = { x, y };
    changed();
}

void Graphics::drawCircle(double x, double y, double radius)
{
    ensureStarted(x, y);
    m_open.path.addEllipse(QPointF(x, y), radius, radius);
    m_pen_pos = { x, y };
    changed();
}

void Graphics::drawEllipse(double x, double y, double w, double h)
{
    ensureStarted(x, y);
    m_open.path.addEllipse(x, y, w, h);
    m_pen_pos = { x, y };
    changed();
}

void Graphics::drawPath(const QPainterPath& path, std::optional<QBrush> fill, std::optional<QPen> stroke)
{
    flush();
    // Added even without fill and stroke, unlike in flush(), so it still counts for bounds() and
    // isEmpty(). The current fill, line and pen position stay as they were.
    m_items.push_back(Item { path, std::move(fill), std::move(stroke) });
    m_open.fill = m_fill;
    m_open.stroke = m_pen;
    changed();
}

QTransform Graphics::gradientBox(double width, double height, double rotationRadians, double tx, double ty)
{
    QTransform t;
    // Qt applies these to a point in reverse: scale, rotate, then move. With width 200, tx 50 and
    // no rotation, x = 819.2 scales to 100 and moves by 150 to 250, the box's right edge.
    t.translate(tx + width / 2, ty + height / 2);
    t.rotateRadians(rotationRadians);
    t.scale(width / (2 * kGradientHalf), height / (2 * kGradientHalf));
    return t;
}

const std::vector<Graphics::Item>& Graphics::items() const
{
    flush();
    return m_items;
}

bool Graphics::isEmpty() const
{
    return items().empty();
}

QRectF Graphics::bounds() const
{
    QRectF r;
    for (const Item& item : items()) {
        QRectF b = item.path.boundingRect();
        if (item.stroke) {
            const double half = item.stroke->widthF() / 2;
            b.adjust(-half, -half, half, half);
        }
        r = r.isNull() ? b : r.united(b);
    }
    return r;
}

bool Graphics::hitTest(QPointF point) const
{
    for (const Item& item : items()) {
        if (item.fill && item.path.contains(point))
            return true;
        if (item.stroke) {
            QPainterPathStroker stroker;
            // At least one unit wide, so that a hairline can be hit.
            stroker.setWidth(std::max(1.0, item.stroke->widthF()));
            if (stroker.createStroke(item.path).contains(point))
                return true;
        }
    }
    return false;
}

void Graphics::paint(QPainter& painter) const
{
    for (const Item& item : items()) {
        // Both are set for each item, because the painter keeps the brush and pen of the one
        // before.
        painter.setBrush(item.fill ? *item.fill : QBrush(Qt::NoBrush));
        painter.setPen(item.stroke ? *item.stroke : QPen(Qt::NoPen));
        painter.drawPath(item.path);
    }
}

} // namespace stage
