/*
 * Runs the app on a saved profile with chosen memories and checks the timeline: order, badges,
 * entry layout, milestones, taps and drags, the empty case, photo deletion, disposal, and which
 * entries have views. A test describes records oldest first, MemoriesApp writes them to the data
 * file, and openTimeline() goes through the menu to a screen whose entries() run newest first.
 * Slides and glides move on in app.wait(), so a test waits before it looks at the next screen. An
 * entry outlives its view: the pointer is null while the entry is out of the window, and a new
 * view takes its place later.
 */
#include "MemoriesApp.h"

#include "app/Main.h"
#include "app/events/ApplicationEvent.h"
#include "app/model/data/ConfigurationData.h"
#include "app/util/glidekit/controls/DraggableVerticalContainer.h"
#include "app/view/activity/ActivityDescriptionScreen.h"
#include "app/view/homescreen/HomeScreen.h"
#include "app/view/memoriesscreen/MemoryImageViewerScreen.h"
#include "stage/display/Bitmap.h"
#include "stage/text/TextField.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
QDateTime at(int year, int month, int day, int hour = 10)
{
    return QDateTime(QDate(year, month, day), QTime(hour, 0));
}

// Callers use the result at once, so has() is asked first where the field may be absent.
std::shared_ptr<stage::TextField> field(const stage::MovieClip& entry, const char* name)
{
    return entry.child<stage::TextField>(QString::fromLatin1(name));
}

// Tells presence, not visibility: a hidden child counts as there. The deletion tests rest on this
// difference, since a photo is first hidden and is absent only after the next opening.
bool has(const stage::MovieClip& entry, const char* name)
{
    return static_cast<bool>(entry.childByName(QString::fromLatin1(name)));
}

// What a main entry's badge shows: "JAN 5", or "" without one.
QString badge(const stage::MovieClip& entry)
{
    // The background decides. An entry without it may lack the month and day fields too, so they
    // are not read.
    if (!has(entry, "calendarBackground"))
        return {};
    return field(entry, "monthField")->text() + u' ' + field(entry, "dayField")->text();
}

// Needs every entry to have a view, so it suits short columns that fit the window.
QStringList badges(const MemoriesScreen& screen)
{
    QStringList out;
    for (const auto& entry : screen.entries())
        out << badge(*entry.view);
    return out;
}

// Reads through the views as badges() does, with the same need for a short column.
QStringList titles(const MemoriesScreen& screen)
{
    QStringList out;
    for (const auto& entry : screen.entries())
        out << field(*entry.view, "titleField")->text();
    return out;
}

// In the column's coordinates (screen pixels).
QRectF boundsIn(const MemoriesScreen& screen, const stage::DisplayObject& object)
{
    // Measured against the column, the result does not change with scrolling and compares directly
    // with an entry's own x and y.
    return object.getBounds(screen.entriesContainer().get());
}
}

