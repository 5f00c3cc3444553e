#include "stage/text/TextField.h"

#include "stage/display/Stage.h"
#include "stage/events/PointerEvent.h"
#include "stage/text/Markup.h"
#include "stage/text/TextLayout.h"

#include <cmath>

namespace stage {

namespace {
constexpr double gutter = 2;

TextFormat builtinFormat()
{
    TextFormat format;
    format.font = QStringLiteral("Times New Roman");
    format.size = 12;
    format.color = 0x000000;
    format.bold = false;
    format.italic = false;
    format.underline = false;
    format.align = TextAlign::Left;
    format.leading = 0;
    format.letterSpacing = 0;
    return format;
}
}

struct TextField::Impl {
    QString source;
    bool sourceIsMarkup = false;
    TextFormat defaultFormat = builtinFormat();
    std::shared_ptr<const StyleSheet> sheet;
    AutoSize autoSize = AutoSize::None;
    bool wordWrap = false;
    bool multiline = false;
    bool selectable = true;
    bool embedFonts = false;
    std::optional<std::uint32_t> textColor;
    AntiAliasType antiAlias = AntiAliasType::Normal;
    double boxWidth = 100;
    double boxHeight = 100;
    int hoveredLink = -1;

    TextDocument document;
    std::unique_ptr<TextLayout> layout; // owned; null until first needed
    bool layoutStale = true;
    std::uint64_t layoutSheetRevision = 0;
    std::uint64_t layoutCount = 0;

