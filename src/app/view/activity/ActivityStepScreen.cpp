#include "app/view/activity/ActivityStepScreen.h"

#include "app/control/CameraController.h"
#include "app/control/EventController.h"
#include "app/events/ApplicationEvent.h"
#include "app/events/ViewEvent.h"
#include "app/model/DataModel.h"
#include "app/model/data/ApplicationData.h"
#include "app/model/data/events/ScreenEventData.h"
#include "app/util/AppTextUtil.h"
#include "app/util/StringUtils.h"
#include "app/util/TrackingManager.h"
#include "app/util/glidekit/controls/DraggableVerticalContainer.h"
#include "app/view/activity/ActivitiesBottomNavigation.h"
#include "app/view/activity/ActivityCard.h"
#include "app/view/activity/ActivityDivider.h"
#include "app/view/activity/ActivityHeader.h"
#include "app/view/activity/PictureTakeDeleteModule.h"
#include "stage/assets/AssetLibrary.h"
#include "stage/text/TextField.h"

#include <cmath>

namespace {
// The card reaches this far below its lowest part.
constexpr double CARD_BOTTOM_ROOM = 80;
// The scroller ends this far above the bottom of the screen, behind the bar.
constexpr double SCROLLER_BOTTOM_MARGIN = 60;
}

ActivityStepScreen::ActivityStepScreen(std::shared_ptr<ActivityData> data)
    : ScreenBase(DataModel::ACTIVITY_STEPS)
    , _data(std::move(data))
{
    setClassName(QStringLiteral("ActivityStepScreen"));
}

ActivityStepScreen::~ActivityStepScreen() = default;

void ActivityStepScreen::onAdded()
{
    ScreenBase::onAdded();

    m_content = std::make_shared<stage::Sprite>();
    m_content->setName(QStringLiteral("content"));
    m_card = ActivityCard::addTo(*m_content);

    buildHeader(m_card->width());
    buildSteps();
    if (!_data->isApplet)
        buildPhotoArea();
    layoutContent();

    m_scroller = std::make_shared<DraggableVerticalContainer>(DraggableVerticalContainer::Settings {
        .verticalGap = 1, .backgroundOpacity = 0, .dispatchHorizontalSwipeEvents = false, .itemYOffsetTop = px(CONTENT_YPOS) });
    m_scroller->setWidth(deviceSize.width());
    m_scroller->setHeight(deviceSize.height() - px(SCROLLER_BOTTOM_MARGIN));
    m_scroller->addItem(m_content);
    m_scroller->refreshView(true);
    addChild(m_scroller);

    // The bar builds as it goes on the display, which this screen is on.
    m_bottomNavigation = addChild(std::make_shared<ActivitiesBottomNavigation>());
    m_bottomNavigation->hidePlayButton();
    if (_data->isApplet)
        m_bottomNavigation->hideDoneButton();
    else
        m_bottomNavigation->hideNextButton();
    m_barDone = m_bottomNavigation->on(ViewEvent::ACTIVITY_SCREEN_BOTTOM_NAV_DONE, [this](stage::Event&) { onDoneOrNext(); });

    m_userDataUpdated = EventController::getInstance().on(ApplicationEvent::USER_DATA_UPDATED, [this](stage::Event&) { refreshSteps(); });
}

void ActivityStepScreen::buildHeader(double cardWidth)
{
    m_header = m_content->addChild(
        std::make_shared<ActivityHeader>(_data->title, getIconAsset(_data->momentType), ActivityHeader::Options { .step = 2, .cardWidth = cardWidth }));
}

void ActivityStepScreen::buildSteps()
{
    m_stepsColumn = m_content->addChild(std::make_shared<stage::Sprite>());
    m_stepsColumn->setName(QStringLiteral("steps"));
    for (qsizetype i = 0; i < _data->steps.size(); ++i) {
        auto item = m_stepsColumn->addChild(stage::AssetLibrary::create(QStringLiteral("ActivityListItemAsset")));
        item->setScale(appScale);
        item->setMouseEnabled(false);
        item->setMouseChildren(false);
        if (auto label = item->child<stage::TextField>(u"label")) {
            label->setWordWrap(true);
            label->setMultiline(true);
            label->setAutoSize(stage::AutoSize::Left);
        }
        if (auto number = item->child<stage::TextField>(u"numLabel"))
            number->setText(QString::number(i + 1));
        _stepItemContainerRef.push_back(item);
    }
    refreshSteps();
}

void ActivityStepScreen::buildPhotoArea()
{
    m_photoDivider = m_content->addChild(std::make_shared<ActivityDivider>(m_card->width() - 2 * px(PADDING)));
    m_photoDivider->setX(px(PADDING));
    _pictureTakeDeleteModule = m_content->addChild(std::make_shared<PictureTakeDeleteModule>(_data));
    _pictureTakeDeleteModule->setX(px(PADDING));
    m_showCamera = _pictureTakeDeleteModule->on(ViewEvent::SHOW_CAMERA, [this](stage::Event&) { showCamera(); });
    // The module shows the controller's thumbnail itself; once the photos are dropped
    // (the navigation purges them when the run is left) it must not show it any longer.
    m_thumbnailsRemoved = EventController::getInstance().on(
        ViewEvent::CAMERA_THUMBNAILS_REMOVED, [this](stage::Event&) { _pictureTakeDeleteModule->disableDeleteButton(); });
}

