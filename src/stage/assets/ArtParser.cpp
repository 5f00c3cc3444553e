/*
 * Reads an SVG document into an ArtDocument, a tree of nodes that holds no display objects yet.
 * The design size and the gradients are read first, since the elements need both; then the
 * elements are walked recursively, each with a Scope that hands down style, transform, opacity and
 * mouse setting. Groups, named shapes, texts, images and uses become nodes of their own, while
 * neighbouring unnamed shapes are gathered into one shared drawing. What cannot be represented is
 * noted in a report and the walk goes on; only unreadable XML or a wrong root element throws.
 */
#include "stage/assets/ArtParser.h"

#include "stage/assets/ArtClassName.h"
#include "stage/assets/ArtReport.h"
#include "stage/assets/SvgDrawing.h"
#include "stage/assets/SvgGradient.h"
#include "stage/assets/SvgImageSource.h"
#include "stage/assets/SvgLength.h"
#include "stage/assets/SvgNumberReader.h"
#include "stage/assets/SvgShape.h"
#include "stage/assets/SvgStyle.h"
#include "stage/assets/SvgTextElement.h"
#include "stage/assets/SvgTransformList.h"
#include "stage/platform/XmlReader.h"

#include <QSet>
#include <cstring>
#include <map>
#include <pugixml.hpp>
#include <stdexcept>

namespace stage {

namespace {

// Missing numbers are filled with empty frames, so without this limit one group with a huge
// data-frame would create that many entries.
constexpr int kMaxFrames = 1000;

bool named(const pugi::xml_node& e, const char* name)
{
    return std::strcmp(e.name(), name) == 0;
}

// A missing attribute and an empty one both come out as an empty string; where the difference
// matters, callers test e.attribute() itself.
QString attribute(const pugi::xml_node& e, const char* name)
{
    return QString::fromUtf8(e.attribute(name).value());
}

// "x y width height" with a positive size (a view box, a grid).
std::optional<QRectF> readRect(const QString& text)
{
    // Stops at the first thing that is not a number; text after the fourth number is not looked
    // at. The positive size also lets readViewport divide by it.
    SvgNumberReader reader(text);
    double v[4];
    int n = 0;
    while (n < 4 && reader.readNumber(v[n]))
        ++n;
    if (n == 4 && v[2] > 0 && v[3] > 0)
        return QRectF(v[0], v[1], v[2], v[3]);
    return std::nullopt;
}

// What an element passes on to its children.
struct Scope {
    SvgStyle style;
    // From the element's own coordinates to those of the display object that holds its children.
    QTransform toHolder;
    // Opacity of frame groups, which have no display object of their own to carry it.
    double alpha = 1;
    // Once set, it stays set for everything below; a descendant cannot turn the mouse on again.
    bool mouseOff = false;
};

// Reads one file: the constructor prepares what the whole file shares, and read() then walks the
// elements and flushes the report.
class Reader {
public:
    Reader(const pugi::xml_node& svg, const QString& className, const QString& fileName, const QString& artFolder)
        : m_className(className)
        , m_report(fileName)
        , m_artFolder(artFolder)
    {
        // Has to come before the gradients, which are collected against m_viewport.
        readViewport(svg);
        m_gradients = SvgGradient::collect(svg, m_viewport, m_report);
    }

    ArtDocument read(const pugi::xml_node& svg)
    {
        ArtDocument document;
        document.className = m_className;
        document.designSize = m_viewport;
        Scope scope;
        scope.style.apply(svg, m_report);
        // The view box scaling goes into the children's transforms, and the root's own placement
        // stays at its default. The root's opacity likewise goes on the root node alone, with
        // scope.alpha left at 1, so it is not applied twice.
        scope.toHolder = m_viewBoxTransform;
        scope.mouseOff = attribute(svg, "data-mouse") == u"none";
        ArtNode& root = document.root;
        root.name = QString();
        root.alpha = scope.style.opacity;
        root.mouseOff = scope.mouseOff;
        readGroupContent(svg, scope, root.content.emplace<ArtGroup>());
        m_report.flush();
        return document;
    }

private:
    void readViewport(const pugi::xml_node& svg)
    {
        const std::optional<QRectF> viewBox = readRect(attribute(svg, "viewBox"));
        const auto width = SvgLength::parse(attribute(svg, "width"));
        const auto height = SvgLength::parse(attribute(svg, "height"));
        // Each side falls back on its own: first the attribute, then the view box, then 480 or
        // 800. A file with only viewBox="0 0 200 100" gets a design size of 200 x 100.
        const QSizeF size(width.value_or(viewBox ? viewBox->width() : 480), height.value_or(viewBox ? viewBox->height() : 800));
        m_viewport = size;
        if (viewBox && size.width() > 0 && size.height() > 0) {
            // The view box fills the design size, keeping its proportions and centred (xMidYMid meet).
            const double scale = std::min(size.width() / viewBox->width(), size.height() / viewBox->height());
            // Half the spare room centres the picture, and the scaled origin is taken off. For
            // view box "10 0 100 50" in 200 x 200, the scale is min(2, 4) = 2, dx = 0 - 20 = -20
            // and dy = 50 - 0 = 50, so the point (10, 0) lands on (0, 50).
            const double dx = (size.width() - viewBox->width() * scale) / 2 - viewBox->x() * scale;
            const double dy = (size.height() - viewBox->height() * scale) / 2 - viewBox->y() * scale;
            m_viewBoxTransform = QTransform(scale, 0, 0, scale, dx, dy);
        }
    }

