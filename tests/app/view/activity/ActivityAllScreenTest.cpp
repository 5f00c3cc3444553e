#include "ActivityApp.h"

#include "app/model/data/ApplicationData.h"
#include "app/util/glidekit/controls/DraggableVerticalContainer.h"
#include "app/view/activity/ActivityAllScreen.h"
#include "app/view/activity/ActivityDescriptionScreen.h"
#include "app/view/activity/AllActivityTabButton.h"
#include "app/view/menu/Menu.h"
#include "stage/text/TextField.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
// Every age group and moment interleaved as a catalogue may hold them, with no
// fresh-air activity for "3-6 months" and no quiet-time one for "6-12 months".
std::vector<CatalogueEntry> mixedCatalogue()
{
    return { catalogueEntry("1", "play time", "0-3 months"), catalogueEntry("2", "bath time", "6-12 months"), catalogueEntry("3", "play time", "3-6 months"),
        catalogueEntry("4", "quiet time", "0-3 months"), catalogueEntry("5", "play time", "6-12 months"), catalogueEntry("6", "fresh air", "0-3 months"),
        catalogueEntry("7", "bath time", "3-6 months"), catalogueEntry("8", "play time", "0-3 months"), catalogueEntry("9", "quiet time", "3-6 months"),
        catalogueEntry("10", "fresh air", "6-12 months"), catalogueEntry("11", "bath time", "0-3 months") };
}

// Enough "6-12 months" play-time activities for the pane to scroll on any screen.
std::vector<CatalogueEntry> longCatalogue()
{
    std::vector<CatalogueEntry> entries;
    for (int i = 1; i <= 20; ++i)
        entries.push_back(catalogueEntry(QString::number(i), "play time", "6-12 months", QStringLiteral("Game %1").arg(i)));
    return entries;
}

const double kInfant = 49, kThreeMonths = 100, kSixMonths = 200;

// The children of a pane of one art class, in order.
std::vector<std::shared_ptr<stage::MovieClip>> childrenOf(const stage::Sprite& pane, const char* artClass)
{
    std::vector<std::shared_ptr<stage::MovieClip>> out;
    for (int i = 0; i < pane.numChildren(); ++i)
        if (auto clip = std::dynamic_pointer_cast<stage::MovieClip>(pane.childAt(i)); clip && clip->className() == QLatin1String(artClass))
            out.push_back(clip);
    return out;
}

std::vector<std::shared_ptr<stage::MovieClip>> bubblesOf(const stage::Sprite& pane)
{
    return childrenOf(pane, "AllActivityBubbleAsset");
}

QString textOf(const stage::MovieClip& clip, const char* field)
{
    return clip.child<stage::TextField>(QString::fromLatin1(field))->text();
}

// What a pane lists: each section as its header's label and the ids of its entries,
// in the order they stand from the top.
QStringList listing(const ActivityAllScreen& screen, const stage::Sprite& pane)
{
    std::vector<std::pair<double, QString>> rows;
    for (const auto& header : childrenOf(pane, "ActivityMomentTypeHeaderAsset"))
        rows.emplace_back(header->y(), QStringLiteral("[%1]").arg(textOf(*header, "label")));
    for (const auto& bubble : bubblesOf(pane))
        rows.emplace_back(bubble->y(), screen.entryData(*bubble)->id);
    std::sort(rows.begin(), rows.end());
    QStringList out;
    for (const auto& row : rows)
        out << row.second;
    return out;
}

// The pane of each age group lists its activities by moment, nothing of another group.
const QStringList kListings[] = {
    { "[play time]", "1", "8", "[fresh air]", "6", "[bath time]", "11", "[quiet time]", "4" },
    { "[play time]", "3", "[fresh air]", "[bath time]", "7", "[quiet time]", "9" },
    { "[play time]", "5", "[fresh air]", "10", "[bath time]", "2", "[quiet time]" },
};

ActivityAllScreen* openAll(ActivityApp& app)
{
    app.request(DataModel::ACTIVITY_ALL, {});
    app.wait(ActivityApp::SLIDE_MS);
    app.requests.clear();
    return app.newest<ActivityAllScreen>();
}

bool saveBirthdayDaysAgo(int days)
{
    const QDate born = QDate(2026, 12, 23).addDays(-days);
    return DataModel::applicationData->saveSettings("Sam", "Mia", "female", QString::number(born.month() - 1), born.day(), born.year());
}

