/*
 * Builds a scrolling catalogue with three panes stacked in one place, shows one of them and opens
 * the activity the user taps. onAdded works from measured sizes, so its order matters: header,
 * panes, tabs, card height, then the scroller around the finished content. buildPane and
 * addSection fill a pane and record in m_entryData which activity a bubble stands for; onTap looks
 * the tapped object up there. The tab bar reports a choice as an event carrying an index, which
 * showPane turns into a cross-fade. dispose cuts the listeners before it takes the panes apart.
 */
#include "app/view/activity/ActivityAllScreen.h"

#include "app/control/EventController.h"
#include "app/events/ViewEvent.h"
#include "app/model/data/activity/MomentType.h"
#include "app/model/data/events/ScreenEventData.h"
#include "app/util/Stylesheet.h"
#include "app/util/TextfieldFactory.h"
#include "app/util/UtilFunc.h"
#include "app/util/glidekit/controls/DraggableVerticalContainer.h"
#include "app/view/activity/ActivityCard.h"
#include "app/view/activity/ActivityEntry.h"
#include "app/view/activity/AllActivityTabButton.h"
#include "stage/assets/AssetLibrary.h"
#include "stage/text/TextField.h"
#include "stage/tween/Tween.h"
#include "stage/tween/TweenEngine.h"

#include <algorithm>
#include <cmath>

namespace {
// Design pixels: the room for the tabs between the header and the card.
constexpr double TAB_ROOM = 35;
constexpr double ENTRY_GAP = 5;
}

ActivityAllScreen::ActivityAllScreen(std::shared_ptr<const ActivityGroups> zeroToThreeMonthsActivities,
    std::shared_ptr<const ActivityGroups> threeToSixMonthsActivities, std::shared_ptr<const ActivityGroups> sixToTwelveMonthsActivities)
    : ScreenBase(DataModel::ACTIVITY_ALL)
    , m_ageGroups { std::move(zeroToThreeMonthsActivities), std::move(threeToSixMonthsActivities), std::move(sixToTwelveMonthsActivities) }
{
    setClassName(QStringLiteral("ActivityAllScreen"));
}

ActivityAllScreen::~ActivityAllScreen() = default;

void ActivityAllScreen::onAdded()
{
    ScreenBase::onAdded();
    const double s = appScale;

    m_content = std::make_shared<stage::Sprite>();
    m_content->setName(QStringLiteral("content"));
    // Centred on the screen, as wide as the frame less the margins.
    m_card = ActivityCard::addTo(*m_content);
    m_card->setName(QStringLiteral("card"));
    // The card is a backdrop: with the mouse off it cannot become the target of a tap.
    m_card->setMouseEnabled(false);

    buildHeader();
    const double headerBottom = m_header->y() + m_header->height();
    // The pane starts 45 design pixels below the header and the card 49, so the pane's origin lies
    // 4 above the card's edge. addSection leaves 14 above a heading, which puts the first heading
    // 10 inside the card.
    const double paneTop = headerBottom + (PADDING + TAB_ROOM) * s;
    double tallestPaneBottom = 0;
    for (const auto& groups : m_ageGroups) {
        // A null group is treated as an empty one, so its tab still shows the moment headings with
        // nothing under them. The card must exist by now, as addSection centres the headings by
        // its width.
        auto pane = buildPane(groups ? *groups : ActivityGroups {}, paneTop);
        // The bounds are in the pane's own coordinates; adding its y turns them into the
        // content's, where the card is placed.
        tallestPaneBottom = std::max(tallestPaneBottom, pane->y() + pane->getBounds(pane.get()).bottom());
        pane->setVisible(false);
        m_panes.push_back(std::move(pane));
    }
    // A negative index leaves the three panes hidden until a tab is chosen.
    if (const int shown = AllActivityTabButton::tabIndex(DataModel::ageGroup); shown >= 0)
        m_panes[shown]->setVisible(true);

    // It has selected the baby's tab already; from now on its choices switch the panes.
    m_tabBar = m_content->addChild(std::make_shared<AllActivityTabButton>());
    m_tabBar->setName(QStringLiteral("tabBar"));
    // The pointer form of any_cast gives null for a payload that is not an int, so such an event
    // is ignored instead of throwing.
    m_tabClicked = m_tabBar->on<ViewEvent>(ViewEvent::ALL_ACTIVITY_TAB_BUTTON_CLICKED, [this](ViewEvent& e) {
        if (const int* index = std::any_cast<int>(&e.data))
            showPane(*index);
    });

    // The card fits the tallest pane, whichever shows.
    m_card->setY(headerBottom + (HEADER_PADDING + TAB_ROOM) * s);
    // The header's height cancels out: the card's y is that height plus 14 + 14 + 35 = 63 design
    // pixels, so its lower edge lies at tallestPaneBottom plus 63 + 60 = 123 design pixels.
    m_card->setHeight(tallestPaneBottom - m_header->height() + BACKGROUND_PADDING * s);
    // The tabs stand on the card's upper edge, at its right.
    m_tabBar->setPosition(m_card->x() + m_card->width() - PADDING * s - m_tabBar->width(), m_card->y() - m_tabBar->height());

    m_scroller = std::make_shared<DraggableVerticalContainer>(DraggableVerticalContainer::Settings { .verticalGap = 1, .backgroundOpacity = 0 });
    m_scroller->setName(QStringLiteral("scroller"));
    m_scroller->setY(CONTENT_YPOS * s);
    m_scroller->setWidth(deviceSize.width());
    // Down to the screen's bottom edge, as the activity list's.
    m_scroller->setHeight(deviceSize.height() - CONTENT_YPOS * s);
    // The content goes in fully laid out, so one refresh against its final height is enough.
    m_scroller->addItem(m_content);
    addChild(m_scroller);
    m_scroller->refreshView(true);

    // One listener on the screen serves the bubbles of the three panes; the event's target tells
    // which was tapped.
    m_tap = on(stage::Events::Tap, [this](stage::Event& e) { onTap(e); });
}

