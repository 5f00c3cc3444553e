/*
 * Turns saves and requests heard on the event bus into modal dialogs. Each handler tests the
 * counters and flags held by DataModel, builds a window with its buttons and sends it out through
 * display. The button callbacks run later, when the user answers, and may open another prompt,
 * leave for another screen or change the user data and save it. A save is announced on the same
 * bus and can bring the next prompt, so the order of closing and saving matters. The survey and
 * the Facebook share run in several steps, joined by a timer and by subscriptions kept in members.
 */
#include "app/control/Prompts.h"

#include "BuildSettings.h"
#include "app/Main.h"
#include "app/control/EventController.h"
#include "app/control/ViewRequests.h"
#include "app/control/ViewController.h"
#include "app/events/ApplicationEvent.h"
#include "app/events/ViewEvent.h"
#include "app/model/DataModel.h"
#include "app/model/data/ApplicationData.h"
#include "app/model/data/activity/BabyGender.h"
#include "app/model/business/FacebookDelegate.h"
#include "app/model/data/facebook/FacebookPostData.h"
#include "app/util/AppLog.h"
#include "app/util/TrackingManager.h"
#include "app/view/modal/ModalWindow.h"
#include "stage/assets/AssetLibrary.h"
#include "stage/display/Stage.h"
#include "stage/platform/UrlLauncher.h"
#include "stage/text/TextField.h"

#include <QRandomGenerator>
#include <QUrl>
#include <QUrlQuery>

namespace {
// A graphic of a dialog, scaled as all of the app's art is.
std::shared_ptr<stage::MovieClip> dialogGraphic(const QString& className)
{
    auto graphic = stage::AssetLibrary::create(className);
    graphic->setScale(Main::appScale);
    return graphic;
}
}

// The handlers capture this, so their subscriptions are kept in a member and the object cannot be
// copied. Both page addresses are worked out once here: _facebookPage holds the store page and
// _forseePage the survey page.
Prompts::Prompts(ViewController& host)
    : m_host(host)
    , _ec(&EventController::getInstance())
    , _facebookPage(storePage())
    , _forseePage(surveyPage())
{
    m_busSubscriptions.push_back(_ec->on(ApplicationEvent::USER_DATA_SAVED, [this](stage::Event&) { userDataSaved(); }));
    m_busSubscriptions.push_back(_ec->on(ApplicationEvent::ACTIVITY_DATA_SAVED, [this](stage::Event&) { surveyCheck(); }));
    m_busSubscriptions.push_back(_ec->on(ViewEvent::DISPLAY_ACHIEVEMENT_MESSAGE, [this](stage::Event&) { showAchievement(); }));
}

Prompts::~Prompts() = default;

QString Prompts::storePage()
{
    return BuildSettings::STORE_PAGE_URL.value();
}

// Starts from the query the configured address already has, so its own parameters stay in front:
// an address ending in "?a=1" comes out with a=1, then cid, then sid. QUrlQuery is a separate
// copy, so the result has to be set back on the page.
QString Prompts::surveyPage()
{
    QUrl page(BuildSettings::SURVEY_PAGE_URL.value());
    QUrlQuery query(page);
    query.addQueryItem(QStringLiteral("cid"), BuildSettings::SURVEY_CID.value());
    query.addQueryItem(QStringLiteral("sid"), SURVEY_SOURCE);
    page.setQuery(query);
    return page.toString(QUrl::FullyEncoded);
}

// The event lives on the stack, which is enough because the bus delivers before dispatchEvent
// returns.
void Prompts::display(std::shared_ptr<ModalWindow> window)
{
    ViewEvent open(ViewEvent::DISPLAY_MODAL_WINDOW, std::move(window));
    _ec->dispatchEvent(open);
}

void Prompts::close()
{
    ViewEvent close(ViewEvent::CLOSE_MODAL_WINDOW);
    _ec->dispatchEvent(close);
}

void Prompts::userDataSaved()
{
    // A save may have changed the birthday: each stage can be greeted again.
    DataModel::setReachedThreeMonths(false);
    DataModel::setReachedSixMonths(false);
    stageMessageCheck();
}

