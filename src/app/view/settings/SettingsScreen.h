#pragma once

#include "app/view/ScreenBase.h"
#include "stage/display/Forward.h"
#include "stage/text/Forward.h"

#include <QHash>
#include <QStringList>
#include <QVariantMap>
#include <memory>
#include <vector>

class NativeText;
class DropDownMenuCarousel;

// The profile form: the parent's and the baby's first names in native text
// inputs laid over the drawn form, the baby's gender, and the birthday taken
// part by part from a date picker. Done checks the form, saves it in the user
// data and leaves: to the home screen on the first run, back otherwise.
class SettingsScreen : public ScreenBase {
public:
    static inline const QString PARENT_PROMPT = QStringLiteral("Your First Name");
    static inline const QString BABY_PROMPT = QStringLiteral("Baby's First Name");
    // The most characters a name input takes.
    static constexpr int NAME_MAX_CHARS = 40;

    explicit SettingsScreen(bool firstTimeSetup = false);
    ~SettingsScreen() override;

    void onAdded() override;
    void dispose() override;
    void transitionComplete() override;
    void transitionStart() override;

    static const QStringList& monthList();
    static const QStringList& dayList();
    // The year of today and the two before it, oldest first.
    static QStringList yearListForToday();

    bool firstTimeSetup() const { return m_firstTimeSetup; }
    // "ParentName", "BabyName", "gender", "Month" (0 to 11), "Day", "Year": what is filled in.
    const QHash<QString, QString>& formData() const { return _formData; }
    const QStringList& yearList() const { return m_yearList; }
    const std::shared_ptr<stage::MovieClip>& asset() const { return m_settingsAsset; }
    const std::shared_ptr<NativeText>& parentNameInput() const { return m_parentNameTF; }
    const std::shared_ptr<NativeText>& babyNameInput() const { return m_babyNameTF; }
    // The latest date picker, or none.
    const std::shared_ptr<DropDownMenuCarousel>& datePicker() const { return m_dropDownMenu; }

private:
    struct NameInput {
        std::shared_ptr<NativeText> input;
        QString prompt;
        QString formKey;
        // Where the input rests while the screen stands at the origin.
        double restingX = 0;
    };

    void buildView();
    NameInput makeNameInput(const QString& placeholderName, const QString& prompt, const QString& formKey);
    void prefill();
    void wireControls();
    void onNameFocusIn(const NameInput& name);
    void onNameFocusOut(const NameInput& name);
    bool keepTypedName(const NameInput& name);
    void selectGender(const std::shared_ptr<stage::DisplayObject>& button);
    void openDatePicker(const QString& fieldType);
    void onDateChosen(const QVariantMap& choice);
    std::shared_ptr<stage::TextField> dateLabel(const QString& fieldType) const;
    void onDone();
    QString validationMessage() const;
    void showError(const QString& body);
    void save();
    void freezeInputs();
    void unfreezeInputs();

    const bool m_firstTimeSetup;
    double m_textMargin = 10;
    QHash<QString, QString> _formData;
    QStringList m_yearList;
    std::shared_ptr<stage::Shape> m_background;
    std::shared_ptr<stage::MovieClip> m_settingsAsset;
    std::shared_ptr<NativeText> m_parentNameTF;
    std::shared_ptr<NativeText> m_babyNameTF;
    std::vector<NameInput> m_nameInputs;
    std::shared_ptr<stage::DisplayObject> m_selectedGenderButton;
    std::shared_ptr<DropDownMenuCarousel> m_dropDownMenu;
    // The screen stands at the origin, where the inputs' places are (from the end of a slide to the start of the next).
    bool m_inPlace = false;

    std::vector<stage::Subscription> m_controlTaps;
    std::vector<stage::Subscription> m_inputFocus;
    stage::Subscription m_dateChosen;
    stage::Subscription m_pickerHidden;
};