void ActivityStepScreen::refreshSteps()
{
    for (std::size_t i = 0; i < _stepItemContainerRef.size(); ++i)
        if (auto label = _stepItemContainerRef[i]->child<stage::TextField>(u"label"))
            label->setHtmlText(AppTextUtil::filterGenderCopy(_data->steps[static_cast<qsizetype>(i)]));
    // Another pronoun can wrap a step onto another line: the steps below it follow.
    if (m_scroller) {
        layoutContent();
        m_scroller->refreshView(false);
    }
}

void ActivityStepScreen::layoutContent()
{
    m_stepsColumn->setPosition(px(PADDING), std::floor(m_header->getBounds(m_content.get()).bottom() + px(PADDING)));
    double top = 0;
    for (const auto& item : _stepItemContainerRef) {
        item->setY(top);
        top = std::ceil(top + item->height() + px(LIST_ITEM_VERTICAL_PADDING));
    }
    double lowest = m_stepsColumn->getBounds(m_content.get()).bottom();
    if (_pictureTakeDeleteModule) {
        m_photoDivider->setY(std::floor(lowest + px(DEVIDER_LINE_PADDING)));
        _pictureTakeDeleteModule->setY(m_photoDivider->y() + m_photoDivider->height() + px(PADDING));
        lowest = _pictureTakeDeleteModule->getBounds(m_content.get()).bottom();
    }
    // The card reaches below its lowest part, which can scroll clear of the bar.
    m_card->setHeight(std::floor(lowest + px(CARD_BOTTOM_ROOM)));
}

void ActivityStepScreen::onDoneOrNext()
{
    TrackingManager::getInstance().track(StringUtils::stripTags(_data->title), DONE_ACTION);
    if (_data->isApplet) {
        // The applet's own screen saves its run.
        ViewEvent next(ViewEvent::SHOW_NEXT_SCREEN, ScreenEventData(DataModel::ACTIVITY_FUNNY_FACE, _data));
        EventController::getInstance().dispatchEvent(next);
        return;
    }
    saveRun();
}

void ActivityStepScreen::saveRun()
{
    // The run counts as done at once, without a memory; the completion screen saves it
    // again under the same run identifier. The photo files are written only with both pictures.
    CameraController& camera = CameraController::getInstance();
    ActivitySave save { .image = camera.getSnapshot(0), .thumbnail = camera.getThumbnail(0) };
    // A save that fails announces nothing, and a later Done listens afresh.
    m_activityDataSaved = EventController::getInstance().on(ApplicationEvent::ACTIVITY_DATA_SAVED, [this](stage::Event&) {
        m_activityDataSaved.reset();
        ViewEvent next(ViewEvent::SHOW_NEXT_SCREEN, ScreenEventData(DataModel::ACTIVITY_COMPLETE, _data));
        EventController::getInstance().dispatchEvent(next);
    });
    DataModel::applicationData->saveActivityData(*_data, std::move(save));
}

void ActivityStepScreen::showCamera()
{
    m_camera.open(*this, _data, { .onPhoto = [this] { onPhotoTaken(); } });
}

void ActivityStepScreen::onPhotoTaken()
{
    // The photo waits with the camera controller for the completion screen, which saves
    // it; shown here too in case the parent comes back before the run is left.
    _pictureTakeDeleteModule->getPicture();
    layoutContent();
    m_scroller->refreshView(false);
    ViewEvent next(ViewEvent::SHOW_NEXT_SCREEN, ScreenEventData(DataModel::ACTIVITY_COMPLETE, _data));
    EventController::getInstance().dispatchEvent(next);
}

void ActivityStepScreen::transitionComplete()
{
    m_camera.transitionComplete();
}

void ActivityStepScreen::transitionStart()
{
    m_camera.transitionStart();
}

void ActivityStepScreen::dispose()
{
    m_camera.close();
    m_showCamera.reset();
    m_thumbnailsRemoved.reset();
    if (_pictureTakeDeleteModule)
        _pictureTakeDeleteModule->dispose();
    m_userDataUpdated.reset();
    m_activityDataSaved.reset();
    m_barDone.reset();
    if (m_bottomNavigation)
        m_bottomNavigation->dispose();
    if (m_scroller)
        m_scroller->dispose();
    if (m_header)
        m_header->dispose();
    if (m_stepsColumn)
        m_stepsColumn->removeChildren();
    if (m_content)
        m_content->removeChildren();
    removeChildren();
    _stepItemContainerRef.clear();
    m_content.reset();
    m_card.reset();
    m_header.reset();
    m_stepsColumn.reset();
    m_photoDivider.reset();
    _pictureTakeDeleteModule.reset();
    m_scroller.reset();
    m_bottomNavigation.reset();
}
