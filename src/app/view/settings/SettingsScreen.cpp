/*
 * Runs the profile form from its first drawing to the save. When the screen is added it lays out
 * the art and the native inputs, fills them from the stored user data and connects the controls;
 * from then on the answers gather as strings in _formData. Done takes in the typed names, checks
 * the form, and either shows one error or saves and asks for the next screen. The native inputs
 * are frozen while a picker or an error dialog is open and during a save, and m_inPlace tells
 * whether a live input may stand in its box.
 */
#include "app/view/settings/SettingsScreen.h"

#include "app/Main.h"
#include "app/control/ViewRequests.h"
#include "app/events/ViewEvent.h"
#include "app/model/DataModel.h"
#include "app/model/data/ApplicationData.h"
#include "app/util/AppTime.h"
#include "app/util/DateManipulation.h"
#include "app/util/NativeText.h"
#include "app/view/modal/ModalWindow.h"
#include "app/view/settings/DropDownMenuCarousel.h"
#include "stage/assets/AssetLibrary.h"
#include "stage/display/Shape.h"
#include "stage/text/TextField.h"

namespace {
// The first three are keys of _formData; the other two are child names in the form's art, by which
// selectGender also tells the buttons apart.
const QString kParentName = QStringLiteral("ParentName");
const QString kBabyName = QStringLiteral("BabyName");
const QString kGender = QStringLiteral("gender");
const QString kBoyButton = QStringLiteral("radioBtnBoy");
const QString kGirlButton = QStringLiteral("radioBtnGirl");
}

SettingsScreen::SettingsScreen(bool firstTimeSetup)
    : ScreenBase(DataModel::SETTINGS_SCREEN)
    , m_firstTimeSetup(firstTimeSetup)
{
    setClassName(QStringLiteral("SettingsScreen"));
}

SettingsScreen::~SettingsScreen() = default;

