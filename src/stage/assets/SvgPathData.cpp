/*
 * Turns the text of a path into a QPainterPath, one command group per turn of the loop in parse().
 * Each turn settles the command, reads its arguments and appends to the path, while the current
 * point, the subpath start and the last control points carry over to the next. Arcs go through
 * arcTo(), which replaces them with cubic curves. On an error the path built so far is returned,
 * and errorOffset tells where the failing group began.
 */
#include "stage/assets/SvgPathData.h"

#include "stage/assets/SvgNumberReader.h"

#include <array>
#include <cmath>

namespace stage {

namespace {

// Also serves as the test for a command letter: -1 means the character is none, while 0 is a real
// command without arguments.
int argumentCount(QChar command)
{
    switch (command.toUpper().unicode()) {
    case 'M':
    case 'L':
    case 'T':
        return 2;
    case 'H':
    case 'V':
        return 1;
    case 'C':
        return 6;
    case 'S':
    case 'Q':
        return 4;
    case 'A':
        return 7;
    case 'Z':
        return 0;
    default:
        return -1;
    }
}

bool readArguments(SvgNumberReader& reader, QChar command, std::array<double, 7>& args)
{
    const int count = argumentCount(command);
    for (int i = 0; i < count; ++i) {
        // The fourth and fifth arc arguments are flags that may be written without separators, so
        // they cannot be read as numbers.
        const bool isArcFlag = command.toUpper() == u'A' && (i == 3 || i == 4);
        if (isArcFlag) {
            bool flag = false;
            if (!reader.readFlag(flag))
                return false;
            args[static_cast<std::size_t>(i)] = flag ? 1 : 0;
        } else if (!reader.readNumber(args[static_cast<std::size_t>(i)])) {
            return false;
        }
    }
    return true;
}

} // namespace

QPainterPath SvgPathData::parse(QStringView data, qsizetype* errorOffset)
{
    QPainterPath path;
    // -1 stays in place when the whole text is read, which lets a caller tell success from an
    // error at offset 0.
    if (errorOffset)
        *errorOffset = -1;

    SvgNumberReader reader(data);
    QPointF current, subpathStart;
    // The other control point of the last curve, for the smooth (S, T) forms.
    QPointF lastCubicControl, lastQuadControl;
    QChar previous;
    QChar command;
    reader.skipSpaces();
    while (!reader.atEnd()) {
        const qsizetype commandStart = reader.position();
        const QChar next = reader.peek();
        // Without a new letter the previous command repeats with the next group of numbers, as in
        // "L 1 1 2 2".
        if (argumentCount(next) >= 0) {
            command = reader.take();
            reader.skipSpaces();
        } else if (command.isNull() || command.toUpper() == u'Z') {
            // Numbers must follow a command; after Z they need a new one.
            if (errorOffset)
                *errorOffset = commandStart;
            return path;
        }
        // A path has to open with a moveto; previous is null until the first command is done.
        if (previous.isNull() && command.toUpper() != u'M') {
            if (errorOffset)
                *errorOffset = commandStart;
            return path;
        }

        std::array<double, 7> a {};
        if (!readArguments(reader, command, a)) {
            if (errorOffset)
                *errorOffset = commandStart;
            return path;
        }
        const bool relative = command.isLower();
        // Relative coordinates count from the point where the command began, so all control points
        // of a curve share this origin even though current changes along the way.
        const QPointF origin = relative ? current : QPointF();
        const QChar upper = command.toUpper();
        const QChar previousUpper = previous;
        switch (upper.unicode()) {
        case 'M':
            current = origin + QPointF(a[0], a[1]);
            path.moveTo(current);
            subpathStart = current;
            // Further pairs after a moveto are linetos.
            command = relative ? u'l' : u'L';
            break;
        case 'L':
            current = origin + QPointF(a[0], a[1]);
            path.lineTo(current);
            break;
        case 'H':
            current.setX((relative ? current.x() : 0) + a[0]);
            path.lineTo(current);
            break;
        case 'V':
            current.setY((relative ? current.y() : 0) + a[0]);
            path.lineTo(current);
            break;
        case 'C': {
            const QPointF c1 = origin + QPointF(a[0], a[1]);
            const QPointF c2 = origin + QPointF(a[2], a[3]);
            current = origin + QPointF(a[4], a[5]);
            path.cubicTo(c1, c2, current);
            lastCubicControl = c2;
            break;
        }
        case 'S': {
            // The stored control point is meaningful right after another cubic; following other
            // commands it would be stale, so the current point takes its place.
            const bool follows = previousUpper == u'C' || previousUpper == u'S';
            // Mirrors the last control point in the current point: current (10, 10) and control
            // (8, 6) give (12, 14), which keeps the join smooth.
            const QPointF c1 = follows ? 2 * current - lastCubicControl : current;
            const QPointF c2 = origin + QPointF(a[0], a[1]);
            current = origin + QPointF(a[2], a[3]);
            path.cubicTo(c1, c2, current);
            lastCubicControl = c2;
            break;
        }
        case 'Q': {
            const QPointF c = origin + QPointF(a[0], a[1]);
            current = origin + QPointF(a[2], a[3]);
            path.quadTo(c, current);
            lastQuadControl = c;
            break;
        }
        case 'T': {
            const bool follows = previousUpper == u'Q' || previousUpper == u'T';
            const QPointF c = follows ? 2 * current - lastQuadControl : current;
            current = origin + QPointF(a[0], a[1]);
            path.quadTo(c, current);
            // The derived control point is stored too, so a row of T commands keeps mirroring from
            // one to the next.
            lastQuadControl = c;
            break;
        }
        case 'A': {
            const QPointF end = origin + QPointF(a[5], a[6]);
            arcTo(path, a[0], a[1], a[2], a[3] != 0, a[4] != 0, end);
            // current is kept apart from the path's own position, so it has to be updated after
            // each drawing command.
            current = end;
            break;
        }
        case 'Z':
            path.closeSubpath();
            // A relative command after Z starts from the beginning of the closed subpath.
            current = subpathStart;
            break;
        }
        // Stored in upper case, so the S and T checks also hold after relative commands.
        previous = upper;
        reader.skipSpaces();
    }
    return path;
}

// Finds the ellipse's centre from the two end points, then the start angle and the signed sweep,
// and draws the sweep in cubic pieces. It starts at the path's current position, so the path must
// already be there.
void SvgPathData::arcTo(QPainterPath& path, double rx, double ry, double xAxisRotationDegrees, bool largeArc, bool sweep, QPointF end)
{
    // Endpoint to centre parameterisation, as the SVG implementation notes describe it.
    const QPointF start = path.currentPosition();
    rx = std::abs(rx);
    ry = std::abs(ry);
    if (start == end)
        return;
    // A flat ellipse becomes a straight line, which also keeps the divisions by the radii below
    // from dividing by zero.
    if (rx == 0 || ry == 0) {
        path.lineTo(end);
        return;
    }
    const double phi = xAxisRotationDegrees * M_PI / 180.0;
    const double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
    // Half the vector from end to start, next turned into the ellipse's own axes, where the
    // midpoint of the two points is the origin.
    const double dx = (start.x() - end.x()) / 2, dy = (start.y() - end.y()) / 2;
    const double x1 = cosPhi * dx + sinPhi * dy;
    const double y1 = -sinPhi * dx + cosPhi * dy;

    // Radii too small to reach the end point grow until they do.
    const double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    // From (0, 0) to (10, 0) with both radii 3, x1 is -5 and lambda 25 / 9, so the radii grow by 5
    // / 3 to 5 and the arc is a half circle.
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    const double numerator = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    const double denominator = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    // Rounding can push the numerator just below zero when the radii barely reach; the clamp keeps
    // the square root from giving NaN.
    double factor = denominator > 0 ? std::sqrt(std::max(0.0, numerator / denominator)) : 0;
    // Two ellipses pass through both points, with centres on opposite sides of the chord; the
    // flags choose between them.
    if (largeArc == sweep)
        factor = -factor;
    const double cx1 = factor * rx * y1 / ry;
    const double cy1 = -factor * ry * x1 / rx;
    // Turns the centre back out of the ellipse's axes and moves it from the chord's midpoint to
    // its real place.
    const double cx = cosPhi * cx1 - sinPhi * cy1 + (start.x() + end.x()) / 2;
    const double cy = sinPhi * cx1 + cosPhi * cy1 + (start.y() + end.y()) / 2;

    // The signed angle from u to v, between -pi and pi.
    auto angle = [](double ux, double uy, double vx, double vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    const double theta1 = angle(1, 0, (x1 - cx1) / rx, (y1 - cy1) / ry);
    double delta = angle((x1 - cx1) / rx, (y1 - cy1) / ry, (-x1 - cx1) / rx, (-y1 - cy1) / ry);
    // Makes the sign of delta follow the sweep flag: -90 degrees with sweep set becomes 270, the
    // long way round.
    if (!sweep && delta > 0)
        delta -= 2 * M_PI;
    else if (sweep && delta < 0)
        delta += 2 * M_PI;

    // One cubic per quarter turn at most keeps the error far below a pixel.
    const int segments = std::max(1, static_cast<int>(std::ceil(std::abs(delta) / (M_PI / 2) - 1e-9)));
    // Carries the sign of delta; 270 degrees make three steps of 90.
    const double step = delta / segments;
    // Handle length on the unit circle, about 0.5523 for a quarter turn. It is negative for a
    // negative step, so the handles point along the direction of travel.
    const double handle = 4.0 / 3.0 * std::tan(step / 4);
    // A point of the unit circle's frame (ex, ey) on the rotated ellipse.
    auto pointAt = [&](double ex, double ey) {
        return QPointF(cx + rx * ex * cosPhi - ry * ey * sinPhi, cy + rx * ex * sinPhi + ry * ey * cosPhi);
    };
    double t = theta1;
    for (int i = 0; i < segments; ++i) {
        const double t2 = t + step;
        const double c1 = std::cos(t), s1 = std::sin(t), c2 = std::cos(t2), s2 = std::sin(t2);
        const QPointF p1 = pointAt(c1 - handle * s1, s1 + handle * c1);
        const QPointF p2 = pointAt(c2 + handle * s2, s2 - handle * c2);
        // The last piece ends on the given point itself, so rounding leaves no gap before the next
        // command.
        const QPointF p3 = i == segments - 1 ? end : pointAt(c2, s2);
        path.cubicTo(p1, p2, p3);
        t = t2;
    }
}

} // namespace stage
