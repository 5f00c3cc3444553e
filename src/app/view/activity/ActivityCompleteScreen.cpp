/*
 * Closes an activity run: gathers a memory text, a photo and a milestone tick, offers to share
 * them and saves the run. onAdded stacks the card's parts in a scroller above a fixed bottom bar,
 * and layoutContent restacks them when the photos change. The memory is typed into a native input
 * floating over the display, so whatever may cover or move its box calls placeMemoryInput, which
 * decides from m_inPlace, m_dialogOpen and m_camera. The share dialog leads to the Facebook or
 * e-mail delegate. playAnother saves, and the saved event leads on to the home screen through
 * onActivitySaved.
 */
#include "app/view/activity/ActivityCompleteScreen.h"

#include "BuildSettings.h"
#include "app/control/CameraController.h"
#include "app/control/EventController.h"
#include "app/control/ViewRequests.h"
#include "app/events/ApplicationEvent.h"
#include "app/events/ViewEvent.h"
#include "app/model/DataModel.h"
#include "app/model/business/EmailDelegate.h"
#include "app/model/business/FacebookDelegate.h"
#include "app/model/data/ApplicationData.h"
#include "app/model/data/events/ScreenEventData.h"
#include "app/util/NativeText.h"
#include "app/util/StringUtils.h"
#include "app/util/TrackingManager.h"
#include "app/util/glidekit/controls/DraggableVerticalContainer.h"
#include "app/util/glidekit/events/ScrollEvent.h"
#include "app/view/activity/ActivityCard.h"
#include "app/view/activity/ActivityHeader.h"
#include "app/view/activity/ActivityMilestoneModule.h"
#include "app/view/activity/PictureTakeDeleteModule.h"
#include "app/view/modal/ModalWindow.h"
#include "stage/assets/AssetLibrary.h"
#include "stage/text/TextField.h"

#include <QRandomGenerator>
#include <cmath>

namespace {
void track(const QString& category, const QString& action)
{
    TrackingManager::getInstance().track(category, action);
}

// A callback that reaches the screen only while it still exists.
std::function<void()> whileAlive(ActivityCompleteScreen* screen, void (ActivityCompleteScreen::*action)())
{
    // A dialog button can outlast the screen, so it holds a weak pointer. Locking it keeps the
    // screen alive for the length of the call, and does nothing once the screen has gone.
    std::weak_ptr<stage::DisplayObject> self = screen->weak_from_this();
    return [self, action] {
        if (auto alive = std::static_pointer_cast<ActivityCompleteScreen>(self.lock()))
            ((*alive).*action)();
    };
}
}

const QStringList& ActivityCompleteScreen::praiseHeaders()
{
    static const QStringList headers { QStringLiteral("Great job!"), QStringLiteral("Well done!"), QStringLiteral("Way to go!"),
        QStringLiteral("Awesome!"), QStringLiteral("You did it!"), QStringLiteral("Congratulations!") };
    return headers;
}

QString ActivityCompleteScreen::choosePraiseHeader()
{
    const QStringList& headers = praiseHeaders();
    // bounded excludes its limit: with six headers the index runs from 0 to 5. The constructor
    // draws once, so the praise stays the same for the life of the screen.
    return headers[QRandomGenerator::global()->bounded(static_cast<int>(headers.size()))];
}

ActivityCompleteScreen::ActivityCompleteScreen(std::shared_ptr<ActivityData> data)
    : ScreenBase(DataModel::ACTIVITY_COMPLETE)
    , _data(std::move(data))
    , m_praiseHeader(choosePraiseHeader())
{
    setClassName(QStringLiteral("ActivityCompleteScreen"));
}

ActivityCompleteScreen::~ActivityCompleteScreen() = default;