const QStringList& SettingsScreen::monthList()
{
    // The order carries meaning: a chosen month is stored as its index here, so "March" becomes
    // "2".
    static const QStringList months { QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
        QStringLiteral("April"), QStringLiteral("May"), QStringLiteral("June"), QStringLiteral("July"), QStringLiteral("August"),
        QStringLiteral("September"), QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December") };
    return months;
}

const QStringList& SettingsScreen::dayList()
{
    static const QStringList days = [] {
        QStringList list;
        for (int day = 1; day <= 31; ++day)
            list << QString::number(day);
        return list;
    }();
    return days;
}

QStringList SettingsScreen::yearListForToday()
{
    // Uses the same clock that validationMessage compares with. In 2024 the list is 2022, 2023,
    // 2024.
    const int year = AppTime::now().date().year();
    return { QString::number(year - 2), QString::number(year - 1), QString::number(year) };
}

void SettingsScreen::onAdded()
{
    buildView();
    ScreenBase::onAdded();
}

// The order matters: the background goes in first so that it lies under the form, the labels and
// inputs need m_settingsAsset in place, and wireControls comes last because its handlers copy the
// finished NameInput entries.
void SettingsScreen::buildView()
{
    m_textMargin = 10 * appScale;
    m_yearList = yearListForToday();

    m_background = addChild(std::make_shared<stage::Shape>());
    m_background->graphics().beginFill(0xFFFFFF);
    m_background->graphics().drawRect(0, 0, deviceSize.width(), deviceSize.height());
    m_background->graphics().endFill();

    m_settingsAsset = addChild(stage::AssetLibrary::create(QStringLiteral("SettingViewAsset")));
    m_settingsAsset->setScale(appScale);
    m_settingsAsset->setPosition(m_guiFrame.x(), m_guiFrame.y());
    if (auto ground = m_settingsAsset->childByName(QStringLiteral("ground")))
        Main::lowerWithFrame(*ground);
    if (auto header = m_settingsAsset->child<stage::MovieClip>(QStringLiteral("header")))
        header->gotoAndStop(m_firstTimeSetup ? 2 : 1);
    // Taps are heard on the areas monthTF, dayTF and yearTF (see wireControls), so the labels are
    // kept from taking them.
    for (const QString& fieldType : { DataModel::MONTH_DATE, DataModel::DAY_DATE, DataModel::YEAR_DATE })
        if (auto label = dateLabel(fieldType))
            label->setMouseEnabled(false);

    // Parent first, baby second: prefill matches the stored names to these entries by index.
    m_nameInputs.push_back(makeNameInput(QStringLiteral("parentNameTf"), PARENT_PROMPT, kParentName));
    m_nameInputs.push_back(makeNameInput(QStringLiteral("babyNameTf"), BABY_PROMPT, kBabyName));
    m_parentNameTF = m_nameInputs[0].input;
    m_babyNameTF = m_nameInputs[1].input;

    prefill();
    wireControls();
}

SettingsScreen::NameInput SettingsScreen::makeNameInput(const QString& placeholderName, const QString& prompt, const QString& formKey)
{
    NameInput name { std::make_shared<NativeText>(1, 0), prompt, formKey };
    NativeText& input = *name.input;
    input.setSoftKeyboardType(NativeText::NativeTextInput::SoftKeyboardType::Default);
    input.setReturnKeyLabel(NativeText::NativeTextInput::ReturnKeyLabel::Done);
    input.setAutoCapitalize(NativeText::NativeTextInput::AutoCapitalize::Sentence);
    input.setAutoCorrect(true);
    input.setFontFamily(QStringLiteral("_sans"));
    input.setColor(0x666666);
    input.setFontSize(static_cast<unsigned>(26 * appScale));
    input.setMaxChars(NAME_MAX_CHARS);
    // The prompt is real text in the input, so the rest of the code compares with it to tell an
    // unfilled name from a typed one.
    input.setText(prompt);

    // The placeholder as it stands with the screen at the origin.
    auto placeholder = m_settingsAsset->childByName(placeholderName);
    // The asset's transform turns the placeholder's place into screen coordinates. With appScale 2
    // and the frame at 0, a placeholder at x 50 and 300 wide covers 100 to 700; the margin is 20,
    // so the input rests at 120 and is 600 - 60 = 540 wide. It ends at 660, one margin in on the
    // left and two on the right.
    const QPointF place = m_settingsAsset->localTransform().map(placeholder->position());
    name.restingX = place.x() + m_textMargin;
    input.setWidth(placeholder->width() * appScale - 3 * m_textMargin);
    // Waits at the right edge of the device, out of sight, until transitionComplete moves it to
    // restingX.
    input.setPosition(deviceSize.width(), place.y() + 2 * m_textMargin);
    addChild(name.input);
    return name;
}

// Puts the stored profile into both the controls and _formData, so that answers left untouched
// still count when Done is tapped. Without user data the form stays blank.
void SettingsScreen::prefill()
{
    const auto& data = DataModel::applicationData;
    if (!data)
        return;
    const QString stored[] = { data->parentName, data->babyName };
    for (std::size_t i = 0; i < m_nameInputs.size(); ++i) {
        // An empty stored name leaves the prompt standing and makes no entry in _formData.
        if (stored[i].isEmpty())
            continue;
        m_nameInputs[i].input->setText(stored[i]);
        _formData.insert(m_nameInputs[i].formKey, stored[i]);
    }
    // Any stored value but "male" lights the girl's button. selectGender writes the _formData
    // entry itself.
    if (!data->babyGender.isEmpty())
        selectGender(m_settingsAsset->childByName(data->babyGender == QLatin1String("male") ? kBoyButton : kGirlButton));
    if (data->birthday) {
        const QDate birthday = data->birthday->date();
        dateLabel(DataModel::MONTH_DATE)->setText(data->birthMonth());
        dateLabel(DataModel::DAY_DATE)->setText(data->birthDay());
        dateLabel(DataModel::YEAR_DATE)->setText(data->birthYear());
        // QDate counts months from 1, the form from 0: a birthday in March gives 3 - 1 = "2", the
        // same as picking March from the list.
        _formData.insert(DataModel::MONTH_DATE, QString::number(birthday.month() - 1));
        _formData.insert(DataModel::DAY_DATE, data->birthDay());
        _formData.insert(DataModel::YEAR_DATE, data->birthYear());
    }
}

void SettingsScreen::wireControls()
{
    for (const NameInput& name : m_nameInputs) {
        m_inputFocus.push_back(name.input->on(stage::Events::FocusIn, [this, name](stage::Event&) { onNameFocusIn(name); }));
        m_inputFocus.push_back(name.input->on(stage::Events::FocusOut, [this, name](stage::Event&) { onNameFocusOut(name); }));
    }
    for (const QString& buttonName : { kBoyButton, kGirlButton }) {
        auto button = m_settingsAsset->childByName(buttonName);
        m_controlTaps.push_back(button->on(stage::Events::Tap, [this, button](stage::Event&) { selectGender(button); }));
    }
    const std::pair<QString, QString> dateParts[] = { { QStringLiteral("monthTF"), DataModel::MONTH_DATE },
        { QStringLiteral("dayTF"), DataModel::DAY_DATE }, { QStringLiteral("yearTF"), DataModel::YEAR_DATE } };
    for (const auto& [areaName, fieldType] : dateParts) {
        // The handler needs its own copy of the type, because dateParts is gone once this method
        // returns.
        m_controlTaps.push_back(m_settingsAsset->childByName(areaName)->on(stage::Events::Tap,
            [this, type = fieldType](stage::Event&) { openDatePicker(type); }));
    }
    m_controlTaps.push_back(m_settingsAsset->childByName(QStringLiteral("doneBtn"))->on(stage::Events::Tap, [this](stage::Event&) { onDone(); }));
}

void SettingsScreen::transitionComplete()
{
    m_inPlace = true;
    for (const NameInput& name : m_nameInputs)
        name.input->setX(name.restingX);
}

void SettingsScreen::transitionStart()
{
    m_inPlace = false;
    // The native inputs are drawn above the whole display: off the screen while it moves.
    // A frozen input is only its picture, drawn in the form: it stays in its box and
    // slides with the form instead of riding across the screen that comes in.
    for (const NameInput& name : m_nameInputs)
        if (!name.input->frozen())
            name.input->setX(deviceSize.width());
}

// Clears the prompt so that typing starts from an empty input; a name typed earlier stays for
// editing.
void SettingsScreen::onNameFocusIn(const NameInput& name)
{
    if (name.input->text() == name.prompt)
        name.input->setText(QString());
}

void SettingsScreen::onNameFocusOut(const NameInput& name)
{
    if (!keepTypedName(name))
        name.input->setText(name.prompt);
}

// Returns false only for an empty input, which tells onNameFocusOut to put the prompt back. The
// prompt itself gives true but is not stored. Emptying an input does not remove the name kept
// before: after "Anna" is deleted, _formData still holds "Anna", which is why validationMessage
// looks at the input's text and not at the entry.
bool SettingsScreen::keepTypedName(const NameInput& name)
{
    const QString text = name.input->text();
    if (text.isEmpty())
        return false;
    if (text != name.prompt)
        _formData.insert(name.formKey, text);
    return true;
}

// Keeps one dot lit at a time by hiding that of the button chosen before. Tapping the chosen
// button again hides its dot and shows it once more, so it stays chosen.
void SettingsScreen::selectGender(const std::shared_ptr<stage::DisplayObject>& button)
{
    if (!button)
        return;
    // Gives null when the button is no container or has no "selected" child; the choice is then
    // recorded without a visible mark.
    auto dot = [](const std::shared_ptr<stage::DisplayObject>& radio) {
        auto* container = dynamic_cast<stage::Container*>(radio.get());
        return container ? container->childByName(QStringLiteral("selected")) : nullptr;
    };
    if (m_selectedGenderButton)
        if (auto previous = dot(m_selectedGenderButton))
            previous->setVisible(false);
    m_selectedGenderButton = button;
    if (auto selected = dot(button))
        selected->setVisible(true);
    _formData.insert(kGender, button->name() == kBoyButton ? QStringLiteral("male") : QStringLiteral("female"));
}

// Any type other than month or day gets the year's label.
std::shared_ptr<stage::TextField> SettingsScreen::dateLabel(const QString& fieldType) const
{
    const QString name = fieldType == DataModel::MONTH_DATE ? QStringLiteral("monthTF_label")
        : fieldType == DataModel::DAY_DATE                  ? QStringLiteral("dayTF_label")
                                                            : QStringLiteral("yearTF_label");
    return m_settingsAsset->child<stage::TextField>(name);
}

void SettingsScreen::openDatePicker(const QString& fieldType)
{
    freezeInputs();
    // The picker shown before has hidden itself; only the latest one is kept.
    if (m_dropDownMenu) {
        // The old picker's subscriptions go first, so that nothing it dispatches while being
        // disposed of reaches this screen.
        m_dateChosen.reset();
        m_pickerHidden.reset();
        m_dropDownMenu->dispose();
        removeChild(m_dropDownMenu.get());
    }
    m_dropDownMenu = std::make_shared<DropDownMenuCarousel>();
    m_dateChosen = m_dropDownMenu->on<ViewEvent>(ViewEvent::SETTING_SCREEN_DATE_EVENT, [this](ViewEvent& e) {
        // The pointer form of any_cast gives null for data of another type, so such an event is
        // ignored instead of throwing.
        if (const auto* choice = std::any_cast<QVariantMap>(&e.data))
            onDateChosen(*choice);
    });
    // The live inputs come back once the picker has faded out: drawn above everything, they
    // would show at full strength over the fading list.
    m_pickerHidden = m_dropDownMenu->on(DropDownMenuCarousel::HIDDEN, [this](stage::Event&) { unfreezeInputs(); });
    const QStringList& choices = fieldType == DataModel::MONTH_DATE ? monthList() : fieldType == DataModel::DAY_DATE ? dayList() : m_yearList;
    // Called after both listeners are set, because init also shows the picker.
    m_dropDownMenu->init(choices, fieldType);
    addChild(m_dropDownMenu); // above everything on the screen
}

// The label shows the row's text, while the form keeps a month as its index: "May" is shown and
// "4" stored. Days and years are stored as they read.
void SettingsScreen::onDateChosen(const QVariantMap& choice)
{
    const QString fieldType = choice.value(QStringLiteral("fieldType")).toString();
    const QString text = choice.value(QStringLiteral("data")).toString();
    _formData.insert(fieldType, fieldType == DataModel::MONTH_DATE ? QString::number(monthList().indexOf(text)) : text);
    if (auto label = dateLabel(fieldType))
        label->setText(text);
}

void SettingsScreen::onDone()
{
    // What is typed counts even when the input still has focus: a tap on Done
    // does not always take the focus away from a native input.
    for (const NameInput& name : m_nameInputs)
        keepTypedName(name);
    const QString message = validationMessage();
    if (!message.isEmpty()) {
        showError(message);
        return;
    }
    save();
}

// Returns the first complaint, or an empty string when the form may be saved, so the user sees one
// problem at a time.
QString SettingsScreen::validationMessage() const
{
    const auto unnamed = [](const NativeText& input, const QString& prompt) { return input.text().isEmpty() || input.text() == prompt; };
    if (unnamed(*m_parentNameTF, PARENT_PROMPT))
        return QStringLiteral("Please enter your name.");
    if (unnamed(*m_babyNameTF, BABY_PROMPT))
        return QStringLiteral("Please enter your baby's name.");
    if (!_formData.contains(kGender))
        return QStringLiteral("Please select your baby's gender.");
    if (!_formData.contains(DataModel::YEAR_DATE))
        return QStringLiteral("Please select your baby's birthday year.");
    if (!_formData.contains(DataModel::DAY_DATE))
        return QStringLiteral("Please select your baby's birthday day.");
    if (!_formData.contains(DataModel::MONTH_DATE))
        return QStringLiteral("Please select your baby's birthday month.");
    // The month goes in counted from 0, as the form keeps it. The start of the chosen day is
    // compared with the present moment, so today passes: at 15:00 on 10 May, 10 May gives 00:00
    // and is accepted, while 11 May is refused.
    const QDateTime birthday = DateManipulation::startOfDay(
        _formData.value(DataModel::YEAR_DATE).toInt(), _formData.value(DataModel::MONTH_DATE).toInt(), _formData.value(DataModel::DAY_DATE).toInt());
    if (birthday > AppTime::now())
        return QStringLiteral("Please choose a date in the past.");
    return {};
}

void SettingsScreen::showError(const QString& body)
{
    freezeInputs();
    // The dialog's button can outlive this screen, so its handler holds a weak pointer and touches
    // the inputs only if the screen still exists.
    std::weak_ptr<DisplayObject> self = sharedFromThis();
    auto okay = std::make_shared<ModalButton>(
        QStringLiteral("Okay"),
        [this, self] {
            // The dialog is asked to close before the inputs come back, since live ones are drawn
            // above it.
            ViewRequests::send(ViewEvent::CLOSE_MODAL_WINDOW);
            if (self.lock())
                unfreezeInputs();
        },
        ModalButton::CANCEL_BUTTON);
    ViewRequests::send(ViewEvent::DISPLAY_MODAL_WINDOW, std::make_shared<ModalWindow>(QStringLiteral("Oops!"), body, ModalButtonList { okay }));
}

void SettingsScreen::save()
{
    const auto& data = DataModel::applicationData;
    if (!data)
        return;
    // Frozen first: the save's announcement can already start a slide (a new home
    // screen), and the names must be pictures in their boxes when it begins.
    freezeInputs();
    // A failed save keeps the user on the form with _formData intact, and the error's Okay thaws
    // the inputs. After a successful one they stay frozen, so transitionStart leaves them in their
    // boxes.
    if (!data->saveSettings(_formData.value(kParentName), _formData.value(kBabyName), _formData.value(kGender),
            _formData.value(DataModel::MONTH_DATE), _formData.value(DataModel::DAY_DATE).toInt(), _formData.value(DataModel::YEAR_DATE).toInt())) {
        showError(QStringLiteral("Your profile could not be saved. Please try again."));
        return;
    }
    if (data->firstRun && data->appOpened)
        ViewRequests::send(ViewEvent::INITIAL_SETUP_COMPLETE);
    else
        ViewRequests::send(ViewEvent::SHOW_PREVIOUS_SCREEN);
}

// Can be called on inputs that are frozen already, as when save fails and showError freezes again;
// the check lets those keep their picture.
void SettingsScreen::freezeInputs()
{
    for (const NameInput& name : m_nameInputs)
        if (!name.input->frozen())
            name.input->freeze();
}

// Thaws the inputs in both cases that froze them for a while: a picker that has faded out and an
// error that was confirmed. An input thawed away from the origin waits at the right edge until
// transitionComplete.
void SettingsScreen::unfreezeInputs()
{
    for (const NameInput& name : m_nameInputs) {
        name.input->unfreeze();
        // A picker can fade out after a slide has begun (the menu is within reach meanwhile).
        if (!m_inPlace)
            name.input->setX(deviceSize.width());
    }
}

void SettingsScreen::dispose()
{
    // Subscriptions go before the objects they listen to, so that an input losing focus on
    // removal, or a picker being disposed of, cannot call back into a half-cleared form.
    m_controlTaps.clear();
    m_inputFocus.clear();
    m_dateChosen.reset();
    m_pickerHidden.reset();
    for (const NameInput& name : m_nameInputs) {
        removeChild(name.input.get());
        name.input->dispose();
    }
    // With the list empty, a late call to unfreezeInputs finds nothing to thaw.
    m_nameInputs.clear();
    m_parentNameTF.reset();
    m_babyNameTF.reset();
    if (m_dropDownMenu) {
        m_dropDownMenu->dispose();
        removeChild(m_dropDownMenu.get());
        m_dropDownMenu.reset();
    }
    if (m_settingsAsset)
        removeChild(m_settingsAsset.get());
    m_selectedGenderButton.reset();
}