// The tab whose selectedState is hidden and whose label is grey, the others white; -1 when that is not one tab.
int selectedTab(const AllActivityTabButton& bar)
{
    int selected = -1;
    for (int i = 0; i < static_cast<int>(bar.tabs().size()); ++i) {
        const auto& tab = bar.tabs()[i];
        const bool looksSelected = !tab->child<stage::DisplayObject>(u"selectedState")->visible();
        const std::uint32_t colour = tab->child<stage::TextField>(u"label")->textColor();
        if (colour != (looksSelected ? AllActivityTabButton::SELECTED_LABEL_COLOR : AllActivityTabButton::LABEL_COLOR))
            return -1;
        if (looksSelected) {
            if (selected >= 0)
                return -1;
            selected = i;
        }
    }
    return selected;
}

// The panes that show (visible, at full opacity), by index.
QList<int> shownPanes(const ActivityAllScreen& screen)
{
    QList<int> out;
    for (int i = 0; i < static_cast<int>(screen.panes().size()); ++i)
        if (screen.panes()[i]->visible() && screen.panes()[i]->alpha() == 1)
            out << i;
    return out;
}
}

TEST(ActivityAllScreen, OpensOnTheTabAndPaneOfTheBabysAgeGroupWithEveryGroupsPaneBuilt)
{
    struct Case {
        double ageDays;
        int tab;
    };
    for (const Case c : { Case { kInfant, 0 }, Case { kThreeMonths, 1 }, Case { kSixMonths, 2 } }) {
        SCOPED_TRACE(c.ageDays);
        ActivityApp app(c.ageDays, QSize(480, 800), mixedCatalogue());
        ActivityAllScreen* screen = openAll(app);
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->id(), "activity_all");
        EXPECT_TRUE(app.app.viewController()->menu()->isBackButtonShown());
        ASSERT_EQ(screen->panes().size(), 3u);
        EXPECT_EQ(shownPanes(*screen), QList<int> { c.tab });
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(screen->panes()[i]->visible(), i == c.tab) << i;

        const AllActivityTabButton& bar = *screen->tabBar();
        ASSERT_EQ(bar.tabs().size(), 3u);
        EXPECT_EQ(selectedTab(bar), c.tab);
        EXPECT_EQ(bar.selectedIndex(), c.tab);
        const char* labels[] = { "0-3 Months", "3-6 Months", "6-12 Months" };
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(textOf(*bar.tabs()[i], "label"), labels[i]);

        // Whatever the baby's age, each tab lists exactly its own group: the
        // "6-12 Months" tab of a baby of that age too, where the moment lists show all ages.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(listing(*screen, *screen->panes()[i]), kListings[i]) << i;
    }
}

TEST(ActivityAllScreen, TheSixToTwelveTabShowsOnlyItsOwnGroupOnTheCatalogueThatShips)
{
    ActivityApp app(kSixMonths);
    ActivityAllScreen* screen = openAll(app);
    ASSERT_TRUE(screen);
    int shown = 0;
    for (int i = 0; i < 3; ++i) {
        const QString group = QStringList { "0-3 months", "3-6 months", "6-12 months" }[i];
        for (const auto& bubble : bubblesOf(*screen->panes()[i])) {
            EXPECT_EQ(screen->entryData(*bubble)->ageGroup, group) << screen->entryData(*bubble)->id.toStdString();
            ++shown;
        }
    }
    // Every activity of the catalogue is on one of the three panes, once.
    EXPECT_EQ(shown, static_cast<int>(DataModel::configurationData->activities.size()));
    // The moment list of this baby shows more than this tab does.
    EXPECT_GT(DataModel::activitiesForMoment("play time").size(), DataModel::gatherActivitiesForAgeGroup("6-12 months")->at(0).size());
}

