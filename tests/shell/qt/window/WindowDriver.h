#pragma once

#include "Eventually.h"
#include "app/Main.h"
#include "app/control/ViewController.h"
#include "app/util/NativeText.h"
#include "app/view/settings/DropDownMenuCarousel.h"
#include "app/view/settings/SettingsScreen.h"
#include "shell/qt/DeviceShell.h"
#include "shell/qt/QtNativeTextInput.h"

#include <QLineEdit>
#include <QTest>
#include <memory>

// Works the app's window with the mouse and the keyboard, as a person would.
class WindowDriver {
public:
    WindowDriver(DeviceShell& shell, const Main& main)
        : m_shell(shell)
        , m_main(main)
    {
    }

    // The profile form once it stands still on the screen, else null.
    std::shared_ptr<SettingsScreen> form() const
    {
        const auto& vc = m_main.viewController();
        return vc && !vc->isMoving() ? std::dynamic_pointer_cast<SettingsScreen>(vc->currentScreen()) : nullptr;
    }
    static QLineEdit* editor(const NativeText& input)
    {
        auto* native = dynamic_cast<QtNativeTextInput*>(&input.nativeInput());
        return native ? qobject_cast<QLineEdit*>(native->widget()) : nullptr;
    }
    // A click on the window where a display object shows.
    void click(const stage::DisplayObject& object)
    {
        const QPointF at = m_shell.window().toWindow(object.getBounds(nullptr)).center();
        QTest::mouseClick(&m_shell.window(), Qt::LeftButton, {}, at.toPoint());
    }
    void click(const QString& partName) { click(*form()->asset()->findByName(partName)); }
    // Opens the date picker of a date part and clicks one of its rows.
    void choose(const QString& area, int row)
    {
        click(area);
        ASSERT_EVENTUALLY(form()->datePicker() && form()->datePicker()->alpha() == 1);
        click(*form()->datePicker()->rows()[row]);
        ASSERT_EVENTUALLY(!form()->datePicker()->visible());
    }

private:
    DeviceShell& m_shell;
    const Main& m_main;
};
