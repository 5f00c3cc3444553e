#pragma once

#include "stage/core/Timer.h"
#include "stage/display/MovieClip.h"
#include "stage/display/Sprite.h"

#include <functional>
#include <memory>
#include <vector>

// The bar across the top: logos (or a back button) when collapsed; a tap drops
// it down to home, settings, about and memories, and it folds up 3 s later.
class Menu : public stage::Sprite {
public:
    Menu();
    ~Menu() override;

    void showBackButton();
    void hideBackButton();

    bool isExpanded() const { return m_expanded; }
    bool isBackButtonShown() const { return _backButton && _backButton->visible(); }
    static inline const double COLLAPSE_DELAY_MS = 3000;

protected:
    // Builds the bar.
    void onFirstAddedToStage() override;

private:
    void listenForMenuTap();
    void expand();
    void collapse();
    // Moves the bar, with what rides on it, to y over 0.5 s.
    void moveBar(double y, std::function<void()> arrived = {});
    void buttonsOn();
    void buttonsOff();
    void onButtonTap(const QString& name);
    void stopCollapseTimer();
    std::vector<std::shared_ptr<stage::DisplayObject>> buttonsAndDividers() const;

    std::shared_ptr<stage::MovieClip> _menuAsset;
    std::shared_ptr<stage::Sprite> m_barItems;
    std::shared_ptr<stage::MovieClip> m_logo;
    std::shared_ptr<stage::MovieClip> m_nurtolaLogo;
    std::shared_ptr<stage::MovieClip> _backButton;
    std::unique_ptr<stage::Timer> _collapseTimer;
    const double logoPaddingLeft = 38;
    const double logoPaddingTop = 15;
    const double nurtolaLogoPaddingTop = 3;
    const double backButtonPaddingLeft = 20;
    bool m_expanded = false;

    stage::Subscription m_menuTap;
    stage::Subscription m_backTap;
    stage::Subscription m_timerTick;
    std::vector<stage::Subscription> m_buttonTaps;
};
