/*
 * Runs a top bar that switches between a folded and an open state. A tap on the menu calls expand,
 * which drops the bar, fades the buttons in and starts a one-shot timer; the timer or a button's
 * tap leads to collapse, which undoes this and listens for the next tap. The subscriptions carry
 * the state: the menu's own tap is heard only while folded, the buttons' taps only while open. The
 * back button takes the place of the logos and works apart from this cycle.
 */
#include "app/view/menu/Menu.h"

#include "app/Main.h"
#include "app/control/ViewRequests.h"
#include "app/events/ViewEvent.h"
#include "app/model/DataModel.h"
#include "app/model/data/events/ScreenEventData.h"
#include "app/util/TrackingManager.h"
#include "stage/assets/AssetLibrary.h"
#include "stage/tween/Tween.h"

#include <cmath>

namespace {
// Used both to find the children in the artwork and to choose the action in onButtonTap, so a
// renamed button must be changed in both places.
const QStringList kButtons { QStringLiteral("homeButton"), QStringLiteral("settingsButton"), QStringLiteral("aboutButton"), QStringLiteral("memoriesButton") };

}

Menu::Menu()
{
    setClassName(QStringLiteral("Menu"));
}

Menu::~Menu() = default;

void Menu::onFirstAddedToStage()
{
    const double scale = Main::appScale;
    _menuAsset = addChild(stage::AssetLibrary::create(QStringLiteral("MenuAsset")));
    _menuAsset->setScale(scale);
    // On the design's frame; the bar's art runs on to the screen's edges.
    _menuAsset->setPosition(Main::guiFrame().x(), 0);
    // Only the asset itself is switched off as a target; the buttons inside it must still take
    // taps.
    _menuAsset->setMouseEnabled(false);

    // The logos and the back button ride on the bar when it drops, clear of the buttons it reveals.
    m_barItems = addChild(std::make_shared<stage::Sprite>());
    m_barItems->setX(Main::guiFrame().x());
    m_logo = m_barItems->addChild(stage::AssetLibrary::create(QStringLiteral("BumblekinLogoAsset")));
    m_logo->setScale(scale);
    m_logo->setPosition(logoPaddingLeft * scale, logoPaddingTop * scale);
    m_logo->setMouseEnabled(false);
    m_logo->setMouseChildren(false);

    m_nurtolaLogo = m_barItems->addChild(stage::AssetLibrary::create(QStringLiteral("NurtolaLogoAsset")));
    m_nurtolaLogo->setScale(scale);
    // Adding 0.5 before floor rounds to the nearest whole pixel: 196.4 becomes 196, and 196.6
    // becomes 197.
    m_nurtolaLogo->setPosition(std::floor(m_logo->x() + m_logo->width() + logoPaddingLeft * scale + 0.5), nurtolaLogoPaddingTop * scale);
    m_nurtolaLogo->setMouseEnabled(false);
    m_nurtolaLogo->setMouseChildren(false);

    // The bar and what rides on it change only when the menu opens or the back
    // button comes: each is drawn once, and dropping it moves the pictures.
    _menuAsset->setCacheAsBitmap(true);
    m_barItems->setCacheAsBitmap(true);

    listenForMenuTap();
}

void Menu::listenForMenuTap()
{
    // Heard on the menu itself, so a tap on something inside it bubbles up to here unless a
    // handler stops it.
    m_menuTap = on(stage::Events::Tap, [this](stage::Event&) { expand(); });
}

std::vector<std::shared_ptr<stage::DisplayObject>> Menu::buttonsAndDividers() const
{
    std::vector<std::shared_ptr<stage::DisplayObject>> parts;
    for (const QString& name : kButtons)
        if (auto button = _menuAsset->childByName(name))
            parts.push_back(button);
    if (auto dividers = _menuAsset->childByName(QStringLiteral("dividers")))
        parts.push_back(dividers);
    return parts;
}

void Menu::expand()
{
    // While the bar is open a further tap on it must not start a second drop and a second timer;
    // collapse puts the listener back.
    m_menuTap.reset();
    m_expanded = true;
    buttonsOn();
    _menuAsset->gotoAndStop(2);
    moveBar(80 * Main::appScale);
    // Counted from the tap, not from the end of the drop: of the 3 s, the first 0.5 s goes into
    // the movement.
    _collapseTimer = std::make_unique<stage::Timer>(COLLAPSE_DELAY_MS, 1);
    m_timerTick = _collapseTimer->on(stage::Events::TimerTick, [this](stage::Event&) {
        stopCollapseTimer();
        collapse();
    });
    _collapseTimer->start();
}