void ActivityCompleteScreen::onAdded()
{
    ScreenBase::onAdded();
    m_content = std::make_shared<stage::Sprite>();
    m_content->setName(QStringLiteral("content"));
    m_card = ActivityCard::addTo(*m_content);
    m_header = m_content->addChild(std::make_shared<ActivityHeader>(
        _data->title, getIconAsset(_data->momentType), ActivityHeader::Options { .step = 3, .cardWidth = m_card->width() }));

    m_memoryComment = m_content->addChild(stage::AssetLibrary::create(QStringLiteral("MemoryCommentAsset")));
    m_memoryComment->setScale(appScale);
    // Placed by the header's measured bottom, so a title that takes more room pushes the memory
    // box and what follows it down.
    m_memoryComment->setPosition(px(PADDING), std::floor(m_header->getBounds(m_content.get()).bottom() + px(PADDING)));
    if (auto praise = m_memoryComment->child<stage::TextField>(u"descHeader"))
        praise->setText(m_praiseHeader);
    // This field marks where the text belongs in the art; placeMemoryInput lays the native input
    // over its origin.
    m_memoryText = m_memoryComment->child<stage::TextField>(u"memoryText");

    _pictureTakeDeleteModule = m_content->addChild(std::make_shared<PictureTakeDeleteModule>(_data));
    _pictureTakeDeleteModule->setX(px(PADDING));
    m_showCamera = _pictureTakeDeleteModule->on(ViewEvent::SHOW_CAMERA, [this](stage::Event&) { onShowCamera(); });
    EventController& bus = EventController::getInstance();
    m_thumbnailsRemoved = bus.on(ViewEvent::CAMERA_THUMBNAILS_REMOVED, [this](stage::Event&) {
        // The photo area's own delete, or the photos dropped by the navigation.
        _pictureTakeDeleteModule->disableDeleteButton();
        layoutContent();
    });
    // The flag follows the bus, so dialogs opened by other code move the input aside as well. It
    // is a flag and not a count: a dialog that takes another's place needs just one closing event.
    m_dialogShown = bus.on(ViewEvent::DISPLAY_MODAL_WINDOW, [this](stage::Event&) {
        m_dialogOpen = true;
        placeMemoryInput();
    });
    m_dialogClosed = bus.on(ViewEvent::CLOSE_MODAL_WINDOW, [this](stage::Event&) {
        m_dialogOpen = false;
        placeMemoryInput();
    });

    if (!_data->milestones.isEmpty()) {
        // Only the first milestone is offered, so a saved run carries one at most.
        _activityMilestoneModule = m_content->addChild(std::make_shared<ActivityMilestoneModule>(_data->milestones.front()));
        _activityMilestoneModule->setX(px(PADDING));
    }

    m_bottomBar = stage::AssetLibrary::create(QStringLiteral("MilestoneScreenBottomBar"));
    m_bottomBar->setScale(appScale);
    const auto barBackground = m_bottomBar->childByName(u"background");
    // The background's height is in the bar's own coordinates and needs the scale: 80 at a scale
    // of 1.5 takes 120 pixels of the screen.
    const double barHeight = barBackground->height() * appScale;
    // On the design's frame, its strip running on to the screen's edges.
    m_bottomBar->setPosition(m_guiFrame.x(), deviceSize.height() - barHeight);

    // A long title or a short screen may push the card's end below the bar: the card scrolls.
    m_scroller = std::make_shared<DraggableVerticalContainer>(
        DraggableVerticalContainer::Settings { .backgroundOpacity = 0, .itemYOffsetTop = px(CONTENT_YPOS) });
    m_scroller->setName(QStringLiteral("scroller"));
    m_scroller->setWidth(deviceSize.width());
    m_scroller->setHeight(deviceSize.height() - barHeight);
    // The content must be in the scroller before layoutContent runs, since that ends by refreshing
    // the scroller.
    m_scroller->addItem(m_content);
    addChild(m_scroller);
    layoutContent();
    m_scrolled = m_scroller->on(ScrollEvent::SCROLL, [this](stage::Event&) { placeMemoryInput(); });

    buildMemoryInput();
    // Added after the scroller, so the bar is drawn over the card's scrolled parts.
    addChild(m_bottomBar);
    buildBottomBar();
}

