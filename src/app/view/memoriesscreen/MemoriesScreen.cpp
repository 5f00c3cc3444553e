#include "app/view/memoriesscreen/MemoriesScreen.h"

#include "app/control/EventController.h"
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

void send(const QString& type, std::any data = {})
{
    ViewEvent event(type, std::move(data));
    EventController::getInstance().dispatchEvent(event);
}

void removeNamed(stage::Container& entry, QStringView name)
{
    if (auto child = entry.childByName(name))
        entry.removeChild(child.get());
}

std::shared_ptr<stage::TextField> field(const stage::Container& entry, QStringView name)
{
    return entry.child<stage::TextField>(name);
}

// A field that grows down with its text from its left edge.
void showWrapped(stage::TextField& field, const QString& text)
{
    field.setMultiline(true);
    field.setAutoSize(stage::AutoSize::Left);
    field.setText(text);
}

double bottomOf(const stage::DisplayObject& object)
{
    return object.y() + object.height();
}

// The title as plain text: tags stripped, character references read as what they name.
void showTitle(stage::TextField& title, const QString& plainTitle, bool underlined)
{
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
    m_background = addChild(std::make_shared<stage::Sprite>());
    m_background->setName(QStringLiteral("background"));
    stage::Graphics& g = m_background->graphics();
    g.beginFill(0xFFFFFF);
    g.drawRect(0, 0, deviceSize.width(), deviceSize.height());
    g.endFill();
    // The timeline's spine, from the top of the screen to its bottom.
    const double spineLeft = m_guiFrame.x() + (SPINE_X - SPINE_THICKNESS / 2) * appScale;
    g.beginFill(SPINE_COLOR);
    g.drawRect(spineLeft, 0, SPINE_THICKNESS * appScale, deviceSize.height());
    g.endFill();
}

void MemoriesScreen::loadThumbnails()
{
    QStringList paths;
    for (auto it = _memories.rbegin(); it != _memories.rend(); ++it)
        if (!(*it)->thumbnailAssetPath.isEmpty())
            paths << (*it)->thumbnailAssetPath;
    m_imageAssetsReady = EventController::getInstance().on(ApplicationEvent::IMAGE_ASSETS_READY, [this](stage::Event&) {
        m_imageAssetsReady.reset();
        buildEntries();
    });
    DataModel::applicationData->getImageAssets(paths);
}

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
    for (std::size_t i = _memories.size(); i-- > 0;) {
        const std::shared_ptr<CompletedActivityData>& memory = _memories[i];
        Entry& entry = m_entries.emplace_back();
        entry.memoryIndex = i;
        entry.view = newEntryView(QPointF(x, y));
        stage::MovieClip& view = *entry.view;

        const QString plainTitle = StringUtils::stripTags(memory->title);
        showTitle(*field(view, u"titleField"), plainTitle, false);
        entry.index = catalogueIndex(plainTitle);
        auto separator = view.childByName(u"separator_mc");

        const QImage image = memory->thumbnailAssetPath.isEmpty() ? QImage() : DataModel::applicationData->imageAsset(memory->thumbnailAssetPath);
        if (!image.isNull()) {
            showWrapped(*field(view, u"narrowCommentField"), memory->comment);
            addThumbnail(view, image);
        } else {
            // Also a thumbnail that could not be read: the memory shows as one without a photo.
            removeNamed(view, u"thumbnailContainer");
            auto comment = field(view, u"wideCommentField");
            showWrapped(*comment, memory->comment);
            if (memory->comment.isEmpty())
                view.removeChild(comment.get());
            else
                separator->setY(bottomOf(*comment));
        }

        if (memory->isMilestone())
            entry.milestone = buildMilestoneEntry(x, *memory);
        else {
            removeNamed(view, u"ageField");
            if (memory->comment.isEmpty())
                removeNamed(view, u"narrowCommentField");
        }

        // Entries of one day share the badge of the newest of them; a milestone always shows its own.
        const QDateTime completed = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(memory->dateCompleted));
        const QString month = monthAbbreviation(completed.date().month());
        const QString day = QString::number(completed.date().day());
        const bool sharesBadge = month + u' ' + day == previousDate && !memory->isMilestone();
        if (sharesBadge) {
            removeNamed(view, u"calendarBackground");
            removeNamed(view, u"monthField");
            removeNamed(view, u"dayField");
        } else {
            field(view, u"monthField")->setText(month);
            field(view, u"dayField")->setText(day);
            separator->setHeight(BADGE_SEPARATOR_HEIGHT);
            if (memory->isMilestone())
                removeNamed(view, u"ageField");
        }
        previousDate = month + u' ' + day;

        _entriesContainer->addChild(entry.view);
        const double bottom = entry.view->getBounds(_entriesContainer.get()).bottom();
        if (entry.milestone) {
            stage::MovieClip& milestone = *entry.milestone;
            removeNamed(milestone, u"calendarBackground");
            removeNamed(milestone, u"monthField");
            removeNamed(milestone, u"dayField");
            milestone.setY(bottom - ENTRY_OVERLAP);
            _entriesContainer->addChild(entry.milestone);
            removeNamed(milestone, u"thumbnailContainer");
            removeNamed(milestone, u"narrowCommentField");
            milestone.childByName(u"separator_mc")->setY(bottomOf(*milestone.childByName(u"ageField")));
            y = milestone.getBounds(_entriesContainer.get()).bottom();
        } else {
            y = sharesBadge ? bottom : bottom - ENTRY_OVERLAP;
        }

        const std::size_t position = m_entries.size() - 1;
        m_taps.push_back(field(view, u"titleField")->on(stage::Events::Tap, [this, position](stage::Event&) { onTitleTap(position); }));
        if (auto thumbnail = view.childByName(u"thumbnail"))
            m_taps.push_back(thumbnail->on(stage::Events::Tap, [this, position](stage::Event&) { onThumbnailTap(position); }));
    }
    for (const auto& view : _entriesContainer->children()) {
        const QRectF bounds = view->getBounds(_entriesContainer.get());
        m_column.push_back({ view, bounds.top(), bounds.bottom() });
        view->setVisible(false);
    }
    // Room for the column to scroll on until the last entry is all in view.
    auto room = _entriesContainer->addChild(newEntryView(QPointF(x, y)));
    room->setAlpha(0);
    room->setMouseEnabled(false);
    room->setMouseChildren(false);

    _verticalScroller = std::make_shared<DraggableVerticalContainer>(DraggableVerticalContainer::Settings { .verticalGap = 1, .backgroundOpacity = 0 });
    _verticalScroller->setName(QStringLiteral("verticalScroller"));
    _verticalScroller->setWidth(deviceSize.width());
    _verticalScroller->setHeight(deviceSize.height());
    _verticalScroller->addItem(_entriesContainer);
    _verticalScroller->refreshView(true);
    addChild(_verticalScroller);
    m_scrolled = _verticalScroller->on(ScrollEvent::SCROLL, [this](stage::Event&) { showEntriesInView(); });
    showEntriesInView();
}

