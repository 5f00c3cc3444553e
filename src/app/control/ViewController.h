#pragma once

#include "app/model/data/ApplicationData.h"
#include "stage/core/Timer.h"
#include "stage/display/Forward.h"
#include "stage/display/MovieClip.h"
#include "stage/display/Sprite.h"

#include <QHash>
#include <qnamespace.h>
#include <any>
#include <functional>
#include <memory>
#include <vector>

class ScreenBase;
class SplashScreen;
class EventController;
class ModalWindow;
class Menu;
class Prompts;

// The root view: background layers, the splash, one screen at a time with the
// way back kept in a queue, (above the screens) the menu bar and dialogs, and
// the prompts that interrupt the user.
class ViewController : public stage::Sprite {
public:
    using ScreenFactory = std::function<std::shared_ptr<ScreenBase>(const std::any& data)>;

    ViewController();
    ~ViewController() override;

    static inline const double SLIDE_DURATION = 0.5;
    static inline const double SPLASH_DURATION_MS = 2000;
    // What the user is told after the splash when their data could not be read,
    // or was damaged and has been kept aside.
    static inline const QString DATA_UNREADABLE_TEXT = QStringLiteral(
        "Bumblekin could not read your saved profile and memories. Nothing has been changed or deleted. Please close the app and open it again.");
    static inline const QString DATA_KEPT_ASIDE_TEXT
        = QStringLiteral("Your saved profile and memories were damaged, so Bumblekin has started afresh and kept a copy of the old file.");
    // The runtime's key code of the device's Back key.
    static constexpr int BACK_KEY = Qt::Key_Back;

    // The screen table: which screen each "next_screen" id builds.
    void setScreenFactory(const QString& id, ScreenFactory factory);

    const std::vector<std::shared_ptr<ScreenBase>>& screenQueue() const { return _screenQueue; }
    const std::shared_ptr<ScreenBase>& currentScreen() const { return _currentScreen; }
    bool isMoving() const { return m_moving; }
    const std::vector<std::shared_ptr<ModalWindow>>& modalWindows() const { return _modalWindows; }
    const std::shared_ptr<stage::Sprite>& modalTint() const { return _modalTint; }
    const std::shared_ptr<Menu>& menu() const { return _menu; }
    Prompts* prompts() const { return m_prompts.get(); }

protected:
    // Lays down the background, listens to the bus and shows the splash.
    void onFirstAddedToStage() override;

private:
    void displayModalWindow(const std::any& data);
    void closeModalWindow(const std::any& data);
    void initialSetupComplete(const std::any& data);
    void ensureMenu();
    void endSplash();
    void openFirstScreen();
    void showLoadProblem(ApplicationData::LoadProblem problem);
    void showNextScreen(const std::any& data);
    void showPreviousScreen(const std::any& data);
    void finishForward(const std::shared_ptr<ScreenBase>& leaving, const std::shared_ptr<ScreenBase>& arriving);
    void finishBackward(const std::shared_ptr<ScreenBase>& arriving, bool clearAll);
    void clearQueue();
    void dropAllBefore(const std::shared_ptr<ScreenBase>& arriving);
    void purgeAndReclaim();
    void removeAndDisposeAt(std::size_t index);

    std::vector<std::shared_ptr<ScreenBase>> _screenQueue;
    std::shared_ptr<ScreenBase> _currentScreen;
    std::shared_ptr<stage::Sprite> _screenContainer;
    std::shared_ptr<SplashScreen> _splashScreen;
    std::unique_ptr<stage::Timer> _splashScreenTimer;
    std::shared_ptr<Menu> _menu;
    std::shared_ptr<stage::MovieClip> _background;
    std::shared_ptr<stage::MovieClip> m_activitiesBackground;
    std::shared_ptr<stage::MovieClip> m_grass;
    EventController* _ec;
    std::vector<std::shared_ptr<ModalWindow>> _modalWindows;
    std::shared_ptr<stage::Sprite> _modalTint;
    std::unique_ptr<Prompts> m_prompts;

    QHash<QString, ScreenFactory> m_screenTable;
    bool m_moving = false;
    std::vector<stage::Subscription> m_busSubscriptions;
    stage::Subscription m_initialSetupComplete;
    stage::Subscription m_backKey;
    stage::Subscription m_splashTick;
};
