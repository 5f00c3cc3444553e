/*
 * Drives the profile form through the stage's pointer events and the headless text inputs, so a
 * test depends on where things are on the screen, as a touch does. Build it after the app has been
 * started, since it copies Main's scale and records dialogs only from then on. Taps, drags and
 * typing combine into choose, enterName and fillIn; choose waits out the picker's fades, so
 * choices can follow one another. What was saved is read from the file on disk, not from the
 * model.
 */
#pragma once

#include "app/Main.h"
#include "app/control/EventController.h"
#include "app/events/ViewEvent.h"
#include "app/util/NativeText.h"
#include "app/util/glidekit/controls/DraggableVerticalContainer.h"
#include "app/view/modal/ModalWindow.h"
#include "app/view/settings/DropDownMenuCarousel.h"
#include "app/view/settings/SettingsScreen.h"
#include "shell/headless/HeadlessTextInput.h"
#include "stage/display/Stage.h"
#include "support/AppHarness.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <pugixml.hpp>

// Works the profile form of a running app as a person would: taps, typing in
// the native inputs, dragging and tapping in the date picker. Dialogs that
// open are written down as "header | body".
class SettingsForm {
public:
    explicit SettingsForm(AppHarness& app)
        : app(app)
        , scale(Main::appScale)
    {
        // Asked for by pointer, the cast gives null for an event that carries something else, and
        // that event is passed over.
        m_dialogs = EventController::getInstance().on<ViewEvent>(ViewEvent::DISPLAY_MODAL_WINDOW, [this](ViewEvent& e) {
            if (const auto* window = std::any_cast<std::shared_ptr<ModalWindow>>(&e.data))
                dialogs << (*window)->headerField()->text() + " | " + (*window)->bodyField()->text();
        });
    }

    std::shared_ptr<SettingsScreen> screen() const
    {
        // Null while another kind of screen is current, which is how the fixtures tell whether the
        // form has opened.
        return std::dynamic_pointer_cast<SettingsScreen>(app.viewController()->currentScreen());
    }
    stage::DisplayObject& part(const QString& name) const
    {
        auto found = screen()->asset()->findByName(name);
        EXPECT_TRUE(found) << name.toStdString();
        return *found;
    }

    void tapAt(QPointF at)
    {
        // A person can only tap what is on the screen.
        EXPECT_TRUE(QRectF(QPointF(), app.shell.stage().fullScreenSize()).contains(at)) << at.x() << "," << at.y();
        app.shell.stage().pointerPress(at);
        app.wait(1000.0 / 60);
        app.shell.stage().pointerRelease(at);
    }
    void tap(const stage::DisplayObject& object) { tapAt(object.getBounds(nullptr).center()); }
    void tap(const QString& partName) { tap(part(partName)); }
    void drag(QPointF from, QPointF to, int frames = 12)
    {
        auto& stage = app.shell.stage();
        stage.pointerPress(from);
        // The last step lands exactly on the end point: with 12 frames the fractions run 1/12,
        // 2/12 and so on up to 12/12.
        for (int i = 1; i <= frames; ++i) {
            app.wait(1000.0 / 60);
            stage.pointerMove(from + (to - from) * (double(i) / frames));
        }
        stage.pointerRelease(to);
    }

    // 0 is the parent's name, 1 the baby's: the inputs in reading order.
    NativeText& nameInput(int index) const { return index == 0 ? *screen()->parentNameInput() : *screen()->babyNameInput(); }
    void focus(int index)
    {
        auto* input = dynamic_cast<headless::HeadlessTextInput*>(&nameInput(index).nativeInput());
        ASSERT_TRUE(input);
        app.shell.textInputs().focus(*input);
    }
    void blur() { app.shell.textInputs().blur(); }
    // Focuses the input, selects what it holds and types over it; the input keeps the focus.
    void typeOver(int index, const QString& text)
    {
        focus(index);
        // With the whole text selected, typing replaces it, and typing an empty string clears the
        // input.
        nameInput(index).selectRange(0, static_cast<int>(nameInput(index).text().size()));
        app.shell.textInputs().focused()->type(text);
    }
    void enterName(int index, const QString& text)
    {
        typeOver(index, text);
        blur();
    }

    // Opens the picker of a date part ("monthTF", "dayTF", "yearTF") and chooses a row.
    void choose(const QString& area, const QString& choice)
    {
        tap(area);
        app.wait(600);
        ASSERT_TRUE(screen()->datePicker());
        const auto& rows = screen()->datePicker()->rows();
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r->name() == choice; });
        ASSERT_NE(row, rows.end()) << choice.toStdString();
        scrollIntoView(**row);
        tap(**row);
        // Lets the picker fade out and the name inputs come back to life before the next step.
        app.wait(500);
    }
    // Drags the picker's list until the row shows whole.
    void scrollIntoView(const stage::DisplayObject& row)
    {
        // The list shows from 80 below the top down to the screen's bottom edge.
        const double top = 80 * scale, bottom = app.shell.stage().stageHeight();
        for (int attempt = 0; attempt < 20; ++attempt) {
            const QRectF r = row.getBounds(nullptr);
            if (r.top() >= top && r.bottom() <= bottom)
                return;
            // A row below the screen needs the finger to move up, from 650 to 400 at scale 1;
            // otherwise it moves down, from 300 to 550.
            const double distance = (r.center().y() > bottom ? -250 : 250) * scale;
            const QPointF from(240 * scale, (r.center().y() > bottom ? 650 : 300) * scale);
            drag(from, from + QPointF(0, distance));
            // The list has to be at rest before the row is measured again.
            app.wait(1500);
        }
        ADD_FAILURE() << "row never came into view";
    }

    void fillIn(const QString& parent, const QString& baby, const QString& genderButton, const QString& month, const QString& day, const QString& year)
    {
        enterName(0, parent);
        enterName(1, baby);
        tap(genderButton);
        choose("monthTF", month);
        choose("dayTF", day);
        choose("yearTF", year);
    }

    void done()
    {
        tap("doneBtn");
        app.wait(600);
    }
    void okay()
    {
        const auto& windows = app.viewController()->modalWindows();
        ASSERT_EQ(windows.size(), 1u);
        tap(*(*windows.front()->buttons())[0]);
        app.wait(100);
    }

    // Reads the file afresh at each call. An element that is missing or empty gives an empty
    // string, while the two bracketed results tell a file that cannot be opened or parsed apart
    // from that.
    QString savedElement(const char* name) const
    {
        QFile file(QDir(stage::Platform::storageFolder()).filePath("App-data.xml"));
        if (!file.open(QIODevice::ReadOnly))
            return "<no file>";
        const QByteArray bytes = file.readAll();
        pugi::xml_document doc;
        if (!doc.load_buffer(bytes.constData(), bytes.size()))
            return "<unparseable>";
        return QString::fromUtf8(doc.child("App-data").child(name).text().get());
    }

    AppHarness& app;
    const double scale;
    QStringList dialogs;

private:
    // Declared last and so released first, before the list its handler writes to.
    stage::Subscription m_dialogs;
};
