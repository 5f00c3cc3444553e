/*
 * Drives the app's navigation: bus events ask for a screen, a table of factories keyed by id
 * builds it, and tweens slide it in while the current one slides out. The screens behind the
 * current one stay alive in _screenQueue, oldest first, so going back shows the same object again.
 * m_moving is set while a slide runs, and requests to move that come in meanwhile are dropped.
 * Start-up leads from the splash, through its timer, to endSplash, which adds the scenery and then
 * opens a load-problem dialog or the first screen. Dialogs are kept apart from the queue, in their
 * own list over one shared tint.
 */
#include "app/control/ViewController.h"

#include "app/Main.h"
#include "app/control/CameraController.h"
#include "app/control/EventController.h"
#include "app/control/Prompts.h"
#include "app/events/ViewEvent.h"
#include "app/model/DataModel.h"
#include "app/model/data/ApplicationData.h"
#include "app/model/data/activity/AgeGroup.h"
#include "app/model/data/events/ScreenEventData.h"
#include "app/util/AppLog.h"
#include "app/view/ScreenBase.h"
#include "app/view/aboutscreen/AboutScreen.h"
#include "app/view/aboutscreen/LearnAboutNurtolaScreen.h"
#include "app/view/activity/ActivityAllScreen.h"
#include "app/view/activity/ActivityCompleteScreen.h"
#include "app/view/activity/ActivityDescriptionScreen.h"
#include "app/view/activity/ActivityFunnyFaceScreen.h"
#include "app/view/activity/ActivityList.h"
#include "app/view/activity/ActivityStepScreen.h"
#include "app/view/homescreen/HomeScreen.h"
#include "app/view/memoriesscreen/MemoriesScreen.h"
#include "app/view/memoriesscreen/MemoryImageViewerScreen.h"
#include "app/view/menu/Menu.h"
#include "app/view/modal/ModalWindow.h"
#include "app/view/settings/SettingsScreen.h"
#include "app/view/splashscreen/SplashScreen.h"
#include "app/view/webscreen/WebScreen.h"
#include "stage/assets/AssetLibrary.h"
#include "stage/display/Stage.h"
#include "stage/events/KeyboardEvent.h"
#include "stage/tween/Tween.h"

#include <QVariantMap>

namespace {
// Tweens x alone, so a screen's y is left as it was. Work that has to wait for the end of the
// movement belongs in onComplete, since the call itself returns at once.
void slide(const std::shared_ptr<ScreenBase>& screen, double toX, std::function<void()> onComplete = {})
{
    stage::Tween::to(screen, ViewController::SLIDE_DURATION, { { QStringLiteral("x"), toX } }, stage::Ease::quadInOut,
        { .onComplete = std::move(onComplete) });
}

const ScreenEventData* screenEventData(const std::any& data)
{
    // The pointer form of any_cast gives null instead of throwing when the payload is empty or of
    // another type. The result points into data, so it must not outlive the event.
    return std::any_cast<ScreenEventData>(&data);
}

// The activity record a request for a screen of a run carries, or none.
std::shared_ptr<ActivityData> activityIn(const std::any& data)
{
    // The stored type has to match exactly: a raw pointer or a shared_ptr to const would come out
    // as null here.
    const auto* activity = std::any_cast<std::shared_ptr<ActivityData>>(&data);
    return activity ? *activity : nullptr;
}
}