void MemoriesScreen::showEntriesInView()
{
    // The column stands at the top of the scroller's content, so its coordinates are the window's.
    const double top = _verticalScroller->scrollY();
    const double bottom = top + _verticalScroller->height();
    const auto first = std::partition_point(m_column.begin(), m_column.end(), [top](const Placed& p) { return p.bottom <= top; });
    const auto end = std::partition_point(first, m_column.end(), [bottom](const Placed& p) { return p.top < bottom; });
    const std::size_t newFirst = static_cast<std::size_t>(first - m_column.begin());
    const std::size_t newEnd = static_cast<std::size_t>(end - m_column.begin());
    for (std::size_t i = m_firstShown; i < m_endShown; ++i)
        if (i < newFirst || i >= newEnd) {
            m_column[i].view->setVisible(false);
            m_column[i].view->setCacheAsBitmap(false);
        }
    for (std::size_t i = newFirst; i < newEnd; ++i) {
        m_column[i].view->setVisible(true);
        m_column[i].view->setCacheAsBitmap(true);
    }
    m_firstShown = newFirst;
    m_endShown = newEnd;
}

std::shared_ptr<stage::MovieClip> MemoriesScreen::newEntryView(QPointF at) const
{
    auto view = stage::AssetLibrary::create(kEntryArt);
    view->setScale(appScale);
    view->setPosition(at.x(), at.y());
    view->childByName(u"selectedDot")->setVisible(false);
    return view;
}

void MemoriesScreen::addThumbnail(stage::MovieClip& view, const QImage& image)
{
    auto bitmapData = std::make_shared<stage::BitmapData>(image);
    _thumbnails.push_back(bitmapData);
    auto thumbnail = view.addChild(std::make_shared<stage::Sprite>());
    thumbnail->setName(QStringLiteral("thumbnail"));
    thumbnail->addChild(std::make_shared<stage::Bitmap>(bitmapData, true));

    auto frame = view.childByName(u"thumbnailContainer");
    const double aspect = static_cast<double>(image.width()) / image.height();
    frame->setWidth(FRAME_WIDTH);
    frame->setHeight(FRAME_WIDTH / aspect);
    thumbnail->setWidth(THUMBNAIL_WIDTH);
    thumbnail->setHeight(THUMBNAIL_HEIGHT_RATIO / aspect);
    thumbnail->setPosition(frame->x() - frame->width() + THUMBNAIL_INSET, frame->y() + THUMBNAIL_INSET);

    auto separator = view.childByName(u"separator_mc");
    const auto comment = field(view, u"narrowCommentField");
    separator->setY(comment->height() + 6 > thumbnail->height() ? bottomOf(*comment) : bottomOf(*thumbnail));
}

