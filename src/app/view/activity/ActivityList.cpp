/*
 * Fills a single content sprite with the icon, the header line, one bubble per activity and a
 * transparent margin, and hands it to the scroller. onAdded subscribes to user data saves and
 * calls buildList; each later save runs takeListApart, fetches the activities anew and calls
 * buildList again. A tap carries only an index into _activites, so the bubbles, their tap
 * subscriptions and that list must change together. Navigation goes out as an event through the
 * EventController; this screen opens nothing itself.
 */
#include "app/view/activity/ActivityList.h"

#include "app/control/EventController.h"
#include "app/events/ApplicationEvent.h"
#include "app/events/ViewEvent.h"
#include "app/model/DataModel.h"
#include "app/model/data/activity/MomentType.h"
#include "app/model/data/events/ScreenEventData.h"
#include "app/util/Stylesheet.h"
#include "app/util/TextfieldFactory.h"
#include "app/util/glidekit/controls/DraggableVerticalContainer.h"
#include "app/view/activity/ActivityEntry.h"
#include "stage/assets/AssetLibrary.h"
#include "stage/display/Shape.h"

#include <cmath>

namespace {
// Design pixels.
constexpr double ICON_POSITION = 20;
constexpr double HEADER_GAP = 14;
constexpr double ENTRY_GAP = 5;
constexpr double LIST_TOP = 80;

// An unknown or empty moment falls back to the any-time art, so the layout still has an icon to
// measure, while headerCopy returns no text for it.
QString iconArt(const QString& momentType)
{
    if (momentType == MomentType::PLAY_TIME)
        return QStringLiteral("activityList/PlayTimeAsset");
    if (momentType == MomentType::BATH_TIME)
        return QStringLiteral("activityList/BathTimeAsset");
    if (momentType == MomentType::FRESH_AIR)
        return QStringLiteral("activityList/FreshAirAsset");
    if (momentType == MomentType::QUIET_TIME)
        return QStringLiteral("activityList/QuietTimeAsset");
    return QStringLiteral("activityList/AnyTimeAsset");
}
}

// Only stores its inputs. The display tree waits for onAdded, so the built parts are null until
// then.
ActivityList::ActivityList(ActivityDataList activities, QString momentType)
    : ScreenBase(DataModel::ACTIVITY_LIST)
    , _momentType(std::move(momentType))
    , _activites(std::move(activities))
{
    setClassName(QStringLiteral("ActivityList"));
}

ActivityList::~ActivityList() = default;

QString ActivityList::headerCopy(const QString& momentType)
{
    if (momentType == MomentType::PLAY_TIME)
        return QStringLiteral("It\u2019s play time!");
    if (momentType == MomentType::BATH_TIME)
        return QStringLiteral("It\u2019s bath time!");
    if (momentType == MomentType::FRESH_AIR)
        return QStringLiteral("Go outside!");
    if (momentType == MomentType::QUIET_TIME)
        return QStringLiteral("It\u2019s quiet time.");
    return {};
}

void ActivityList::onAdded()
{
    ScreenBase::onAdded();
    // The handler captures this, so the subscription is kept as a member and dispose ends it.
    m_userDataSaved = EventController::getInstance().on(ApplicationEvent::USER_DATA_SAVED, [this](stage::Event&) { onUserDataSaved(); });
    buildList();
}

