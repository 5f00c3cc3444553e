/*
 * Builds a scrolling card that introduces one activity, with a foldable panel at its foot and a
 * bar whose play event opens the activity's steps. The card is laid out from top to bottom: each
 * block is measured once its text is in place, and its lower edge sets where the next one starts,
 * so the build order matters. The learn panel is built at full height and cut off by a mask;
 * folding and unfolding animate the mask and the card's background together, then have the
 * scroller measure again. Teardown happens in dispose, which ends taps and tweens before it takes
 * the display tree apart.
 */
#include "app/view/activity/ActivityDescriptionScreen.h"

#include "app/control/ViewRequests.h"
#include "app/events/ViewEvent.h"
#include "app/model/DataModel.h"
#include "app/util/AppTextUtil.h"
#include "app/util/StringUtils.h"
#include "app/util/Stylesheet.h"
#include "app/util/TextfieldFactory.h"
#include "app/util/TrackingManager.h"
#include "app/util/UtilFunc.h"
#include "app/util/glidekit/controls/DraggableVerticalContainer.h"
#include "app/view/activity/ActivitiesBottomNavigation.h"
#include "app/view/activity/ActivityCarouselIndicator.h"
#include "app/view/activity/ActivityDivider.h"
#include "app/view/activity/ActivityHeader.h"
#include "stage/assets/AssetLibrary.h"
#include "stage/tween/Tween.h"
#include "stage/tween/TweenEngine.h"

#include <cmath>

namespace {
// The card's width is the frame's less this, in design pixels.
constexpr double CARD_MARGIN = 38;
// The unfolded mask shows this many screen pixels below the panel.
constexpr double LEARN_MASK_UNFOLDED_MARGIN = 40;
// The bottom bar's strip, in design pixels.
constexpr double BOTTOM_BAR_HEIGHT = 70;


// Measures in the caller's space, whatever the object's own parent or offset. Passing the card's
// content makes the result usable as the y of another child of that content.
double bottomIn(const stage::DisplayObject& object, const stage::DisplayObject& space)
{
    return object.getBounds(&space).bottom();
}
}

// A null activity is replaced by an empty one, so the rest of the class reads _data without
// checking it.
ActivityDescriptionScreen::ActivityDescriptionScreen(std::shared_ptr<ActivityData> data)
    : ScreenBase(DataModel::ACTIVITY_DESCRIPTION)
    , _data(data ? std::move(data) : std::make_shared<ActivityData>())
{
    setClassName(QStringLiteral("ActivityDescriptionScreen"));
}

ActivityDescriptionScreen::~ActivityDescriptionScreen() = default;

void ActivityDescriptionScreen::onAdded()
{
    ScreenBase::onAdded();
    const double s = appScale;

    m_content = std::make_shared<stage::Sprite>();
    m_content->setName(QStringLiteral("content"));
    m_background = m_content->addChild(stage::AssetLibrary::create(QStringLiteral("ActivityContentBgAsset")));
    m_background->setName(QStringLiteral("background"));
    m_background->setMouseEnabled(false);
    m_background->setScale(s);
    // As wide as the frame less the margins: on a 3:5 screen the device's width less 38.
    const double cardWidth = m_guiFrame.width() - CARD_MARGIN * s;
    m_background->setWidth(cardWidth);
    // Has to be set before the blocks are built: their text wraps to this width, and the dividers
    // and the learn panel are drawn to it.
    _contentWidth = cardWidth - 2 * PADDING * s;
    // Centres the card on the device. With frame and device both 480 wide and a scale of 1, the
    // card is 442 wide and starts at x 19.
    m_content->setX((deviceSize.width() - cardWidth) / 2);

    auto header = buildHeader();
    auto description = buildDescriptionBlock(std::floor(bottomIn(*header, *m_content) + PADDING * s));
    auto facts = buildFactsBlock(bottomIn(*description, *m_content) + PADDING * s);
    buildLearnPanel(bottomIn(*facts, *m_content) + PADDING * s);

    // Measured from the mask's lower edge, not the panel's, because the panel is taller than what
    // shows while folded. The result is rounded down, 720.6 to 720, and kept as the height the
    // card returns to on folding.
    _backgroundHeight = std::floor(m_learnMask->y() + m_learnMask->height() + BACKGROUND_PADDING * s);
    m_background->setHeight(_backgroundHeight);

    m_scroller = std::make_shared<DraggableVerticalContainer>(DraggableVerticalContainer::Settings {
        .verticalGap = 1,
        .backgroundOpacity = 0,
        .dispatchHorizontalSwipeEvents = false,
        .itemYOffsetTop = CONTENT_YPOS * s,
        // The card's end scrolls clear of the bottom bar, so the folded panel shows whole.
        .itemYOffsetBottom = BOTTOM_BAR_HEIGHT * s });
    m_scroller->setName(QStringLiteral("scroller"));
    m_scroller->setWidth(deviceSize.width());
    m_scroller->setHeight(deviceSize.height());
    m_scroller->addItem(m_content);
    addChild(m_scroller);
    m_scroller->refreshView(true);

    // The bar builds itself as it goes on the display, which this screen is on.
    m_bottomNavigation = addChild(std::make_shared<ActivitiesBottomNavigation>());
    m_bottomNavigation->hideDoneButton();
    m_bottomNavigation->hideNextButton();
    // The handler holds a bare this, so the subscription is kept in m_play and dropped in dispose.
    m_play = m_bottomNavigation->on(ViewEvent::ACTIVITY_SCREEN_BOTTOM_NAV_PLAY, [this](stage::Event&) { onPlay(); });
}