std::shared_ptr<stage::MovieClip> MemoriesScreen::buildMilestoneEntry(double x, const CompletedActivityData& memory) const
{
    auto milestone = newEntryView(QPointF(x, 0));
    milestone->childByName(u"calendarBackground")->setVisible(false);
    milestone->gotoAndStop(QStringLiteral("milestone"));
    showTitle(*field(*milestone, u"titleField"), QStringLiteral("Milestone"), false);
    auto text = field(*milestone, u"wideCommentField");
    showWrapped(*text, memory.milestones->first());
    auto age = field(*milestone, u"ageField");
    age->setAutoSize(stage::AutoSize::Left);
    // The baby's age today, whenever the memory was made.
    age->setText(ageText(DateManipulation::getBirthdayElapsedWeek()));
    age->setY(std::floor(bottomOf(*text)));
    if (text->text().isEmpty())
        milestone->removeChild(text.get());
    return milestone;
}

std::size_t MemoriesScreen::catalogueIndex(const QString& plainTitle) const
{
    for (std::size_t i = 0; i < _activites.size(); ++i)
        if (StringUtils::stripTags(_activites[i]->title) == plainTitle)
            return i;
    return 0;
}

void MemoriesScreen::showNoMemories()
{
    auto okay = std::make_shared<ModalButton>(QStringLiteral("Okay"), [] {
        send(ViewEvent::CLOSE_MODAL_WINDOW);
        send(ViewEvent::SHOW_PREVIOUS_SCREEN, ScreenEventData(DataModel::HOME_SCREEN));
    });
    send(ViewEvent::DISPLAY_MODAL_WINDOW, std::make_shared<ModalWindow>(NO_MEMORIES_HEADER, NO_MEMORIES_BODY, ModalButtonList { okay }));
}

void MemoriesScreen::onThumbnailTap(std::size_t position)
{
    // The release that ends a drag over the column opens nothing.
    if (_verticalScroller->isDragging())
        return;
    _lastViewed = position;
    send(ViewEvent::SHOW_NEXT_SCREEN, ScreenEventData(DataModel::MEMORY_IMAGE_VIEWER_SCREEN, _memories[m_entries[position].memoryIndex]));
}

void MemoriesScreen::onTitleTap(std::size_t position)
{
    Entry& entry = m_entries[position];
    if (_verticalScroller->isDragging() || entry.index >= _activites.size())
        return;
    _lastEntrySelected = position;
    entry.view->childByName(u"selectedDot")->setVisible(true);
    showTitle(*field(*entry.view, u"titleField"), StringUtils::stripTags(_memories[entry.memoryIndex]->title), true);
    entry.selected = true;
    const std::shared_ptr<ActivityData>& activity = _activites[entry.index];
    activity->sessionId = DataModel::newSessionId();
    send(ViewEvent::SHOW_NEXT_SCREEN, ScreenEventData(DataModel::ACTIVITY_DESCRIPTION, activity));
}

void MemoriesScreen::resetEntryTitles()
{
    if (!_lastEntrySelected)
        return;
    Entry& entry = m_entries[*_lastEntrySelected];
    if (!entry.selected)
        return;
    entry.selected = false;
    entry.view->childByName(u"selectedDot")->setVisible(false);
    showTitle(*field(*entry.view, u"titleField"), StringUtils::stripTags(_memories[entry.memoryIndex]->title), false);
}

void MemoriesScreen::onImageDeleted(const std::any& data)
{
    if (!_lastViewed)
        return;
    const Entry& entry = m_entries[*_lastViewed];
    const double* date = std::any_cast<double>(&data);
    if (date && *date != _memories[entry.memoryIndex]->dateCompleted)
        return;
    // The other entries keep their places.
    for (const char16_t* name : { u"thumbnailContainer", u"thumbnail" })
        if (auto part = entry.view->childByName(name))
            part->setVisible(false);
}

void MemoriesScreen::dispose()
{
    endLifecycleHooks();
    m_imageAssetsReady.reset();
    m_imageDeleted.reset();
    m_taps.clear();
    m_scrolled.reset();
    m_column.clear();
    if (_verticalScroller) {
        _verticalScroller->dispose();
        removeChild(_verticalScroller.get());
    }
    m_entries.clear();
    _memories.clear();
    _activites.clear();
    for (const auto& thumbnail : _thumbnails)
        thumbnail->dispose();
    _thumbnails.clear();
    _entriesContainer.reset();
    _verticalScroller.reset();
    _lastViewed.reset();
    _lastEntrySelected.reset();
}
