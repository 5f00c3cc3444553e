/*
 * Shows the completed activities as a scrolling timeline whose views are built on demand. onAdded
 * loads the user data and requests the thumbnails; when they are ready, buildEntries lays out the
 * column by building each view once, recording its top and bottom in m_column and dropping it
 * again. From then on showEntriesInView, run at the start and on every scroll, places the views
 * that meet the window and drops the rest. Whatever must outlive a view, such as a selected title
 * or a hidden photo, is therefore kept in its Entry. Entries, column and taps refer to each other
 * by position, so these lists keep their order until dispose.
 */
#include "app/view/memoriesscreen/MemoriesScreen.h"

#include "app/control/EventController.h"
#include "app/control/ViewRequests.h"
#include "app/events/ApplicationEvent.h"
#include "app/events/ViewEvent.h"
#include "app/model/DataModel.h"
#include "app/model/data/ConfigurationData.h"
#include "app/model/data/events/ScreenEventData.h"
#include "app/util/DateManipulation.h"
#include "app/util/StringUtils.h"
#include "app/util/glidekit/controls/DraggableVerticalContainer.h"
#include "app/util/glidekit/events/ScrollEvent.h"
#include "app/view/modal/ModalWindow.h"
#include "stage/assets/AssetLibrary.h"
#include "stage/display/Bitmap.h"
#include "stage/display/BitmapData.h"
#include "stage/text/TextField.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>

namespace {
const QString kEntryArt = QStringLiteral("MemoryEntryAsset");


// A name the entry does not have is passed over, so callers need not know which parts are still
// there.
void removeNamed(stage::Container& entry, QStringView name)
{
    if (auto child = entry.childByName(name))
        entry.removeChild(child.get());
}

// Most callers use the result without a null check, so the entry art must have a text field of
// that name at that moment, not one already removed.
std::shared_ptr<stage::TextField> field(const stage::Container& entry, QStringView name)
{
    return entry.child<stage::TextField>(name);
}

// A field that grows down with its text from its left edge.
void showWrapped(stage::TextField& field, const QString& text)
{
    // Callers read the field's height right after this to place what comes below it, so the text
    // has to be set by then.
    field.setMultiline(true);
    field.setAutoSize(stage::AutoSize::Left);
    field.setText(text);
}

// A deleted photo leaves its entry's place as it was.
void hidePhoto(stage::Container& entry)
{
    // The parts are made invisible and not removed, so the separator and the entries below stay
    // where they were measured.
    for (const char16_t* name : { u"thumbnailContainer", u"thumbnail" })
        if (auto part = entry.childByName(name))
            part->setVisible(false);
}

double bottomOf(const stage::DisplayObject& object)
{
    return object.y() + object.height();
}

// The title as plain text: tags stripped, character references read as what they name.
void showTitle(stage::TextField& title, const QString& plainTitle, bool underlined)
{
    // Set as HTML so that character references are resolved, which is also why the underline can
    // be added as markup around the title.
    title.setHtmlText(underlined ? QStringLiteral("<u>%1</u>").arg(plainTitle) : plainTitle);
}
}

MemoriesScreen::MemoriesScreen()
    : ScreenBase(DataModel::MEMORIES_SCREEN)
{
    setClassName(QStringLiteral("MemoriesScreen"));
}

MemoriesScreen::~MemoriesScreen() = default;

QString MemoriesScreen::monthAbbreviation(int month)
{
    static const QStringList months { QStringLiteral("JAN"), QStringLiteral("FEB"), QStringLiteral("MAR"), QStringLiteral("APR"),
        QStringLiteral("MAY"), QStringLiteral("JUN"), QStringLiteral("JUL"), QStringLiteral("AUG"), QStringLiteral("SEP"),
        QStringLiteral("OCT"), QStringLiteral("NOV"), QStringLiteral("DEC") };
    // Month 3 reads index 2, "MAR". Values outside 1 to 12 give an empty string, which covers the
    // month 0 that QDate reports for an invalid date.
    return month >= 1 && month <= 12 ? months[month - 1] : QString();
}

QString MemoriesScreen::ageText(int weeks)
{
    return QString::number(weeks) + (weeks > 1 ? QStringLiteral(" weeks old") : QStringLiteral(" week old"));
}