TEST(ActivityAllScreen, SectionsStackFromThePanesTopWithTheirEntriesUnderTheHeadersLeftEdge)
{
    for (const QSize size : { QSize(480, 800), QSize(720, 1280), QSize(768, 1024) }) {
        SCOPED_TRACE(size.width());
        ActivityApp app(kInfant, size, mixedCatalogue());
        ActivityAllScreen* screen = openAll(app);
        ASSERT_TRUE(screen);
        const double s = Main::appScale;
        const QRectF card = screen->card()->getBounds(screen->card()->parent());
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const stage::Sprite& pane = *screen->panes()[i];
            // The pane holds each section's header and then its entries, section by section.
            double sectionTop = 0;
            double bottom = 0;
            double entryTop = 0;
            QRectF header;
            int headers = 0;
            for (int c = 0; c < pane.numChildren(); ++c) {
                const auto& child = pane.childAt(c);
                const QRectF r = child->getBounds(&pane);
                if (child->className() == QLatin1String("ActivityMomentTypeHeaderAsset")) {
                    // The first at the pane's top; the next, also after one without activities, 14 below.
                    if (headers++ > 0)
                        sectionTop = bottom + 14 * s;
                    EXPECT_NEAR(r.top(), sectionTop + 14 * s, 0.01);
                    // Centred on the card.
                    EXPECT_NEAR(r.center().x(), card.width() / 2, 0.01);
                    header = r;
                    entryTop = r.bottom() + 14 * s;
                } else {
                    EXPECT_EQ(child->className(), QLatin1String("AllActivityBubbleAsset"));
                    EXPECT_NEAR(r.top(), entryTop, 0.01);
                    EXPECT_NEAR(r.left(), header.left(), 0.01);
                    entryTop = r.bottom() + 5 * s;
                }
                bottom = r.bottom();
            }
            EXPECT_EQ(headers, 4);
        }
        // The third pane's quiet time has nothing under its header: the pane ends with it.
        const auto lastHeader = childrenOf(*screen->panes()[2], "ActivityMomentTypeHeaderAsset").back();
        EXPECT_NEAR(screen->panes()[2]->getBounds(screen->panes()[2].get()).bottom(), lastHeader->getBounds(screen->panes()[2].get()).bottom(), 0.01);
    }
}

TEST(ActivityAllScreen, TheCardFitsTheTallestPaneUnderTheHeaderWithTheTabsOnItsUpperEdge)
{
    for (const QSize size : { QSize(480, 800), QSize(720, 1280), QSize(768, 1024), QSize(1080, 2400) }) {
        SCOPED_TRACE(size.width());
        ActivityApp app(kInfant, size, mixedCatalogue());
        ActivityAllScreen* screen = openAll(app);
        ASSERT_TRUE(screen);
        const double s = Main::appScale;
        const stage::DisplayObject& content = *screen->card()->parent();
        const QRectF header = screen->header()->getBounds(&content);
        EXPECT_NEAR(header.left(), 10 * s, 0.01);
        EXPECT_NEAR(header.top(), 14 * s, 0.01);
        const QRectF icon = screen->headerIcon()->getBounds(screen->header().get());
        EXPECT_EQ(screen->headerIcon()->className(), "activityList/AnyTimeAsset");
        EXPECT_NEAR(icon.width(), 112 * s, 0.01);
        EXPECT_EQ(screen->headerLine()->text(), "all activities");
        EXPECT_EQ(screen->headerLine()->width(), std::floor(400 * s));
        EXPECT_EQ(screen->headerLine()->x(), std::floor(icon.width() - 2 * s));
        EXPECT_EQ(screen->headerLine()->y(), std::floor((icon.height() - screen->headerLine()->height() + 5 * s) / 2));

        double tallest = 0;
        for (const auto& pane : screen->panes()) {
            EXPECT_NEAR(pane->y(), header.bottom() + 45 * s, 0.01);
            tallest = std::max(tallest, pane->y() + pane->getBounds(pane.get()).bottom());
        }
        // The card fits the tallest pane, whichever shows.
        const QRectF card = screen->card()->getBounds(&content);
        EXPECT_NEAR(card.top(), header.bottom() + 49 * s, 0.01);
        EXPECT_NEAR(screen->card()->height(), tallest - header.height() + 60 * s, 0.01);
        // The frame's width less 38, centred on the screen.
        EXPECT_NEAR(card.width(), Main::guiFrame().width() - 38 * s, 0.01);
        EXPECT_NEAR(content.getBounds(nullptr).left() + card.center().x(), size.width() / 2.0, 1);

        const QRectF bar = screen->tabBar()->getBounds(&content);
        EXPECT_NEAR(bar.right(), card.right() - 10 * s, 0.01);
        EXPECT_NEAR(bar.bottom(), card.top(), 0.01);
        // Side by side in their order, each from the one before's right edge; none over the header.
        for (int i = 1; i < 3; ++i)
            EXPECT_NEAR(screen->tabBar()->tabs()[i]->x(), screen->tabBar()->tabs()[i - 1]->x() + screen->tabBar()->tabs()[i - 1]->width(), 0.01);
        EXPECT_GE(bar.top(), header.bottom());

        const DraggableVerticalContainer& scroller = *screen->scroller();
        EXPECT_EQ(scroller.y(), 80 * s);
        EXPECT_EQ(scroller.width(), size.width());
        EXPECT_EQ(scroller.height(), size.height() - 80 * s);
        EXPECT_EQ(scroller.numItems(), 1);
        EXPECT_EQ(scroller.scrollY(), 0);
    }
}