    // Leaves toHolder as identity for the caller to set, and passes on only the parent's alpha.
    // The element's own opacity stays in its style, because callers apply it in different places:
    // on a node, in a drawing's items, or in a frame's scope.
    Scope childScope(const pugi::xml_node& e, const Scope& parent)
    {
        Scope scope;
        scope.style = parent.style.inherited();
        scope.style.apply(e, m_report);
        scope.mouseOff = parent.mouseOff || attribute(e, "data-mouse") == u"none";
        scope.alpha = parent.alpha;
        return scope;
    }

    // A missing or unreadable transform counts as identity, so the element is still drawn.
    QTransform ownTransform(const pugi::xml_node& e)
    {
        const pugi::xml_attribute a = e.attribute("transform");
        if (!a)
            return {};
        if (const auto t = SvgTransformList::parse(QString::fromUtf8(a.value())))
            return *t;
        m_report.note(QStringLiteral("bad transform \"%1\" left out").arg(QString::fromUtf8(a.value())));
        return {};
    }

    // data-scale9="x y width height" in the group's user units.
    std::optional<QRectF> readScale9Grid(const pugi::xml_node& group, const QTransform& toHolder)
    {
        if (!group.attribute("data-scale9"))
            return std::nullopt;
        const QString text = attribute(group, "data-scale9");
        const std::optional<QRectF> grid = readRect(text);
        if (!grid) {
            m_report.note(QStringLiteral("data-scale9=\"%1\" is not x y width height (left out)").arg(text));
            return std::nullopt;
        }
        // Mapped into the space the group's children are drawn in, so grid and content match. With
        // a skew left in toHolder, mapRect gives the bounding rectangle.
        return toHolder.mapRect(*grid);
    }

    void readGroupContent(const pugi::xml_node& group, const Scope& scope, ArtGroup& out)
    {
        out.scale9Grid = readScale9Grid(group, scope.toHolder);
        std::map<int, ArtFrame> frames;
        // The run of unnamed shapes that the next unnamed shape joins.
        ArtDrawing* run = nullptr;
        for (const pugi::xml_node& child : group.children()) {
            if (child.type() != pugi::node_element)
                continue;
            if (named(child, "g") && child.attribute("data-frame")) {
                // Ends the run because the frame's insertIndex counts the children so far. Shapes
                // after the frame must start a new child above it, not join a drawing that lies
                // below.
                readFrame(child, scope, out, frames);
                run = nullptr;
                continue;
            }
            readElement(child, scope, out.children, run);
        }
        if (frames.empty())
            return;
        // Frames are numbered from 1; a number that is left out is an empty frame.
        const int last = frames.rbegin()->first;
        // The map is sorted by number, so file order does not matter. Frames 3 and 1 give three
        // entries, with an empty second one.
        for (int number = 1; number <= last; ++number) {
            auto found = frames.find(number);
            if (found == frames.end()) {
                m_report.note(QStringLiteral("frame %1 is missing (left empty)").arg(number));
                out.frames.emplace_back();
            } else {
                out.frames.push_back(std::move(found->second));
            }
        }
    }

