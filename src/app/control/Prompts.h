#pragma once

#include "stage/core/Subscription.h"
#include "stage/core/Timer.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class EventController;
class ModalWindow;
class ViewController;

// The dialogs the root view interrupts the user with, and the rules behind
// them: the three-month stage message, the first-run welcome, the rating
// request, the satisfaction survey and the achievement message. The rules
// read the user data's counters and the stage flags; each prompt is a dialog
// on the bus, so a later one replaces an earlier one. Only the survey, which
// comes a while after its save, waits for a dialog open then to be answered.
class Prompts {
public:
    static inline const QString WELCOME_HEADER = QStringLiteral("Welcome to Bumblekin by Nurtola®");
    static inline const QString WELCOME_BODY
        = QStringLiteral("Since this is your first time using our app, would you like to learn more about how it works?");
    static inline const QString RATE_HEADER = QStringLiteral("Rate Bumblekin");
    static inline const QString RATE_BODY = QStringLiteral("Please take a moment to let us know what you think of our app.<br/> Thank you!.");
    static inline const QString SURVEY_HEADER = QStringLiteral("We'd welcome your feedback!");
    static inline const QString SURVEY_BODY = QStringLiteral(
        "You have been selected to participate in a brief customer satisfaction survey to let us know how we can improve your experience.");
    static inline const QString NO_ACHIEVEMENT_HEADER = QStringLiteral("Complete some activites!");
    static inline const QString NO_ACHIEVEMENT_BODY
        = QStringLiteral("You will be able to share your achievement on Facebook after you complete an activity with your baby.");
    static inline const QString RATE_NOT_SAVED_TEXT = QStringLiteral("Your answer could not be saved, so you may be asked again.");
    static inline const QStringList PRAISE { QStringLiteral("Great job!"), QStringLiteral("Well done!"), QStringLiteral("Way to go!"),
        QStringLiteral("Awesome!") };
    static constexpr double SURVEY_DELAY_MS = 1000;
    // The survey page's "sid", naming where the survey was reached from.
    static inline const QString SURVEY_SOURCE = QStringLiteral("android_app_link");

    // Listens on the bus for profile and rating saves, activity saves and the
    // achievement request. The host is the root view: a share starts on its
    // stage, and its dialogs tell whether one is open.
    explicit Prompts(ViewController& host);
    ~Prompts();
    Prompts(const Prompts&) = delete;
    Prompts& operator=(const Prompts&) = delete;

    // The stage message for a baby of exactly three months (once, until the
    // next save), else the welcome for a first run with a baby of six months or more.
    void stageMessageCheck();
    // The rating request for a returning user from the sixth start on, until
    // they rate or have declined three times.
    void ratingCheck();

    // The header and body of the stage message (markup; the name is escaped).
    static QString stageMessageHeader(const QString& babyName);
    static QString stageMessageBody(const QString& babyName, const QString& babyGender);
    static QString achievementBody(const QString& parentName, int completed, const QString& babyName);
    static QString facebookMessage(int completed);
    // The store page "Rate It Now" opens and the survey page with its query.
    static QString storePage();
    static QString surveyPage();

private:
    void userDataSaved();
    void showStageMessage();
    void showWelcome();
    void showRating();
    void rateNow();
    void declineRating();
    void saveRate();
    void surveyCheck();
    void startSurveyTimer();
    void showSurvey();
    void showAchievement();
    void shareAchievement();
    void postAchievement();
    void display(std::shared_ptr<ModalWindow> window);
    void close();

    ViewController& m_host; // borrowed: the root view, which owns this
    EventController* _ec;
    bool _showedFirstRunModal = false;
    const QString _facebookPage;
    const QString _forseePage;
    std::unique_ptr<stage::Timer> m_surveyTimer;
    stage::Subscription m_surveyTick;
    // While the survey waits for the open dialog to close.
    stage::Subscription m_surveyWaits;
    std::vector<stage::Subscription> m_busSubscriptions;
    // Waits for the log-in of "Share on Facebook", as long as it takes.
    stage::Subscription m_facebookAuthenticated;
};