// Reads the background's width, so the background must be sized first. The icon, title and
// indicator kept here belong to the header; the returned header is what the next block is measured
// from.
std::shared_ptr<stage::Sprite> ActivityDescriptionScreen::buildHeader()
{
    auto header = m_content->addChild(std::make_shared<ActivityHeader>(_data->title, getIconAsset(_data->momentType),
        ActivityHeader::Options { .step = 1, .cardWidth = m_background->width(), .lowerThreeLineTitle = true }));
    m_icon = header->icon();
    m_title = header->title();
    m_indicator = header->indicator();
    return header;
}

std::shared_ptr<stage::Sprite> ActivityDescriptionScreen::buildDescriptionBlock(double top)
{
    auto block = m_content->addChild(std::make_shared<stage::Sprite>());
    block->setName(QStringLiteral("description"));
    block->setPosition(PADDING * appScale, top);
    m_description = block->addChild(makeText(AppTextUtil::filterGenderCopy(_data->description), _contentWidth));
    auto divider = block->addChild(makeDivider());
    // The divider's y counts from the block's own top, where the text starts, so the text's
    // wrapped height alone places it.
    divider->setY(m_description->height() + DEVIDER_LINE_PADDING * appScale);
    return block;
}

std::shared_ptr<stage::Sprite> ActivityDescriptionScreen::buildFactsBlock(double top)
{
    auto block = m_content->addChild(std::make_shared<stage::Sprite>());
    block->setName(QStringLiteral("facts"));
    block->setPosition(PADDING * appScale, top);
    m_fact = block->addChild(makeText(AppTextUtil::filterGenderCopy(_data->fact), _contentWidth));
    // Label and skills share one field, so the skills run on from the label and wrap beneath it as
    // one paragraph.
    m_skills = block->addChild(makeText(QStringLiteral("<span class=\"activityDescSkillsBody\">Skills: </span>") + _data->skills, _contentWidth));
    m_skills->setY(m_fact->height() + PADDING * appScale);
    return block;
}

