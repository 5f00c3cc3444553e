#pragma once

#include "OpenSteps.h"

#include "app/model/data/ApplicationData.h"
#include "app/util/NativeText.h"
#include "app/view/activity/ActivityCompleteScreen.h"
#include "app/view/modal/ModalWindow.h"
#include "shell/headless/HeadlessTextInput.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <pugixml.hpp>

// Opens the completion screen of a record with a fresh run identifier, as the
// steps screen asks for it after Done, and waits until it has arrived; the
// request is not kept.
inline ActivityCompleteScreen* openComplete(ActivityApp& app, const std::shared_ptr<ActivityData>& activity)
{
    activity->sessionId = DataModel::newSessionId();
    app.request(DataModel::ACTIVITY_COMPLETE, activity);
    app.wait(ActivityApp::SLIDE_MS);
    app.requests.clear();
    app.lastRequest.reset();
    return app.newest<ActivityCompleteScreen>();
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
    app.wait(ActivityApp::SLIDE_MS);
    app.requests.clear();
    app.lastRequest.reset();
    return app.newest<ActivityCompleteScreen>();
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

// The memories in the user data file.
class SavedMemories {
public:
    explicit SavedMemories(const QString& storagePath)
    {
        QFile file(QDir(storagePath).filePath(DataModel::APPLICATION_DATA_FILE_PATH));
        file.open(QIODevice::ReadOnly);
        const QByteArray bytes = file.readAll();
        m_document.load_buffer(bytes.constData(), static_cast<size_t>(bytes.size()));
        for (auto node : m_document.child("App-data").child("completedActivities").children("completedActivity"))
            nodes.push_back(node);
    }
    static QString text(const pugi::xml_node& node, const char* child) { return QString::fromUtf8(node.child(child).text().get()); }
    static QStringList milestones(const pugi::xml_node& node)
    {
        QStringList texts;
        for (auto m : node.child("milestones").children("milestone"))
            texts << QString::fromUtf8(m.text().get());
        return texts;
    }

    std::vector<pugi::xml_node> nodes;

private:
    pugi::xml_document m_document;
};
