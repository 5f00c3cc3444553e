#pragma once

#include "OpenSteps.h"

#include "app/model/data/ApplicationData.h"
#include "app/util/NativeText.h"
#include "app/view/activity/ActivityCompleteScreen.h"
#include "app/view/modal/ModalWindow.h"
#include "shell/headless/HeadlessTextInput.h"
#include "support/SavedUserData.h"

#include <gtest/gtest.h>

// Opens the completion screen as the steps screen asks for it after Done.
inline ActivityCompleteScreen* openComplete(ActivityApp& app, const std::shared_ptr<ActivityData>& activity)
{
    return openRun<ActivityCompleteScreen>(app, DataModel::ACTIVITY_COMPLETE, activity);
}

inline ActivityCompleteScreen* openComplete(ActivityApp& app, const QString& catalogueId)
{
    return openComplete(app, app.activity(catalogueId));
}

// The way a photo opens it: the steps, the camera, the shutter.
inline ActivityCompleteScreen* completeWithPhoto(ActivityApp& app, const QString& catalogueId)
{
    ActivityStepScreen* steps = openSteps(app, catalogueId);
    if (!steps)
        return nullptr;
    takePhoto(app, *steps);
    return arrived<ActivityCompleteScreen>(app);
}

// Types into the memory input as a person does: focus, then the keyboard's text.
inline void typeMemory(ActivityApp& app, const ActivityCompleteScreen& screen, const QString& text)
{
    auto* input = dynamic_cast<headless::HeadlessTextInput*>(&screen.memoryInput()->nativeInput());
    ASSERT_TRUE(input);
    app.app.shell.textInputs().focus(*input);
    input->type(text);
    app.app.shell.textInputs().blur();
}

// The open dialog's buttons by label, or none.
inline std::shared_ptr<ModalButton> dialogButton(ActivityApp& app, const QString& label)
{
    const auto& windows = app.app.viewController()->modalWindows();
    if (windows.empty() || !windows.front()->buttons())
        return nullptr;
    for (const auto& button : *windows.front()->buttons())
        if (button->label() == label)
            return button;
    return nullptr;
}

// Play Another, and the save's delay and the slide home.
inline void playAnother(ActivityApp& app, const ActivityCompleteScreen& screen)
{
    app.tap(*screen.bottomBar()->childByName(u"playActivityBtn"));
    app.wait(ApplicationData::SAVE_DELAY_MS + ActivityApp::SLIDE_MS);
}