ViewController::ViewController()
    : _ec(&EventController::getInstance())
{
    setClassName(QStringLiteral("ViewController"));
    // The factory runs at each request, so a new home screen takes the age group as it is at that
    // moment, not as it was when the table was filled.
    setScreenFactory(DataModel::HOME_SCREEN, [](const std::any&) {
        return std::make_shared<HomeScreen>(DataModel::gatherActivitiesForAgeGroup(DataModel::ageGroup));
    });
    setScreenFactory(DataModel::ACTIVITY_LIST, [](const std::any& data) {
        // The home screen names the moment in its request's record.
        const auto* record = std::any_cast<QVariantMap>(&data);
        // A request without a record, or with one that lacks the key, gives an empty moment type;
        // the list screen is built all the same.
        const QString momentType = record ? record->value(QStringLiteral("momentType")).toString() : QString();
        return std::make_shared<ActivityList>(DataModel::activitiesForMoment(momentType), momentType);
    });
    setScreenFactory(DataModel::ACTIVITY_ALL, [](const std::any&) {
        // Takes the three groups in a fixed order, youngest first, whatever the child's own age
        // group is.
        return std::make_shared<ActivityAllScreen>(DataModel::gatherActivitiesForAgeGroup(AgeGroup::ZERO_TO_THREE_MONTHS),
            DataModel::gatherActivitiesForAgeGroup(AgeGroup::THREE_TO_SIX_MONTHS), DataModel::gatherActivitiesForAgeGroup(AgeGroup::SIX_TO_TWELVE_MONTHS));
    });
    setScreenFactory(DataModel::ACTIVITY_DESCRIPTION, [](const std::any& data) -> std::shared_ptr<ScreenBase> {
        const auto activity = activityIn(data);
        // A null result is how a factory refuses a request: showNextScreen then stops before
        // anything is queued or moved.
        return activity ? std::make_shared<ActivityDescriptionScreen>(activity) : nullptr;
    });
    setScreenFactory(DataModel::ACTIVITY_STEPS, [](const std::any& data) -> std::shared_ptr<ScreenBase> {
        const auto activity = activityIn(data);
        return activity ? std::make_shared<ActivityStepScreen>(activity) : nullptr;
    });
    setScreenFactory(DataModel::ACTIVITY_COMPLETE, [](const std::any& data) -> std::shared_ptr<ScreenBase> {
        const auto activity = activityIn(data);
        return activity ? std::make_shared<ActivityCompleteScreen>(activity) : nullptr;
    });
    setScreenFactory(DataModel::ACTIVITY_FUNNY_FACE, [](const std::any& data) -> std::shared_ptr<ScreenBase> {
        const auto activity = activityIn(data);
        return activity ? std::make_shared<ActivityFunnyFaceScreen>(activity) : nullptr;
    });
    setScreenFactory(DataModel::MEMORIES_SCREEN, [](const std::any&) { return std::make_shared<MemoriesScreen>(); });
    setScreenFactory(DataModel::MEMORY_IMAGE_VIEWER_SCREEN, [](const std::any& data) -> std::shared_ptr<ScreenBase> {
        const auto* memory = std::any_cast<std::shared_ptr<CompletedActivityData>>(&data);
        // Two checks are needed, because the payload may be of another type or may be a shared_ptr
        // that holds nothing.
        return memory && *memory ? std::make_shared<MemoryImageViewerScreen>(*memory) : nullptr;
    });
    setScreenFactory(DataModel::ABOUT_SCREEN, [](const std::any&) { return std::make_shared<AboutScreen>(); });
    setScreenFactory(DataModel::LEARN_ABOUT_NURTOLA_SCREEN, [](const std::any&) { return std::make_shared<LearnAboutNurtolaScreen>(); });
    setScreenFactory(DataModel::SETTINGS_SCREEN, [](const std::any& data) {
        // True on the first run; the default "" of a request counts as false.
        const bool* firstTimeSetup = std::any_cast<bool>(&data);
        return std::make_shared<SettingsScreen>(firstTimeSetup && *firstTimeSetup);
    });
    setScreenFactory(DataModel::WEB_SCREEN, [](const std::any& data) {
        const QString* url = std::any_cast<QString>(&data);
        return std::make_shared<WebScreen>(url ? *url : QString());
    });
}

ViewController::~ViewController()
{
    // The app is going: no camera may stay open behind it.
    CameraController::getInstance().disposeVideo();
}

