#include "app/view/settings/DropDownMenuCarousel.h"

#include "app/Main.h"
#include "app/events/ViewEvent.h"
#include "app/util/AppLog.h"
#include "app/util/glidekit/controls/DraggableVerticalContainer.h"
#include "stage/assets/AssetLibrary.h"
#include "stage/display/Stage.h"
#include "stage/events/KeyboardEvent.h"
#include "stage/text/TextField.h"
#include "stage/tween/Tween.h"

#include <QVariantMap>
#include <cmath>
#include <exception>

DropDownMenuCarousel::DropDownMenuCarousel()
{
    setClassName(QStringLiteral("DropDownMenuCarousel"));
    setVisible(false);
    setAlpha(0);
    setY(80 * Main::appScale);
}

DropDownMenuCarousel::~DropDownMenuCarousel() = default;

void DropDownMenuCarousel::init(const QStringList& data, const QString& fieldType)
{
    _data = data;
    _fieldType = fieldType;
    const double scale = Main::appScale;
    m_content = std::make_shared<stage::Sprite>();
    double y = std::floor(50 * scale);
    for (const QString& choice : _data) {
        auto row = m_content->addChild(makeRow(choice, y));
        y = std::floor(row->y() + row->height() + 18 * scale);
        m_rowTaps.push_back(row->on(stage::Events::Tap, [this, choice](stage::Event&) { onRowTap(choice); }));
        m_rows.push_back(row);
    }
    // The scrolled content ends one row height below the last choice.
    m_content->addChild(makeRow(QString(), y))->setVisible(false);

    const QRectF device = Main::deviceSize;
    // The list ends on a whole pixel: two edges meeting inside one pixel each cover only part of it,
    // and the form would show through there as a thin line.
    const double listWidth = std::round(device.width() - 10 * scale), listHeight = device.height() - 80 * scale;
    // The list leaves a strip at the right; the form stays covered (and out of reach) there too.
    // Only the strip: under the list's own background it would cover twice while the picker fades.
    graphics().beginFill(0xFFFFFF);
    graphics().drawRect(listWidth, 0, device.width() - listWidth, listHeight);
    graphics().endFill();
    m_list = std::make_shared<DraggableVerticalContainer>(DraggableVerticalContainer::Settings { .verticalGap = 1 });
    m_list->setWidth(listWidth);
    m_list->setHeight(listHeight);
    m_list->addItem(m_content);
    m_list->refreshView(false);
    addChild(m_list);
    show();
}

std::shared_ptr<stage::MovieClip> DropDownMenuCarousel::makeRow(const QString& choice, double y) const
{
    auto row = stage::AssetLibrary::create(QStringLiteral("GenericTextDisplay"));
    row->setScale(Main::appScale);
    row->setName(choice);
    if (auto label = row->child<stage::TextField>(QStringLiteral("label"))) {
        label->setMouseEnabled(false);
        label->setText(choice);
    }
    row->setPosition(Main::guiFrame().x() + 21 * Main::appScale, y);
    return row;
}

void DropDownMenuCarousel::show()
{
    m_open = true;
    takeKeys();
    setVisible(true);
    stage::Tween::to(sharedFromThis(), SHOW_DURATION, { { QStringLiteral("alpha"), 1.0 } }, stage::Ease::quadInOut);
}

void DropDownMenuCarousel::hide()
{
    m_open = false;
    releaseKeys();
    std::weak_ptr<DisplayObject> self = sharedFromThis();
    stage::Tween::to(sharedFromThis(), HIDE_DURATION, { { QStringLiteral("alpha"), 0.0 } }, stage::Ease::quadInOut,
        { .onComplete = [self] {
            auto picker = self.lock();
            if (!picker)
                return;
            picker->setVisible(false);
            stage::Event hidden(HIDDEN);
            picker->dispatchEvent(hidden);
        } });
}

void DropDownMenuCarousel::onAddedToStage()
{
    // The form shows the picker before it puts it on the screen.
    if (m_open)
        takeKeys();
}

void DropDownMenuCarousel::takeKeys()
{
    stage::Stage* screen = stage();
    if (!screen)
        return;
    screen->setFocus(this);
    m_backKey = on<stage::KeyboardEvent>(stage::Events::KeyDown, [this](stage::KeyboardEvent& e) {
        if (e.keyCode() != Qt::Key_Back)
            return;
        // Back closes the list, nothing chosen, and goes no further (where Back ends the app, it does not).
        e.stopPropagation();
        e.preventDefault();
        hide();
    });
}

void DropDownMenuCarousel::releaseKeys()
{
    m_backKey.reset();
    if (stage::Stage* screen = stage(); screen && screen->focus() == this)
        screen->setFocus(nullptr);
}

void DropDownMenuCarousel::onRowTap(const QString& choice)
{
    // The release that ends a drag across the rows is not a choice.
    if (m_list->isDragging())
        return;
    try {
        ViewEvent chosen(ViewEvent::SETTING_SCREEN_DATE_EVENT,
            QVariantMap { { QStringLiteral("fieldType"), _fieldType }, { QStringLiteral("data"), choice } });
        dispatchEvent(chosen);
    } catch (const std::exception& e) {
        stage::Log::debug(appLog(), QStringLiteral("date choice not delivered: %1").arg(QString::fromUtf8(e.what())));
    }
    hide();
}

void DropDownMenuCarousel::dispose()
{
    m_open = false;
    releaseKeys();
    m_rowTaps.clear();
    if (m_content)
        m_content->removeChildren();
    if (m_list) {
        m_list->removeItems();
        m_list->dispose();
        removeChild(m_list.get());
    }
    m_rows.clear();
    m_content.reset();
    m_list.reset();
    _data.clear();
    _fieldType.clear();
}