void ActivityCompleteScreen::buildMemoryInput()
{
    using Input = NativeText::NativeTextInput;
    m_memoryInput = std::make_shared<NativeText>(1, px(MEMORY_EXTRA_HEIGHT));
    NativeText& input = *m_memoryInput;
    input.setName(QStringLiteral("memoryInput"));
    input.setSoftKeyboardType(Input::SoftKeyboardType::Default);
    input.setReturnKeyLabel(Input::ReturnKeyLabel::Done);
    input.setAutoCorrect(true);
    input.setFontFamily(QStringLiteral("_sans"));
    input.setColor(MEMORY_COLOR);
    input.setFontSize(static_cast<unsigned>(px(MEMORY_FONT_SIZE)));
    input.setWidth(px(MEMORY_WIDTH));
    input.setMaxChars(MEMORY_MAX_CHARS);
    // The placeholder is the input's real text until the parent first goes into it.
    input.setText(MEMORY_PLACEHOLDER);
    // Tapping into the field empties it while it still holds the placeholder; text the parent has
    // typed is kept when the focus returns.
    m_memoryFocus = input.on(stage::Events::FocusIn, [this](stage::Event&) {
        if (m_memoryInput->text() == MEMORY_PLACEHOLDER)
            m_memoryInput->setText(QString());
    });
    // Off the screen until the screen has arrived.
    input.setX(-deviceSize.width());
    addChild(m_memoryInput);
}

void ActivityCompleteScreen::buildBottomBar()
{
    auto share = m_bottomBar->childByName(u"shareBtn");
    auto playButton = m_bottomBar->childByName(u"playActivityBtn");
    // Each button is one target, whatever part of it is tapped.
    for (const auto& button : { share, playButton })
        std::static_pointer_cast<stage::Container>(button)->setMouseChildren(false);
    m_shareTap = share->on(stage::Events::Tap, [this](stage::Event&) { showShareDialog(); });
    m_playAnotherTap = playButton->on(stage::Events::Tap, [this](stage::Event&) { playAnother(); });
}

// Works from top to bottom, as each position depends on the one before: the photo area under the
// memory box, the milestone under the photo area's shown part, then the card's height and the
// scroller's range. Call it whenever the photo area may have changed size.
void ActivityCompleteScreen::layoutContent()
{
    // The photo area's top stands a little above the memory box's end, over its margin.
    _pictureTakeDeleteModule->setY(m_memoryComment->getBounds(m_content.get()).bottom() - px(PADDING) / 4);
    double lowest = _pictureTakeDeleteModule->shownBounds(m_content.get()).bottom();
    if (_activityMilestoneModule) {
        _activityMilestoneModule->setY(lowest + px(HEADER_PADDING));
        lowest = _activityMilestoneModule->getBounds(m_content.get()).bottom();
    }
    m_card->setHeight(std::floor(lowest + 2 * px(BACKGROUND_PADDING)));
    m_scroller->refreshView(false);
}

void ActivityCompleteScreen::placeMemoryInput()
{
    // Dialog and scroll events can come in before the input is built or after dispose.
    if (!m_memoryInput)
        return;
    // The native input is drawn above everything: it shows only where nothing
    // should be drawn over it and the card shows the whole memory box (below
    // the menu bar's reach and above the bottom bar).
    const QRectF box = m_memoryComment->getBounds(nullptr);
    // The scroller's height is also the y of the bottom bar's upper edge. With a screen 960 high
    // and a bar of 100 that is 860, so a box ending at 861 already hides the input.
    const bool boxInView = box.top() >= px(CONTENT_YPOS) && box.bottom() <= m_scroller->height();
    if (!m_inPlace || m_dialogOpen || m_camera.screen() || !boxInView) {
        // Moved off the screen and not removed, so memory() can still read the text while a dialog
        // is open.
        m_memoryInput->setX(-deviceSize.width());
        return;
    }
    const QPointF place = m_memoryText->localToGlobal(QPointF());
    m_memoryInput->setPosition(place.x(), place.y());
}

void ActivityCompleteScreen::transitionComplete()
{
    // Set before the input is placed, as placeMemoryInput keeps it off the screen until then.
    m_inPlace = true;
    m_camera.transitionComplete();
    placeMemoryInput();
}

void ActivityCompleteScreen::transitionStart()
{
    m_inPlace = false;
    // A share still waiting for Facebook is this screen's only while it shows: the next
    // log-in may be another screen's.
    m_facebookAuthenticated.reset();
    m_camera.transitionStart();
    placeMemoryInput();
}

QString ActivityCompleteScreen::memory() const
{
    const QString typed = m_memoryInput ? m_memoryInput->text() : QString();
    // An untouched field still holds the placeholder, which must not be shared or saved as a
    // memory; it counts as empty here.
    return typed == MEMORY_PLACEHOLDER ? QString() : typed;
}