// The two cases exclude each other by age. At 3 months the message shows and its flag is set, so a
// second call at 3 months shows nothing; at 4 or 5 months nothing shows; from 6 months only the
// first-run welcome can come, and only once in the life of this object.
void Prompts::stageMessageCheck()
{
    const auto& data = DataModel::applicationData;
    if (!data)
        return;
    if (DataModel::monthsOld == 3 && !DataModel::reachedThreeMonths()) {
        // Set before the dialog goes out, so that a check made while it is being delivered does
        // not show it twice.
        DataModel::setReachedThreeMonths(true);
        showStageMessage();
    } else if (DataModel::monthsOld >= 6 && !DataModel::reachedSixMonths() && data->firstRun && !_showedFirstRunModal) {
        showWelcome();
    }
}

QString Prompts::stageMessageHeader(const QString& babyName)
{
    return QStringLiteral("Happy Birthday ") + babyName.toHtmlEscaped();
}

// The name is escaped because the text is markup. All four values go into one arg call, which
// fills the places in a single pass, so a name that itself contains "%2" stays as typed. Any
// gender other than MALE gets the female pronouns.
QString Prompts::stageMessageBody(const QString& babyName, const QString& babyGender)
{
    const bool male = babyGender == BabyGender::MALE;
    const QString name = babyName.toHtmlEscaped();
    return QStringLiteral("At 3 months old, %1 has entered a new stage of development. So we’ve added some activities to help %2 display %3 new "
                          "abilities! As %4 enters this new stage, proper nutrition is more important than ever. You can learn more about "
                          "Nurtola’s tailored formulas designed to meet %1’s changing nutritional needs.")
        .arg(name, male ? QStringLiteral("him") : QStringLiteral("her"), male ? QStringLiteral("his") : QStringLiteral("her"),
            male ? QStringLiteral("he") : QStringLiteral("she"));
}

void Prompts::showStageMessage()
{
    // Not tested for null here: stageMessageCheck, the only caller, has already done so.
    const auto& data = DataModel::applicationData;
    // Learn More leaves the message open: it is still there when the user comes back.
    auto learnMore = std::make_shared<ModalButton>(
        QStringLiteral("Learn More"), [] { ViewRequests::showScreen(DataModel::WEB_SCREEN, DataModel::APP_LANDING_PAGE()); }, ModalButton::NORMAL_BUTTON);
    auto noThanks = std::make_shared<ModalButton>(
        QStringLiteral("No Thanks"),
        [this] {
            // Read again, since the user data may have changed while the dialog stood open. On a
            // first run the welcome follows directly and takes this dialog's place, so a baby of
            // three months gets it too, without the age test of stageMessageCheck.
            const auto& data = DataModel::applicationData;
            if (data && data->firstRun && !_showedFirstRunModal)
                showWelcome();
            else
                close();
        },
        ModalButton::CANCEL_BUTTON);
    display(std::make_shared<ModalWindow>(
        stageMessageHeader(data->babyName), stageMessageBody(data->babyName, data->babyGender), ModalButtonList { learnMore, noThanks }));
}

void Prompts::showWelcome()
{
    // Marks the welcome as shown whichever way it was reached, so neither stageMessageCheck nor
    // the stage message's No Thanks brings it again.
    _showedFirstRunModal = true;
    auto tutorial = std::make_shared<ModalButton>(
        QStringLiteral("See the Tutorial"),
        [this] {
            close();
            ViewRequests::showScreen(DataModel::ABOUT_SCREEN);
        },
        ModalButton::NORMAL_BUTTON);
    auto noThanks = std::make_shared<ModalButton>(QStringLiteral("No, Thanks"), nullptr, ModalButton::CANCEL_BUTTON);
    display(std::make_shared<ModalWindow>(WELCOME_HEADER, WELCOME_BODY, ModalButtonList { tutorial, noThanks }));
}

// All the conditions must hold together. With totalUses at 6 and noThanksCounter at 2 the request
// still shows; one more refusal makes the counter 3 and ends the requests.
void Prompts::ratingCheck()
{
    const auto& data = DataModel::applicationData;
    if (data && !data->firstRun && !data->alreadyRated && data->totalUses >= 6 && data->noThanksCounter < 3)
        showRating();
}

