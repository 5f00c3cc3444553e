#pragma once

#include "app/view/ScreenBase.h"

// The first screen: the app's name over the grass, shown for two seconds.
class SplashScreen : public ScreenBase {
public:
    SplashScreen();
    void onAdded() override;

private:
    std::shared_ptr<stage::MovieClip> m_asset;
};