TEST(ActivityAllScreen, EntriesShowTheTitleAndTheStartOfTheDescriptionAsTheBabysCopy)
{
    auto e = catalogueEntry("1", "play time", "0-3 months");
    e.description = "<p class=\"activityDescStyle\">Lie down on the floor face to face with her/him.</p>";
    auto f = catalogueEntry("2", "play time", "0-3 months");
    f.description = "<p class=\"activityDescStyle\">Hold her/his hand &amp; sing</p>";
    ActivityApp app(kInfant, QSize(480, 800), std::vector<CatalogueEntry> { e, f });
    ActivityAllScreen* screen = openAll(app);
    ASSERT_TRUE(screen);
    const auto bubbles = bubblesOf(*screen->panes()[0]);
    ASSERT_EQ(bubbles.size(), 2u);
    EXPECT_EQ(textOf(*bubbles[0], "titleField"), "Tickle her toes");
    EXPECT_EQ(textOf(*bubbles[0], "descriptionField"), "Lie down on the floor face to ...");
    EXPECT_EQ(textOf(*bubbles[1], "descriptionField"), "Hold her hand & ...");
    // The asset's own formats; the whole bubble takes the taps.
    EXPECT_EQ(bubbles[0]->child<stage::TextField>(u"descriptionField")->styleSheet(), nullptr);
    EXPECT_FALSE(bubbles[0]->mouseChildren());
}

TEST(ActivityAllScreen, ATabFadesItsPaneInOverHalfASecondWhileTheOthersFadeOutAndHide)
{
    ActivityApp app(kInfant, QSize(480, 800), mixedCatalogue());
    ActivityAllScreen* screen = openAll(app);
    ASSERT_TRUE(screen);
    const auto& panes = screen->panes();
    QList<int> clicks;
    auto listen = screen->tabBar()->on<ViewEvent>(ViewEvent::ALL_ACTIVITY_TAB_BUTTON_CLICKED, [&](ViewEvent& e) { clicks << std::any_cast<int>(e.data); });
    screen->scroller()->setScrollY(30);

    app.tap(*screen->tabBar()->tabs()[2]);
    EXPECT_EQ(clicks, QList<int> { 2 });
    EXPECT_EQ(selectedTab(*screen->tabBar()), 2);
    // Halfway: the new pane coming in, the old one going, both on the display.
    app.wait(250 - 1000.0 / 60);
    EXPECT_GT(panes[2]->alpha(), 0.1);
    EXPECT_LT(panes[2]->alpha(), 0.9);
    EXPECT_TRUE(panes[0]->visible());
    EXPECT_GT(panes[0]->alpha(), 0.1);
    EXPECT_LT(panes[0]->alpha(), 0.9);
    app.wait(240);
    EXPECT_TRUE(panes[0]->visible());
    EXPECT_LT(panes[2]->alpha(), 1);
    app.wait(50);
    EXPECT_EQ(shownPanes(*screen), QList<int> { 2 });
    EXPECT_FALSE(panes[0]->visible());
    EXPECT_FALSE(panes[1]->visible());
    // The scroll position is left where it was.
    EXPECT_EQ(screen->scroller()->scrollY(), 30);

    // The selected tab again: its pane fades in afresh from transparent.
    app.tap(*screen->tabBar()->tabs()[2]);
    EXPECT_EQ(clicks, (QList<int> { 2, 2 }));
    EXPECT_EQ(panes[2]->alpha(), 0);
    app.wait(ActivityApp::SLIDE_MS);
    EXPECT_EQ(shownPanes(*screen), QList<int> { 2 });
}