void Prompts::showRating()
{
    auto rate = std::make_shared<ModalButton>(QStringLiteral("Rate It Now"), [this] { rateNow(); }, ModalButton::NORMAL_BUTTON);
    auto noThanks = std::make_shared<ModalButton>(QStringLiteral("No Thanks"), [this] { declineRating(); }, ModalButton::NOTHANKS_BUTTON);
    display(std::make_shared<ModalWindow>(RATE_HEADER, RATE_BODY, ModalButtonList { rate, noThanks }));
}

void Prompts::rateNow()
{
    close();
    // A store page that could not be opened was not rated: the request comes again.
    if (!stage::UrlLauncher::open(QUrl(_facebookPage)))
        return;
    // Set in memory first, because saveRate writes out what applicationData holds at that moment.
    DataModel::applicationData->alreadyRated = true;
    saveRate();
}

void Prompts::declineRating()
{
    DataModel::applicationData->noThanksCounter += 1;
    // Closed before the save, as Rate It Now does: the save's announcement may
    // bring the stage message, which must not go with this prompt.
    close();
    saveRate();
}

// Shared by both answers to the rating request. The answer stays in memory even when the save
// fails; the user is then told that the question may come again.
void Prompts::saveRate()
{
    if (DataModel::applicationData->saveRate())
        return;
    auto okay = std::make_shared<ModalButton>(QStringLiteral("Okay"), nullptr, ModalButton::CANCEL_BUTTON);
    display(std::make_shared<ModalWindow>(QStringLiteral("Oops!"), RATE_NOT_SAVED_TEXT, ModalButtonList { okay }));
}

// Runs after each activity save. It needs at least two completed activities, three tap-ins and a
// waiting period that has run out: with daysToWaitToShowReview at 30, a dayCount of 29 stops here
// and 30 goes on.
void Prompts::surveyCheck()
{
    const auto& data = DataModel::applicationData;
    if (!data || data->totalCompletedActivities() < 2 || !(data->dayCount >= data->daysToWaitToShowReview) || !(data->tapInCount >= 3))
        return;
    // The survey comes once a waiting period: without a reset on disk it would come again at the next start.
    if (!data->resetSurveyTimer()) {
        stage::Log::debug(appLog(), QStringLiteral("The survey is not shown: its waiting period could not be restarted"));
        return;
    }
    startSurveyTimer();
}

// Also called again after a wait for another dialog, each time with a new one-shot timer. The
// timer is a member because it must outlive this call to fire a second later.
void Prompts::startSurveyTimer()
{
    m_surveyTimer = std::make_unique<stage::Timer>(SURVEY_DELAY_MS, 1);
    m_surveyTick = m_surveyTimer->on(stage::Events::TimerTick, [this](stage::Event&) { showSurvey(); });
    m_surveyTimer->start();
}

void Prompts::showSurvey()
{
    m_surveyTick.reset();
    // A dialog open now (the rewards invitation of the same save) would be lost
    // to the survey: the survey comes a while after that dialog has gone instead.
    if (!m_host.modalWindows().empty()) {
        // The wait goes on while a dialog is still open after a close. Once none is left the full
        // delay starts afresh, and showSurvey then looks again, so a dialog opened during that
        // second makes the survey wait once more.
        m_surveyWaits = _ec->on(ViewEvent::CLOSE_MODAL_WINDOW, [this](stage::Event&) {
            if (!m_host.modalWindows().empty())
                return;
            m_surveyWaits.reset();
            startSurveyTimer();
        });
        return;
    }
    auto help = std::make_shared<ModalButton>(
        QStringLiteral("Yes, I'll help"),
        [this] {
            TrackingManager::getInstance().track(QStringLiteral("Foresee Review"), QStringLiteral("Foresee - Yes, I'll help"));
            ViewRequests::showScreen(DataModel::WEB_SCREEN, _forseePage);
            close();
        },
        ModalButton::NORMAL_BUTTON);
    auto noThanks = std::make_shared<ModalButton>(QStringLiteral("No, Thanks"), nullptr, ModalButton::CANCEL_BUTTON);
    display(std::make_shared<ModalWindow>(SURVEY_HEADER, SURVEY_BODY, ModalButtonList { help, noThanks }, dialogGraphic(QStringLiteral("HeaderForeseeAsset"))));
}

