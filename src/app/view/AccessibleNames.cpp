#include "app/view/AccessibleNames.h"

using stage::AccessibleRole;
using stage::AccessibleRule;

std::vector<AccessibleRule> AccessibleNames::rules()
{
    std::vector<AccessibleRule> rules {
        // Dialogs and the date picker cover the screen.
        { .object = QStringLiteral("ModalWindow"), .role = AccessibleRole::Dialog },
        { .object = QStringLiteral("header"), .within = QStringLiteral("ModalWindow"), .role = AccessibleRole::Heading },
        { .object = QStringLiteral("CancelModalButtonAsset"), .back = true },
        { .object = QStringLiteral("DropDownMenuCarousel"), .role = AccessibleRole::List, .name = QStringLiteral("Baby’s birthday") },
        { .object = QStringLiteral("GenericTextDisplay"), .within = QStringLiteral("DropDownMenuCarousel"), .role = AccessibleRole::ListItem },

        // The bar across the top.
        { .object = QStringLiteral("Menu"), .name = QStringLiteral("Menu"), .description = QStringLiteral("Home, settings, about and memories") },
        { .object = QStringLiteral("BackButonAsset"), .role = AccessibleRole::Button, .back = true },
        { .object = QStringLiteral("BumblekinLogoAsset"), .hidden = true },
        { .object = QStringLiteral("NurtolaLogoAsset"), .hidden = true },

        // The profile form.
        { .object = QStringLiteral("title"), .within = QStringLiteral("SettingViewAsset"), .role = AccessibleRole::Heading },
        { .object = QStringLiteral("radioBtnBoy"), .role = AccessibleRole::RadioButton, .checkedWhenShown = QStringLiteral("selected") },
        { .object = QStringLiteral("radioBtnGirl"), .role = AccessibleRole::RadioButton, .checkedWhenShown = QStringLiteral("selected") },
        { .object = QStringLiteral("monthTF"), .description = QStringLiteral("Baby’s birthday month"), .labelledBy = QStringLiteral("monthTF_label") },
        { .object = QStringLiteral("dayTF"), .description = QStringLiteral("Baby’s birthday day"), .labelledBy = QStringLiteral("dayTF_label") },
        { .object = QStringLiteral("yearTF"), .description = QStringLiteral("Baby’s birthday year"), .labelledBy = QStringLiteral("yearTF_label") },

        // The home screen: the moment's bubble and its back, the heart.
        // The card that turns between them is only a picture of both.
        { .object = QStringLiteral("MomentViewBubbles"), .hidden = true },
        { .object = QStringLiteral("momentTitle"), .within = QStringLiteral("MomentViewAsset"), .role = AccessibleRole::Heading },
        { .object = QStringLiteral("PlayTimeBubbleAsset"), .name = QStringLiteral("Play time activities") },
        { .object = QStringLiteral("FreshAirBubbleAsset"), .name = QStringLiteral("Fresh air activities") },
        { .object = QStringLiteral("BathTimeBubbleAsset"), .name = QStringLiteral("Bath time activities") },
        { .object = QStringLiteral("QuietTimeBubbleAsset"), .name = QStringLiteral("Quiet time activities") },
        { .object = QStringLiteral("AnyTimeBubbleAsset"), .name = QStringLiteral("All activities") },
        { .object = QStringLiteral("achivementBtn"), .description = QStringLiteral("activities played") },

        // Activities: the list, the cards, the photo and the camera.
        { .object = QStringLiteral("title"), .within = QStringLiteral("ActivityList"), .role = AccessibleRole::Heading },
        { .object = QStringLiteral("ActivityBubbleAsset"), .role = AccessibleRole::ListItem },
        { .object = QStringLiteral("title"), .within = QStringLiteral("ActivityHeader"), .role = AccessibleRole::Heading },
        { .object = QStringLiteral("checkbox"), .within = QStringLiteral("MilestoneBgAsset"), .role = AccessibleRole::CheckBox,
            .labelledBy = QStringLiteral("milestoneCopy"), .checkedWhenShown = QStringLiteral("checkedCheckbox") },
        { .object = QStringLiteral("ActivityCarouselIndicator"), .hidden = true },
        { .object = QStringLiteral("ActivityCameraScreen"), .role = AccessibleRole::Dialog, .name = QStringLiteral("Camera") },
        { .object = QStringLiteral("ButtonCamera"), .name = QStringLiteral("Take the photo") },
        // The box on the completion screen stands under a word of praise, which is not its name.
        { .object = QStringLiteral("memoryInput"), .name = QStringLiteral("Your memory") },

        // All activities: a tab for each age group, selected while its grey face is hidden,
        // and the entries, which the screen tells apart by the tap's target.
        { .object = QStringLiteral("title"), .within = QStringLiteral("ActivityAllScreen"), .role = AccessibleRole::Heading },
        { .object = QStringLiteral("label"), .within = QStringLiteral("ActivityMomentTypeHeaderAsset"), .role = AccessibleRole::Heading },
        { .object = QStringLiteral("TabButtonAsset"), .role = AccessibleRole::Tab, .checkedWhenHidden = QStringLiteral("selectedState") },
        { .object = QStringLiteral("ActivityAllScreen"), .tapsOfParts = true },
        { .object = QStringLiteral("AllActivityBubbleAsset"), .role = AccessibleRole::ListItem },

        // The about pages.
        { .object = QStringLiteral("title"), .within = QStringLiteral("AboutScreenAsset"), .role = AccessibleRole::Heading },
        { .object = QStringLiteral("sectionTitle"), .within = QStringLiteral("AboutScreenAsset"), .role = AccessibleRole::Heading },
        { .object = QStringLiteral("title"), .within = QStringLiteral("LearnAboutNurtolaAsset"), .role = AccessibleRole::Heading },
        { .object = QStringLiteral("sectionTitle"), .within = QStringLiteral("LearnAboutNurtolaAsset"), .role = AccessibleRole::Heading },
    };
    // The funny faces: the large one is the face to copy; a small one is on the joined picture.
    const std::pair<const char*, const char*> faces[] = { { "happyFace", "Happy face" }, { "sadFace", "Sad face" },
        { "surprisedFace", "Surprised face" } };
    for (const auto& [object, name] : faces) {
        rules.push_back({ .object = QString::fromLatin1(object), .within = QStringLiteral("largeFunnyFaces"), .role = AccessibleRole::Image,
            .name = QString::fromLatin1(name), .description = QStringLiteral("The face to copy") });
        rules.push_back({ .object = QString::fromLatin1(object), .role = AccessibleRole::Image, .name = QString::fromLatin1(name) });
    }
    // The digits drawn as art, in the numbers they make up.
    const char* const digits[] = { "NumZeroAsset", "NumOneAsset", "NumTwoAsset", "NumThreeAsset", "NumFourAsset", "NumFiveAsset",
        "NumSixAsset", "NumSevenAsset", "NumEightAsset", "NumNineAsset" };
    for (int digit = 0; digit < 10; ++digit)
        rules.push_back({ .object = QString::fromLatin1(digits[digit]), .name = QString::number(digit) });
    return rules;
}
