/*
 * Sizes the interface to the device and starts the app in a chain of steps. Being added to the
 * stage loads the catalogue, its ready event loads the user data, and that event builds the style
 * sheet and the view controller. Each step subscribes before it starts its load, so an event sent
 * during the load is not missed. The loaded data is shared through DataModel, while the placing
 * helpers depend on the device size and scale worked out in the first step.
 */
#include "app/Main.h"

#include "app/control/EventController.h"
#include "app/control/ViewController.h"
#include "app/events/ApplicationEvent.h"
#include "app/model/DataModel.h"
#include "app/model/data/ApplicationData.h"
#include "app/model/data/ConfigurationData.h"
#include "app/util/AppLog.h"
#include "app/util/AppUsage.h"
#include "app/util/Stylesheet.h"
#include "app/util/TrackingManager.h"
#include "app/view/AccessibleNames.h"
#include "stage/access/AccessibilityTable.h"
#include "stage/display/Stage.h"
#include "stage/platform/Platform.h"
#include "stage/platform/WebView.h"
#include "stage/text/TextField.h"

#include <QDir>
#include <QTextStream>
#include <QUrl>
#include <algorithm>

#ifdef BUMBLEKIN_DEBUG
const bool Main::debug = true;
#else
const bool Main::debug = false;
#endif

Main::Main()
{
    setClassName(QStringLiteral("Main"));
    // Touch input arrives as pointer events with gestures left to the app, and
    // dates are formatted with English month names (QLocale::c()) everywhere.
}

Main::~Main() = default;

void Main::onFirstAddedToStage()
{
    stage::Stage* s = stage();
    const QSize full = s->fullScreenSize();
    // The shorter side counts as the width however the device is held: 1280 by 720 becomes 720 by
    // 1280.
    deviceSize = QRectF(0, 0, std::min(full.width(), full.height()), std::max(full.width(), full.height()));
    // The smaller ratio lets the whole design fit: ratios of 1.5 across and 1.6 down give 1.5.
    appScale = std::min(deviceSize.width() / guiSize.width(), deviceSize.height() / guiSize.height());

    // Turns to either side are refused; other orientation changes go through.
    m_orientation = s->on<stage::OrientationEvent>(stage::Events::OrientationChanging, [](stage::OrientationEvent& e) {
        const QString& after = e.afterOrientation();
        if (after == stage::OrientationEvent::RotatedLeft || after == stage::OrientationEvent::RotatedRight)
            e.preventDefault();
    });

    stage::AccessibilityTable::set(AccessibleNames::rules());

    // A family must be able to read the privacy policy offline: the installation keeps a copy.
    stage::WebView::setOfflinePage(QUrl(DataModel::PRIVACY_POLICY_URL()),
        QDir(stage::Platform::installFolder()).filePath(QStringLiteral("web/privacy-policy.html")));

    if (!debug) {
        TrackingManager::getInstance().init(*s);
        AppUsage::initAppUsage(*s);
    }

    auto& bus = EventController::getInstance();
    m_configurationReady = bus.on(ApplicationEvent::CONFIGURATION_DATA_READY, [this](stage::Event&) { onConfigurationDataReady(); });
    DataModel::configurationData = std::make_shared<ConfigurationData>();
    DataModel::configurationData->load();
    // A catalogue that reports an error gets a panel with a message for the user, and the reason
    // goes to the log.
    if (!DataModel::configurationData->loadError().isEmpty())
        showCatalogueFailure(DataModel::configurationData->loadError());
}

// The design's area in device pixels, centred across. Down, it starts at half the height beyond
// 16:9: on 720 by 1480, 16:9 takes 1280, so y is 100. On a screen shorter than 16:9 the difference
// is negative and y stays 0.
QRectF Main::guiFrame()
{
    const QSizeF size = guiSize.size() * appScale;
    const double sixteenByNine = deviceSize.width() * 16 / 9;
    return QRectF(QPointF((deviceSize.width() - size.width()) / 2, std::max(0.0, (deviceSize.height() - sixteenByNine) / 2)), size);
}

