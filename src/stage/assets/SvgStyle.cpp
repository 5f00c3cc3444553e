/*
 * Works out an element's presentation style by layering its declarations over what the parent
 * hands down. A child starts from inherited, then apply walks the list from declarations,
 * attributes first and the style attribute after them, and passes each to set, so a later one
 * overwrites an earlier one. When a helper can't read a colour or number, set mostly leaves the
 * field as it was, while keyword properties such as stroke-linecap fall to their default. Listed
 * effects that can't be drawn only reach the report.
 */
#include "stage/assets/SvgStyle.h"

#include "stage/assets/ArtReport.h"
#include "stage/assets/SvgColor.h"
#include "stage/assets/SvgLength.h"
#include "stage/assets/SvgNumberReader.h"

#include <QSet>
#include <algorithm>

namespace stage {

namespace {

// Filters plain attributes only, so that id, x and the like stay out; names in a style attribute
// bypass this set. A new property handled by set has to be listed here to work as an attribute.
const QSet<QString>& presentationAttributes()
{
    static const QSet<QString> names {
        QStringLiteral("fill"), QStringLiteral("fill-opacity"), QStringLiteral("fill-rule"),
        QStringLiteral("stroke"), QStringLiteral("stroke-width"), QStringLiteral("stroke-opacity"),
        QStringLiteral("stroke-linecap"), QStringLiteral("stroke-linejoin"), QStringLiteral("stroke-miterlimit"),
        QStringLiteral("stroke-dasharray"), QStringLiteral("stroke-dashoffset"),
        QStringLiteral("opacity"), QStringLiteral("display"), QStringLiteral("visibility"), QStringLiteral("color"),
        QStringLiteral("font-family"), QStringLiteral("font-size"), QStringLiteral("font-weight"),
        QStringLiteral("font-style"), QStringLiteral("text-anchor"), QStringLiteral("stop-color"),
        QStringLiteral("stop-opacity"),
        // Drawn by browsers but not by this loader: read so they can be reported.
        QStringLiteral("filter"), QStringLiteral("mask"), QStringLiteral("clip-path"), QStringLiteral("marker"),
        QStringLiteral("marker-start"), QStringLiteral("marker-mid"), QStringLiteral("marker-end"),
        QStringLiteral("mix-blend-mode"),
    };
    return names;
}

std::optional<double> number(QStringView value)
{
    SvgNumberReader reader(value);
    double v = 0;
    if (!reader.readNumber(v))
        return std::nullopt;
    // "50%" gives 0.5; other text after the number is not looked at.
    if (reader.peek() == u'%')
        v /= 100;
    return v;
}

// Clamps, so 1.5 and 150% both give 1. Callers pass the current value as the fallback, which keeps
// it when the new one is unreadable.
double unitInterval(QStringView value, double fallback)
{
    return std::clamp(number(value).value_or(fallback), 0.0, 1.0);
}

// A result of kind None means "none" was asked for; nullopt means the value is unreadable, and set
// then keeps the earlier paint.
std::optional<SvgPaint> paint(QStringView value, const QColor& currentColor)
{
    value = value.trimmed();
    if (value == u"none")
        return SvgPaint {};
    if (value == u"currentColor")
        return SvgPaint { SvgPaint::Kind::Color, currentColor, {} };
    if (value.startsWith(u"url(")) {
        const qsizetype close = value.indexOf(u')');
        if (close < 0)
            return std::nullopt;
        // For url(#sky) the closing bracket is at index 8, so four characters from index 4 give
        // #sky and the id sky. Whatever follows the bracket is not read.
        QStringView reference = value.mid(4, close - 4).trimmed();
        if (reference.size() >= 2 && (reference.front() == u'"' || reference.front() == u'\''))
            reference = reference.mid(1, reference.size() - 2);
        if (!reference.startsWith(u'#'))
            return std::nullopt;
        return SvgPaint { SvgPaint::Kind::Gradient, {}, reference.mid(1).toString() };
    }
    if (const auto c = SvgColor::parse(value))
        return SvgPaint { SvgPaint::Kind::Color, *c, {} };
    return std::nullopt;
}

QString firstFamily(QStringView value)
{
    QStringView family = value.left(value.indexOf(u',') < 0 ? value.size() : value.indexOf(u',')).trimmed();
    if (family.size() >= 2 && (family.front() == u'"' || family.front() == u'\''))
        family = family.mid(1, family.size() - 2);
    // The generic families by the names text fields know them by.
    if (family == u"sans-serif")
        return QStringLiteral("_sans");
    if (family == u"serif")
        return QStringLiteral("_serif");
    if (family == u"monospace")
        return QStringLiteral("_typewriter");
    return family.toString();
}

} // namespace

// Copies everything and resets just the fields that don't inherit, so a new field is inherited
// unless it is reset here. hidden is passed on, and a child's own visibility can clear it again.
SvgStyle SvgStyle::inherited() const
{
    SvgStyle child = *this;
    child.opacity = 1;
    child.displayNone = false;
    child.stopColor = Qt::black;
    child.stopOpacity = 1;
    return child;
}

std::vector<std::pair<QString, QString>> SvgStyle::declarations(const pugi::xml_node& element)
{
    std::vector<std::pair<QString, QString>> result;
    for (const pugi::xml_attribute& attribute : element.attributes()) {
        const QString name = QString::fromUtf8(attribute.name());
        if (presentationAttributes().contains(name))
            result.emplace_back(name, QString::fromUtf8(attribute.value()));
    }
    const QString style = QString::fromUtf8(element.attribute("style").value());
    for (QStringView declaration : QStringView(style).split(u';')) {
        const qsizetype colon = declaration.indexOf(u':');
        // Skips the empty piece after a trailing semicolon and a declaration with no name.
        if (colon <= 0)
            continue;
        QStringView value = declaration.mid(colon + 1).trimmed();
        // Removes the ten characters of the marker; otherwise "none !important" would fail the
        // comparison with none in set.
        if (value.endsWith(u"!important"))
            value = value.chopped(10).trimmed();
        result.emplace_back(declaration.left(colon).trimmed().toString(), value.toString());
    }
    return result;
}

void SvgStyle::apply(const pugi::xml_node& element, ArtReport& report)
{
    for (const auto& [property, value] : declarations(element))
        set(property, value, report);
}

void SvgStyle::set(QStringView property, QStringView value, ArtReport& report)
{
    value = value.trimmed();
    // For an inheriting property with no earlier declaration, leaving the field alone is enough,
    // since inherited already put the parent's value there.
    if (value == u"inherit")
        return;
    if (property == u"fill") {
        if (auto p = paint(value, color))
            fill = *p;
    } else if (property == u"stroke") {
        if (auto p = paint(value, color))
            stroke = *p;
    } else if (property == u"fill-opacity") {
        fillOpacity = unitInterval(value, fillOpacity);
    } else if (property == u"stroke-opacity") {
        strokeOpacity = unitInterval(value, strokeOpacity);
    } else if (property == u"opacity") {
        opacity = unitInterval(value, opacity);
    } else if (property == u"fill-rule") {
        fillRule = value == u"evenodd" ? Qt::OddEvenFill : Qt::WindingFill;
    } else if (property == u"stroke-width") {
        if (auto w = SvgLength::parse(value, 0, fontSize); w && *w >= 0)
            strokeWidth = *w;
    } else if (property == u"stroke-linecap") {
        lineCap = value == u"round" ? Qt::RoundCap : value == u"square" ? Qt::SquareCap : Qt::FlatCap;
    } else if (property == u"stroke-linejoin") {
        lineJoin = value == u"round" ? Qt::RoundJoin : value == u"bevel" ? Qt::BevelJoin : Qt::SvgMiterJoin;
    } else if (property == u"stroke-miterlimit") {
        // SVG allows no limit below 1, so such a value leaves the earlier one in place.
        if (auto m = number(value); m && *m >= 1)
            miterLimit = *m;
    } else if (property == u"stroke-dasharray") {
        // Cleared first because the parent's dashes were copied in; "none" holds no number and so
        // ends as a solid line. Negative entries become 0, and "5 3 2" becomes 5 3 2 5 3 2, as
        // QPen needs an even count.
        dashes.clear();
        SvgNumberReader reader(value);
        double d = 0;
        while (reader.readNumber(d))
            dashes.append(std::max(0.0, d));
        // An odd list repeats to make it even; an all-zero list means a solid line.
        if (dashes.size() % 2)
            dashes += dashes;
        if (std::all_of(dashes.begin(), dashes.end(), [](qreal v) { return v == 0; }))
            dashes.clear();
    } else if (property == u"stroke-dashoffset") {
        dashOffset = SvgLength::parse(value, 0, fontSize).value_or(0);
    } else if (property == u"display") {
        displayNone = value == u"none";
    } else if (property == u"visibility") {
        hidden = value == u"hidden" || value == u"collapse";
    } else if (property == u"color") {
        if (auto c = SvgColor::parse(value))
            color = *c;
    } else if (property == u"font-family") {
        fontFamily = firstFamily(value);
    } else if (property == u"font-size") {
        // The current size is the base for percentages, so 150% of an inherited 16 gives 24.
        if (auto s = SvgLength::parse(value, fontSize, fontSize); s && *s > 0)
            fontSize = *s;
    } else if (property == u"font-weight") {
        // Numeric weights from 600 up count as bold; "normal" holds no number and so clears an
        // inherited bold.
        const auto weight = number(value);
        bold = value == u"bold" || value == u"bolder" || (weight && *weight >= 600);
    } else if (property == u"font-style") {
        italic = value == u"italic" || value == u"oblique";
    } else if (property == u"text-anchor") {
        textAnchor = value.toString();
    } else if (property == u"stop-color") {
        if (auto c = SvgColor::parse(value == u"currentColor" ? color.name() : value))
            stopColor = *c;
    } else if (property == u"stop-opacity") {
        stopOpacity = unitInterval(value, stopOpacity);
    } else if (value != u"none" && (property == u"filter" || property == u"mask" || property == u"clip-path"
                   || property.startsWith(u"marker") || (property == u"mix-blend-mode" && value != u"normal"))) {
        // "none" and a normal blend mode change nothing in the drawing, so they are not reported;
        // unknown properties pass silently.
        report.unsupported(QStringLiteral("attribute ") + property.toString());
    }
}

} // namespace stage