void MemoriesScreen::onAdded()
{
    ScreenBase::onAdded();
    // The timeline shows what the file holds, without counting a use of the app.
    DataModel::applicationData->load(this);
    // Without a list of completed activities _memories stays empty, and buildEntries then ends in
    // the dialog. The list is copied, so positions in it stay fixed while the screen is open.
    if (DataModel::applicationData->completedActivites)
        _memories = *DataModel::applicationData->completedActivites;
    if (DataModel::configurationData)
        _activites = DataModel::configurationData->activities;
    drawBackground();
    m_imageDeleted = EventController::getInstance().on<ApplicationEvent>(ApplicationEvent::IMAGE_DELETED, [this](ApplicationEvent& e) { onImageDeleted(e.data); });
    loadThumbnails();
}

void MemoriesScreen::drawBackground()
{
    // The background is added before the scroller, so the entries are drawn over the spine.
    m_background = addChild(std::make_shared<stage::Sprite>());
    m_background->setName(QStringLiteral("background"));
    stage::Graphics& g = m_background->graphics();
    g.beginFill(0xFFFFFF);
    g.drawRect(0, 0, deviceSize.width(), deviceSize.height());
    g.endFill();
    // The timeline's spine, from the top of the screen to its bottom.
    const double spineLeft = m_guiFrame.x() + (SPINE_X - SPINE_THICKNESS / 2) * appScale;
    // SPINE_X is the middle of the line, so half the thickness is taken off: at scale 2 with the
    // frame at 0, the left edge is 108.5 * 2 = 217 and the line is 10 wide, centred on 222.
    g.beginFill(SPINE_COLOR);
    g.drawRect(spineLeft, 0, SPINE_THICKNESS * appScale, deviceSize.height());
    g.endFill();
}

// Asks for the images of the memories that have a photo path, newest first. The column is built in
// the answer to this request, because the thumbnails' proportions decide the entries' heights.
void MemoriesScreen::loadThumbnails()
{
    QStringList paths;
    for (auto it = _memories.rbegin(); it != _memories.rend(); ++it)
        if (!(*it)->thumbnailAssetPath.isEmpty())
            paths << (*it)->thumbnailAssetPath;
    // Subscribed before the request is made, so an answer that comes during the call is not
    // missed.
    m_imageAssetsReady = EventController::getInstance().on(ApplicationEvent::IMAGE_ASSETS_READY, [this](stage::Event&) {
        // One answer is enough: buildEntries appends to the lists, so a second run would double
        // the column.
        m_imageAssetsReady.reset();
        buildEntries();
    });
    DataModel::applicationData->getImageAssets(paths);
}