void ViewController::setScreenFactory(const QString& id, ScreenFactory factory)
{
    // Inserting an id that is already in the table replaces its factory, so a later call can put
    // another screen in place of one set in the constructor.
    m_screenTable.insert(id, std::move(factory));
}

void ViewController::onFirstAddedToStage()
{
    stage::Stage* s = stage();
    // The Back key is taken over only where the architecture is reported as ARM; elsewhere no key
    // listener is added here.
    if (s->cpuArchitecture() == QLatin1String("ARM")) {
        m_backKey = s->on<stage::KeyboardEvent>(stage::Events::KeyDown, [s](stage::KeyboardEvent& e) {
            if (e.keyCode() != BACK_KEY)
                return;
            // Back ends the app here, and nothing else.
            e.preventDefault();
            s->requestQuit();
        });
    }
    _background = addChild(stage::AssetLibrary::create(QStringLiteral("BackgroundAsset")));
    Main::placeBackground(*_background);
    // The background never moves or changes: it is drawn once and then copied into every frame.
    _background->setCacheAsBitmap(true);

    // Ties a bus event type to a member function and hands on only the event's payload. The
    // subscriptions are collected in a member so that they last beyond this method.
    auto listen = [this](const QString& type, void (ViewController::*handler)(const std::any&)) {
        m_busSubscriptions.push_back(_ec->on<ViewEvent>(type, [this, handler](ViewEvent& e) { (this->*handler)(e.data); }));
    };
    listen(ViewEvent::SHOW_NEXT_SCREEN, &ViewController::showNextScreen);
    listen(ViewEvent::SHOW_PREVIOUS_SCREEN, &ViewController::showPreviousScreen);
    listen(ViewEvent::DISPLAY_MODAL_WINDOW, &ViewController::displayModalWindow);
    listen(ViewEvent::CLOSE_MODAL_WINDOW, &ViewController::closeModalWindow);
    // Kept out of the shared list because it is ended on its own, after the first report.
    m_initialSetupComplete = _ec->on<ViewEvent>(ViewEvent::INITIAL_SETUP_COMPLETE, [this](ViewEvent& e) { initialSetupComplete(e.data); });
    // Has to exist before the splash ends, since openFirstScreen uses it without a null check.
    m_prompts = std::make_unique<Prompts>(*this);

    _screenQueue.clear();
    _screenContainer = addChild(std::make_shared<stage::Sprite>());
    _screenContainer->setName(QStringLiteral("screenContainer"));

    _splashScreen = std::make_shared<SplashScreen>();
    // The splash becomes the current screen and the queue's first entry without going through
    // showNextScreen. The first forward move then finds it as the screen to push out, and
    // finishForward removes it at index 0.
    _currentScreen = _splashScreen;
    _splashScreen->setAlpha(0);
    _screenContainer->addChild(_splashScreen);
    _screenQueue.push_back(_splashScreen);
    stage::Tween::to(_splashScreen, SLIDE_DURATION, { { QStringLiteral("alpha"), 1.0 } }, stage::Ease::quadOut);

    // A repeat count of 1 gives a single tick, so endSplash runs once.
    _splashScreenTimer = std::make_unique<stage::Timer>(SPLASH_DURATION_MS, 1);
    m_splashTick = _splashScreenTimer->on(stage::Events::TimerTick, [this](stage::Event&) { endSplash(); });
    _splashScreenTimer->start();
}

