/*
 * Builds a bar with three buttons stacked in one place and turns their taps into events sent from
 * the bar. Building waits for the first placement on the display, while the hide calls may come
 * before or after it. The hidden flag in m_buttons links the two: hide() records it, and the build
 * reads it.
 */
#include "app/view/activity/ActivitiesBottomNavigation.h"

#include "app/Main.h"
#include "app/events/ViewEvent.h"
#include "stage/assets/AssetLibrary.h"

namespace {
// How far the buttons stand over the bar's top edge, in design pixels.
constexpr double BUTTON_OVERLAP = 8;
}

ActivitiesBottomNavigation::ActivitiesBottomNavigation()
{
    setClassName(QStringLiteral("ActivitiesBottomNavigation"));
}

ActivitiesBottomNavigation::~ActivitiesBottomNavigation() = default;

void ActivitiesBottomNavigation::onFirstAddedToStage()
{
    const double scale = Main::appScale;
    const QRectF device = Main::deviceSize;
    m_bar = addChild(stage::AssetLibrary::create(QStringLiteral("BottomPlayBarAsset")));
    m_bar->setScale(scale);
    // On the design's frame; its art runs on to the screen's edges.
    m_bar->setX(Main::guiFrame().x());

    static const QString kArt[] = { QStringLiteral("ButtonPlay"), QStringLiteral("ButtonDone"), QStringLiteral("ButtonNext") };
    // Indexed by Which, like kArt, so the order of both must match the enum. Done and Next send
    // the same type, so a listener cannot tell them apart.
    static const QString kEvent[] = { ViewEvent::ACTIVITY_SCREEN_BOTTOM_NAV_PLAY, ViewEvent::ACTIVITY_SCREEN_BOTTOM_NAV_DONE,
        ViewEvent::ACTIVITY_SCREEN_BOTTOM_NAV_DONE };
    // Set in the Play pass and kept for the other two, so Play must come first. On a device 320
    // wide, an 80 wide Play button gives 120.
    double x = 0;
    for (int i = Play; i <= Next; ++i) {
        Button& b = m_buttons[static_cast<std::size_t>(i)];
        b.clip = addChild(stage::AssetLibrary::create(kArt[i]));
        b.clip->setName(kArt[i]);
        b.clip->setScale(scale);
        b.clip->setMouseChildren(false);
        // One place for all three, centred by the Play button's width.
        if (i == Play)
            x = (device.width() - b.clip->width()) / 2;
        // The bar's top edge is at 0, so a negative y lifts the buttons over it: at a scale of 2
        // they start at -16.
        b.clip->setPosition(x, -BUTTON_OVERLAP * scale);
        b.clip->setVisible(!b.hidden);
        const QString type = kEvent[i];
        b.tap = b.clip->on(stage::Events::Tap, [this, type](stage::Event&) {
            ViewEvent e(type);
            dispatchEvent(e);
        });
    }
    // Uses the bar's height after scaling and leaves out the buttons' overlap, so the bar's lower
    // edge meets the bottom of the screen.
    setY(device.height() - m_bar->height());
}

void ActivitiesBottomNavigation::hidePlayButton()
{
    hide(Play);
}

void ActivitiesBottomNavigation::hideDoneButton()
{
    hide(Done);
}

void ActivitiesBottomNavigation::hideNextButton()
{
    hide(Next);
}

void ActivitiesBottomNavigation::hide(Which which)
{
    Button& b = m_buttons[which];
    b.hidden = true;
    // Before the build and after dispose() there is no clip, and setting the flag is enough.
    if (b.clip)
        b.clip->setVisible(false);
}

void ActivitiesBottomNavigation::dispose()
{
    endLifecycleHooks();
    for (Button& b : m_buttons) {
        b.tap.reset();
        b.clip.reset();
    }
    removeChildren();
    m_bar.reset();
}