    void readFrame(const pugi::xml_node& e, const Scope& parent, ArtGroup& clip, std::map<int, ArtFrame>& frames)
    {
        bool ok = false;
        const int number = attribute(e, "data-frame").trimmed().toInt(&ok);
        if (!ok || number < 1 || number > kMaxFrames) {
            m_report.note(QStringLiteral("data-frame=\"%1\" is not a frame number (group left out)").arg(attribute(e, "data-frame")));
            return;
        }
        Scope scope = childScope(e, parent);
        // Returns before an entry is made, so a frame that is not displayed counts as missing if a
        // higher number exists.
        if (scope.style.displayNone)
            return;
        // A frame group gets no display object, so its whole transform is folded into its
        // contents. Qt applies the left factor first: the element's own transform, then the
        // parent's.
        scope.toHolder = ownTransform(e) * parent.toHolder;
        scope.alpha *= scope.style.opacity;
        // Must be asked before frames[number], which creates the entry. Only the first group sets
        // insertIndex: after two fixed children it is 2, and objects of later groups with the same
        // number join at that place.
        const bool existing = frames.count(number) > 0;
        ArtFrame& frame = frames[number];
        if (existing)
            m_report.note(QStringLiteral("frame %1 is drawn by more than one group (joined)").arg(number));
        else
            frame.insertIndex = static_cast<int>(clip.children.size());
        // A later group's label replaces an earlier one, but a group without a label leaves it
        // alone.
        if (const QString label = attribute(e, "data-label"); !label.isEmpty())
            frame.label = label;
        ArtDrawing* run = nullptr;
        for (const pugi::xml_node& child : e.children())
            if (child.type() == pugi::node_element)
                readElement(child, scope, frame.objects, run);
    }

    // Adds at most one node to out. The run belongs to the caller, one for each list of siblings.
    // Elements that return early, such as a title or a hidden unnamed shape, leave it open, so the
    // shapes on both sides of them still share one drawing.
    void readElement(const pugi::xml_node& e, const Scope& parent, std::vector<ArtNode>& out, ArtDrawing*& run)
    {
        const char* name = e.name();
        // Editor data (a prefixed element) and descriptions draw nothing anywhere.
        if (std::strchr(name, ':') || named(e, "title") || named(e, "desc") || named(e, "metadata"))
            return;
        if (named(e, "defs") || named(e, "linearGradient") || named(e, "radialGradient")) {
            reportUnsupportedIn(e);
            return;
        }
        const bool isShape = SvgShape::isShape(name);
        if (!isShape && !named(e, "g") && !named(e, "use") && !named(e, "image") && !named(e, "text")) {
            m_report.unsupported(QStringLiteral("<%1>").arg(QString::fromUtf8(name)));
            return;
        }
        if (e.attribute("data-frame"))
            m_report.note(QStringLiteral("data-frame on <%1> ignored (only groups are frames)").arg(QString::fromUtf8(name)));

        Scope scope = childScope(e, parent);
        // A line has no inside to fill.
        if (named(e, "line"))
            scope.style.fill = {};
        const QString id = attribute(e, "id");
        // Hidden named objects are kept, hidden, for code to show; hidden unnamed ones are dropped.
        const bool hidden = scope.style.displayNone || scope.style.hidden;
        if (hidden && id.isEmpty())
            return;
        const QTransform toHolder = ownTransform(e) * parent.toHolder;

        if (isShape && id.isEmpty()) {
            appendToRun(e, scope, toHolder, out, run);
            return;
        }
        // Shapes that follow must be drawn above this object, so they may not join the run below
        // it.
        run = nullptr;
        ArtNode node;
        node.name = id;
        node.visible = !hidden;
        node.mouseOff = scope.mouseOff;
        // parent.alpha differs from 1 only inside frame groups: a named shape of opacity 0.5 in a
        // frame of 0.8 gets 0.4.
        node.alpha = scope.style.opacity * parent.alpha;
        bool kept = true;
        if (named(e, "use"))
            kept = readUse(e, toHolder, node);
        else if (named(e, "text"))
            readText(e, scope, toHolder, node);
        else if (named(e, "image"))
            kept = readImage(e, toHolder, node);
        else
            readGroupOrShape(e, scope, toHolder, node);
        if (kept)
            out.push_back(std::move(node));
    }