void ViewController::endSplash()
{
    m_splashTick.reset();
    _splashScreenTimer->stop();
    _splashScreenTimer.reset();

    // The clouds and far hills join the sky's own picture, where the sky's scale and place
    // are theirs: one opaque picture takes about half the memory of two and is copied into
    // each frame without blending.
    m_activitiesBackground = _background->addChild(stage::AssetLibrary::create(QStringLiteral("ActivitiesViewBackground")));
    Main::lowerHills(*m_activitiesBackground);
    m_grass = addChild(stage::AssetLibrary::create(QStringLiteral("Grass")));
    m_grass->setScale(Main::appScale);
    m_grass->setCacheAsBitmap(true);
    // At rest the grass stands at the frame's left, its margin reaching the screen's edge;
    // it comes in from just beyond the right edge.
    const double grassRestX = Main::guiFrame().x();
    // Moves the grass down until its lower edge meets the screen's. With a screen height of 1000,
    // y at 0 and a lower edge at 300, y becomes 700. The x set here is the resting place, from
    // which the next line measures.
    m_grass->setPosition(grassRestX, m_grass->y() + Main::deviceSize.height() - m_grass->getBounds(this).bottom());
    // Shifts the grass so that its left edge, not its origin, lands on the screen's right edge.
    // With a rest x of 40, a left edge at -10 and a width of 1000, x becomes 1050 and the left
    // edge stands at 1000.
    m_grass->setX(grassRestX + Main::deviceSize.width() - m_grass->getBounds(this).left());
    addChild(_screenContainer); // above both

    // Without application data there is no problem to report, and the first screen opens at once.
    const auto problem = DataModel::applicationData ? DataModel::applicationData->takeLoadProblem() : std::nullopt;
    if (problem)
        showLoadProblem(*problem); // the first screen waits for the user's Okay
    else
        openFirstScreen();
    // Runs in both cases, so the grass comes in behind the dialog as well as along with the first
    // screen.
    stage::Tween::to(m_grass, 0.3, { { QStringLiteral("x"), grassRestX } }, stage::Ease::quadInOut);
}

void ViewController::openFirstScreen()
{
    // On the first run the settings form comes before home and no prompt is checked; the stage
    // message gets its turn in initialSetupComplete.
    if (DataModel::applicationData && DataModel::applicationData->firstRun) {
        ViewEvent next(ViewEvent::SHOW_NEXT_SCREEN, ScreenEventData(DataModel::SETTINGS_SCREEN, true));
        _ec->dispatchEvent(next);
    } else {
        // A rating request due now replaces the stage message.
        m_prompts->stageMessageCheck();
        m_prompts->ratingCheck();
        // The checks above may already have opened a dialog when this request creates the menu,
        // which is why ensureMenu looks for the tint.
        ViewEvent next(ViewEvent::SHOW_NEXT_SCREEN, ScreenEventData(DataModel::HOME_SCREEN));
        _ec->dispatchEvent(next);
    }
}

void ViewController::showLoadProblem(ApplicationData::LoadProblem problem)
{
    auto okay = std::make_shared<ModalButton>(
        QStringLiteral("Okay"),
        [this] {
            // closeModalWindow takes whichever window is at the front of the list, so this dialog
            // is closed before openFirstScreen can put up a prompt of its own.
            ViewEvent close(ViewEvent::CLOSE_MODAL_WINDOW);
            _ec->dispatchEvent(close);
            openFirstScreen();
        },
        ModalButton::CANCEL_BUTTON);
    // Any problem other than Unreadable gets the text about the copy that was kept.
    const QString& body = problem == ApplicationData::LoadProblem::Unreadable ? DATA_UNREADABLE_TEXT : DATA_KEPT_ASIDE_TEXT;
    ViewEvent open(ViewEvent::DISPLAY_MODAL_WINDOW, std::make_shared<ModalWindow>(QStringLiteral("Sorry!"), body, ModalButtonList { okay }));
    _ec->dispatchEvent(open);
}