// Works out the whole layout in one pass from newest to oldest, with y carrying the place of the
// next entry. It runs once per opening and leaves no views behind until showEntriesInView at its
// end.
void MemoriesScreen::buildEntries()
{
    if (_memories.empty()) {
        showNoMemories();
        return;
    }
    _entriesContainer = addChild(std::make_shared<stage::Sprite>());
    _entriesContainer->setName(QStringLiteral("entriesContainer"));
    const double x = std::floor(m_guiFrame.x() + ENTRY_X * appScale);
    double y = ENTRY_Y * appScale;
    QString previousDate;
    m_entries.reserve(_memories.size());
    // Each view is built here once to learn where it stands, and let go of.
    const auto boundsInColumn = [](const stage::DisplayObject& view) { return view.localTransform().mapRect(view.contentBounds()); };
    // Counts down without going below zero: with three memories i takes 2, 1, 0 while position
    // takes 0, 1, 2.
    for (std::size_t i = _memories.size(); i-- > 0;) {
        const CompletedActivityData& memory = *_memories[i];
        const std::size_t position = m_entries.size();
        Entry& entry = m_entries.emplace_back();
        entry.memoryIndex = i;
        entry.at = QPointF(x, y);
        entry.index = catalogueIndex(StringUtils::stripTags(memory.title));
        const QImage image = memory.thumbnailAssetPath.isEmpty() ? QImage() : DataModel::applicationData->imageAsset(memory.thumbnailAssetPath);
        // With no path or an unreadable image the thumbnail stays null and the entry is laid out
        // as one without a photo. _thumbnails keeps a second reference so that dispose can release
        // the bitmaps.
        if (!image.isNull()) {
            entry.thumbnail = std::make_shared<stage::BitmapData>(image);
            _thumbnails.push_back(entry.thumbnail);
        }
        // Entries of one day share the badge of the newest of them; a milestone always shows its own.
        const QDate completed = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(memory.dateCompleted)).date();
        const QString date = monthAbbreviation(completed.month()) + u' ' + QString::number(completed.day());
        entry.sharesBadge = date == previousDate && !memory.isMilestone();
        entry.hasMilestone = memory.isMilestone();
        // Updated for milestones too. With three memories of one day and a milestone on the
        // second, the first two show a badge and the third shares it.
        previousDate = date;

        // buildEntryView reads the entry back from m_entries, so every field it uses has to be set
        // above this line.
        const QRectF bounds = boundsInColumn(*buildEntryView(position));
        m_column.push_back({ position, false, bounds.top(), bounds.bottom() });
        // The milestone view takes its own row in m_column, right after its entry, so it can be
        // placed and dropped separately.
        if (entry.hasMilestone) {
            entry.milestoneY = bounds.bottom() - ENTRY_OVERLAP;
            const QRectF milestoneBounds = boundsInColumn(*buildMilestoneEntry(QPointF(x, entry.milestoneY), memory));
            m_column.push_back({ position, true, milestoneBounds.top(), milestoneBounds.bottom() });
            y = milestoneBounds.bottom();
        } else {
            // If an entry ends at 300, the next starts at 290 when this one has a badge and at 300
            // when it shares one. With a milestone, the milestone starts at 290 and the next entry
            // directly at the milestone's bottom.
            y = entry.sharesBadge ? bounds.bottom() : bounds.bottom() - ENTRY_OVERLAP;
        }
    }
    // Room for the column to scroll on until the last entry is all in view: it
    // stands where the next entry would and reaches up to the first, so that the
    // column measures the same whichever of its entries are built.
    const QRectF last = boundsInColumn(*newEntryView(QPointF(x, y)));
    // A sprite that takes no pointer lets a press through to the entries under it.
    auto room = _entriesContainer->addChild(std::make_shared<stage::Sprite>());
    room->graphics().beginFill(0xFFFFFF);
    // The rectangle is relative to the sprite's place at (x, y). With the first top at 100, y at
    // 900 and the last bottom at 1100, it starts at -800 and is 1000 high, so it spans 100 to 1100
    // in the column.
    room->graphics().drawRect(last.left() - x, m_column.front().top - y, last.width(), last.bottom() - m_column.front().top);
    room->graphics().endFill();
    room->setPosition(x, y);
    room->setAlpha(0);
    room->setMouseEnabled(false);

    _verticalScroller = std::make_shared<DraggableVerticalContainer>(DraggableVerticalContainer::Settings { .verticalGap = 1, .backgroundOpacity = 0 });
    _verticalScroller->setName(QStringLiteral("verticalScroller"));
    _verticalScroller->setWidth(deviceSize.width());
    _verticalScroller->setHeight(deviceSize.height());
    // The room sprite is already in the container, so the column has its full height here although
    // no entry view is in it yet.
    _verticalScroller->addItem(_entriesContainer);
    _verticalScroller->refreshView(true);
    addChild(_verticalScroller);
    m_scrolled = _verticalScroller->on(ScrollEvent::SCROLL, [this](stage::Event&) { showEntriesInView(); });
    // No scroll event has come yet, so the first window is filled directly.
    showEntriesInView();
}

// Serves both to measure an entry and to show it. The two results must take the same space, so
// selected and photoHidden may change how the view looks but not where its parts stand.
std::shared_ptr<stage::MovieClip> MemoriesScreen::buildEntryView(std::size_t position)
{
    const Entry& entry = m_entries[position];
    const CompletedActivityData& memory = *_memories[entry.memoryIndex];
    auto view = newEntryView(entry.at);
    showTitle(*field(*view, u"titleField"), StringUtils::stripTags(memory.title), entry.selected);
    view->childByName(u"selectedDot")->setVisible(entry.selected);
    auto separator = view->childByName(u"separator_mc");

    if (entry.thumbnail) {
        // The comment is set before the thumbnail is added because addThumbnail compares the two
        // heights to place the separator.
        showWrapped(*field(*view, u"narrowCommentField"), memory.comment);
        addThumbnail(*view, entry.thumbnail);
        if (entry.photoHidden)
            hidePhoto(*view);
    } else {
        // Also a thumbnail that could not be read: the memory shows as one without a photo.
        removeNamed(*view, u"thumbnailContainer");
        auto comment = field(*view, u"wideCommentField");
        showWrapped(*comment, memory.comment);
        // An empty comment is removed and the separator keeps the position it has in the art;
        // otherwise the separator moves to the end of the text.
        if (memory.comment.isEmpty())
            view->removeChild(comment.get());
        else
            separator->setY(bottomOf(*comment));
    }

    if (!entry.hasMilestone) {
        removeNamed(*view, u"ageField");
        if (memory.comment.isEmpty())
            removeNamed(*view, u"narrowCommentField");
    }
    // An entry that shares the badge of the one above loses the calendar parts and keeps the
    // separator's height from the art.
    if (entry.sharesBadge) {
        removeNamed(*view, u"calendarBackground");
        removeNamed(*view, u"monthField");
        removeNamed(*view, u"dayField");
    } else {
        const QDate completed = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(memory.dateCompleted)).date();
        field(*view, u"monthField")->setText(monthAbbreviation(completed.month()));
        field(*view, u"dayField")->setText(QString::number(completed.day()));
        separator->setHeight(BADGE_SEPARATOR_HEIGHT);
        // An entry with a milestone does not share a badge, so it comes through this branch. The
        // age is shown by the milestone view under it.
        if (entry.hasMilestone)
            removeNamed(*view, u"ageField");
    }
    return view;
}

