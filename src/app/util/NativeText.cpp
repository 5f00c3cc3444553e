#include "app/util/NativeText.h"

#include "app/util/RoundHalfUp.h"
#include "stage/display/Bitmap.h"
#include "stage/display/BitmapData.h"
#include "stage/display/Shape.h"
#include "stage/platform/NativeTextInputFactory.h"
#include "stage/text/TextField.h"

#include <algorithm>

namespace {

// Whole stage pixels, halves going up, as the layouts were measured.
int wholeRounded(double value)
{
    return static_cast<int>(roundHalfUp(value));
}

// Cuts toward zero, so 47.9 gives 47. NaN, infinities and negative values give 0, because
// converting them to unsigned would be undefined.
unsigned wholePixels(double value)
{
    return std::isfinite(value) && value > 0 ? static_cast<unsigned>(value) : 0;
}

} // namespace

NativeText::NativeText(unsigned numberOfLines, double extraHeight)
    : m_numberOfLines(numberOfLines)
    , _extraHeight(extraHeight)
    , _nativeInput(stage::NativeTextInputFactory::create(numberOfLines > 1))
    , m_fontSample(std::make_shared<stage::TextField>())
{
    setClassName(QStringLiteral("NativeText"));
}

NativeText::~NativeText() = default;

void NativeText::setAutoCapitalize(NativeTextInput::AutoCapitalize value)
{
    _nativeInput->setAutoCapitalize(value);
}

void NativeText::setAutoCorrect(bool value)
{
    _nativeInput->setAutoCorrect(value);
}

void NativeText::setColor(std::uint32_t rgb)
{
    _nativeInput->setColor(rgb);
}

void NativeText::setDisplayAsPassword(bool value)
{
    _nativeInput->setDisplayAsPassword(value);
}

void NativeText::setEditable(bool value)
{
    _nativeInput->setEditable(value);
}

void NativeText::setFontFamily(const QString& family)
{
    _nativeInput->setFontFamily(family);
}

void NativeText::setFontPosture(NativeTextInput::FontPosture value)
{
    _nativeInput->setFontPosture(value);
}

void NativeText::setFontSize(unsigned pixels)
{
    _nativeInput->setFontSize(static_cast<int>(pixels));
    // The line height depends on the font size, and with it the wrapper's height and the input's
    // rectangle.
    layout();
}

void NativeText::setFontWeight(NativeTextInput::FontWeight value)
{
    _nativeInput->setFontWeight(value);
}

void NativeText::setLocale(const QString& locale)
{
    _nativeInput->setLocale(locale);
}

void NativeText::setMaxChars(int count)
{
    _nativeInput->setMaxChars(count);
}

void NativeText::setRestrict(const std::optional<QString>& characters)
{
    _nativeInput->setRestrict(characters);
}

void NativeText::setReturnKeyLabel(NativeTextInput::ReturnKeyLabel value)
{
    _nativeInput->setReturnKeyLabel(value);
}

void NativeText::setSoftKeyboardType(NativeTextInput::SoftKeyboardType value)
{
    _nativeInput->setSoftKeyboardType(value);
}

QString NativeText::text() const
{
    return _nativeInput->text();
}

void NativeText::setText(const QString& text)
{
    _nativeInput->setText(text);
}

void NativeText::setTextAlign(stage::TextAlign value)
{
    _nativeInput->setTextAlign(value);
}

int NativeText::selectionActiveIndex() const
{
    return _nativeInput->selectionActiveIndex();
}

int NativeText::selectionAnchorIndex() const
{
    return _nativeInput->selectionAnchorIndex();
}

bool NativeText::multiline() const
{
    return _nativeInput->multiline();
}

void NativeText::assignFocus()
{
    _nativeInput->assignFocus();
}

void NativeText::selectRange(int anchorIndex, int activeIndex)
{
    _nativeInput->selectRange(anchorIndex, activeIndex);
}

void NativeText::setBorderThickness(unsigned pixels)
{
    _borderThickness = pixels;
    layout();
}

void NativeText::setBorderColor(std::uint32_t rgb)
{
    _borderColor = rgb;
    layout();
}

void NativeText::setBorderCornerSize(unsigned pixels)
{
    _borderCornerSize = pixels;
    layout();
}

void NativeText::setWidth(double width)
{
    _width = wholePixels(width);
    layout();
}

void NativeText::setHeight(double)
{
}

void NativeText::setX(double x)
{
    Sprite::setX(x);
    // The input's rectangle is in screen coordinates and does not follow the sprite by itself, so
    // a move has to set it again.
    layout();
}

void NativeText::setY(double y)
{
    Sprite::setY(y);
    layout();
}

void NativeText::setPosition(double x, double y)
{
    Sprite::setPosition(x, y);
    layout();
}

void NativeText::setVisible(bool visible)
{
    Sprite::setVisible(visible);
    showNativeInputIfLive();
}

void NativeText::onAddedToStage()
{
    // sharedFromThis needs the wrapper to be owned by a shared_ptr already. The holder is set
    // before the input is attached, and layout comes last because earlier calls returned without a
    // stage.
    _nativeInput->setHolder(sharedFromThis());
    _nativeInput->attach();
    layout();
}

