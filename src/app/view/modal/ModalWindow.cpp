/*
 * Lays out a dialog from top to bottom when it first reaches the stage, as its size depends on its
 * contents. Each part that is present is placed below the one before, with backgroundHeight as the
 * running lower edge. The panel behind is drawn last, once the full height is known, and the whole
 * window is then scaled and centred. Panels go into modalGraphics, and text, graphic and buttons
 * into modalText above it.
 */
#include "app/view/modal/ModalWindow.h"

#include "app/Main.h"
#include "app/model/DataModel.h"
#include "app/util/Stylesheet.h"
#include "app/util/TextfieldFactory.h"

#include <cmath>

namespace {
// Moves an object so its bounds' top-left lands at (left, top) in its parent.
void placeBounds(stage::DisplayObject& object, double left, double top)
{
    // The bounds need not start at the object's own origin, so it is moved by the difference: at x
    // 10 with its bounds starting at 4, a wanted left of 0 gives x 6.
    const QRectF bounds = object.getBounds(object.parent());
    object.setPosition(object.x() + left - bounds.left(), object.y() + top - bounds.top());
}

double boundsBottom(const stage::DisplayObject& object)
{
    return object.getBounds(object.parent()).bottom();
}
}

// _isForeseeGraphic is worked out from the member, because the parameter has been moved from by
// then. This relies on _graphicAsset being declared before it in the class.
ModalWindow::ModalWindow(QString headerCopy, QString bodyCopy, std::optional<ModalButtonList> modalButtons,
    std::shared_ptr<stage::DisplayObject> graphic, OnNextWindow cancelPrevious)
    : cancelPreviousWindow(cancelPrevious == OnNextWindow::Close)
    , _headerCopy(std::move(headerCopy))
    , _bodyCopy(std::move(bodyCopy))
    , _modalButtons(std::move(modalButtons))
    , _graphicAsset(std::move(graphic))
    , _isForeseeGraphic(_graphicAsset && _graphicAsset->className() == QLatin1String("HeaderForeseeAsset"))
{
    setClassName(QStringLiteral("ModalWindow"));
    modalGraphics->setName(QStringLiteral("modalGraphics"));
    modalText->setName(QStringLiteral("modalText"));
}

ModalWindow::~ModalWindow() = default;