// Returns the slot itself by reference, so place can fill it and unplace can empty it for either
// kind of view.
std::shared_ptr<stage::MovieClip>& MemoriesScreen::viewOf(const Placed& placed)
{
    Entry& entry = m_entries[placed.entry];
    return placed.milestone ? entry.milestone : entry.view;
}

// Builds the view of one row of m_column if it is not there yet. Rows must be placed in ascending
// order after m_firstShown is updated, because the child index is counted from it.
void MemoriesScreen::place(std::size_t column)
{
    const Placed& placed = m_column[column];
    std::shared_ptr<stage::MovieClip>& slot = viewOf(placed);
    if (slot)
        return;
    Entry& entry = m_entries[placed.entry];
    if (placed.milestone) {
        slot = buildMilestoneEntry(QPointF(entry.at.x(), entry.milestoneY), *_memories[entry.memoryIndex]);
    } else {
        slot = buildEntryView(placed.entry);
        // The taps carry the entry's position by value, and the entry is looked up when the tap
        // comes. A thumbnail child exists only where addThumbnail made one.
        const std::size_t position = placed.entry;
        entry.titleTap = field(*slot, u"titleField")->on(stage::Events::Tap, [this, position](stage::Event&) { onTitleTap(position); });
        if (auto thumbnail = slot->childByName(u"thumbnail"))
            entry.thumbnailTap = thumbnail->on(stage::Events::Tap, [this, position](stage::Event&) { onThumbnailTap(position); });
    }
    slot->setCacheAsBitmap(true);
    // The column keeps its views in their order, the room last.
    _entriesContainer->addChildAt(slot, static_cast<int>(column - m_firstShown));
}

// Drops the view with its tap subscriptions, which belong to that view and are made anew by place.
// The rest of the Entry stays, so the view can be rebuilt as it was. Milestone views have no taps.
void MemoriesScreen::unplace(std::size_t column)
{
    const Placed& placed = m_column[column];
    std::shared_ptr<stage::MovieClip>& slot = viewOf(placed);
    if (!slot)
        return;
    _entriesContainer->removeChild(slot.get());
    slot.reset();
    if (!placed.milestone) {
        Entry& entry = m_entries[placed.entry];
        entry.titleTap.reset();
        entry.thumbnailTap.reset();
    }
}

void MemoriesScreen::showEntriesInView()
{
    // The column stands at the top of the scroller's content, so its coordinates are the window's.
    const double top = _verticalScroller->scrollY();
    const double bottom = top + _verticalScroller->height();
    // Both searches are binary and rely on tops and bottoms growing down the column. With the
    // scroll at 500 and a window 1000 high, rows ending at 500 or above and rows starting at 1500
    // or below are left out.
    const auto first = std::partition_point(m_column.begin(), m_column.end(), [top](const Placed& p) { return p.bottom <= top; });
    const auto end = std::partition_point(first, m_column.end(), [bottom](const Placed& p) { return p.top < bottom; });
    const std::size_t newFirst = static_cast<std::size_t>(first - m_column.begin());
    const std::size_t newEnd = static_cast<std::size_t>(end - m_column.begin());
    // Rows leaving the window go first, while the old range is still known; place then counts
    // child indexes from the new start. On the first call the old range is empty.
    for (std::size_t i = m_firstShown; i < m_endShown; ++i)
        if (i < newFirst || i >= newEnd)
            unplace(i);
    m_firstShown = newFirst;
    m_endShown = newEnd;
    for (std::size_t i = newFirst; i < newEnd; ++i)
        place(i);
}