TEST(MemoriesScreen, TheMenusMemoriesButtonOpensTheTimelineNewestFirstAsTheFileHoldsItWithoutCountingAUse)
{
    MemoriesApp app({ { .id = "1", .title = "Tummy Time Hello", .completed = at(2026, 12, 1) },
        { .id = "2", .title = "Follow the Rattle", .completed = at(2026, 12, 2) } });
    // Another memory reaches the file after the start: the timeline reads the file again.
    QByteArray file = app.userDataFile();
    // The added memory is the latest by date and is put last in the file, so it must come first on
    // the screen.
    const QByteArray later = "<completedActivity id=\"3\" sessionId=\"7\" date=\"" + QByteArray::number(at(2026, 12, 3).toMSecsSinceEpoch())
        + "\"><title>Bicycle Legs</title><image/><thumbnail/><comment/><video/><milestones/></completedActivity>";
    file.replace("</completedActivities>", later + "</completedActivities>");
    QFile out(QDir(app.storage()).filePath("App-data.xml"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(file);
    // Closing writes out what is still buffered, so the timeline reads the whole file.
    out.close();

    MemoriesScreen* timeline = app.openTimeline();
    ASSERT_TRUE(timeline);
    EXPECT_EQ(app.requests, QStringList { "memories_screen" });
    EXPECT_EQ(titles(*timeline), (QStringList { "Bicycle Legs", "Follow the Rattle", "Tummy Time Hello" }));
    // Looked at both in memory and in the file: a reading that counted as a use would make it 4.
    EXPECT_EQ(DataModel::applicationData->totalUses, 3); // the start counted; the timeline's reading did not
    EXPECT_TRUE(app.userDataFile().contains("<totalUses>3</totalUses>"));
    EXPECT_TRUE(app.app.viewController()->menu()->isBackButtonShown());

    // The column starts 105 down, 9 in, and scrolls in a window over the whole screen.
    const auto& first = *timeline->entries().front().view;
    // At 480 x 800 the scale is 1, so design and screen pixels are the same here.
    EXPECT_DOUBLE_EQ(first.x(), 9);
    EXPECT_DOUBLE_EQ(first.y(), 105);
    const QRectF window = timeline->verticalScroller()->getBounds(nullptr);
    EXPECT_EQ(window.size(), QSizeF(480, 800));
}

TEST(MemoriesScreen, EntriesOfOneDayShareTheBadgeOfTheNewestUnlessTheyHaveAMilestone)
{
    struct Case {
        const char* what;
        std::vector<MemoryRecord> memories; // oldest first, as the file holds them
        QStringList badges; // newest first
    };
    const QStringList smiles { "Smiles back" };
    // An entry is compared with the one shown directly above it, and leaves its badge out if the
    // day is the same and it has no milestone. Day and month alone count, so 5 January 2025 stays
    // bare under 5 January 2026. File order makes the neighbours: in the last case the record of 1
    // March, 12:00, stands last in the file and comes first, and the other 1 March has its own
    // badge again because 2 March lies between.
    const Case cases[] = {
        { "two of one day", { { .completed = at(2026, 12, 20, 9) }, { .completed = at(2026, 12, 20, 18) } }, { "DEC 20", "" } },
        { "the older with a milestone", { { .completed = at(2026, 12, 20, 9), .milestones = smiles }, { .completed = at(2026, 12, 20, 18) } },
            { "DEC 20", "DEC 20" } },
        { "the newer with a milestone", { { .completed = at(2026, 12, 20, 9) }, { .completed = at(2026, 12, 20, 18), .milestones = smiles } },
            { "DEC 20", "" } },
        { "5 January of two years", { { .completed = at(2025, 1, 5) }, { .completed = at(2026, 1, 5) } }, { "JAN 5", "" } },
        { "two days", { { .completed = at(2026, 5, 9) }, { .completed = at(2026, 5, 10) } }, { "MAY 10", "MAY 9" } },
        { "a day between", { { .completed = at(2026, 3, 1) }, { .completed = at(2026, 3, 2) }, { .completed = at(2026, 3, 1, 12) } },
            { "MAR 1", "MAR 2", "MAR 1" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case and destroyed at its end, so no case sees the data of another.
        MemoriesApp app(c.memories);
        MemoriesScreen* timeline = app.openTimeline();
        ASSERT_TRUE(timeline);
        EXPECT_EQ(badges(*timeline), c.badges);
    }
}

TEST(MemoriesScreen, MonthsAreAbbreviatedInCapitals)
{
    const QStringList months { "JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC" };
    // Months count from 1 and the list from 0.
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(MemoriesScreen::monthAbbreviation(m), months[m - 1]);
}

// Spacing: the next entry starts at an entry's bottom, or 10 screen pixels above
// it after a badge (whose separator is then 30 design pixels high).
TEST(MemoriesScreen, AMemoryWithNeitherPhotoNorCommentShowsOnlyItsTitleAndBadge)
{
    // Newest first this gives the 21st, then two entries of the 20th, of which the older has no
    // badge. The 720-pixel screen makes the scale 1.5, so design and screen pixels can be told
    // apart.
    MemoriesApp app({ { .title = "Bicycle Legs", .completed = at(2026, 12, 20, 9) }, { .completed = at(2026, 12, 20, 18) },
                        { .completed = at(2026, 12, 21) } },
        QSize(720, 1280));
    MemoriesScreen* timeline = app.openTimeline();
    ASSERT_TRUE(timeline);
    ASSERT_EQ(timeline->entries().size(), 3u);
    const auto& bare = *timeline->entries()[0].view;
    for (const char* gone : { "thumbnailContainer", "thumbnail", "narrowCommentField", "wideCommentField", "ageField" })
        EXPECT_FALSE(has(bare, gone)) << gone;
    EXPECT_EQ(badge(bare), "DEC 21");
    // The dot is part of every main entry and only hidden until its title is tapped.
    EXPECT_FALSE(bare.childByName(u"selectedDot")->visible());
    EXPECT_DOUBLE_EQ(bare.childByName(u"separator_mc")->height(), 30);

    const double scale = 1.5;
    const QRectF first = boundsIn(*timeline, bare);
    const auto& second = *timeline->entries()[1].view;
    // The overlap stays 10 screen pixels at scale 1.5; as a design measure it would be 15.
    EXPECT_DOUBLE_EQ(second.y(), first.bottom() - 10);
    // The second shares its badge with the third, which has none of its own.
    EXPECT_EQ(badge(second), "DEC 20");
    const auto& third = *timeline->entries()[2].view;
    EXPECT_EQ(badge(third), "");
    // Without a badge the separator is 20 design pixels high instead of 30.
    EXPECT_NEAR(third.childByName(u"separator_mc")->height(), 20, 0.01);
    EXPECT_DOUBLE_EQ(third.y(), boundsIn(*timeline, second).bottom() - 10);
    // The inset is cut to a whole pixel: 9 x 1.5 = 13.5 becomes 13.
    EXPECT_DOUBLE_EQ(third.x(), std::floor(9 * scale));
    // After the last entry, which has no badge, a clear one of no pointer input lets the column scroll on.
    const auto& column = *timeline->entriesContainer();
    // This filler is always the column's last child, so code that walks the entries' views has to
    // stop one short of numChildren().
    const auto room = column.childAt(column.numChildren() - 1);
    EXPECT_EQ(room->alpha(), 0);
    EXPECT_FALSE(room->mouseEnabled());
    // No overlap here, because the entry above it has no badge.
    EXPECT_DOUBLE_EQ(room->y(), boundsIn(*timeline, third).bottom());
}

TEST(MemoriesScreen, AThumbnailIsFramedBesideTheMemoryAndTheEntryEndsBelowTheTallerOfThem)
{
    const QString longComment = "We rolled the ball back and forth, and every time it came back she laughed so hard that she "
                                "kicked both feet, then we sang her song and did it all again until lunch was ready.";
    // A thumbnail is a quarter of its photo: 100 x 90 for the older memory and 100 x 150 for the
    // newer.
    MemoriesApp app({ { .completed = at(2026, 12, 20), .comment = longComment, .photo = QSize(400, 360) },
        { .completed = at(2026, 12, 21), .comment = "Short.", .photo = QSize(400, 600) } });
    MemoriesScreen* timeline = app.openTimeline();
    ASSERT_TRUE(timeline);
    ASSERT_EQ(timeline->thumbnails().size(), 2u);
    struct Expect {
        double aspect;
        bool commentIsTaller;
    };
    // Newest first, so the tall photo leads. Its ratio of 2/3 gives a frame of 80 / (2/3) = 120
    // and a thumbnail of 72 / (2/3) = 108. For the flat one they are 72 and 64.8, which the long
    // comment exceeds.
    const Expect expects[] = { { 100.0 / 150, false }, { 100.0 / 90, true } };
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const auto& entry = *timeline->entries()[i].view;
        const auto frame = entry.childByName(u"thumbnailContainer");
        const auto thumbnail = entry.childByName(u"thumbnail");
        ASSERT_TRUE(frame && thumbnail);
        const double a = expects[i].aspect;
        EXPECT_NEAR(frame->width(), 80, 0.01);
        EXPECT_NEAR(frame->height(), 80 / a, 0.01);
        EXPECT_NEAR(thumbnail->width(), 70, 0.01);
        // The height is worked out from 72, not from the drawn width of 70, so the tall thumbnail
        // is 108 high and not 105.
        EXPECT_NEAR(thumbnail->height(), 72 / a, 0.01);
        // The frame reaches 80 to the left of its x. The thumbnail starts 5 inside that left edge,
        // and 5 + 70 + 5 fills the 80.
        EXPECT_NEAR(thumbnail->x(), frame->x() - 80 + 5, 0.01);
        EXPECT_NEAR(thumbnail->y(), frame->y() + 5, 0.01);
        const auto comment = field(entry, "narrowCommentField");
        // A wide field may be left in the entry as long as it is empty.
        EXPECT_FALSE(has(entry, "wideCommentField") && !field(entry, "wideCommentField")->text().isEmpty());
        EXPECT_TRUE(comment->multiline());
        EXPECT_EQ(comment->autoSize(), stage::AutoSize::Left);
        EXPECT_EQ(comment->height() + 6 > thumbnail->height(), expects[i].commentIsTaller);
        // The separator follows whichever of comment and thumbnail ends lower, so neither can run
        // into the next entry.
        const double contentBottom = expects[i].commentIsTaller ? comment->y() + comment->height() : thumbnail->y() + thumbnail->height();
        EXPECT_NEAR(entry.childByName(u"separator_mc")->y(), contentBottom, 0.01);
    }
    EXPECT_EQ(field(*timeline->entries()[1].view, "narrowCommentField")->text(), longComment);
}

TEST(MemoriesScreen, AThumbnailThatCannotBeReadLeavesTheMemoryAsOneWithoutAPhoto)
{
    MemoriesApp app({ { .completed = at(2026, 12, 20), .comment = "Splash!", .photo = QSize(400, 600) } });
    // Removed after the start but before the timeline opens. The data file still names the
    // thumbnail, so the screen finds out only when it tries to read it.
    QFile::remove(app.thumbnailPath(0));
    MemoriesScreen* timeline = app.openTimeline();
    ASSERT_TRUE(timeline);
    const auto& entry = *timeline->entries().front().view;
    EXPECT_FALSE(has(entry, "thumbnail"));
    EXPECT_FALSE(has(entry, "thumbnailContainer"));
    // With no picture beside it the comment takes the wide field.
    EXPECT_EQ(field(entry, "wideCommentField")->text(), "Splash!");
    EXPECT_TRUE(timeline->thumbnails().empty());
}

TEST(MemoriesScreen, AMilestoneGetsAnEntryOfItsOwnUnderItsMemoryWithTheBabysAgeToday)
{
    struct Case {
        double ageDays;
        const char* age;
    };
    // The results fit days rounded to the nearest whole and then divided into full weeks: 6.5
    // becomes 7 and 1 week, 13 days 11 hours becomes 13 and still 1, 13 days 13 hours becomes 14
    // and 2. Zero takes the singular.
    const Case cases[] = { { 0, "0 week old" }, { 6.5, "1 week old" }, { 13 + 11 / 24.0, "1 week old" }, { 13 + 13 / 24.0, "2 weeks old" },
        { 49, "7 weeks old" } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.age);
        // The two memories with milestones lie weeks apart, and one of them has a photo, so
        // neither date nor thumbnail may alter the milestone's entry.
        MemoriesApp app({ { .completed = at(2026, 11, 2), .milestones = { "Smiles back" } },
                            { .completed = at(2026, 12, 20), .comment = "Splash!", .photo = QSize(400, 600), .milestones = { "Holds head up", "Rolls over" } },
                            { .completed = at(2026, 12, 21) } },
            QSize(720, 1280), c.ageDays);
        MemoriesScreen* timeline = app.openTimeline();
        ASSERT_TRUE(timeline);
        const auto& entries = timeline->entries();
        ASSERT_EQ(entries.size(), 3u);
        EXPECT_FALSE(entries[0].milestone);
        for (std::size_t i : { 1u, 2u }) {
            SCOPED_TRACE(i);
            const auto& main = *entries[i].view;
            ASSERT_TRUE(entries[i].milestone);
            const auto& milestone = *entries[i].milestone;
            EXPECT_NE(badge(main), ""); // always its own badge
            EXPECT_FALSE(has(main, "ageField"));
            // A milestone's view is told from a main one by the frame it stands on, the one
            // labelled "milestone".
            EXPECT_EQ(milestone.currentFrame(), milestone.frameOfLabel(QStringLiteral("milestone")));
            EXPECT_EQ(field(milestone, "titleField")->text(), "Milestone");
            // Both milestones show the same age, because it is counted to the current day and not
            // to the day of the memory.
            EXPECT_EQ(field(milestone, "ageField")->text(), QString::fromLatin1(c.age));
            for (const char* gone : { "calendarBackground", "monthField", "dayField", "thumbnailContainer", "narrowCommentField" })
                EXPECT_FALSE(has(milestone, gone)) << gone;
            EXPECT_FALSE(milestone.childByName(u"selectedDot")->visible());
            const auto text = field(milestone, "wideCommentField");
            // Of the two milestones of one memory the first is shown.
            EXPECT_EQ(text->text(), i == 1 ? "Holds head up" : "Smiles back");
            // The age goes directly under the text, with its position cut down to a whole unit.
            EXPECT_DOUBLE_EQ(field(milestone, "ageField")->y(), std::floor(text->y() + text->height()));
            const auto age = field(milestone, "ageField");
            EXPECT_NEAR(milestone.childByName(u"separator_mc")->y(), age->y() + age->height(), 0.01);
            // 10 screen pixels into its memory's entry, directly after it in the column.
            EXPECT_DOUBLE_EQ(milestone.y(), boundsIn(*timeline, main).bottom() - 10);
            // The order of the children matters as well as the position: the milestone's view
            // comes right after its memory's view.
            EXPECT_EQ(timeline->entriesContainer()->childIndex(&milestone), timeline->entriesContainer()->childIndex(&main) + 1);
        }
        // The next entry starts at the milestone entry's bottom.
        EXPECT_DOUBLE_EQ(entries[2].view->y(), boundsIn(*timeline, *entries[1].milestone).bottom());
    }
}

TEST(MemoriesScreen, ATitleTapStartsANewRunOfItsActivityAndTheFirstOneWhenNoneHasThatTitle)
{
    MemoriesApp app({ { .id = "9", .title = "Gone From The Catalogue", .completed = at(2026, 12, 20) },
        { .id = "2", .title = "Follow the Rattle", .completed = at(2026, 12, 21) } });
    const ActivityDataList& catalogue = DataModel::configurationData->activities;
    ASSERT_GT(catalogue.size(), 2u);
    std::size_t rattle = 0;
    // The catalogue's title only has to contain the words, since it may hold more than the plain
    // text.
    while (rattle < catalogue.size() && !catalogue[rattle]->title.contains("Follow the Rattle"))
        ++rattle;
    ASSERT_LT(rattle, catalogue.size());
    // The fallback is the first activity, so a match at 0 could not be told from no match.
    ASSERT_NE(rattle, 0u);

    struct Case {
        std::size_t entry;
        std::size_t activity;
    };
    // Entry 0 is the newer memory, whose title is in the catalogue. Entry 1 has a title that is
    // not, so it leads to activity 0.
    for (const Case& c : { Case { 0, rattle }, Case { 1, 0 } }) {
        SCOPED_TRACE(c.entry);
        MemoriesScreen* timeline = app.newest<MemoriesScreen>();
        // Opened through the menu in the first round only; the second finds the timeline still
        // there after going back.
        if (!timeline)
            timeline = app.openTimeline();
        ASSERT_TRUE(timeline);
        const auto& entry = timeline->entries()[c.entry];
        EXPECT_EQ(entry.index, c.activity);
        // Emptied so that a number found later must come from this tap.
        catalogue[c.activity]->sessionId.clear();
        app.requests.clear();
        app.tap(*field(*entry.view, "titleField"));
        EXPECT_EQ(app.requests, QStringList { "activity_description" });
        // The mark shows at once, before the next screen slides in.
        EXPECT_TRUE(entry.selected);
        EXPECT_TRUE(entry.view->childByName(u"selectedDot")->visible());
        EXPECT_TRUE(field(*entry.view, "titleField")->htmlText().startsWith("<u>"));
        bool number = false;
        const qlonglong run = catalogue[c.activity]->sessionId.toLongLong(&number);
        // The run is a whole number from 0 up to, but not including, 1000000000. An empty id would
        // leave number false.
        EXPECT_TRUE(number && run >= 0 && run < 1000000000) << catalogue[c.activity]->sessionId.toStdString();
        app.wait(MemoriesApp::SLIDE_MS);
        auto* description = app.newest<ActivityDescriptionScreen>();
        ASSERT_TRUE(description);
        // Compares pointers: the description works on the catalogue's own object, not on a copy.
        EXPECT_EQ(description->data(), catalogue[c.activity]);

        // Coming back, the title shows as before.
        app.goBack();
        // The same screen object comes back, so the references into it still hold and its entry
        // must have lost its mark.
        ASSERT_EQ(app.newest<MemoriesScreen>(), timeline);
        EXPECT_FALSE(entry.view->childByName(u"selectedDot")->visible());
        EXPECT_FALSE(field(*entry.view, "titleField")->htmlText().contains("<u>"));
        EXPECT_FALSE(entry.selected);
    }
}

TEST(MemoriesScreen, AThumbnailTapOpensThePhotoButNotAtTheEndOfADrag)
{
    std::vector<MemoryRecord> many;
    // Twelve entries with photos are taller than the window, so the column can be dragged.
    for (int day = 1; day <= 12; ++day)
        many.push_back({ .completed = at(2026, 12, day), .comment = "Giggles.", .photo = QSize(400, 600) });
    MemoriesApp app(many);
    MemoriesScreen* timeline = app.openTimeline();
    ASSERT_TRUE(timeline);
    ASSERT_GT(timeline->verticalScroller()->maxScroll(), 0);
    app.requests.clear();
    const auto& newest = timeline->entries()[0];
    const QPointF onThumbnail = newest.view->childByName(u"thumbnail")->getBounds(nullptr).center();

    // A drag just past the column's threshold (10 pixels) and within the tap slop
    // (8 dp, 10.7 pixels here) ends in a tap on the thumbnail: the column's drag wins.
    app.surface().pointerPress(onThumbnail);
    // The first step stays under both limits. The second, at 10.5, is over the column's 10 and
    // under the slop's 10.7, so both gestures could claim it.
    for (double dy : { 5.0, 10.5 }) {
        app.wait(1000.0 / 60);
        app.surface().pointerMove(onThumbnail + QPointF(0, dy));
    }
    app.wait(1000.0 / 60);
    app.surface().pointerRelease(onThumbnail + QPointF(0, 10.5));
    app.wait(2000);
    // The column still reports the drag well after the release, and no viewer was requested in all
    // that time.
    ASSERT_TRUE(timeline->verticalScroller()->isDragging());
    EXPECT_TRUE(app.requests.isEmpty());

    // The drag moved the column, so it is put back before the plain tap that must work.
    timeline->verticalScroller()->setScrollY(0);
    app.tap(*newest.view->childByName(u"thumbnail"));
    EXPECT_EQ(app.requests, QStringList { "memory_image_viewer_screen" });
    ASSERT_TRUE(app.lastRequest);
    // The request carries a shared pointer to the memory, and the cast gives null unless the type
    // is exactly that.
    const auto* memory = std::any_cast<std::shared_ptr<CompletedActivityData>>(&app.lastRequest->data);
    ASSERT_TRUE(memory);
    EXPECT_EQ(*memory, timeline->memories().back()); // the newest, last in the file
    app.wait(MemoriesApp::SLIDE_MS);
    EXPECT_TRUE(app.newest<MemoryImageViewerScreen>());
}

TEST(MemoriesScreen, WithNoMemoriesADialogSendsTheParentHome)
{
    MemoriesApp app({});
    MemoriesScreen* timeline = app.openTimeline();
    ASSERT_TRUE(timeline);
    // Column and scroller are not built at all for an empty timeline, so whoever asks for them has
    // to expect null.
    EXPECT_FALSE(timeline->entriesContainer());
    EXPECT_FALSE(timeline->verticalScroller());
    ModalWindow* dialog = app.dialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->headerField()->text(), "Create Some Memories!");
    EXPECT_EQ(dialog->bodyField()->text(), "You will be able to review memories and milestones once you complete some activities with your baby.");
    ASSERT_TRUE(dialog->buttons());
    ASSERT_EQ(dialog->buttons()->size(), 1u);
    EXPECT_EQ(dialog->buttons()->front()->label(), "Okay");
    EXPECT_EQ(dialog->buttons()->front()->type(), ModalButton::NORMAL_BUTTON);

    app.tapDialogButton("Okay");
    // The dialog has gone as soon as the button is tapped, before the home screen has slid in.
    EXPECT_FALSE(app.dialog());
    app.wait(MemoriesApp::SLIDE_MS);
    // One screen in the queue shows that the timeline was left behind and not kept beneath the
    // home screen.
    ASSERT_EQ(app.app.viewController()->screenQueue().size(), 1u);
    EXPECT_TRUE(app.newest<HomeScreen>());
    EXPECT_FALSE(app.app.viewController()->menu()->isBackButtonShown());
}

// Going back to the timeline from the photo after a delete.
TEST(MemoriesScreen, ADeletedPhotoGoesFromItsEntryAtOnceAndTheNextOpeningShowsTheMemoryWithoutOne)
{
    MemoriesApp app({ { .completed = at(2026, 12, 20), .comment = "Older.", .photo = QSize(400, 600) },
        { .completed = at(2026, 12, 21), .comment = "Splash!", .photo = QSize(400, 600) } });
    MemoriesScreen* timeline = app.openTimeline();
    ASSERT_TRUE(timeline);
    // The newest entry belongs to the second record, which is why its files are asked for with
    // index 1 below.
    const auto& entry = *timeline->entries()[0].view;
    const auto& other = *timeline->entries()[1].view;
    // Kept to show that the entry beneath does not move up when the photo goes.
    const QRectF otherBefore = other.getBounds(nullptr);
    app.tap(*entry.childByName(u"thumbnail"));
    app.wait(MemoriesApp::SLIDE_MS + 100);
    auto* viewer = app.newest<MemoryImageViewerScreen>();
    ASSERT_TRUE(viewer);
    app.tap(*viewer->footer()->childByName(u"deleteButton"));
    app.tapDialogButton("Delete");
    EXPECT_FALSE(QFile::exists(app.photoPath(1)));
    EXPECT_FALSE(QFile::exists(app.thumbnailPath(1)));
    // At once, while the timeline slides back in: the photo and its frame hide, the rest stays.
    EXPECT_FALSE(entry.childByName(u"thumbnail")->visible());
    EXPECT_FALSE(entry.childByName(u"thumbnailContainer")->visible());
    // The comment stays in its narrow field until the timeline is opened again, so the entry does
    // not change its layout in view.
    EXPECT_EQ(field(entry, "narrowCommentField")->text(), "Splash!");
    EXPECT_TRUE(other.childByName(u"thumbnail")->visible());
    app.wait(MemoriesApp::SLIDE_MS);
    EXPECT_EQ(app.newest<MemoriesScreen>(), timeline);
    EXPECT_EQ(other.getBounds(nullptr), otherBefore);

    // The next opening reads the file again.
    app.goBack();
    timeline = app.openTimeline();
    ASSERT_TRUE(timeline);
    // Looked up afresh: the entries taken before belong to the timeline that has been closed.
    const auto& again = *timeline->entries()[0].view;
    EXPECT_FALSE(has(again, "thumbnail"));
    EXPECT_FALSE(has(again, "thumbnailContainer"));
    // Laid out from the file, the memory now counts as one without a photo, so its comment moves
    // to the wide field.
    EXPECT_EQ(field(again, "wideCommentField")->text(), "Splash!");
    EXPECT_TRUE(has(*timeline->entries()[1].view, "thumbnail"));
}

TEST(MemoriesScreen, DisposingForgetsWhatItBuiltAndStopsListening)
{
    MemoriesApp app({ { .completed = at(2026, 12, 20), .photo = QSize(400, 600) } });
    MemoriesScreen* timeline = app.openTimeline();
    ASSERT_TRUE(timeline);
    // This copy keeps the bitmap data alive, so it can still be asked whether it was disposed of.
    std::shared_ptr<stage::BitmapData> thumbnail = timeline->thumbnails().front();
    // Holds the screen itself after it leaves the queue; without it the raw timeline pointer could
    // not be used below.
    std::shared_ptr<ScreenBase> held = app.app.viewController()->screenQueue().back();
    app.goBack(); // home: the timeline leaves the queue
    EXPECT_TRUE(timeline->entries().empty());
    EXPECT_TRUE(timeline->memories().empty());
    EXPECT_FALSE(timeline->entriesContainer());
    EXPECT_TRUE(thumbnail->disposed());
    // No listener for the event is left on the shared bus, so a later deletion cannot reach the
    // closed screen.
    EXPECT_FALSE(EventController::getInstance().hasEventListener(ApplicationEvent::IMAGE_DELETED));
}

// A long column draws only what its window shows: every entry that meets the
// window is shown, and no other, wherever the column stands.
TEST(MemoriesScreen, OnlyTheEntriesInTheWindowAreShownWhereverTheColumnStands)
{
    std::vector<MemoryRecord> many;
    // Two memories a day from 1 to 20 November, with changing contents so that heights differ:
    // every third has no comment, every second has a photo and every fifth a milestone.
    for (int i = 0; i < 40; ++i)
        many.push_back({ .completed = at(2026, 11, 1 + i / 2, 8 + i % 2), .comment = i % 3 ? "Giggles." : "", .photo = i % 2 ? std::optional(QSize(400, 600)) : std::nullopt,
            .milestones = i % 5 ? QStringList() : QStringList { "Smiles back" } });
    MemoriesApp app(many);
    MemoriesScreen* timeline = app.openTimeline();
    ASSERT_TRUE(timeline);
    auto& scroller = *timeline->verticalScroller();
    const auto& column = *timeline->entriesContainer();
    const auto expectShownAsInWindow = [&] {
        // At this size the window is 800 pixels high and the scale is 1, so scroll position and
        // column coordinates agree.
        const double top = scroller.scrollY(), bottom = top + 800;
        int shown = 0;
        // Leaves out the last child, the clear filler below the entries.
        for (int i = 0; i + 1 < column.numChildren(); ++i) {
            const auto& view = *column.childAt(i);
            const QRectF bounds = view.getBounds(&column);
            // A view that merely touches an edge of the window counts as outside it.
            EXPECT_EQ(view.visible(), bounds.bottom() > top && bounds.top() < bottom) << i << " at " << top;
            // Those shown are drawn once as pictures; the others keep none.
            EXPECT_EQ(view.cacheAsBitmap(), view.visible()) << i;
            EXPECT_FALSE(!view.visible() && view.renderCache()) << i;
            shown += view.visible();
        }
        // Keeps the loop from passing on a column that shows nothing.
        EXPECT_GT(shown, 2);
    };
    expectShownAsInWindow();
    // Includes a position above the top, as when the column is pulled past its start, and the far
    // end.
    for (double y : { 333.0, scroller.maxScroll() / 2, scroller.maxScroll(), -40.0, 0.0 }) {
        scroller.setScrollY(y);
        // A frame is drawn between the jump and the check, so the check sees the column as it is
        // drawn.
        app.app.shell.frame();
        expectShownAsInWindow();
    }
    // A drag and its glide.
    app.surface().pointerPress({ 240, 700 });
    // Ten steps of 40 pixels take the finger from 700 to 300.
    for (int i = 1; i <= 10; ++i) {
        app.wait(1000.0 / 60);
        app.surface().pointerMove({ 240, 700 - 40.0 * i });
    }
    app.surface().pointerRelease({ 240, 300 });
    app.wait(300);
    // The finger covered 400 pixels, so anything more comes from the glide after the release.
    EXPECT_GT(scroller.scrollY(), 400);
    expectShownAsInWindow();
    app.wait(1500);
    expectShownAsInWindow();
}

// Only the entries in the window have views: one that leaves it is let go of and
// built again, in its place and as it was, when it comes back; a photo deleted
// meanwhile stays away.
TEST(MemoriesScreen, AnEntryLeavingTheWindowIsLetGoOfAndComesBackAsItWas)
{
    std::vector<MemoryRecord> many;
    // Every memory has a comment and a photo, so the narrow comment field read by describe() is
    // there for each.
    for (int i = 0; i < 40; ++i)
        many.push_back({ .completed = at(2026, 11, 1 + i / 2, 8 + i % 2), .comment = "Giggles.", .photo = QSize(400, 600),
            .milestones = i % 5 ? QStringList() : QStringList { "Smiles back" } });
    MemoriesApp app(many);
    MemoriesScreen* timeline = app.openTimeline();
    ASSERT_TRUE(timeline);
    auto& scroller = *timeline->verticalScroller();
    // Refers to the entry and not to its view, because the view is dropped and replaced while the
    // entry stays. The test reads newest.view anew each time.
    const auto& newest = timeline->entries().front();
    ASSERT_TRUE(newest.view);
    const auto describe = [&](const stage::MovieClip& view) {
        return QStringList { badge(view), field(view, "titleField")->text(), field(view, "narrowCommentField")->text() };
    };
    const QStringList first = describe(*newest.view);
    const QRectF firstBounds = newest.view->getBounds(timeline->entriesContainer().get());
    // The measure of the whole column with the newest entries built, to be compared when the
    // oldest ones are built instead.
    const QRectF columnBounds = timeline->entriesContainer()->getBounds(timeline->entriesContainer().get());

    app.tap(*newest.view->childByName(u"thumbnail"));
    app.wait(MemoriesApp::SLIDE_MS + 100);
    auto* viewer = app.newest<MemoryImageViewerScreen>();
    ASSERT_TRUE(viewer);
    // The photo is deleted while its view exists, so the hidden state must be remembered beyond
    // that view.
    app.tap(*viewer->footer()->childByName(u"deleteButton"));
    app.tapDialogButton("Delete");
    app.wait(MemoriesApp::SLIDE_MS);
    ASSERT_EQ(app.newest<MemoriesScreen>(), timeline);

    scroller.setScrollY(scroller.maxScroll());
    app.app.shell.frame();
    // The newest memory is the record with i = 39, which has no milestone, so its second pointer
    // is null throughout.
    EXPECT_FALSE(newest.view);
    EXPECT_FALSE(newest.milestone);
    // The oldest memory has a milestone: built under it, with the room last.
    const auto& oldest = timeline->entries().back();
    // The oldest is the record with i = 0, and 0 % 5 gives it a milestone.
    ASSERT_TRUE(oldest.view && oldest.milestone);
    const auto& column = *timeline->entriesContainer();
    EXPECT_EQ(column.childIndex(oldest.milestone.get()), column.childIndex(oldest.view.get()) + 1);
    // The order at the end is view, milestone, filler, so the milestone is the last child but one.
    EXPECT_EQ(column.childIndex(oldest.milestone.get()), column.numChildren() - 2);
    EXPECT_EQ(field(*oldest.milestone, "wideCommentField")->text(), "Smiles back");
    // Forty memories and eight milestones would make 48 views if all were built.
    int built = 0;
    for (const auto& entry : timeline->entries())
        built += static_cast<bool>(entry.view) + static_cast<bool>(entry.milestone);
    EXPECT_LT(built, 12) << "only what the window shows";
    EXPECT_EQ(timeline->entriesContainer()->getBounds(timeline->entriesContainer().get()), columnBounds) << "the column measures the same";

    scroller.setScrollY(0);
    app.app.shell.frame();
    ASSERT_TRUE(newest.view);
    // The comment is still in the narrow field, so the rebuilt entry repeats its earlier layout
    // and does not take that of a memory without a photo.
    EXPECT_EQ(describe(*newest.view), first);
    EXPECT_EQ(newest.view->getBounds(timeline->entriesContainer().get()), firstBounds);
    // Thumbnail and frame are built again but hidden. They keep their place, and the entry's
    // bounds stay as they were.
    EXPECT_FALSE(newest.view->childByName(u"thumbnail")->visible());
    EXPECT_FALSE(newest.view->childByName(u"thumbnailContainer")->visible());

    // Built again, it opens its photo's viewer as before.
    app.requests.clear();
    app.tap(*timeline->entries()[1].view->childByName(u"thumbnail"));
    // The second entry was out of the window as well, so this tap reaches a view that has been
    // built again.
    EXPECT_EQ(app.requests, QStringList { "memory_image_viewer_screen" });
}