void ActivityDescriptionScreen::buildLearnPanel(double top)
{
    const double s = appScale;
    m_learnContainer = m_content->addChild(std::make_shared<stage::Sprite>());
    m_learnContainer->setName(QStringLiteral("learnContainer"));
    m_learnContainer->setPosition(PADDING * s, top);
    m_learnContainer->addChild(makeDivider());

    // Both arrows are made now, but just the down arrow is added, as the panel starts folded.
    // Folding and unfolding swap them, and the members keep the absent one alive.
    m_downArrow = stage::AssetLibrary::create(QStringLiteral("DownArrowAsset"));
    m_downArrow->setScale(s);
    m_upArrow = stage::AssetLibrary::create(QStringLiteral("UpArrowAsset"));
    m_upArrow->setScale(s);
    // The text keeps clear of the column the marks stand in, near the panel's right edge.
    const double textRight = _contentWidth - LEARN_TF_PADDING * s;
    const double markX = textRight - m_downArrow->width();
    // The text's width is what remains left of the marks. If the content were 400 wide, each
    // padding 10 and the arrow 30, the marks would stand at 360 and the text would run from 10 to
    // 350.
    m_learn = m_learnContainer->addChild(makeText(AppTextUtil::filterGenderCopy(_data->learn), markX - PADDING * s - LEARN_TF_PADDING * s));
    m_learn->setPosition(LEARN_TF_PADDING * s, LEARN_TF_PADDING * s);

    m_learnMoreButton = m_learnContainer->addChild(stage::AssetLibrary::create(QStringLiteral("ActivityLearnMoreBtn")));
    m_learnMoreButton->setScale(s);
    // Makes a tap on any inner part of the button report the button itself as its target, which
    // onLearnContainerTap compares against.
    m_learnMoreButton->setMouseChildren(false);
    m_learnMoreButton->setPosition(PADDING * s, m_learn->y() + m_learn->height());

    m_learnContainer->addChild(m_downArrow);
    m_downArrow->setPosition(markX, HEADER_PADDING * s);
    m_upArrow->setPosition(markX, HEADER_PADDING * s);

    // Under the panel's parts, as high as they reach; it takes the taps between them.
    const double panelHeight = m_learnContainer->getBounds(m_learnContainer.get()).bottom();
    m_learnContainer->graphics().beginFill(LEARN_BACKGROUND_COLOR);
    m_learnContainer->graphics().drawRect(0, 0, _contentWidth, panelHeight);
    m_learnContainer->graphics().endFill();

    // Folded, only the panel's top shows.
    m_learnMask = m_content->addChild(std::make_shared<stage::Shape>());
    // The mask is the panel's sibling, not its child, so it lines up because the panel's position
    // is copied below. Code that moves the panel must move the mask too.
    m_learnMask->setName(QStringLiteral("learnMask"));
    m_learnMask->graphics().beginFill(0x000000);
    m_learnMask->graphics().drawRect(0, 0, _contentWidth, LEARN_MASK_INIT_HEIGHT * s);
    m_learnMask->graphics().endFill();
    m_learnMask->setPosition(m_learnContainer->x(), m_learnContainer->y());
    m_learnContainer->setMask(m_learnMask);

    m_learnTap = m_learnContainer->on(stage::Events::Tap, [this](stage::Event& e) { onLearnContainerTap(e); });
}

std::shared_ptr<stage::TextField> ActivityDescriptionScreen::makeText(const QString& markup, double width) const
{
    auto field = TextfieldFactory::createHtmlTextField(markup, DataModel::styleSheet, { .width = width });
    // Links in the catalogue's copy lead nowhere here.
    field->setMouseEnabled(false);
    return field;
}

std::shared_ptr<stage::Shape> ActivityDescriptionScreen::makeDivider() const
{
    return std::make_shared<ActivityDivider>(_contentWidth);
}

// Handles taps for the whole panel: the target tells the button, which opens the web page, from
// the rest, which toggles the fold. After dispose the scroller is null and the tap is ignored.
void ActivityDescriptionScreen::onLearnContainerTap(const stage::Event& e)
{
    // The release that ends a drag over the panel neither folds nor unfolds it.
    if (!m_scroller || m_scroller->isDragging())
        return;
    if (e.target() == m_learnMoreButton.get()) {
        TrackingManager::getInstance().track(trackingCategory(), QStringLiteral("Learn About Nurtola"));
        ViewRequests::showScreen(DataModel::WEB_SCREEN, DataModel::APP_LANDING_PAGE());
        return;
    }
    if (_isLearnContainerOpened)
        foldLearnContainer();
    else
        unfoldLearnContainer();
}