// The common start of entry views, milestone views and the blank one that measures the scroll
// room, so they share scale, origin and a hidden dot.
std::shared_ptr<stage::MovieClip> MemoriesScreen::newEntryView(QPointF at) const
{
    auto view = stage::AssetLibrary::create(kEntryArt);
    view->setScale(appScale);
    view->setPosition(at.x(), at.y());
    view->childByName(u"selectedDot")->setVisible(false);
    return view;
}

// Adds the photo and fits its frame and the separator to it. The narrow comment must already hold
// its text, and the image must not be null, since its height is a divisor; buildEntries makes
// bitmaps only from readable images.
void MemoriesScreen::addThumbnail(stage::MovieClip& view, const std::shared_ptr<stage::BitmapData>& bitmapData)
{
    const QImage& image = bitmapData->image();
    auto thumbnail = view.addChild(std::make_shared<stage::Sprite>());
    // hidePhoto and place find the photo by this name.
    thumbnail->setName(QStringLiteral("thumbnail"));
    thumbnail->addChild(std::make_shared<stage::Bitmap>(bitmapData, true));

    auto frame = view.childByName(u"thumbnailContainer");
    // An image of 200 by 100 has aspect 2: the frame becomes 80 by 40 and the thumbnail 70 by 36.
    // A square image gives 80 by 80 and 70 by 72.
    const double aspect = static_cast<double>(image.width()) / image.height();
    frame->setWidth(FRAME_WIDTH);
    frame->setHeight(FRAME_WIDTH / aspect);
    thumbnail->setWidth(THUMBNAIL_WIDTH);
    thumbnail->setHeight(THUMBNAIL_HEIGHT_RATIO / aspect);
    // The frame's x is treated as its right edge, so its width is subtracted first; it therefore
    // has to be sized before this.
    thumbnail->setPosition(frame->x() - frame->width() + THUMBNAIL_INSET, frame->y() + THUMBNAIL_INSET);

    auto separator = view.childByName(u"separator_mc");
    const auto comment = field(view, u"narrowCommentField");
    // The separator goes under the taller part, with 6 added to the comment: beside a thumbnail 36
    // high, a comment of 31 wins and one of 30 does not.
    separator->setY(comment->height() + 6 > thumbnail->height() ? bottomOf(*comment) : bottomOf(*thumbnail));
}

// Called only for entries flagged as having a milestone, as it reads the first item of the
// memory's milestone list unchecked.
std::shared_ptr<stage::MovieClip> MemoriesScreen::buildMilestoneEntry(QPointF at, const CompletedActivityData& memory) const
{
    auto milestone = newEntryView(at);
    milestone->childByName(u"calendarBackground")->setVisible(false);
    milestone->gotoAndStop(QStringLiteral("milestone"));
    showTitle(*field(*milestone, u"titleField"), QStringLiteral("Milestone"), false);
    auto text = field(*milestone, u"wideCommentField");
    showWrapped(*text, memory.milestones->first());
    auto age = field(*milestone, u"ageField");
    age->setAutoSize(stage::AutoSize::Left);
    // The baby's age today, whenever the memory was made.
    age->setText(ageText(DateManipulation::getBirthdayElapsedWeek()));
    // Placed from the text's bottom while the field still exists, so the age has a position even
    // when the text is empty and its field is removed next.
    age->setY(std::floor(bottomOf(*text)));
    if (text->text().isEmpty())
        milestone->removeChild(text.get());
    for (const char16_t* name : { u"calendarBackground", u"monthField", u"dayField", u"thumbnailContainer", u"narrowCommentField" })
        removeNamed(*milestone, name);
    // Done last, since the separator follows the age line, which itself follows the text.
    milestone->childByName(u"separator_mc")->setY(bottomOf(*milestone->childByName(u"ageField")));
    return milestone;
}

// Both titles are compared without tags and the first match wins. No match gives 0, so with an
// empty catalogue the result is not a valid position, and onTitleTap checks the range before using
// it.
std::size_t MemoriesScreen::catalogueIndex(const QString& plainTitle) const
{
    for (std::size_t i = 0; i < _activites.size(); ++i)
        if (StringUtils::stripTags(_activites[i]->title) == plainTitle)
            return i;
    return 0;
}