    void readGroupOrShape(const pugi::xml_node& e, const Scope& scope, const QTransform& toHolder, ArtNode& node)
    {
        QTransform shear;
        // The placement takes what position, rotation and scale can express; the rest comes back
        // in shear and is worked into the contents below. The group's opacity is already on its
        // node, hence alpha 1 for the children.
        node.placement = ArtPlacement::split(toHolder, shear);
        if (named(e, "g")) {
            Scope inner = scope;
            inner.toHolder = shear;
            inner.alpha = 1;
            readGroupContent(e, inner, node.content.emplace<ArtGroup>());
            return;
        }
        // A named shape: a sprite holding the shape's drawing, so it can be tapped and moved.
        ArtDrawing& drawing = node.content.emplace<ArtDrawing>();
        // The opacity passed is 1 because node.alpha already carries it. Without geometry the node
        // is still kept, with an empty drawing, so its name can be found.
        if (const auto geometry = SvgShape::geometry(e, m_viewport, m_report))
            drawing.items = SvgDrawing::items(*geometry, scope.style, m_gradients, shear, 1, m_report);
    }

    void readText(const pugi::xml_node& e, const Scope& scope, const QTransform& toHolder, ArtNode& node)
    {
        const SvgTextElement::Result text = SvgTextElement::read(e, scope.style, m_viewport, m_report);
        QTransform shear;
        // The text's corner is in the element's own coordinates, so this shift comes before the
        // transform. Skew cannot be worked into a text and is only reported.
        node.placement = ArtPlacement::split(QTransform::fromTranslate(text.topLeft.x(), text.topLeft.y()) * toHolder, shear);
        if (!shear.isIdentity())
            m_report.unsupported(QStringLiteral("skew on <text>"));
        // Multiplies the opacity already set: opacity 0.5 with fill-opacity 0.5 gives 0.25.
        node.alpha *= scope.style.fillOpacity;
        node.content = text.text;
    }

    // A run has no placement of its own, so the full transform and opacity go into each item. That
    // lets shapes with different transforms and opacities share one drawing. A shape that yields
    // no items opens no run.
    void appendToRun(const pugi::xml_node& e, const Scope& scope, const QTransform& toHolder, std::vector<ArtNode>& out, ArtDrawing*& run)
    {
        const auto geometry = SvgShape::geometry(e, m_viewport, m_report);
        if (!geometry)
            return;
        auto items = SvgDrawing::items(*geometry, scope.style, m_gradients, toHolder, scope.style.opacity * scope.alpha, m_report);
        if (items.empty())
            return;
        if (!run) {
            ArtNode& node = out.emplace_back();
            node.mouseOff = scope.mouseOff;
            // This points into an element of out, which would dangle if the vector grew. It holds
            // because readElement clears the run before it adds any other node to the same list.
            run = &node.content.emplace<ArtDrawing>();
        }
        for (auto& item : items)
            run->items.push_back(std::move(item));
    }

    bool readUse(const pugi::xml_node& e, const QTransform& toHolder, ArtNode& node)
    {
        QString href = attribute(e, "href");
        if (href.isEmpty())
            href = attribute(e, "xlink:href");
        if (href.startsWith(u'#')) {
            m_report.unsupported(QStringLiteral("<use> of an element of the same file (%1)").arg(href));
            return false;
        }
        const std::optional<QString> className = ArtClassName::fromHref(m_className, href);
        if (!className) {
            m_report.note(QStringLiteral("<use href=\"%1\"> does not name an art class file (left out)").arg(href));
            return false;
        }
        const double x = SvgLength::parse(attribute(e, "x"), m_viewport.width()).value_or(0);
        const double y = SvgLength::parse(attribute(e, "y"), m_viewport.height()).value_or(0);
        QTransform shear;
        // x and y count in the element's own coordinates, so they are applied before its
        // transform.
        node.placement = ArtPlacement::split(QTransform::fromTranslate(x, y) * toHolder, shear);
        if (!shear.isIdentity())
            m_report.unsupported(QStringLiteral("skew on <use>"));
        // Only the name is kept here; the class itself is created when the tree is built.
        node.content = ArtUse { *className };
        return true;
    }