void ViewController::showNextScreen(const std::any& data)
{
    // A request during a slide is dropped, not saved for later; the sender has to ask again.
    if (m_moving)
        return;
    const ScreenEventData* request = screenEventData(data);
    const QString id = request ? request->id : QString();
    // Asking for the screen that is already showing does nothing, so repeated taps do not stack
    // copies of it.
    if (_currentScreen && id == _currentScreen->id())
        return;
    // An unknown id changes nothing, not even the menu's back button.
    auto factory = m_screenTable.constFind(id);
    if (factory == m_screenTable.constEnd()) {
        stage::Log::debug(appLog(), QStringLiteral("Unknown screen"));
        return;
    }
    // Screens that are not listed, such as the activity description, leave the button as the
    // previous screen had it.
    static const QStringList backButtonScreens { DataModel::MEMORIES_SCREEN, DataModel::MEMORY_IMAGE_VIEWER_SCREEN, DataModel::ABOUT_SCREEN,
        DataModel::SETTINGS_SCREEN, DataModel::ACTIVITY_ALL, DataModel::ACTIVITY_LIST };
    // There is no menu until home is first requested, so the settings form of a first run appears
    // without one.
    if (_menu && backButtonScreens.contains(id))
        _menu->showBackButton();
    if (id == DataModel::HOME_SCREEN) {
        ensureMenu();
        _menu->hideBackButton();
    }
    // The screen is built before m_moving is set. If the factory refuses, the method can simply
    // return and the next request is still served.
    std::shared_ptr<ScreenBase> arriving = (*factory)(request ? request->data : std::any());
    if (!arriving)
        return;

    m_moving = true;
    // Starts just beyond the right edge; the slide to 0 brings it in.
    arriving->setX(Main::deviceSize.width());
    _screenContainer->addChild(arriving);
    _screenQueue.push_back(arriving);
    std::shared_ptr<ScreenBase> leaving = _currentScreen;
    if (!leaving) {
        // With no screen to push out, the arriving slide carries the finishing step itself.
        slide(arriving, 0, [this, arriving] { finishForward(nullptr, arriving); });
        return;
    }
    slide(arriving, 0);
    leaving->transitionStart();
    // Only this slide has a completion callback, so finishForward runs once for the pair. The
    // lambda holds both screens, which keeps them alive until then. The target is the leaving
    // screen's own width: one 1000 wide ends at x -1000.
    slide(leaving, -leaving->width(), [this, leaving, arriving] { finishForward(leaving, arriving); });
}

void ViewController::finishForward(const std::shared_ptr<ScreenBase>& leaving, const std::shared_ptr<ScreenBase>& arriving)
{
    if (leaving) {
        // Leaving the display is not leaving the queue: apart from the two cases below, the screen
        // stays there undisposed as the way back.
        _screenContainer->removeChild(leaving.get());
        if (leaving == _splashScreen) {
            removeAndDisposeAt(0);
            _splashScreen.reset();
        } else if (leaving->id() == DataModel::SETTINGS_SCREEN && DataModel::applicationData && DataModel::applicationData->firstRun
            && DataModel::applicationData->appOpened) {
            // The first-time setup cannot be reached by going back.
            DataModel::applicationData->appOpened = false;
            // On a first run the splash has already gone, so the form is the front entry:
            // [settings, home] becomes [home]. Clearing appOpened keeps this branch from being
            // taken again when the form is left later.
            removeAndDisposeAt(0);
        }
    }
    if (arriving->id() == DataModel::HOME_SCREEN)
        dropAllBefore(arriving);
    _currentScreen = arriving;
    // Cleared before transitionComplete, so that a screen which asks for the next move from inside
    // that call is not turned away.
    m_moving = false;
    arriving->transitionComplete();
}

void ViewController::dropAllBefore(const std::shared_ptr<ScreenBase>& arriving)
{
    // A home screen that comes forward starts the queue afresh. After a profile save its
    // pages ask for one of the new age group: the form and the older home screen, which
    // still counts the old group, go, and Home returns to the new one.
    if (_screenQueue.size() <= 1)
        return;
    // Relies on arriving being in the queue, where showNextScreen put it; without it the loop
    // would run past the last entry. For example, [home, settings, new home] ends as [new home].
    while (_screenQueue.front() != arriving)
        removeAndDisposeAt(0);
    purgeAndReclaim();
}