bool NativeText::isNativeInputEvent(const QString& type)
{
    using namespace stage::Events;
    for (const QString* inputType : { &Change, &FocusIn, &FocusOut, &KeyDown, &KeyUp, &SoftKeyboardActivate,
             &SoftKeyboardActivating, &SoftKeyboardDeactivate }) {
        if (type == *inputType)
            return true;
    }
    return false;
}

stage::Subscription NativeText::on(const QString& type, Handler handler, stage::ListenerPhase phase)
{
    // Choosing by type here lets callers subscribe on the wrapper without knowing which object
    // raises the event.
    if (isNativeInputEvent(type))
        return _nativeInput->on(type, std::move(handler), phase);
    return Sprite::on(type, std::move(handler), phase);
}

void NativeText::freeze()
{
    // The picture has the size of the input's rectangle, not of the wrapper, so it starts inside
    // the border.
    const QRect rect = _nativeInput->viewPort();
    auto picture = std::make_shared<stage::BitmapData>(rect.width(), rect.height(), false, 0xFFFFFF);
    const QImage contents = _nativeInput->drawToImage();
    // With no image from the input the picture stays plain white.
    if (!contents.isNull())
        picture->draw(stage::BitmapData(contents));
    if (_borderThickness > 0) {
        stage::Shape border;
        drawBorder(border.graphics());
        // The border is drawn from the wrapper's corner, while the picture begins one border
        // thickness further in. Shifting by minus the thickness lines the two up: with a border of
        // 2, wrapper point (2, 2) lands on picture point (0, 0).
        picture->draw(border, QTransform::fromTranslate(-double(_borderThickness), -double(_borderThickness)));
    }
    m_snapshot = std::make_shared<stage::Bitmap>(picture);
    m_snapshot->setPosition(_borderThickness, _borderThickness);
    addChild(m_snapshot);
    // Must follow the assignment of m_snapshot, since frozen() reads it to decide that the input
    // is hidden.
    showNativeInputIfLive();
}

void NativeText::unfreeze()
{
    if (!m_snapshot)
        return;
    removeChild(m_snapshot.get());
    // Reset before visibility is worked out again, or frozen() would still hold and the input
    // would stay hidden. A wrapper that is itself invisible keeps its input hidden.
    m_snapshot.reset();
    showNativeInputIfLive();
}

void NativeText::dispose()
{
    _nativeInput->dispose();
}

void NativeText::layout()
{
    if (!stage())
        return;
    // Font settings may have changed since the last layout, so the cached height is dropped and
    // measured afresh.
    m_fontHeight.reset();
    const double lineHeight = fontHeight();
    const double border = _borderThickness;
    // Two lines of 20.5 with a border of 1 give 41 + 2 + 4 = 47.
    _height = wholePixels(lineHeight * m_numberOfLines + 2 * border + 4);
    const double fontSize = _nativeInput->settings().fontSize;
    // The rectangle starts inside the border: a width of 200 with a border of 2 leaves 195. Its
    // height is worked out apart from _height: two lines of 20.5 at font size 18, with no extra
    // height, give (41 - 18) * 2 = 46. The max calls keep a narrow wrapper or a thick border from
    // giving a negative size.
    _nativeInput->setViewPort(QRect(wholeRounded(x() + border), wholeRounded(y() + border),
        std::max(0, wholeRounded(_width - 2.5 * border)),
        std::max(0, wholeRounded((2 * (lineHeight + _extraHeight) - fontSize) * m_numberOfLines))));
    // Cleared even when the border is 0, so that a border drawn earlier disappears.
    graphics().clear();
    if (_borderThickness > 0)
        drawBorder(graphics());
}

// Measures ascent plus descent of a sample line in the input's current font and keeps the result
// until the next layout, which is why the cache is mutable.
double NativeText::fontHeight() const
{
    if (m_fontHeight)
        return *m_fontHeight;
    const NativeTextInput::Settings& settings = _nativeInput->settings();
    stage::TextFormat format;
    format.font = settings.fontFamily;
    format.size = settings.fontSize;
    format.bold = settings.fontWeight == NativeTextInput::FontWeight::Bold;
    format.italic = settings.fontPosture == NativeTextInput::FontPosture::Italic;
    m_fontSample->setDefaultTextFormat(format);
    m_fontSample->setText(QStringLiteral("QQQ"));
    const stage::LineMetrics line = m_fontSample->lineMetrics(0);
    m_fontHeight = line.ascent + line.descent;
    return *m_fontHeight;
}

void NativeText::drawBorder(stage::Graphics& graphics) const
{
    graphics.lineStyle(_borderThickness, _borderColor);
    graphics.drawRoundRect(0, 0, double(_width) - _borderThickness, _height, _borderCornerSize, _borderCornerSize);
}

void NativeText::showNativeInputIfLive()
{
    // A frozen input stays hidden under its picture whatever the wrapper's visibility.
    _nativeInput->setVisible(visible() && !frozen());
}