bool ActivityCompleteScreen::isMilestone() const
{
    return _activityMilestoneModule && _activityMilestoneModule->isChecked();
}

// The memory loses its tags, and the milestone sentence follows after a blank line if the box is
// ticked. Without loaded application data the name is left empty.
QString ActivityCompleteScreen::emailComment() const
{
    QString comment = StringUtils::stripTags(memory());
    if (isMilestone()) {
        const QString babyName = DataModel::applicationData ? DataModel::applicationData->babyName : QString();
        comment += QStringLiteral("\n\nAnd we're happy to share that ") + babyName
            + QStringLiteral(" also reached the following developmental milestone during this activity!\n") + _activityMilestoneModule->milestone();
    }
    return comment;
}

void ActivityCompleteScreen::onShowCamera()
{
    if (_data->isApplet) {
        // The applet takes its photos on its own screen; the navigation moves the input aside as it leaves.
        ViewRequests::showScreen(DataModel::ACTIVITY_FUNNY_FACE, _data);
        return;
    }
    // Once the camera is open, the placeMemoryInput call below finds its screen and moves the
    // input aside. The overlay has closed the camera before either callback runs, so the same call
    // can bring the input back; if a dialog is still open, that waits for its closing event.
    m_camera.open(*this, _data, { .onPhoto = [this] { onPhotoTaken(); }, .onUnavailable = [this] { placeMemoryInput(); } });
    placeMemoryInput();
}

void ActivityCompleteScreen::onPhotoTaken()
{
    _pictureTakeDeleteModule->getPicture();
    // The new photo may change the photo area's size, so the parts below it and the card are laid
    // out again before the input returns.
    layoutContent();
    placeMemoryInput();
}

void ActivityCompleteScreen::showShareDialog()
{
    auto facebook = std::make_shared<ModalButton>(QStringLiteral("Facebook"), whileAlive(this, &ActivityCompleteScreen::shareOnFacebook));
    auto email = std::make_shared<ModalButton>(QStringLiteral("Email"), whileAlive(this, &ActivityCompleteScreen::shareByEmail));
    // No callback of its own: the tap just closes the window.
    auto cancel = std::make_shared<ModalButton>(QStringLiteral("Cancel"), std::function<void()>(), ModalButton::CANCEL_BUTTON);
    ViewRequests::send(ViewEvent::DISPLAY_MODAL_WINDOW, std::make_shared<ModalWindow>(QString(), QString(), ModalButtonList { facebook, email, cancel }));
}

// Listens before starting the log-in, so an answer given during initFacebook itself is heard.
// Assigning the subscription replaces one from an earlier try, so two tries do not post twice.
// Message and photo are read when the log-in completes, so the post has their state at that moment
// and not at the tap.
void ActivityCompleteScreen::shareOnFacebook()
{
    track(GENERIC_CATEGORY, SHARE_FACEBOOK_ACTION);
    // The delegate's connecting dialog takes the share dialog's place.
    m_facebookAuthenticated = EventController::getInstance().on(ApplicationEvent::FACEBOOK_AUTHENTICATION_COMPLETE, [this](stage::Event&) {
        m_facebookAuthenticated.reset();
        FacebookPostData post;
        post.message = facebookMessage();
        post.image = CameraController::getInstance().getSnapshot(0);
        FacebookDelegate::getInstance().post(post);
    });
    FacebookDelegate::getInstance().initFacebook(*stage());
}

QString ActivityCompleteScreen::facebookMessage() const
{
    const QString played = QStringLiteral("We played ") + StringUtils::stripTags(_data->title) + QStringLiteral(" on Bumblekin by Nurtola®.");
    // Tags are stripped before the test for emptiness, so a memory of nothing but tags does not
    // leave a bare separator. A memory "So fun" gives "So fun | We played ...", an empty one just
    // the "We played ..." part.
    const QString memory = StringUtils::stripTags(this->memory());
    return memory.isEmpty() ? played : memory + QStringLiteral(" | ") + played;
}

void ActivityCompleteScreen::shareByEmail()
{
    track(GENERIC_CATEGORY, SHARE_EMAIL_ACTION);
    // This path closes the share dialog itself, which also lets the memory input come back.
    ViewRequests::send(ViewEvent::CLOSE_MODAL_WINDOW);
    EmailDelegate::getInstance().email(StringUtils::stripTags(_data->title), emailComment());
}