void ModalWindow::onFirstAddedToStage()
{
    const double scale = Main::appScale;
    // Scaled in place, so this layout must run only once; a second run would scale the paddings
    // again.
    padding *= scale;
    innerPadding *= scale;
    textPadding *= scale;

    // At scale 1 a frame 640 wide gives a panel of 600, an inner width of 550 and text fields of
    // 530.
    backgroundWidth = Main::guiFrame().width() - 2 * padding;
    // Until the buttons are placed this is a lower edge measured inside modalText, not yet the
    // panel's height.
    backgroundHeight = 0;
    const double innerWidth = backgroundWidth - 2 * innerPadding;

    modalGraphics->addChild(_background);
    addChild(modalGraphics);
    addChild(modalText);
    modalText->setPosition(innerPadding, innerPadding);

    const bool hasText = !_headerCopy.isEmpty() || !_bodyCopy.isEmpty();
    if (hasText) {
        // Added now to lie above the panel's background, but drawn only when the text's height is
        // known.
        _textBackground = modalGraphics->addChild(std::make_shared<stage::Shape>());
        _textBackground->setPosition(innerPadding, innerPadding);
    }
    if (_graphicAsset && _isForeseeGraphic) {
        modalText->addChild(_graphicAsset);
        placeBounds(*_graphicAsset, (innerWidth - _graphicAsset->width()) / 2, textPadding);
        backgroundHeight = boundsBottom(*_graphicAsset);
    }
    const auto makeField = [&](const QString& styleClass, const QString& copy) {
        // Both values go in through one arg call, so that a "%1" within the copy is left as it is.
        auto field = TextfieldFactory::createHtmlTextField(QStringLiteral("<p class=\"%1\">%2</p>").arg(styleClass, copy),
            DataModel::styleSheet, { .width = innerWidth - 2 * textPadding });
        field->setSelectable(false);
        field->setX(textPadding);
        return modalText->addChild(field);
    };
    if (!_headerCopy.isEmpty()) {
        _headerField = makeField(QStringLiteral("modalWindowHeader"), _headerCopy);
        _headerField->setName(QStringLiteral("header"));
        _headerField->setY(_graphicAsset && _isForeseeGraphic ? backgroundHeight + textPadding : 2 * textPadding);
        backgroundHeight = _headerField->y() + _headerField->height();
    }
    if (!_bodyCopy.isEmpty()) {
        _bodyField = makeField(QStringLiteral("modalWindowBody"), _bodyCopy);
        _bodyField->setName(QStringLiteral("body"));
        // Below the header if there is one: a header at y 20 and 30 high puts the body at 60. With
        // nothing above, it starts at textPadding.
        _bodyField->setY(backgroundHeight + textPadding);
        backgroundHeight = _bodyField->y() + _bodyField->height();
    }
    double textBoxHeight = 0;
    if (_textBackground) {
        // Measured before another graphic or the buttons join modalText, or the white box would
        // stretch behind them too. Content 70 high gives a box of 100 at scale 1.
        textBoxHeight = modalText->height() + 3 * textPadding;
        _textBackground->graphics().beginFill(0xFFFFFF);
        _textBackground->graphics().drawRoundRect(0, 0, innerWidth, textBoxHeight, 20, 20);
        _textBackground->graphics().endFill();
        backgroundHeight = textBoxHeight;
    }
    const bool otherGraphic = _graphicAsset && !_isForeseeGraphic;
    if (otherGraphic) {
        modalText->addChild(_graphicAsset);
        placeBounds(*_graphicAsset, 0, backgroundHeight + textPadding);
        backgroundHeight = boundsBottom(*_graphicAsset);
    }
    if (_modalButtons && !_modalButtons->empty()) {
        // Buttons follow the lowest part present: under a text box of 100 they start at 110, and
        // with neither text nor graphic at 20.
        double top = otherGraphic ? backgroundHeight + textPadding : (_textBackground ? textBoxHeight + textPadding : 2 * textPadding);
        for (const auto& button : *_modalButtons) {
            button->setButtonWidth(innerWidth);
            button->setPosition(0, top);
            modalText->addChild(button);
            top += button->DisplayObject::height() + textPadding;
        }
        // Includes the gap after the last button: two buttons 60 high, starting at 110, end at
        // 250.
        backgroundHeight = top;
    }
    // modalText sits innerPadding below the panel's top, and the same margin is kept at the
    // bottom: 250 becomes 300.
    backgroundHeight += 2 * innerPadding;

    _background->graphics().clear();
    _background->graphics().beginGradientFill(stage::GradientType::Linear, { 0xB5EAF7, 0xDBF5FB }, { 1, 1 }, { 0, 255 },
        stage::Graphics::gradientBox(200, 400, -M_PI / 2));
    _background->graphics().drawRoundRect(0, 0, backgroundWidth, backgroundHeight, 30, 30);
    _background->graphics().endFill();

    // A long message (a long name three times over) can make the panel taller
    // than the screen: it is shrunk to fit, its margin above and below, so
    // that all of its text and every button stays on the screen.
    const double room = Main::deviceSize.height() - 2 * padding;
    // With 960 of room, a panel 1200 high gets 0.8; a panel that fits keeps 1 and is never
    // enlarged.
    const double fit = backgroundHeight > room ? room / backgroundHeight : 1;
    setScale(fit);
    // The background sizes are unscaled, hence the factor fit. The panel of 1200 at 0.8 on a
    // screen 1000 high lands at y 20, which is its margin.
    setPosition((Main::deviceSize.width() - backgroundWidth * fit) / 2, (Main::deviceSize.height() - backgroundHeight * fit) / 2);
}

void ModalWindow::dispose()
{
    if (!_modalButtons)
        return;
    for (const auto& button : *_modalButtons) {
        // A window that was never laid out has buttons without a parent; they are still disposed.
        if (button->parent())
            button->parent()->removeChild(button.get());
        button->dispose();
    }
}
