/*
 * Builds one display tree of Flash-like shapes and text, which a headless run can draw and a test
 * can measure. The constructor hangs a root sprite on the stage, scales it so that the 480-wide
 * design fills the stage's width, and hands it to one helper per part. Parts are added back to
 * front, the background first, and take their places from the constants in the header, so the
 * drawing and code that looks for a part agree on where it is. The text parts share one style
 * sheet, made once per scene.
 */
#include "DemoScene.h"

#include "stage/display/Shape.h"
#include "stage/display/Stage.h"
#include "stage/text/StyleSheet.h"
#include "stage/text/TextField.h"

#include <cmath>

using namespace stage;

namespace {

// Colours are 0xRRGGBB with no alpha. The style sheet takes its colours as strings instead, so
// Navy appears again there as "#005691" and PaleBlue as "#DBF5FB"; a change here has to be made
// there as well.
constexpr std::uint32_t Navy = 0x005691;
constexpr std::uint32_t Sky = 0x00a1e2;
constexpr std::uint32_t LightBlue = 0xB5EAF7;
constexpr std::uint32_t PaleBlue = 0xDBF5FB;
constexpr std::uint32_t Green = 0xa5c54c;
constexpr std::uint32_t DarkGreen = 0x86B240;

// Keys are class selectors with their leading dot: ".title" is what a p tag with class "title" in
// the markup picks up.
std::shared_ptr<StyleSheet> styles()
{
    auto sheet = std::make_shared<StyleSheet>();
    Style title;
    title.fontFamily = QStringLiteral("Arial");
    title.fontSize = 36;
    title.fontWeight = QStringLiteral("bold");
    title.color = QStringLiteral("#FFFFFF");
    sheet->setStyle(QStringLiteral(".title"), title);
    Style body;
    body.fontFamily = QStringLiteral("Arial");
    body.fontSize = 19;
    body.fontStyle = QStringLiteral("italic");
    body.color = QStringLiteral("#DBF5FB");
    sheet->setStyle(QStringLiteral(".body"), body);
    // Starts as a copy of title, so the label is bold white Arial too, and a later change to
    // title's font or colour carries over.
    Style label = title;
    label.fontSize = 28;
    label.textAlign = TextAlign::Center;
    sheet->setStyle(QStringLiteral(".label"), label);
    Style card;
    card.fontFamily = QStringLiteral("Arial");
    card.fontSize = 26;
    card.fontWeight = QStringLiteral("bold");
    card.color = QStringLiteral("#005691");
    card.textAlign = TextAlign::Center;
    sheet->setStyle(QStringLiteral(".card"), card);
    return sheet;
}

// Adds a text field that wraps at the box's width. The box's height is not used: the field sizes
// itself to its text, so markup that is too long runs on below the box. The position is in the
// parent's coordinates, not the design's.
std::shared_ptr<TextField> styledText(Container& parent, const std::shared_ptr<StyleSheet>& sheet, const QString& markup,
    QRectF box)
{
    auto field = parent.addChild(std::make_shared<TextField>());
    field->setStyleSheet(sheet);
    field->setMultiline(true);
    field->setWordWrap(true);
    field->setWidth(box.width());
    field->setAutoSize(AutoSize::Left);
    field->setHtmlText(markup);
    field->setPosition(box.x(), box.y());
    // The text lies over its parent's shape; without this it could become the target of a click
    // meant for the button.
    field->setMouseEnabled(false);
    return field;
}

// Only begins the fill: the caller draws the shape and then ends it. The quarter turn makes the
// gradient run from top to bottom, and the ratios 0 and 255 put the two colours at the box's very
// ends.
void verticalGradient(Graphics& g, std::uint32_t top, std::uint32_t bottom, QRectF box)
{
    g.beginGradientFill(GradientType::Linear, { top, bottom }, { 1, 1 }, { 0, 255 },
        Graphics::gradientBox(box.width(), box.height(), M_PI / 2, box.x(), box.y()));
}

// The height is in design units and depends on the stage's shape, unlike the width, which is
// always DesignWidth.
void addBackground(Container& root, double height)
{
    auto background = root.addChild(std::make_shared<Shape>());
    background->setName(QStringLiteral("background"));
    verticalGradient(background->graphics(), PaleBlue, LightBlue, { 0, 0, DemoScene::DesignWidth, height });
    background->graphics().drawRect(0, 0, DemoScene::DesignWidth, height);
    background->graphics().endFill();
}

void addBanner(Container& root, const std::shared_ptr<StyleSheet>& sheet)
{
    const QRectF box = DemoScene::Banner;
    auto banner = root.addChild(std::make_shared<Sprite>());
    banner->setName(QStringLiteral("banner"));
    banner->setPosition(box.x(), box.y());
    // With no turn given the gradient runs from left to right, Navy to Sky.
    banner->graphics().beginGradientFill(GradientType::Linear, { Navy, Sky }, { 1, 1 }, { 0, 255 },
        Graphics::gradientBox(box.width(), box.height()));
    banner->graphics().drawRoundRect(0, 0, box.width(), box.height(), 48);
    banner->graphics().endFill();
    // The text is a child of the banner, so its box counts from the banner's corner: 24 in from
    // either side leaves 440 - 48 = 392 to wrap in.
    styledText(*banner, sheet,
        QStringLiteral("<p class=\"title\">Bath time</p><p class=\"body\">Warm water, a soft towel and your voice.</p>"),
        { 24, 14, box.width() - 48, 100 });
}

void addMaskedBubble(Container& root)
{
    const QPointF centre = DemoScene::BubbleCentre;
    const double r = DemoScene::BubbleRadius;
    // Diagonal stripes over a square; the circle mask keeps only the round bubble.
    auto stripes = root.addChild(std::make_shared<Sprite>());
    stripes->setName(QStringLiteral("stripes"));
    stripes->setPosition(centre.x(), centre.y());
    // The stripes' square reaches 160 from its centre to its nearest edges, more than the bubble's
    // radius of 120, so it fills the circle at whatever angle it is turned.
    stripes->setRotation(-30);
    const std::uint32_t colours[] = { Green, 0xffffff, Sky, 0xffffff };
    const double band = 40;
    // Eight bands of 40 run from -160 to 160, going through the four colours twice.
    for (int i = 0; i < 8; ++i) {
        stripes->graphics().beginFill(colours[i % 4]);
        stripes->graphics().drawRect(-160 + i * band, -160, band, 320);
        stripes->graphics().endFill();
    }
    auto mask = root.addChild(std::make_shared<Shape>());
    mask->setName(QStringLiteral("bubbleMask"));
    mask->setPosition(centre.x(), centre.y());
    mask->graphics().beginFill(0x000000);
    mask->graphics().drawCircle(0, 0, r);
    mask->graphics().endFill();
    // The mask is a sibling of the stripes, not a child, so it has its own place on the root and
    // does not turn with them.
    stripes->setMask(mask);

    auto ring = root.addChild(std::make_shared<Shape>());
    ring->setName(QStringLiteral("bubbleRing"));
    ring->setPosition(centre.x(), centre.y());
    ring->graphics().lineStyle(8, Navy);
    ring->graphics().drawCircle(0, 0, r);
}

void addButton(Container& root, const std::shared_ptr<StyleSheet>& sheet)
{
    const QRectF box = DemoScene::Button;
    auto button = root.addChild(std::make_shared<Sprite>());
    button->setName(QStringLiteral("play"));
    button->setPosition(box.x(), box.y());
    verticalGradient(button->graphics(), Green, DarkGreen, { 0, 0, box.width(), box.height() });
    button->graphics().drawRoundRect(0, 0, box.width(), box.height(), box.height());
    button->graphics().endFill();
    DropShadowFilter shadow;
    shadow.distance = 6;
    // 90 degrees points straight down, so the shadow shows below the button and not beside it.
    shadow.angle = 90;
    shadow.alpha = 0.45;
    shadow.blurX = 10;
    shadow.blurY = 10;
    shadow.quality = 2;
    button->setFilters({ shadow });
    styledText(*button, sheet, QStringLiteral("<p class=\"label\">Play</p>"), { 0, 12, box.width(), 40 });
}

void addTurnedCard(Container& root, const std::shared_ptr<StyleSheet>& sheet)
{
    const QSizeF size = DemoScene::CardSize;
    auto card = root.addChild(std::make_shared<Sprite>());
    card->setName(QStringLiteral("card"));
    // Drawn about its own middle so it turns about its vertical centre line.
    card->setPosition(DemoScene::CardCentre.x(), DemoScene::CardCentre.y());
    card->graphics().lineStyle(4, Sky);
    card->graphics().beginFill(0xffffff);
    card->graphics().drawRoundRect(-size.width() / 2, -size.height() / 2, size.width(), size.height(), 36);
    card->graphics().endFill();
    card->graphics().lineStyle();
    card->graphics().beginFill(Green);
    card->graphics().drawCircle(0, 30, 18);
    card->graphics().endFill();
    styledText(*card, sheet, QStringLiteral("<p class=\"card\">3 months</p>"), { -size.width() / 2, -size.height() / 2 + 12, size.width(), 40 });
    // The label and the dot are children of the card and turn with it. At 55 degrees the half
    // width of 100 shrinks to about 100 * cos 55 = 57, before any perspective.
    card->setRotationY(DemoScene::CardTurn);
}

} // namespace

// A stage 720 wide gives a scale of 1.5; one 1280 high is then 1280 / 1.5 = 853.3 design units
// high, which is the height the background needs to reach the bottom edge.
DemoScene::DemoScene(Stage& stage)
    : m_root(stage.addChild(std::make_shared<Sprite>()))
{
    m_root->setName(QStringLiteral("demo"));
    const double scale = stage.stageWidth() / DesignWidth;
    m_root->setScale(scale);
    const auto sheet = styles();
    addBackground(*m_root, stage.stageHeight() / scale);
    addBanner(*m_root, sheet);
    addMaskedBubble(*m_root);
    addButton(*m_root, sheet);
    addTurnedCard(*m_root, sheet);
}