void ActivityList::buildList()
{
    m_content = std::make_shared<stage::Sprite>();
    m_content->setName(QStringLiteral("content"));
    // The column stands on the design's frame; the scroller spans the screen.
    m_content->setX(m_guiFrame.x());

    m_icon = m_content->addChild(stage::AssetLibrary::create(iconArt(_momentType)));
    // The scale is set before the icon is measured, because the header line and the first bubble
    // are placed from its scaled width and height.
    m_icon->setScale(appScale);
    m_icon->setPosition(ICON_POSITION * appScale, ICON_POSITION * appScale);
    m_icon->setMouseEnabled(false);
    m_icon->setMouseChildren(false);

    const QString header = QStringLiteral("<p class=\"activityListHeader\">%1</p>").arg(headerCopy(_momentType));
    m_headerLine = m_content->addChild(TextfieldFactory::createHtmlTextField(header, DataModel::styleSheet, { .width = 400 * appScale }));
    m_headerLine->setName(QStringLiteral("title"));
    m_headerLine->setMouseEnabled(false);
    m_headerLine->setPosition(m_icon->x() + m_icon->width() + HEADER_GAP * appScale,
        std::floor((m_icon->y() + m_icon->height() - m_headerLine->height()) / 2));

    double y = m_icon->y() + m_icon->height() + HEADER_GAP * appScale;
    for (std::size_t i = 0; i < _activites.size(); ++i) {
        auto bubble = m_content->addChild(ActivityEntry::create(QStringLiteral("ActivityBubbleAsset"), *_activites[i]));
        bubble->setPosition(ICON_POSITION * appScale, y);
        // Bubbles may differ in height, so each one is placed from the measured end of the one
        // before. At scale 2, a bubble at y 100 that is 90 high puts the next at 100 + 90 + 10 =
        // 200.
        y = bubble->y() + bubble->height() + ENTRY_GAP * appScale;
        // Captures the index, not the record. It stays valid because the taps are cleared before
        // _activites is replaced.
        m_entryTaps.push_back(bubble->on(stage::Events::Tap, [this, i](stage::Event&) { onEntryTap(i); }));
        _activitiesRef.push_back(bubble);
    }
    if (!_activitiesRef.empty()) {
        // Room for the last bubble to scroll clear of the screen's bottom edge.
        const auto& last = _activitiesRef.back();
        // The fill has zero opacity: the shape exists only to make the content taller, by 3 * 14 =
        // 42 design pixels. An empty list has no last bubble to hang it from and gets none.
        auto margin = m_content->addChild(std::make_shared<stage::Shape>());
        margin->graphics().beginFill(0xFFFFFF, 0);
        margin->graphics().drawRect(0, 0, last->width(), 3 * HEADER_GAP * appScale);
        margin->graphics().endFill();
        margin->setPosition(last->x(), last->y() + last->height());
    }

    m_scroller = std::make_shared<DraggableVerticalContainer>(DraggableVerticalContainer::Settings { .verticalGap = 1, .backgroundOpacity = 0 });
    m_scroller->setName(QStringLiteral("scroller"));
    m_scroller->setY(LIST_TOP * appScale);
    m_scroller->setWidth(deviceSize.width());
    // Shortened by the same amount the scroller is moved down, so it ends at the screen's bottom
    // edge: at scale 2 on a screen 1000 high it starts at 160 and is 840 high.
    m_scroller->setHeight(deviceSize.height() - LIST_TOP * appScale);
    m_scroller->addItem(m_content);
    addChild(m_scroller);
    m_scroller->refreshView(true);
}

void ActivityList::onEntryTap(std::size_t index)
{
    // The release that ends a drag over the list opens nothing.
    if (!m_scroller || m_scroller->isDragging() || index >= _activites.size())
        return;
    // A reference to the list's shared record: the new identifier is written before the event is
    // built, so the event carries the record with it already set.
    const std::shared_ptr<ActivityData>& activity = _activites[index];
    activity->sessionId = DataModel::newSessionId();
    ViewEvent next(ViewEvent::SHOW_NEXT_SCREEN, ScreenEventData(DataModel::ACTIVITY_DESCRIPTION, activity));
    EventController::getInstance().dispatchEvent(next);
}

void ActivityList::onUserDataSaved()
{
    // A new birthday can change the age group: the list follows it, from the top.
    takeListApart();
    // Replaced only after the old taps are gone, since their indexes refer to the old list. The
    // moment itself stays the same.
    _activites = DataModel::activitiesForMoment(_momentType);
    buildList();
}

void ActivityList::takeListApart()
{
    // Taps go first, so that no handler is left while the bubbles are removed. The scroller is
    // emptied and disposed before it leaves the display, and the pointers are dropped last. The
    // null checks let this run before anything is built, or twice. _activites is left alone.
    m_entryTaps.clear();
    if (m_content)
        m_content->removeChildren();
    if (m_scroller) {
        m_scroller->removeItems();
        m_scroller->dispose();
        removeChild(m_scroller.get());
    }
    _activitiesRef.clear();
    m_icon.reset();
    m_headerLine.reset();
    m_content.reset();
    m_scroller.reset();
}

void ActivityList::dispose()
{
    endLifecycleHooks();
    // Ended before the list is taken apart, so that a later save cannot build it again on a
    // disposed screen.
    m_userDataSaved.reset();
    takeListApart();
}