TEST(ActivityAllScreen, AChoiceDuringAFadeWinsAndAFadingPaneOpensNothing)
{
    ActivityApp app(kInfant, QSize(480, 800), mixedCatalogue());
    ActivityAllScreen* screen = openAll(app);
    ASSERT_TRUE(screen);
    const auto& panes = screen->panes();
    const auto& tabs = screen->tabBar()->tabs();

    app.tap(*tabs[2]);
    app.wait(200);
    // Back to the first while it still fades out: its fade-out must not hide it at the end.
    app.tap(*tabs[0]);
    app.wait(400);
    // The third pane is the top-most: an entry of it still fading out takes no tap,
    // the first pane's entry under the finger opens.
    ASSERT_TRUE(panes[2]->visible());
    const QPointF first = bubblesOf(*panes[0])[0]->getBounds(nullptr).center();
    ASSERT_TRUE(bubblesOf(*panes[2])[0]->getBounds(nullptr).contains(first));
    app.tap(first);
    EXPECT_EQ(app.requests, QStringList { "activity_description" });
    EXPECT_EQ(app.lastRequest->data.type(), typeid(std::shared_ptr<ActivityData>));
    EXPECT_EQ(std::any_cast<std::shared_ptr<ActivityData>>(app.lastRequest->data), app.activity("1"));
    app.wait(ActivityApp::SLIDE_MS);
    EXPECT_EQ(shownPanes(*screen), QList<int> { 0 });
    EXPECT_FALSE(panes[2]->visible());
}

// A profile save also brings a new home screen, which then lets go of the screens
// before it: what the save does to this screen shows while that one slides in.
TEST(ActivityAllScreen, TheSelectedTabFollowsAProfileSaveThatChangesTheAgeGroup)
{
    ActivityApp app(kInfant, QSize(480, 800), mixedCatalogue());
    ActivityAllScreen* screen = openAll(app);
    ASSERT_TRUE(screen);
    EXPECT_EQ(selectedTab(*screen->tabBar()), 0);
    const auto held = app.app.viewController()->screenQueue().back();

    // Waiting in the queue under the profile form, as when the birthday is changed.
    app.request(DataModel::SETTINGS_SCREEN, {});
    app.wait(ActivityApp::SLIDE_MS);
    ASSERT_TRUE(saveBirthdayDaysAgo(static_cast<int>(kSixMonths)));
    EXPECT_EQ(DataModel::ageGroup, "6-12 months");
    EXPECT_EQ(selectedTab(*screen->tabBar()), 2);
    const auto& panes = screen->panes();
    EXPECT_TRUE(panes[2]->visible());
    EXPECT_EQ(panes[2]->alpha(), 0);
    EXPECT_TRUE(panes[2]->mouseChildren());
    EXPECT_FALSE(panes[0]->mouseChildren());
    app.wait(250);
    EXPECT_GT(panes[2]->alpha(), 0.1);
    EXPECT_LT(panes[0]->alpha(), 0.9);
    app.wait(ActivityApp::SLIDE_MS);
    EXPECT_TRUE(screen->panes().empty());

    // Opened again, on the new group's tab; a save that keeps the group keeps it,
    // the next change is followed again.
    screen = openAll(app);
    ASSERT_TRUE(screen);
    EXPECT_EQ(selectedTab(*screen->tabBar()), 2);
    EXPECT_EQ(shownPanes(*screen), QList<int> { 2 });
    ASSERT_TRUE(saveBirthdayDaysAgo(static_cast<int>(kSixMonths) + 3));
    EXPECT_EQ(selectedTab(*screen->tabBar()), 2);
    EXPECT_TRUE(screen->panes()[2]->visible());
    ASSERT_TRUE(saveBirthdayDaysAgo(static_cast<int>(kThreeMonths)));
    EXPECT_EQ(selectedTab(*screen->tabBar()), 1);
    EXPECT_TRUE(screen->panes()[1]->visible());
}

TEST(ActivityAllScreen, ATapOnAnEntryStartsARunAndOpensThatActivitysDescription)
{
    ActivityApp app(kInfant, QSize(480, 800), mixedCatalogue());
    ActivityAllScreen* screen = openAll(app);
    ASSERT_TRUE(screen);
    app.tap(*screen->tabBar()->tabs()[1]);
    app.wait(ActivityApp::SLIDE_MS);
    const auto record = app.activity("7");
    const auto bubble = bubblesOf(*screen->panes()[1])[1];
    ASSERT_EQ(screen->entryData(*bubble), record);

    QStringList sessions;
    for (int run = 0; run < 2; ++run) {
        app.requests.clear();
        app.tap(*bubble);
        EXPECT_EQ(app.requests, QStringList { "activity_description" });
        app.wait(ActivityApp::SLIDE_MS);
        // The catalogue's own record, with a new run identifier each time.
        auto* description = app.newest<ActivityDescriptionScreen>();
        ASSERT_TRUE(description);
        EXPECT_EQ(description->data(), record);
        EXPECT_TRUE(QRegularExpression("^(0|[1-9][0-9]{0,8})$").match(record->sessionId).hasMatch()) << record->sessionId.toStdString();
        sessions << record->sessionId;
        app.goBack();
        ASSERT_EQ(app.newest<ActivityAllScreen>(), screen);
    }
    EXPECT_NE(sessions[0], sessions[1]);

    // Nothing but an entry opens anything: the header, a section header, the card between entries.
    app.requests.clear();
    app.tap(*screen->headerLine());
    app.tap(*childrenOf(*screen->panes()[1], "ActivityMomentTypeHeaderAsset")[0]);
    const QRectF first = bubblesOf(*screen->panes()[1])[0]->getBounds(nullptr);
    app.tap(QPointF(first.center().x(), first.bottom() + 14));
    EXPECT_TRUE(app.requests.isEmpty());
}