// Moves the object down by the frame's offset, divided by the scale because its parent is scaled:
// 100 pixels at scale 1.5 are about 66.7 units. The move adds to the present position, so a second
// call lowers it again.
void Main::lowerWithFrame(stage::DisplayObject& ground)
{
    ground.setY(ground.y() + guiFrame().y() / appScale);
}

// The hills move down with the background and then once more by the same offset, 200 pixels in all
// where the frame starts at 100. Call it once for each background, as the second move adds up.
void Main::placeBackground(stage::Container& background)
{
    background.setScale(appScale);
    background.setPosition(guiFrame().x(), guiFrame().y());
    lowerHills(background);
}

void Main::lowerHills(stage::Container& background)
{
    if (auto hills = background.childByName(u"hills"))
        lowerWithFrame(*hills);
}

void Main::onConfigurationDataReady()
{
    // Ending the subscription keeps a later ready event from loading the user data again.
    m_configurationReady.reset();
    m_applicationReady = EventController::getInstance().on(ApplicationEvent::APPLICATION_DATA_READY, [this](stage::Event&) { onApplicationDataReady(); });
    DataModel::applicationData = std::make_shared<ApplicationData>();
    DataModel::applicationData->load();
}

void Main::onApplicationDataReady()
{
    m_applicationReady.reset();
    // The activities and the style sheet are in place before the view controller is made, so
    // screens can use them from the start.
    DataModel::gatherActivitiesForAgeGroup(DataModel::ageGroup);
    DataModel::styleSheet = std::make_shared<Stylesheet>();
    _viewController = addChild(std::make_shared<ViewController>());
    if (debug) {
        // Subscribed after the view controller is added, so texts sent while it is being built are
        // not shown.
        m_debugText = EventController::getInstance().on(ApplicationEvent::DEBUG_TEXT, [this](stage::Event& e) {
            if (auto* event = dynamic_cast<ApplicationEvent*>(&e))
                onDebugText(event->data);
        });
        _debugField = std::make_shared<stage::TextField>();
        _debugField->setMultiline(true);
        _debugField->setWordWrap(true);
        _debugField->setWidth(deviceSize.width());
        _debugField->setAutoSize(stage::AutoSize::Left);
        // The field lies over the screens at full width and would otherwise take their touches.
        _debugField->setMouseEnabled(false);
        addChild(_debugField);
    }
}

// The casts match exact types only: an int 3 prints "3", but a float or a plain C string prints
// its type's name. An empty value adds a blank line.
void Main::onDebugText(const std::any& data)
{
    QString line;
    if (const auto* text = std::any_cast<QString>(&data))
        line = *text;
    else if (const auto* number = std::any_cast<double>(&data))
        line = QString::number(*number);
    else if (const auto* integer = std::any_cast<int>(&data))
        line = QString::number(*integer);
    else if (data.has_value())
        line = QString::fromLatin1(data.type().name());
    _debugField->setText(_debugField->text() + line + QLatin1Char('\n'));
    addChild(_debugField); // to the front
}

void Main::showCatalogueFailure(const QString& reason)
{
    stage::Log::debug(appLog(), reason);
    auto panel = addChild(std::make_shared<stage::Sprite>());
    panel->setName(QStringLiteral("catalogueFailure"));
    panel->graphics().beginFill(0xDBF5FB);
    panel->graphics().drawRect(0, 0, deviceSize.width(), deviceSize.height());
    panel->graphics().endFill();
    auto message = panel->addChild(std::make_shared<stage::TextField>());
    stage::TextFormat format;
    format.font = QStringLiteral("Arial");
    format.size = 28 * appScale;
    format.color = 0x005691;
    format.bold = true;
    format.align = stage::TextAlign::Center;
    message->setDefaultTextFormat(format);
    message->setMultiline(true);
    message->setWordWrap(true);
    // Leaves 40 design units on each side: at scale 1.5 on a 720-wide device, the text is 600 wide
    // and starts at 60.
    message->setWidth(deviceSize.width() - 80 * appScale);
    message->setAutoSize(stage::AutoSize::Left);
    message->setText(CATALOGUE_FAILURE_TEXT);
    // The height follows from the wrapped text, so centring has to come after the format, width
    // and text are set.
    message->setPosition(40 * appScale, (deviceSize.height() - message->height()) / 2);
}
