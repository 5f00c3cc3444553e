/*
 * Checks where keyboard focus goes when a dialog opens over a page before its button can be seen.
 * The fixture builds both buttons but puts only the page on the stage; the test adds the dialog
 * later, and calls settle() after each change before it reads the focus.
 */
#include "../render/RenderFixture.h"

#include "stage/access/AccessibilityTable.h"
#include "stage/access/KeyboardFocus.h"
#include "stage/display/Sprite.h"
#include "stage/events/Event.h"

using namespace stage;

namespace {

// A page with a button, and a dialog over it whose button fades in as it opens.
class KeyboardFocusTest : public RenderFixture {
protected:
    KeyboardFocusTest()
    {
        // The entry and the sprite are tied by the string "dialog", so this must match the
        // setName() below.
        AccessibilityTable::set({ { .object = QStringLiteral("dialog"), .role = AccessibleRole::Dialog } });
        pageButton = button(QStringLiteral("page"), 10, 10);
        stage.addChild(pageButton);
        dialog->setName(QStringLiteral("dialog"));
        dialog->addChild(rect(0, 0, 120, 120, 0xFFFFFF));
        dialogButton = button(QStringLiteral("okay"), 40, 80);
        dialog->addChild(dialogButton);
    }
    std::shared_ptr<Sprite> button(const QString& name, double x, double y)
    {
        auto made = std::make_shared<Sprite>();
        made->setName(name);
        made->addChild(rect(0, 0, 40, 20, 0x00a1e2));
        made->setPosition(x, y);
        taps.push_back(made->on(Events::Tap, [](Event&) {}));
        return made;
    }
    void key(int code)
    {
        stage.keyDown(code);
        stage.keyUp(code);
    }
    const DisplayObject* focused() const { return stage.keyboardFocus().focusedObject(); }

    std::shared_ptr<Sprite> pageButton;
    // Created before the constructor body runs, which already fills it.
    std::shared_ptr<Sprite> dialog = std::make_shared<Sprite>();
    std::shared_ptr<Sprite> dialogButton;
    std::vector<Subscription> taps;
};

} // namespace

TEST_F(KeyboardFocusTest, ADialogWhoseButtonIsNotThereYetAsItOpensTakesTheFocusOnceItIs)
{
    key(Qt::Key_Tab);
    ASSERT_EQ(focused(), pageButton.get());
    // Hidden before the dialog joins the stage, so the first settle() finds no button to focus
    // there: focus becomes null instead of staying on the page's button behind.
    dialogButton->setAlpha(0);
    stage.addChild(dialog);
    stage.keyboardFocus().settle();
    EXPECT_EQ(focused(), nullptr);
    dialogButton->setAlpha(1);
    stage.keyboardFocus().settle();
    EXPECT_EQ(focused(), dialogButton.get());
    // Gone again: the focus is back where it was.
    stage.removeChild(dialog.get());
    stage.keyboardFocus().settle();
    EXPECT_EQ(focused(), pageButton.get());
}