void ViewController::showPreviousScreen(const std::any& data)
{
    // At least two entries are needed here, which also keeps the index size - 2 below in range.
    if (m_moving || _screenQueue.size() <= 1)
        return;
    m_moving = true;
    std::shared_ptr<ScreenBase> leaving = _currentScreen;
    leaving->transitionStart();
    // This callback only takes the screen off the display. Its queue entry and its disposal are
    // left to finishBackward, called by the arriving slide.
    slide(leaving, stage()->stageWidth(), [this, leaving] { _screenContainer->removeChild(leaving.get()); });

    const ScreenEventData* request = screenEventData(data);
    bool clearAll = false;
    std::shared_ptr<ScreenBase> arriving;
    // A request that names home skips everything in between and takes the front entry, which is
    // where dropAllBefore leaves a home screen that came forward.
    if (request && request->id == DataModel::HOME_SCREEN) {
        arriving = _screenQueue.front();
        clearAll = true;
    } else {
        // From [home, list, description] this picks list at index 1, and clearAll stays false.
        // From [home, list] it picks home at index 0, and clearAll is true because nothing is left
        // to go back to.
        arriving = _screenQueue[_screenQueue.size() - 2];
        clearAll = _screenQueue.size() == 2;
        if (auto* memories = dynamic_cast<MemoriesScreen*>(arriving.get()))
            memories->resetEntryTitles();
    }
    if (clearAll && _menu)
        _menu->hideBackButton();
    // Comes in from the left, the mirror image of a forward move.
    arriving->setX(-Main::deviceSize.width());
    _screenContainer->addChild(arriving);
    arriving->transitionStart();
    slide(arriving, 0, [this, arriving, clearAll] { finishBackward(arriving, clearAll); });
}

void ViewController::finishBackward(const std::shared_ptr<ScreenBase>& arriving, bool clearAll)
{
    _currentScreen = arriving;
    m_moving = false;
    arriving->transitionComplete();
    if (clearAll) {
        // When clearAll is set, the arriving screen is the front entry, the one clearQueue keeps.
        clearQueue();
        return;
    }
    // Drops the screen just left, which is at the end of the queue because m_moving turned away
    // new requests during the slide.
    removeAndDisposeAt(_screenQueue.size() - 1);
    purgeAndReclaim();
}

void ViewController::clearQueue()
{
    if (_screenQueue.size() <= 1)
        return;
    // Works from the newest entry back to the front: [home, list, description] becomes [home].
    while (_screenQueue.size() > 1)
        removeAndDisposeAt(_screenQueue.size() - 1);
    purgeAndReclaim();
}

void ViewController::removeAndDisposeAt(std::size_t index)
{
    // The local copy keeps the screen alive once its queue entry is erased, so it can still be
    // taken off the display and disposed. The index is not checked; callers must pass one inside
    // the queue.
    std::shared_ptr<ScreenBase> screen = _screenQueue[index];
    _screenQueue.erase(_screenQueue.begin() + static_cast<std::ptrdiff_t>(index));
    _screenContainer->removeChild(screen.get());
    screen->dispose();
}

void ViewController::purgeAndReclaim()
{
    // The photos of a run that was left go with its screens.
    CameraController& camera = CameraController::getInstance();
    camera.purgeSnapshots();
    camera.purgeThumbnails();
    // stage() is null while this view is not on the stage, and then only the camera's images are
    // dropped.
    if (stage::Stage* s = stage())
        s->reclaimMemory();
}

void ViewController::ensureMenu()
{
    if (_menu)
        return;
    // Made once and then kept. Inserting at the tint's index pushes the tint and what lies above
    // it up by one: with the tint at 4, the menu takes 4 and the tint moves to 5.
    _menu = std::make_shared<Menu>();
    // Above the screens, below a dialog already open (a prompt at the end of the splash).
    if (_modalTint && _modalTint->parent() == this)
        addChildAt(_menu, childIndex(_modalTint.get()));
    else
        addChild(_menu);
}