void Menu::collapse()
{
    listenForMenuTap();
    m_expanded = false;
    buttonsOff();
    auto asset = _menuAsset;
    // The artwork returns to its first frame only once the bar has arrived, so it does not change
    // on the way up. The callback holds the asset rather than the menu, so it does not depend on
    // the menu still being there.
    moveBar(0, [asset] { asset->gotoAndStop(1); });
}

void Menu::moveBar(double y, std::function<void()> arrived)
{
    // Both tweens share target, duration and easing, so that the bar and its logos move as one.
    // The callback hangs on the first alone and so runs once per move.
    stage::Tween::to(_menuAsset, 0.5, { { QStringLiteral("y"), y } }, stage::Ease::quadOut, { .onComplete = std::move(arrived) });
    stage::Tween::to(m_barItems, 0.5, { { QStringLiteral("y"), y } }, stage::Ease::quadOut);
}

void Menu::buttonsOn()
{
    for (const auto& part : buttonsAndDividers())
        stage::Tween::to(part, 0.25, { { QStringLiteral("alpha"), 1.0 } }, stage::Ease::linear);
    // Cleared before refilling, so that no button ends up with two handlers.
    m_buttonTaps.clear();
    for (const QString& name : kButtons) {
        if (auto button = _menuAsset->childByName(name)) {
            m_buttonTaps.push_back(button->on(stage::Events::Tap, [this, name](stage::Event& e) {
                // Without this the tap would bubble on to the menu, where collapse has just put
                // the opening listener back.
                e.stopPropagation();
                onButtonTap(name);
            }));
        }
    }
}

void Menu::buttonsOff()
{
    // The parts are only faded out and stay in the artwork; it is dropping their taps that makes
    // them inert.
    for (const auto& part : buttonsAndDividers())
        stage::Tween::to(part, 0.25, { { QStringLiteral("alpha"), 0.0 } }, stage::Ease::linear);
    m_buttonTaps.clear();
}

void Menu::stopCollapseTimer()
{
    m_timerTick.reset();
    // There may be no timer, so the call is harmless at any time.
    if (_collapseTimer)
        _collapseTimer->stop();
    _collapseTimer.reset();
}

void Menu::onButtonTap(const QString& name)
{
    // Stopped first, or the timer would fold the bar a second time after the button has done so.
    stopCollapseTimer();
    collapse();
    if (name == QLatin1String("homeButton")) {
        // Home is reached by going back, with the home screen named as the target, while the other
        // buttons open their screen with showScreen.
        ViewRequests::send(ViewEvent::SHOW_PREVIOUS_SCREEN, ScreenEventData(DataModel::HOME_SCREEN));
    } else if (name == QLatin1String("settingsButton")) {
        ViewRequests::showScreen(DataModel::SETTINGS_SCREEN);
    } else if (name == QLatin1String("aboutButton")) {
        ViewRequests::showScreen(DataModel::ABOUT_SCREEN);
    } else if (name == QLatin1String("memoriesButton")) {
        TrackingManager::getInstance().track(QStringLiteral("Memories"), QStringLiteral("Check Memories Timeline"));
        ViewRequests::showScreen(DataModel::MEMORIES_SCREEN);
    }
}

// Needs the bar and the logos, so the menu must have been on the stage before this is called. The
// button is made on the first call and afterwards only shown and hidden.
void Menu::showBackButton()
{
    if (!_backButton) {
        const double scale = Main::appScale;
        _backButton = stage::AssetLibrary::create(QStringLiteral("BackButonAsset"));
        _backButton->setScale(scale);
        _backButton->setMouseChildren(false);
        const auto background = _menuAsset->childByName(QStringLiteral("menuBackground"));
        const double barHeight = background ? background->height() * scale : 70 * scale;
        // Centred on the bar's height: a bar of 140 and a button of 40 give y 50.
        _backButton->setPosition(backButtonPaddingLeft * scale, barHeight / 2 - _backButton->height() / 2);
        m_barItems->addChild(_backButton);
        m_backTap = _backButton->on(stage::Events::Tap, [](stage::Event& e) {
            // Keeps the tap from also reaching the menu's own listener, which would drop the bar.
            e.stopPropagation();
            ViewRequests::send(ViewEvent::SHOW_PREVIOUS_SCREEN);
        });
    }
    _backButton->setVisible(true);
    m_logo->setVisible(false);
    m_nurtolaLogo->setVisible(false);
}

void Menu::hideBackButton()
{
    // A button that was never made has never hidden the logos, so there is nothing to restore.
    if (!_backButton)
        return;
    _backButton->setVisible(false);
    m_logo->setVisible(true);
    m_nurtolaLogo->setVisible(true);
}