void ActivityAllScreen::buildHeader()
{
    const double s = appScale;
    m_header = m_content->addChild(std::make_shared<stage::Sprite>());
    m_header->setName(QStringLiteral("header"));
    m_header->setPosition(PADDING * s, HEADER_PADDING * s);
    m_header->setMouseChildren(false);

    m_icon = m_header->addChild(stage::AssetLibrary::create(QStringLiteral("activityList/AnyTimeAsset")));
    m_icon->setScale(s);
    m_headerLine = m_header->addChild(TextfieldFactory::createHtmlTextField(
        QStringLiteral("<p class=\"activityListHeader\">all activities</p>"), DataModel::styleSheet, { .width = 400 * s }));
    m_headerLine->setName(QStringLiteral("title"));
    // Tucks the title 2 design pixels into the icon and sets it 2.5 below the icon's middle line,
    // at whole pixels. With an icon 50 high, a title 30 high and a scale of 1, y is floor(25 / 2)
    // = 12.
    m_headerLine->setPosition(std::floor(m_icon->width() - 2 * s), std::floor((m_icon->height() - m_headerLine->height() + 5 * s) / 2));
}

std::shared_ptr<stage::Sprite> ActivityAllScreen::buildPane(const ActivityGroups& groups, double top)
{
    auto pane = m_content->addChild(std::make_shared<stage::Sprite>());
    // The caller appends the pane after this returns, so the count so far is the new pane's index:
    // pane0, pane1, pane2.
    pane->setName(QStringLiteral("pane%1").arg(m_panes.size()));
    pane->setY(top);
    double sectionTop = 0;
    const ActivityDataList none;
    const QStringList& moments = MomentType::groupOrder();
    for (qsizetype moment = 0; moment < moments.size(); ++moment) {
        // A group with fewer lists than there are moments gets empty sections for the rest, so the
        // headings are the same on each pane.
        const ActivityDataList& activities = moment < static_cast<qsizetype>(groups.size()) ? groups[moment] : none;
        sectionTop = addSection(*pane, moments[moment], activities, sectionTop) + DEVIDER_PADDING * appScale;
    }
    return pane;
}