    Subscription pressListener;
    Subscription moveListener;
    Subscription tapListener;
    // Only while a link is under the pointer: tells when the pointer leaves the field.
    Subscription stageMoveListener;
};

TextField::TextField()
    : d(std::make_unique<Impl>())
{
    setClassName(QStringLiteral("TextField"));
    d->pressListener = on<PointerEvent>(Events::Press, [this](PointerEvent& e) { trackHover(e); });
    d->moveListener = on<PointerEvent>(Events::Move, [this](PointerEvent& e) { trackHover(e); });
    d->tapListener = on<PointerEvent>(Events::Tap, [this](PointerEvent& e) { followLink(e); });
}

TextField::~TextField() = default;

QString TextField::text() const
{
    layout();
    return d->document.plainText();
}

void TextField::setText(const QString& text)
{
    if (!d->sourceIsMarkup && d->source == text && d->layout)
        return;
    d->source = text;
    d->sourceIsMarkup = false;
    setHoveredLink(-1);
    invalidate();
}

QString TextField::htmlText() const
{
    return d->sourceIsMarkup ? d->source : Markup::escape(d->source);
}

void TextField::setHtmlText(const QString& markup)
{
    if (d->sourceIsMarkup && d->source == markup && d->layout)
        return;
    d->source = markup;
    d->sourceIsMarkup = true;
    setHoveredLink(-1);
    invalidate();
}

const TextFormat& TextField::defaultTextFormat() const
{
    return d->defaultFormat;
}

void TextField::setDefaultTextFormat(const TextFormat& format)
{
    const TextFormat merged = d->defaultFormat.mergedWith(format);
    if (merged == d->defaultFormat)
        return;
    d->defaultFormat = merged;
    invalidate();
}

std::shared_ptr<const StyleSheet> TextField::styleSheet() const
{
    return d->sheet;
}

void TextField::setStyleSheet(std::shared_ptr<const StyleSheet> sheet)
{
    if (d->sheet == sheet)
        return;
    d->sheet = std::move(sheet);
    invalidate();
}

AutoSize TextField::autoSize() const
{
    return d->autoSize;
}

void TextField::setAutoSize(AutoSize mode)
{
    if (d->autoSize == mode)
        return;
    d->autoSize = mode;
    invalidate();
}

bool TextField::wordWrap() const
{
    return d->wordWrap;
}

void TextField::setWordWrap(bool v)
{
    if (d->wordWrap == v)
        return;
    d->wordWrap = v;
    invalidate();
}

bool TextField::multiline() const
{
    return d->multiline;
}

void TextField::setMultiline(bool v)
{
    if (d->multiline == v)
        return;
    d->multiline = v;
    invalidate();
}

bool TextField::selectable() const
{
    return d->selectable;
}

void TextField::setSelectable(bool v)
{
    d->selectable = v;
}

void TextField::setTextColor(std::uint32_t rgb)
{
    rgb &= 0xFFFFFF;
    if (d->textColor == rgb)
        return;
    d->textColor = rgb;
    invalidate();
}

std::uint32_t TextField::textColor() const
{
    return d->textColor.value_or(d->defaultFormat.color.value_or(0));
}

AntiAliasType TextField::antiAliasType() const
{
    return d->antiAlias;
}

void TextField::setAntiAliasType(AntiAliasType type)
{
    if (d->antiAlias == type)
        return;
    d->antiAlias = type;
    invalidate();
}

bool TextField::embedFonts() const
{
    return d->embedFonts;
}

void TextField::setEmbedFonts(bool v)
{
    d->embedFonts = v;
}

double TextField::boxWidth() const
{
    layout();
    return d->boxWidth;
}

double TextField::boxHeight() const
{
    layout();
    return d->boxHeight;
}

void TextField::setWidth(double w)
{
    if (!std::isfinite(w))
        return;
    w = std::max(0.0, w);
    if (d->boxWidth == w)
        return;
    d->boxWidth = w;
    invalidate();
}

void TextField::setHeight(double h)
{
    if (!std::isfinite(h))
        return;
    h = std::max(0.0, h);
    if (d->boxHeight == h)
        return;
    d->boxHeight = h;
    contentChanged();
    if (d->autoSize != AutoSize::None) {
        refresh();
        fitBox();
    }
}

double TextField::textWidth() const
{
    return layout().textWidth();
}

double TextField::textHeight() const
{
    return layout().textHeight();
}

int TextField::numLines() const
{
    return layout().lineCount();
}

LineMetrics TextField::lineMetrics(int line) const
{
    return layout().lineMetrics(line);
}

QRectF TextField::contentBounds() const
{
    return QRectF(0, 0, boxWidth(), boxHeight());
}

bool TextField::hitTestLocal(QPointF local, HitTestMode) const
{
    return contentBounds().contains(local);
}

void TextField::paintContent(QPainter& painter) const
{
    const TextLayout& lines = layout();
    std::optional<QRectF> clip;
    if (d->autoSize == AutoSize::None)
        clip = QRectF(0, 0, d->boxWidth, d->boxHeight);
    lines.paint(painter, clip);
}

QString TextField::linkAt(QPointF local) const
{
    const int link = linkIndexAt(local);
    return link >= 0 ? d->document.links[static_cast<std::size_t>(link)] : QString();
}

std::uint64_t TextField::layoutCount() const
{
    return d->layoutCount;
}

const TextLayout& TextField::layout() const
{
    // Reads lay out on demand; the only change a read can apply is a style
    // sheet edited behind the field's back, which may refit an auto-sized box.
    const_cast<TextField*>(this)->refresh();
    return *d->layout;
}

bool TextField::wraps() const
{
    return d->wordWrap;
}

void TextField::invalidate()
{
    d->layoutStale = true;
    contentChanged();
    // An auto-sized box (and the position that keeps its edge) must be right at once.
    if (d->autoSize != AutoSize::None)
        refresh();
}

void TextField::refresh()
{
    const std::uint64_t sheetRevision = d->sheet ? d->sheet->revision() : 0;
    const bool sheetEdited = d->layout && sheetRevision != d->layoutSheetRevision;
    if (d->layout && !d->layoutStale && !sheetEdited)
        return;

    if (d->sourceIsMarkup) {
        const MarkupContext context { d->defaultFormat, d->sheet.get(), d->hoveredLink, d->multiline };
        d->document = Markup::parse(d->source, context);
    } else {
        d->document = Markup::plain(d->source, d->defaultFormat);
    }
    if (d->textColor)
        d->document.setColor(*d->textColor);

    const auto hinting = d->antiAlias == AntiAliasType::Advanced ? QFont::PreferNoHinting : QFont::PreferVerticalHinting;
    const std::optional<double> wrapWidth = wraps() ? std::optional(d->boxWidth - 2 * gutter) : std::nullopt;
    d->layout = std::make_unique<TextLayout>(d->document, wrapWidth, hinting);
    d->layoutStale = false;
    d->layoutSheetRevision = sheetRevision;
    ++d->layoutCount;
    if (sheetEdited)
        contentChanged();
    fitBox();
    d->layout->place(QPointF(gutter, gutter), d->boxWidth - 2 * gutter);
}

void TextField::fitBox()
{
    if (d->autoSize == AutoSize::None)
        return;
    const double height = d->layout->textHeight() + 2 * gutter;
    // An empty field has nothing to fit its width to; keeping it lets a field be
    // set up (auto-size, then word wrap, then text) in any order.
    const bool keepWidth = wraps() || d->document.isEmpty();
    const double width = keepWidth ? d->boxWidth : d->layout->textWidth() + 2 * gutter;
    if (width == d->boxWidth && height == d->boxHeight)
        return;
    const double shrunk = d->boxWidth - width;
    d->boxWidth = width;
    d->boxHeight = height;
    d->layout->place(QPointF(gutter, gutter), width - 2 * gutter);
    contentChanged();
    if (d->autoSize == AutoSize::Center)
        setX(x() + shrunk / 2 * scaleX());
    else if (d->autoSize == AutoSize::Right)
        setX(x() + shrunk * scaleX());
}

int TextField::linkIndexAt(QPointF local) const
{
    const int link = layout().linkAt(local);
    return link >= 0 && link < static_cast<int>(d->document.links.size()) ? link : -1;
}

void TextField::trackHover(const PointerEvent& event)
{
    const bool overThis = event.target() == this;
    const int link = overThis ? linkIndexAt(globalToLocal(event.stagePosition())) : -1;
    setHoveredLink(link);
    if (link < 0) {
        d->stageMoveListener.reset();
        return;
    }
    if (!d->stageMoveListener)
        if (Stage* s = stage())
            d->stageMoveListener = s->on<PointerEvent>(Events::Move, [this](PointerEvent& e) { trackHover(e); });
}

void TextField::setHoveredLink(int link)
{
    if (d->hoveredLink == link)
        return;
    d->hoveredLink = link;
    // Only a sheet with a hover style draws hovering differently.
    if (d->sourceIsMarkup && d->sheet && d->sheet->getStyle(QStringLiteral("a:hover")))
        invalidate();
}

void TextField::followLink(const PointerEvent& event)
{
    const int link = linkIndexAt(globalToLocal(event.stagePosition()));
    if (link < 0)
        return;
    LinkEvent linkEvent(d->document.links[static_cast<std::size_t>(link)]);
    dispatchEvent(linkEvent);
}

} // namespace stage
