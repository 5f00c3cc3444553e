/*
 * Turns a plain or marked-up source into a document, breaks it into lines and shows them in a box
 * that can fit itself to the text. Setters that affect the lines store their value and call
 * invalidate(), which lays out at once when auto-sizing and otherwise leaves the work to the next
 * read through layout(). refresh() does the building: parse, colour override, line breaking,
 * fitBox(), then placing. Pointer events feed the hovered link back into parsing, and a tap on a
 * link raises a LinkEvent.
 */
#include "stage/text/TextField.h"

#include "stage/display/Stage.h"
#include "stage/events/PointerEvent.h"
#include "stage/text/Markup.h"
#include "stage/text/TextLayout.h"

#include <cmath>

namespace stage {

namespace {

// Sets every field. mergedWith() never unsets one, so the default format stays complete whatever
// is merged into it later.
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

// The source and the settings are what the setters write; document and layout are derived from
// them by refresh() and can be rebuilt at any time.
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
    // Unset means that runs keep the colours of their own formats.
    std::optional<std::uint32_t> textColor;
    AntiAliasType antiAlias = AntiAliasType::Normal;
    double boxWidth = 100;
    double boxHeight = 100;
    int hoveredLink = -1;

    TextDocument document;
    std::unique_ptr<TextLayout> layout; // owned; null until first needed
    bool layoutStale = true;
    // The sheet's revision at the last layout, 0 when there was no sheet.
    std::uint64_t layoutSheetRevision = 0;
    std::uint64_t layoutCount = 0;