// On 720 wide the tap slop (16 pixels) is wider than the drag threshold (10):
// a 13-pixel drag still ends in a tap, which the screen must not take.
TEST(ActivityAllScreen, ALongPaneScrollsAndADragThatStartsOnAnEntryOpensNothing)
{
    ActivityApp app(kInfant, QSize(720, 1280), longCatalogue());
    ActivityAllScreen* screen = openAll(app);
    ASSERT_TRUE(screen);
    app.tap(*screen->tabBar()->tabs()[2]);
    app.wait(ActivityApp::SLIDE_MS);
    DraggableVerticalContainer& scroller = *screen->scroller();
    ASSERT_GT(scroller.maxScroll(), 0);
    const auto bubbles = bubblesOf(*screen->panes()[2]);
    ASSERT_EQ(bubbles.size(), 20u);

    app.drag(bubbles[3]->getBounds(nullptr).center(), -13);
    EXPECT_TRUE(scroller.isDragging());
    EXPECT_TRUE(app.requests.isEmpty());
    EXPECT_TRUE(app.activity("4")->sessionId.isEmpty());
    app.tap(*bubbles[3]);
    EXPECT_EQ(app.requests, QStringList { "activity_description" });
    app.wait(ActivityApp::SLIDE_MS);
    app.goBack();

    // A long drag scrolls the card and opens nothing; the last entry can be brought on screen and opened.
    app.requests.clear();
    const double before = scroller.scrollY();
    app.drag(bubbles[4]->getBounds(nullptr).center(), -300);
    EXPECT_EQ(scroller.scrollY(), before + 300);
    EXPECT_TRUE(app.requests.isEmpty());
    for (int i = 0; i < 6; ++i) {
        app.drag(QPointF(360, 1100), -800);
        app.wait(2000);
    }
    EXPECT_EQ(scroller.scrollY(), scroller.maxScroll());
    const QRectF last = bubbles.back()->getBounds(nullptr);
    EXPECT_GE(last.top(), 80 * Main::appScale);
    EXPECT_LE(last.bottom(), 1280);
    app.tap(last.center());
    EXPECT_EQ(app.requests, QStringList { "activity_description" });
    EXPECT_FALSE(app.activity("20")->sessionId.isEmpty());
}

TEST(ActivityAllScreen, GoingBackDisposesTheScreenWhichThenIgnoresSaves)
{
    ActivityApp app(kInfant, QSize(480, 800), mixedCatalogue());
    ActivityAllScreen* screen = openAll(app);
    ASSERT_TRUE(screen);
    // Held here: the navigation lets go of the screen once it has left.
    const auto held = app.app.viewController()->screenQueue().back();
    const auto bar = screen->tabBar();
    const auto pane = screen->panes()[0];
    app.goBack();
    EXPECT_EQ(app.app.viewController()->screenQueue().size(), 1u);
    EXPECT_TRUE(screen->panes().empty());
    EXPECT_FALSE(screen->scroller());
    EXPECT_FALSE(screen->tabBar());
    EXPECT_EQ(screen->numChildren(), 0);
    EXPECT_EQ(pane->numChildren(), 0);
    EXPECT_FALSE(pane->parent());
    EXPECT_TRUE(bar->tabs().empty());
    EXPECT_EQ(bar->numChildren(), 0);

    ASSERT_TRUE(saveBirthdayDaysAgo(static_cast<int>(kSixMonths)));
    EXPECT_TRUE(bar->tabs().empty());
    EXPECT_EQ(bar->selectedIndex(), 0);
}
