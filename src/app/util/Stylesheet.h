#pragma once

#include "stage/text/StyleSheet.h"

// The app's one style sheet: every class of the catalogue's and the screens'
// markup, sized by the layout scale.
class Stylesheet : public stage::StyleSheet {
public:
    Stylesheet();

    stage::Style activityDescTitle;
    stage::Style activityDescDesc;
    stage::Style activityDescFactHeader;
    stage::Style activityDescFactBody;
    stage::Style activityDescSkillsBody;
    stage::Style activityStepsPicHeader;
    stage::Style activityListHeader;
    stage::Style activityDescLearnHeader;
    stage::Style activityDescLearnBody;
    stage::Style modalWindowHeader;
    stage::Style modalWindowBody;
    stage::Style modalWindowButton;
    stage::Style homeStatusBarCopy;
    stage::Style homeStatusBarHeartCopy;
    stage::Style homeStatusBabyWeekAgeCopy;
};