void MemoriesScreen::showNoMemories()
{
    // The button's action captures nothing from this screen, so it does not depend on the screen
    // still existing when pressed.
    auto okay = std::make_shared<ModalButton>(QStringLiteral("Okay"), [] {
        ViewRequests::send(ViewEvent::CLOSE_MODAL_WINDOW);
        ViewRequests::send(ViewEvent::SHOW_PREVIOUS_SCREEN, ScreenEventData(DataModel::HOME_SCREEN));
    });
    ViewRequests::send(ViewEvent::DISPLAY_MODAL_WINDOW, std::make_shared<ModalWindow>(NO_MEMORIES_HEADER, NO_MEMORIES_BODY, ModalButtonList { okay }));
}

void MemoriesScreen::onThumbnailTap(std::size_t position)
{
    // The release that ends a drag over the column opens nothing.
    if (_verticalScroller->isDragging())
        return;
    // Remembered before the viewer opens, because onImageDeleted uses it to find the entry whose
    // photo was removed.
    _lastViewed = position;
    ViewRequests::showScreen(DataModel::MEMORY_IMAGE_VIEWER_SCREEN, _memories[m_entries[position].memoryIndex]);
}

void MemoriesScreen::onTitleTap(std::size_t position)
{
    Entry& entry = m_entries[position];
    if (_verticalScroller->isDragging() || entry.index >= _activites.size())
        return;
    _lastEntrySelected = position;
    // The flag is stored in the entry before the view is updated, so the selection survives the
    // view being dropped and rebuilt.
    entry.selected = true;
    showSelection(entry);
    const std::shared_ptr<ActivityData>& activity = _activites[entry.index];
    // The new session id is written to the catalogue's own activity object, which is also the one
    // handed to the description screen.
    activity->sessionId = DataModel::newSessionId();
    ViewRequests::showScreen(DataModel::ACTIVITY_DESCRIPTION, activity);
}

void MemoriesScreen::resetEntryTitles()
{
    if (!_lastEntrySelected)
        return;
    Entry& entry = m_entries[*_lastEntrySelected];
    // The remembered position is kept after a reset, so this check makes a repeated call do
    // nothing.
    if (!entry.selected)
        return;
    entry.selected = false;
    showSelection(entry);
}

void MemoriesScreen::showSelection(const Entry& entry) const
{
    // Out of the window the entry has no view: it is built as it is selected when it comes back.
    if (!entry.view)
        return;
    entry.view->childByName(u"selectedDot")->setVisible(entry.selected);
    showTitle(*field(*entry.view, u"titleField"), StringUtils::stripTags(_memories[entry.memoryIndex]->title), entry.selected);
}

void MemoriesScreen::onImageDeleted(const std::any& data)
{
    if (!_lastViewed)
        return;
    Entry& entry = m_entries[*_lastViewed];
    // The cast gives null when the event carries something other than a double; the last viewed
    // photo is then taken as the deleted one. With a date, it must equal that memory's completion
    // date.
    const double* date = std::any_cast<double>(&data);
    if (date && *date != _memories[entry.memoryIndex]->dateCompleted)
        return;
    // The other entries keep their places.
    entry.photoHidden = true;
    // A view on display is changed at once; one outside the window is hidden by buildEntryView
    // when it returns.
    if (entry.view)
        hidePhoto(*entry.view);
}

void MemoriesScreen::dispose()
{
    // Subscriptions are released before the lists are cleared, so no scroll, image or deletion
    // event reaches handlers that index into them.
    endLifecycleHooks();
    m_imageAssetsReady.reset();
    m_imageDeleted.reset();
    m_scrolled.reset();
    m_column.clear();
    // There is no scroller if the screen closes before the images are ready or if there were no
    // memories.
    if (_verticalScroller) {
        _verticalScroller->dispose();
        removeChild(_verticalScroller.get());
    }
    m_entries.clear();
    _memories.clear();
    _activites.clear();
    // The bitmaps are released after the scroller that showed them has left the screen.
    for (const auto& thumbnail : _thumbnails)
        thumbnail->dispose();
    _thumbnails.clear();
    _entriesContainer.reset();
    _verticalScroller.reset();
    _lastViewed.reset();
    _lastEntrySelected.reset();
}