void ActivityDescriptionScreen::unfoldLearnContainer()
{
    // Set as the movement starts, not when it ends, so a second tap halfway through turns the
    // panel back.
    _isLearnContainerOpened = true;
    m_learnContainer->removeChild(m_downArrow.get());
    m_learnContainer->addChild(m_upArrow);
    // The card reaches well below the whole panel, so that its button clears the bottom bar.
    const double unfolded = std::floor(m_learnContainer->y() + m_learnContainer->height() + 4 * BACKGROUND_PADDING * appScale);
    // The mask's margin is not scaled: a panel 500 pixels high gets a mask of 540 at any appScale,
    // while the extra room under the card grows with the scale.
    animateLearnContainer(unfolded, m_learnContainer->height() + LEARN_MASK_UNFOLDED_MARGIN);
}

void ActivityDescriptionScreen::foldLearnContainer()
{
    _isLearnContainerOpened = false;
    m_learnContainer->removeChild(m_upArrow.get());
    m_learnContainer->addChild(m_downArrow);
    // Goes back to the height recorded in onAdded instead of measuring again, since the panel's
    // own height is still the unfolded one.
    animateLearnContainer(_backgroundHeight, LEARN_MASK_INIT_HEIGHT * appScale);
}

void ActivityDescriptionScreen::animateLearnContainer(double backgroundHeight, double maskHeight)
{
    // A tap while it moves starts from wherever the card and the mask are.
    stage::Tween::to(m_background, LEARN_ANIMATION_DURATION, { { QStringLiteral("height"), backgroundHeight } }, stage::Ease::quadInOut);
    // The tween may finish after the screen has gone, so its callback tests this weak pointer
    // before touching any member. The scroller test beside it covers a screen that is still alive
    // but already disposed.
    std::weak_ptr<stage::DisplayObject> self = weak_from_this();
    // The callback hangs on the mask's tween alone. Both tweens have the same duration, so one
    // refresh at the end serves for both.
    stage::Tween::to(m_learnMask, LEARN_ANIMATION_DURATION, { { QStringLiteral("height"), maskHeight } }, stage::Ease::quadInOut,
        { .onComplete = [this, self] {
            // The list scrolls as far as the card now reaches, from where it is.
            if (self.lock() && m_scroller)
                m_scroller->refreshView(false);
        } });
}

void ActivityDescriptionScreen::onPlay()
{
    TrackingManager::getInstance().track(trackingCategory(), QStringLiteral("Play"));
    // Hands on the same shared activity object, not a copy, so the steps screen works with the
    // data shown here.
    ViewRequests::showScreen(DataModel::ACTIVITY_STEPS, _data);
}

QString ActivityDescriptionScreen::trackingCategory() const
{
    // The title may carry markup, so tracking gets its plain words: a title wrapped in bold tags
    // is reported without them.
    return StringUtils::stripTags(_data->title);
}

void ActivityDescriptionScreen::dispose()
{
    endLifecycleHooks();
    // Subscriptions and tweens go first, so that no tap or animation step reaches parts that are
    // being taken down below.
    m_learnTap.reset();
    m_play.reset();
    stage::TweenEngine::killTweensOf(m_background.get());
    stage::TweenEngine::killTweensOf(m_learnMask.get());
    if (m_bottomNavigation) {
        m_bottomNavigation->dispose();
        removeChild(m_bottomNavigation.get());
    }
    if (m_indicator)
        m_indicator->dispose();
    // Unlinks the panel from its mask while both still exist, before the tree that holds them is
    // emptied.
    if (m_learnContainer)
        m_learnContainer->setMask(nullptr);
    if (m_scroller) {
        // Takes the card out before the scroller is disposed; the card's own children are then
        // removed separately below.
        m_scroller->removeItems();
        m_scroller->dispose();
        removeChild(m_scroller.get());
    }
    if (m_content)
        UtilFunc::removeAllChildsDeep(*m_content);
    // Dropping these references matters beyond memory: a null m_scroller is what makes a late tap
    // or tween callback do nothing. The activity data is kept.
    m_content.reset();
    m_background.reset();
    m_icon.reset();
    m_title.reset();
    m_indicator.reset();
    m_description.reset();
    m_fact.reset();
    m_skills.reset();
    m_learnContainer.reset();
    m_learnMask.reset();
    m_learn.reset();
    m_learnMoreButton.reset();
    m_downArrow.reset();
    m_upArrow.reset();
    m_scroller.reset();
    m_bottomNavigation.reset();
}
