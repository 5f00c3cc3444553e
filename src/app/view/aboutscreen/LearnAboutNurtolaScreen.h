#pragma once

#include "app/view/aboutscreen/DrawnPageScreen.h"

// The brand's page: who Nurtola is, with ways to its web site and to its
// consumer phone line. The page only scrolls and never changes, so it is
// drawn once into a picture that every frame reuses.
class LearnAboutNurtolaScreen : public DrawnPageScreen {
public:
    LearnAboutNurtolaScreen();
    ~LearnAboutNurtolaScreen() override;

    void onAdded() override;
};