    Subscription pressListener;
    Subscription moveListener;
    Subscription tapListener;
    // Only while a link is under the pointer: tells when the pointer leaves the field.
    Subscription stageMoveListener;
};

TextField::TextField()
    : m_impl(std::make_unique<Impl>())
{
    setClassName(QStringLiteral("TextField"));
    // A press updates the hover too, so a press with no move before it still marks its link.
    m_impl->pressListener = on<PointerEvent>(Events::Press, [this](PointerEvent& e) { trackHover(e); });
    m_impl->moveListener = on<PointerEvent>(Events::Move, [this](PointerEvent& e) { trackHover(e); });
    m_impl->tapListener = on<PointerEvent>(Events::Tap, [this](PointerEvent& e) { followLink(e); });
}

TextField::~TextField() = default;

QString TextField::text() const
{
    // The document is rebuilt together with the layout, so this must come first or the text of an
    // earlier source could be returned.
    layout();
    return m_impl->document.plainText();
}

void TextField::setText(const QString& text)
{
    if (!m_impl->sourceIsMarkup && m_impl->source == text && m_impl->layout)
        return;
    m_impl->source = text;
    m_impl->sourceIsMarkup = false;
    setHoveredLink(-1);
    invalidate();
}

QString TextField::htmlText() const
{
    return m_impl->sourceIsMarkup ? m_impl->source : Markup::escape(m_impl->source);
}

void TextField::setHtmlText(const QString& markup)
{
    if (m_impl->sourceIsMarkup && m_impl->source == markup && m_impl->layout)
        return;
    m_impl->source = markup;
    m_impl->sourceIsMarkup = true;
    // The index belongs to the links of the old markup. It is cleared after the new source is
    // stored, because clearing can itself lay out an auto-sized field.
    setHoveredLink(-1);
    invalidate();
}

const TextFormat& TextField::defaultTextFormat() const
{
    return m_impl->defaultFormat;
}

void TextField::setDefaultTextFormat(const TextFormat& format)
{
    const TextFormat merged = m_impl->defaultFormat.mergedWith(format);
    // Comparing the merged result, not the argument, avoids a layout when the format only repeats
    // present values, such as size 12 on a new field.
    if (merged == m_impl->defaultFormat)
        return;
    m_impl->defaultFormat = merged;
    invalidate();
}

std::shared_ptr<const StyleSheet> TextField::styleSheet() const
{
    return m_impl->sheet;
}

void TextField::setStyleSheet(std::shared_ptr<const StyleSheet> sheet)
{
    if (m_impl->sheet == sheet)
        return;
    m_impl->sheet = std::move(sheet);
    invalidate();
}

AutoSize TextField::autoSize() const
{
    return m_impl->autoSize;
}

void TextField::setAutoSize(AutoSize mode)
{
    if (m_impl->autoSize == mode)
        return;
    m_impl->autoSize = mode;
    invalidate();
}

bool TextField::wordWrap() const
{
    return m_impl->wordWrap;
}

void TextField::setWordWrap(bool v)
{
    if (m_impl->wordWrap == v)
        return;
    m_impl->wordWrap = v;
    invalidate();
}

bool TextField::multiline() const
{
    return m_impl->multiline;
}

void TextField::setMultiline(bool v)
{
    if (m_impl->multiline == v)
        return;
    m_impl->multiline = v;
    invalidate();
}

bool TextField::selectable() const
{
    return m_impl->selectable;
}

void TextField::setSelectable(bool v)
{
    m_impl->selectable = v;
}

void TextField::setTextColor(std::uint32_t rgb)
{
    // Masked before the comparison, so 0xFF112233 and 0x112233 count as the same colour.
    rgb &= 0xFFFFFF;
    if (m_impl->textColor == rgb)
        return;
    m_impl->textColor = rgb;
    invalidate();
}

std::uint32_t TextField::textColor() const
{
    return m_impl->textColor.value_or(m_impl->defaultFormat.color.value_or(0));
}

AntiAliasType TextField::antiAliasType() const
{
    return m_impl->antiAlias;
}

void TextField::setAntiAliasType(AntiAliasType type)
{
    if (m_impl->antiAlias == type)
        return;
    m_impl->antiAlias = type;
    invalidate();
}

bool TextField::embedFonts() const
{
    return m_impl->embedFonts;
}

void TextField::setEmbedFonts(bool v)
{
    m_impl->embedFonts = v;
}

double TextField::boxWidth() const
{
    layout();
    return m_impl->boxWidth;
}

double TextField::boxHeight() const
{
    layout();
    return m_impl->boxHeight;
}

void TextField::setWidth(double w)
{
    // NaN and infinities leave the box as it was; negative widths become 0.
    if (!std::isfinite(w))
        return;
    w = std::max(0.0, w);
    if (m_impl->boxWidth == w)
        return;
    m_impl->boxWidth = w;
    invalidate();
}

void TextField::setHeight(double h)
{
    if (!std::isfinite(h))
        return;
    h = std::max(0.0, h);
    if (m_impl->boxHeight == h)
        return;
    m_impl->boxHeight = h;
    // Height plays no part in line breaking, so the layout is not marked stale.
    contentChanged();
    if (m_impl->autoSize != AutoSize::None) {
        // fitBox() reads the layout, which is null until the first refresh(). The direct call
        // after it is needed because refresh() returns early when nothing is stale, and the height
        // just written must give way to the fitted one.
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
    // Going through the getters lays out first, so the bounds of an auto-sized field follow an
    // edited sheet.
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
    // A box of fixed size can be smaller than its text, so the overflow is cut off.
    if (m_impl->autoSize == AutoSize::None)
        clip = QRectF(0, 0, m_impl->boxWidth, m_impl->boxHeight);
    lines.paint(painter, clip);
}

QString TextField::linkAt(QPointF local) const
{
    const int link = linkIndexAt(local);
    // linkIndexAt() has brought the document up to date and checked the index against its links.
    return link >= 0 ? m_impl->document.links[static_cast<std::size_t>(link)] : QString();
}

std::uint64_t TextField::layoutCount() const
{
    return m_impl->layoutCount;
}

const TextLayout& TextField::layout() const
{
    // Reads lay out on demand; the only change a read can apply is a style
    // sheet edited behind the field's back, which may refit an auto-sized box.
    const_cast<TextField*>(this)->refresh();
    return *m_impl->layout;
}

bool TextField::wraps() const
{
    return m_impl->wordWrap;
}

void TextField::invalidate()
{
    m_impl->layoutStale = true;
    contentChanged();
    // An auto-sized box (and the position that keeps its edge) must be right at once.
    if (m_impl->autoSize != AutoSize::None)
        refresh();
}

void TextField::refresh()
{
    const std::uint64_t sheetRevision = m_impl->sheet ? m_impl->sheet->revision() : 0;
    // Revisions are only comparable within one sheet; a change to another sheet is caught by the
    // stale mark that setStyleSheet() sets, even if both have the same revision.
    const bool sheetEdited = m_impl->layout && sheetRevision != m_impl->layoutSheetRevision;
    if (m_impl->layout && !m_impl->layoutStale && !sheetEdited)
        return;

    if (m_impl->sourceIsMarkup) {
        // The hovered link is an input of parsing, so a change of hover style needs a new parse
        // and layout, not just a repaint.
        const MarkupContext context { m_impl->defaultFormat, m_impl->sheet.get(), m_impl->hoveredLink, m_impl->multiline };
        m_impl->document = Markup::parse(m_impl->source, context);
    } else {
        m_impl->document = Markup::plain(m_impl->source, m_impl->defaultFormat);
    }
    // Applied after parsing so that it also wins over colours from markup and sheet.
    if (m_impl->textColor)
        m_impl->document.setColor(*m_impl->textColor);

    const auto hinting = m_impl->antiAlias == AntiAliasType::Advanced ? QFont::PreferNoHinting : QFont::PreferVerticalHinting;
    // A box 100 wide leaves 96 for the text. Without a value the paragraphs are not wrapped.
    const std::optional<double> wrapWidth = wraps() ? std::optional(m_impl->boxWidth - 2 * GUTTER) : std::nullopt;
    m_impl->layout = std::make_unique<TextLayout>(m_impl->document, wrapWidth, hinting);
    // Cleared before contentChanged() and fitBox(), so a read of the field from within them finds
    // a finished layout and does not start another.
    m_impl->layoutStale = false;
    m_impl->layoutSheetRevision = sheetRevision;
    ++m_impl->layoutCount;
    // Setters have already announced their change through invalidate(); an edit of the sheet is
    // first noticed here.
    if (sheetEdited)
        contentChanged();
    // Fitting comes before placing because alignment depends on the final box width.
    fitBox();
    m_impl->layout->place(QPointF(GUTTER, GUTTER), m_impl->boxWidth - 2 * GUTTER);
}

void TextField::fitBox()
{
    if (m_impl->autoSize == AutoSize::None)
        return;
    const double height = m_impl->layout->textHeight() + 2 * GUTTER;
    // An empty field has nothing to fit its width to; keeping it lets a field be
    // set up (auto-size, then word wrap, then text) in any order.
    const bool keepWidth = wraps() || m_impl->document.isEmpty();
    const double width = keepWidth ? m_impl->boxWidth : m_impl->layout->textWidth() + 2 * GUTTER;
    if (width == m_impl->boxWidth && height == m_impl->boxHeight)
        return;
    // Positive when the box gets narrower, negative when it grows. From 100 to 60 it is 40: at
    // scale 1 Center moves x by 20 and Right by 40, which keeps the middle or the right edge in
    // place.
    const double shrunk = m_impl->boxWidth - width;
    m_impl->boxWidth = width;
    m_impl->boxHeight = height;
    // The width only changes here when the text is not wrapped, so the line breaks still hold and
    // only the alignment has to be redone.
    m_impl->layout->place(QPointF(GUTTER, GUTTER), width - 2 * GUTTER);
    contentChanged();
    if (m_impl->autoSize == AutoSize::Center)
        setX(x() + shrunk / 2 * scaleX());
    else if (m_impl->autoSize == AutoSize::Right)
        setX(x() + shrunk * scaleX());
}

int TextField::linkIndexAt(QPointF local) const
{
    const int link = layout().linkAt(local);
    // Callers index the links with this result, so a value outside the list is turned into -1.
    return link >= 0 && link < static_cast<int>(m_impl->document.links.size()) ? link : -1;
}

void TextField::trackHover(const PointerEvent& event)
{
    // Moves heard through the stage can have another target; they count as no link, which ends the
    // hover.
    const bool overThis = event.target() == this;
    const int link = overThis ? linkIndexAt(globalToLocal(event.stagePosition())) : -1;
    setHoveredLink(link);
    if (link < 0) {
        m_impl->stageMoveListener.reset();
        return;
    }
    // One stage listener is enough for the whole hover. Without a stage none is made, and the next
    // event over a link tries again.
    if (!m_impl->stageMoveListener)
        if (Stage* s = stage())
            m_impl->stageMoveListener = s->on<PointerEvent>(Events::Move, [this](PointerEvent& e) { trackHover(e); });
}

void TextField::setHoveredLink(int link)
{
    // Moving about within one link stops here and costs no layout.
    if (m_impl->hoveredLink == link)
        return;
    m_impl->hoveredLink = link;
    // Only a sheet with a hover style draws hovering differently.
    if (m_impl->sourceIsMarkup && m_impl->sheet && m_impl->sheet->getStyle(QStringLiteral("a:hover")))
        invalidate();
}

void TextField::followLink(const PointerEvent& event)
{
    // The link is looked up from the tap's own position, so following it does not depend on the
    // hover state.
    const int link = linkIndexAt(globalToLocal(event.stagePosition()));
    if (link < 0)
        return;
    LinkEvent linkEvent(m_impl->document.links[static_cast<std::size_t>(link)]);
    dispatchEvent(linkEvent);
}

} // namespace stage
