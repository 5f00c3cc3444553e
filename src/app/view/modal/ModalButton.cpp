/*
 * Wraps a piece of library artwork, chosen by type, as a labelled button. The constructor picks
 * the artwork and subscribes to the tap; onTap then either runs the callback or sends the close
 * event. A callback therefore has to close its dialog itself.
 */
#include "app/view/modal/ModalButton.h"

#include "app/Main.h"
#include "app/control/EventController.h"
#include "app/events/ViewEvent.h"
#include "app/util/AppLog.h"
#include "stage/assets/AssetLibrary.h"
#include "stage/text/TextField.h"

ModalButton::ModalButton(QString label, std::function<void()> func, QString type)
    : _label(std::move(label))
    , _func(std::move(func))
    , _type(std::move(type))
{
    setClassName(QStringLiteral("ModalButton"));
    if (_type == NORMAL_BUTTON || _type == DELETE_BUTTON) {
        _button = stage::AssetLibrary::create(QStringLiteral("NormalModalButtonAsset"));
        _button->gotoAndStop(_type == DELETE_BUTTON ? 2 : 1);
    } else if (_type == CANCEL_BUTTON || _type == NOTHANKS_BUTTON) {
        _button = stage::AssetLibrary::create(QStringLiteral("CancelModalButtonAsset"));
    } else {
        // An unknown type leaves the button without artwork, name or tap handler. _button stays
        // null, which is why setButtonWidth and dispose check it.
        stage::Log::debug(appLog(), QStringLiteral("Unknown modal button type"));
        return;
    }
    _button->setScale(Main::appScale);
    if (auto field = _button->find<stage::TextField>(QStringLiteral("labelField")))
        field->setText(_label);
    addChild(_button);
    setName(_label);
    m_tap = on(stage::Events::Tap, [this](stage::Event&) { onTap(); });
}

ModalButton::~ModalButton() = default;

void ModalButton::setButtonWidth(double width)
{
    if (_button)
        _button->setWidth(width);
}

void ModalButton::onTap()
{
    if (_func) {
        auto func = _func; // the callback may dispose this button
        func();
        return;
    }
    ViewEvent close(ViewEvent::CLOSE_MODAL_WINDOW);
    EventController::getInstance().dispatchEvent(close);
}

void ModalButton::dispose()
{
    m_tap.reset();
    if (_button)
        removeChild(_button.get());
    _button.reset();
    _label.clear();
    // Also frees whatever the callback has captured.
    _func = nullptr;
    _type.clear();
}