// Stacks downwards and returns the bottom of the last bubble, or of the heading when the list is
// empty. At scale 1 with top 0, a heading 20 high stands at 14 and ends at 34; bubbles 40 high
// then stand at 48 and 93, and the result is 133. buildPane adds 14, so the next section starts at
// 147.
double ActivityAllScreen::addSection(stage::Sprite& pane, const QString& name, const ActivityDataList& activities, double top)
{
    const double s = appScale;
    auto header = pane.addChild(stage::AssetLibrary::create(QStringLiteral("ActivityMomentTypeHeaderAsset")));
    header->setScale(s);
    header->setMouseEnabled(false);
    header->setMouseChildren(false);
    header->child<stage::TextField>(u"label")->setText(name);
    header->setPosition((m_card->width() - header->width()) / 2, top + HEADER_PADDING * s);

    double bottom = header->y() + header->height();
    double y = bottom + HEADER_PADDING * s;
    for (const auto& activity : activities) {
        auto bubble = pane.addChild(ActivityEntry::create(QStringLiteral("AllActivityBubbleAsset"), *activity));
        bubble->setPosition(header->x(), y);
        bottom = bubble->y() + bubble->height();
        y = bottom + ENTRY_GAP * s;
        // The key is the bubble's bare address, which means something only while the pane holds
        // the bubble; dispose therefore clears the map together with the panes.
        m_entryData.emplace(bubble.get(), activity);
    }
    return bottom;
}

// Matches the registered object itself, so a heading or a tab is not found and gives null.
std::shared_ptr<ActivityData> ActivityAllScreen::entryData(const stage::DisplayObject& bubble) const
{
    const auto entry = m_entryData.find(&bubble);
    return entry == m_entryData.end() ? nullptr : entry->second;
}

void ActivityAllScreen::onTap(stage::Event& event)
{
    // The release that ends a drag over the card opens nothing.
    if (!m_scroller || m_scroller->isDragging())
        return;
    const auto* target = dynamic_cast<const stage::DisplayObject*>(event.target());
    const auto activity = target ? entryData(*target) : nullptr;
    if (!activity)
        return;
    // The id is written into the shared activity data, so other holders of the pointer see it too.
    // It is set before the event goes out, so the description screen receives data that already
    // carries it.
    activity->sessionId = DataModel::newSessionId();
    ViewEvent next(ViewEvent::SHOW_NEXT_SCREEN, ScreenEventData(DataModel::ACTIVITY_DESCRIPTION, activity));
    EventController::getInstance().dispatchEvent(next);
}

void ActivityAllScreen::showPane(int index)
{
    // Covers an empty m_panes as well, where no index is in range.
    if (index < 0 || index >= static_cast<int>(m_panes.size()))
        return;
    for (int i = 0; i < static_cast<int>(m_panes.size()); ++i) {
        const auto& pane = m_panes[i];
        // Only the pane coming in takes taps: one fading out lets them through to it.
        pane->setMouseEnabled(i == index);
        pane->setMouseChildren(i == index);
        if (i == index) {
            // Starting from transparent applies to a pane that already shows, too: choosing the
            // current tab fades it in afresh.
            pane->setAlpha(0);
            pane->setVisible(true);
            stage::Tween::to(pane, PANE_FADE_DURATION, { { QStringLiteral("alpha"), 1.0 } }, stage::Ease::quadOut);
        } else {
            // The faded pane is also hidden at the end. The callback holds it weakly, so the tween
            // does not keep a dropped pane alive.
            stage::Tween::to(pane, PANE_FADE_DURATION, { { QStringLiteral("alpha"), 0.0 } }, stage::Ease::quadOut,
                { .onComplete = [weak = std::weak_ptr(pane)] {
                    if (const auto faded = weak.lock())
                        faded->setVisible(false);
                } });
        }
    }
}

void ActivityAllScreen::dispose()
{
    endLifecycleHooks();
    // The listeners go first, so that no tap or tab choice reaches panes that are being taken
    // apart.
    m_tap.reset();
    m_tabClicked.reset();
    if (m_tabBar)
        m_tabBar->dispose();
    if (m_scroller) {
        m_scroller->removeItems();
        m_scroller->dispose();
        removeChild(m_scroller.get());
    }
    if (m_content)
        m_content->removeChildren();
    if (m_header)
        m_header->removeChildren();
    for (const auto& pane : m_panes) {
        // Stops a fade still under way before the pane loses its children.
        stage::TweenEngine::killTweensOf(pane.get());
        UtilFunc::removeAllChildsDeep(*pane);
    }
    m_entryData.clear();
    m_panes.clear();
    m_tabBar.reset();
    m_scroller.reset();
    m_content.reset();
    m_card.reset();
    m_header.reset();
    m_icon.reset();
    m_headerLine.reset();
}