    bool readImage(const pugi::xml_node& e, const QTransform& toHolder, ArtNode& node)
    {
        QString href = attribute(e, "href");
        if (href.isEmpty())
            href = attribute(e, "xlink:href");
        QImage image = SvgImageSource::load(href, m_artFolder);
        if (image.isNull()) {
            // A data: href contains the whole picture, so the message says just "data".
            m_report.note(QStringLiteral("<image> %1 could not be read (left out)").arg(href.startsWith(QStringLiteral("data:")) ? QStringLiteral("data") : href));
            return false;
        }
        // The renderer draws premultiplied pictures; converting once here spares every create.
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
        const QSizeF natural = image.size();
        const auto width = SvgLength::parse(attribute(e, "width"), m_viewport.width());
        const auto height = SvgLength::parse(attribute(e, "height"), m_viewport.height());
        // A missing side keeps the picture's proportions.
        const double w = width.value_or(height ? *height * natural.width() / natural.height() : natural.width());
        // A 200 x 50 picture with only width="100" gets the height 100 * 50 / 200 = 25. With
        // neither side given, the picture's own size is used.
        const double h = height.value_or(width ? *width * natural.height() / natural.width() : natural.height());
        // Written as a negation so that NaN is refused along with zero and negative sizes.
        if (!(w > 0 && h > 0))
            return false;
        double scaleX = w / natural.width(), scaleY = h / natural.height();
        double dx = 0, dy = 0;
        const QString aspect = attribute(e, "preserveAspectRatio").trimmed();
        if (aspect != u"none") {
            if (!aspect.isEmpty() && aspect != u"xMidYMid" && aspect != u"xMidYMid meet")
                m_report.unsupported(QStringLiteral("preserveAspectRatio=\"%1\" (drawn centred)").arg(aspect));
            // Fitted inside the box, centred, as browsers draw by default.
            scaleX = scaleY = std::min(scaleX, scaleY);
            // A 100 x 50 picture in a 200 x 200 box is scaled by min(2, 4) = 2 to 200 x 100, which
            // gives dx = 0 and dy = 50.
            dx = (w - natural.width() * scaleX) / 2;
            dy = (h - natural.height() * scaleY) / 2;
        }
        const double x = SvgLength::parse(attribute(e, "x"), m_viewport.width()).value_or(0);
        const double y = SvgLength::parse(attribute(e, "y"), m_viewport.height()).value_or(0);
        QTransform shear;
        // Maps picture pixels to the box first, then to the holder, so the fitting scale ends up
        // in the object's placement.
        node.placement = ArtPlacement::split(QTransform(scaleX, 0, 0, scaleY, x + dx, y + dy) * toHolder, shear);
        if (!shear.isIdentity())
            m_report.unsupported(QStringLiteral("skew on <image>"));
        node.content = ArtImage { image };
        return true;
    }

    // Gradients and definitions are read where they are used; anything else
    // kept in definitions for later use is reported.
    void reportUnsupportedIn(const pugi::xml_node& e)
    {
        // Only nested definitions and gradients are searched further. Shapes and groups are passed
        // over without looking inside, and other elements are reported by name.
        std::vector<pugi::xml_node> pending { e };
        while (!pending.empty()) {
            const pugi::xml_node node = pending.back();
            pending.pop_back();
            for (const pugi::xml_node& child : node.children()) {
                if (child.type() != pugi::node_element || std::strchr(child.name(), ':') || named(child, "stop"))
                    continue;
                if (named(child, "linearGradient") || named(child, "radialGradient") || named(child, "defs"))
                    pending.push_back(child);
                else if (!SvgShape::isShape(child.name()) && !named(child, "g"))
                    m_report.unsupported(QStringLiteral("<%1>").arg(QString::fromUtf8(child.name())));
            }
        }
    }

    QString m_className;
    ArtReport m_report;
    QString m_artFolder;
    QSizeF m_viewport;
    // Stays identity when there is no usable view box.
    QTransform m_viewBoxTransform;
    QHash<QString, SvgGradient> m_gradients;
};

} // namespace

ArtDocument ArtParser::parse(const QByteArray& data, const QString& fileName, const QString& artFolder)
{
    pugi::xml_document xml;
    QString problem;
    if (!XmlReader::parse(data, xml, &problem))
        throw std::runtime_error(QStringLiteral("art %1: %2").arg(fileName, problem).toStdString());
    const pugi::xml_node svg = xml.document_element();
    if (!named(svg, "svg")) {
        const QString problem = QStringLiteral("art %1: the root element is <%2>, not <svg>").arg(fileName, QString::fromUtf8(svg.name()));
        throw std::runtime_error(problem.toStdString());
    }
    // A folder in the file name stays part of the class name, as <use> hrefs are resolved against
    // it: "activityList/PlayTimeAsset.svg" becomes "activityList/PlayTimeAsset".
    QString className = fileName;
    if (className.endsWith(QStringLiteral(".svg")))
        className.chop(4);
    // The nodes are handles into xml, so all reading has to finish before this function returns.
    Reader reader(svg, className, fileName, artFolder);
    return reader.read(svg);
}

} // namespace stage