void ViewController::initialSetupComplete(const std::any&)
{
    // Ends the subscription, so only the first report of a finished setup leads to the home
    // screen.
    m_initialSetupComplete.reset();
    ViewEvent next(ViewEvent::SHOW_NEXT_SCREEN, ScreenEventData(DataModel::HOME_SCREEN));
    _ec->dispatchEvent(next);
    // Here the check follows the home request, so the menu already exists and a message opens
    // above it. The rating check is left to later starts.
    m_prompts->stageMessageCheck();
}

void ViewController::displayModalWindow(const std::any& data)
{
    const auto* requested = std::any_cast<std::shared_ptr<ModalWindow>>(&data);
    // A payload of another type and a null window are both ignored, before anything on the screen
    // changes.
    if (!requested || !*requested)
        return;
    std::shared_ptr<ModalWindow> window = *requested;
    // The flag is read from the window already open at the front of the list, not from the one
    // requested, and at most that one window is removed.
    if (!_modalWindows.empty() && _modalWindows.front()->cancelPreviousWindow) {
        std::shared_ptr<ModalWindow> open = _modalWindows.front();
        _modalWindows.erase(_modalWindows.begin());
        removeChild(open.get());
        open->dispose();
    }
    // One tint serves all dialogs: it is made for the first and dropped when the last one closes.
    // It starts transparent, and the tween below takes it to 0.8.
    if (!_modalTint) {
        _modalTint = std::make_shared<stage::Sprite>();
        _modalTint->setName(QStringLiteral("modalTint"));
        _modalTint->graphics().beginFill(0x000000);
        _modalTint->graphics().drawRect(0, 0, Main::deviceSize.width(), Main::deviceSize.height());
        _modalTint->graphics().endFill();
        _modalTint->setAlpha(0);
    }
    // On top of every layer: taps on the tint land on it and go no further.
    addChild(_modalTint);
    addChild(window);
    _modalWindows.push_back(window);

    // The height is read before the graphics are shrunk. A height of 500 gives 400 here and a
    // start y of 50, so the graphics begin vertically centred and grow to full size as y goes to
    // 0.
    const double scaledHeight = window->height() * 0.8;
    window->modalGraphics->setScale(0.8);
    window->modalGraphics->setPosition((Main::guiFrame().width() - window->width()) / 2, (window->height() - scaledHeight) / 2);
    window->modalText->setAlpha(0);
    stage::Tween::to(_modalTint, SLIDE_DURATION, { { QStringLiteral("alpha"), 0.8 } }, stage::Ease::quadOut);
    // The backOut easing overshoots the target a little before settling, which gives the dialog
    // its bounce.
    stage::Tween::to(window->modalGraphics, SLIDE_DURATION,
        { { QStringLiteral("scaleX"), 1.0 }, { QStringLiteral("scaleY"), 1.0 }, { QStringLiteral("x"), 0.0 }, { QStringLiteral("y"), 0.0 } },
        stage::Ease::backOut);
    stage::Tween::to(window->modalText, SLIDE_DURATION, { { QStringLiteral("alpha"), 1.0 } }, stage::Ease::quadOut);
}

void ViewController::closeModalWindow(const std::any&)
{
    if (_modalWindows.empty())
        return;
    // The oldest open window is the one closed; the event's payload is not looked at.
    std::shared_ptr<ModalWindow> window = _modalWindows.front();
    _modalWindows.erase(_modalWindows.begin());
    removeChild(window.get());
    window->dispose();
    // The tint stays while another window is open, so the screens below remain covered.
    if (_modalWindows.empty() && _modalTint) {
        removeChild(_modalTint.get());
        _modalTint.reset();
    }
}