void ActivityCompleteScreen::playAnother()
{
    track(StringUtils::stripTags(_data->title), PLAY_ANOTHER_ACTION);
    // The memory is saved as typed; the sharing paths strip its tags, this one does not.
    const QString comment = memory();
    if (!comment.isEmpty())
        track(GENERIC_CATEGORY, DESCRIBE_MEMORY_ACTION);
    QStringList milestones;
    if (isMilestone())
        milestones << _activityMilestoneModule->milestone();
    const CameraController& camera = CameraController::getInstance();
    // A save that could not be written leaves the screen as it was, and Play Another can be tapped again.
    m_activitySaved = EventController::getInstance().on(ApplicationEvent::ACTIVITY_DATA_SAVED, [this](stage::Event&) { onActivitySaved(); });
    DataModel::applicationData->saveActivityData(
        *_data, { .comment = comment, .milestones = milestones, .image = camera.getSnapshot(0), .thumbnail = camera.getThumbnail(0) });
}

void ActivityCompleteScreen::onActivitySaved()
{
    // Ends the subscription first: a later save elsewhere must not send the user home a second
    // time.
    m_activitySaved.reset();
    // Tests for equality, so the offer comes when the total stands exactly at the threshold and
    // not after each later run.
    if (DataModel::applicationData->totalCompletedActivities() == REWARDS_AT_COMPLETIONS)
        ViewRequests::send(ViewEvent::DISPLAY_MODAL_WINDOW, rewardsDialog());
    CameraController::getInstance().disposeVideo();
    ViewRequests::send(ViewEvent::SHOW_PREVIOUS_SCREEN, ScreenEventData(DataModel::HOME_SCREEN));
}

std::shared_ptr<ModalWindow> ActivityCompleteScreen::rewardsDialog()
{
    // It stays open over the home screen, after this screen has gone: its buttons need nothing of it.
    auto signUp = std::make_shared<ModalButton>(QStringLiteral("Sign Me Up"), [] {
        track(REWARDS_CATEGORY, SIGN_ME_UP_ACTION);
        ViewRequests::send(ViewEvent::CLOSE_MODAL_WINDOW);
        ViewRequests::showScreen(DataModel::WEB_SCREEN, BuildSettings::REWARDS_SIGN_UP_URL.value());
    });
    auto noThanks = std::make_shared<ModalButton>(
        QStringLiteral("No Thanks"),
        [] {
            track(REWARDS_CATEGORY, NO_THANKS_ACTION);
            ViewRequests::send(ViewEvent::CLOSE_MODAL_WINDOW);
        },
        ModalButton::CANCEL_BUTTON);
    return std::make_shared<ModalWindow>(REWARDS_HEADER, REWARDS_BODY, ModalButtonList { signUp, noThanks });
}

void ActivityCompleteScreen::dispose()
{
    // The camera goes first, while this screen can still act as its owner: close() removes it from
    // here, and its callbacks point back to this screen.
    m_camera.close();
    // Cut before the parts are disposed, because the handlers use the photo module, the scroller
    // and the input without checking that they still exist.
    for (stage::Subscription* s : { &m_thumbnailsRemoved, &m_dialogShown, &m_dialogClosed, &m_memoryFocus, &m_scrolled, &m_showCamera, &m_shareTap, &m_playAnotherTap, &m_activitySaved,
             &m_facebookAuthenticated })
        s->reset();
    if (_pictureTakeDeleteModule)
        _pictureTakeDeleteModule->dispose();
    if (_activityMilestoneModule)
        _activityMilestoneModule->dispose();
    if (m_header)
        m_header->dispose();
    if (m_memoryInput)
        m_memoryInput->dispose();
    if (m_scroller) {
        // Takes the content out before the scroller is disposed; the content's children are then
        // removed separately below.
        m_scroller->removeItems();
        m_scroller->dispose();
    }
    if (m_content)
        m_content->removeChildren();
    removeChildren();
    m_content.reset();
    m_card.reset();
    m_header.reset();
    m_memoryComment.reset();
    m_memoryText.reset();
    m_memoryInput.reset();
    _pictureTakeDeleteModule.reset();
    _activityMilestoneModule.reset();
    m_scroller.reset();
    m_bottomBar.reset();
}