// Both names are escaped, as the body is markup. A count of 1 gives "1 activity with" and 3 gives
// "3 activities with"; 0 does not get here from showAchievement, which shows another dialog for
// it.
QString Prompts::achievementBody(const QString& parentName, int completed, const QString& babyName)
{
    return QStringLiteral("%1 you've played <br/>%2 %3 %4.")
        .arg(parentName.toHtmlEscaped(), QString::number(completed), completed < 2 ? QStringLiteral("activity with") : QStringLiteral("activities with"),
            babyName.toHtmlEscaped());
}

// Plain text for the post, with no user-entered names in it, so nothing is escaped. Only 1 takes
// the singular; 0 would read "0 activities".
QString Prompts::facebookMessage(int completed)
{
    const QString count = completed == 1 ? QStringLiteral("1 activity") : QString::number(completed) + QStringLiteral(" activities");
    return QStringLiteral("We've played ") + count + QStringLiteral(" on Bumblekin by Nurtola®.");
}

void Prompts::showAchievement()
{
    const auto& data = DataModel::applicationData;
    if (!data)
        return;
    const int completed = data->totalCompletedActivities();
    if (completed == 0) {
        auto okay = std::make_shared<ModalButton>(QStringLiteral("OK"), nullptr, ModalButton::NORMAL_BUTTON);
        display(std::make_shared<ModalWindow>(NO_ACHIEVEMENT_HEADER, NO_ACHIEVEMENT_BODY, ModalButtonList { okay }));
        return;
    }
    // The upper bound is exclusive, so four phrases give an index from 0 to 3. The reference stays
    // valid because PRAISE is a static list.
    const QString& praise = PRAISE[static_cast<qsizetype>(QRandomGenerator::global()->bounded(static_cast<quint32>(PRAISE.size())))];
    auto heart = dialogGraphic(QStringLiteral("AchievementModalHeartAsset"));
    heart->child<stage::TextField>(QStringLiteral("label"))->setText(QString::number(completed));
    auto share = std::make_shared<ModalButton>(QStringLiteral("Share on Facebook"), [this] { shareAchievement(); }, ModalButton::NORMAL_BUTTON);
    auto closeButton = std::make_shared<ModalButton>(
        QStringLiteral("Close"),
        [this] {
            close();
            TrackingManager::getInstance().track(QStringLiteral("Memories"), QStringLiteral("Close"));
        },
        ModalButton::CANCEL_BUTTON);
    display(std::make_shared<ModalWindow>(praise, achievementBody(data->parentName, completed, data->babyName), ModalButtonList { share, closeButton }, heart));
}

void Prompts::shareAchievement()
{
    TrackingManager::getInstance().track(QStringLiteral("Memories"), QStringLiteral("Share Memories on Facebook"));
    stage::Stage* surface = m_host.stage();
    if (!surface)
        return;
    // Subscribed before the log-in starts: delivery is synchronous, so a completion announced
    // inside initFacebook would otherwise be missed.
    m_facebookAuthenticated = _ec->on(ApplicationEvent::FACEBOOK_AUTHENTICATION_COMPLETE, [this](stage::Event&) { postAchievement(); });
    // The delegate's own dialog takes this one's place.
    FacebookDelegate::getInstance().initFacebook(*surface);
}

void Prompts::postAchievement()
{
    // Ends the wait first, so a later authentication, started for some other reason, does not post
    // the achievement again.
    m_facebookAuthenticated.reset();
    const auto& data = DataModel::applicationData;
    if (!data)
        return;
    FacebookPostData post;
    // The count as it is now: a run saved during the log-in counts too.
    post.message = facebookMessage(data->totalCompletedActivities());
    FacebookDelegate::getInstance().post(post);
}
