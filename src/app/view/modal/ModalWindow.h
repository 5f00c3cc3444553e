#pragma once

#include "app/view/modal/ModalButton.h"
#include "stage/display/Shape.h"
#include "stage/display/Sprite.h"
#include "stage/text/TextField.h"

#include <optional>
#include <vector>

using ModalButtonList = std::vector<std::shared_ptr<ModalButton>>;

// Every dialog of the app: a centred panel with an optional header, body,
// graphic and a column of buttons. Opened with "display_modal_window" carrying
// the window, closed with "close_modal_window".
class ModalWindow : public stage::Sprite {
public:
    // What this window does when another one is shown while it is open.
    enum class OnNextWindow { Close, StayOpen };

    explicit ModalWindow(QString headerCopy = {}, QString bodyCopy = {}, std::optional<ModalButtonList> modalButtons = std::nullopt,
        std::shared_ptr<stage::DisplayObject> graphic = nullptr, OnNextWindow cancelPrevious = OnNextWindow::Close);
    ~ModalWindow() override;

    // The panel's width and full height, whatever the children's bounds.
    double width() const override { return backgroundWidth; }
    double height() const override { return backgroundHeight; }

    void dispose();

    const std::shared_ptr<stage::Sprite> modalGraphics = std::make_shared<stage::Sprite>();
    const std::shared_ptr<stage::Sprite> modalText = std::make_shared<stage::Sprite>();
    // True: this window is closed when another window is shown.
    bool cancelPreviousWindow;

    const std::shared_ptr<stage::TextField>& headerField() const { return _headerField; }
    const std::shared_ptr<stage::TextField>& bodyField() const { return _bodyField; }
    const std::optional<ModalButtonList>& buttons() const { return _modalButtons; }

protected:
    // Lays the window out.
    void onFirstAddedToStage() override;

private:

    QString _headerCopy;
    QString _bodyCopy;
    std::optional<ModalButtonList> _modalButtons;
    std::shared_ptr<stage::DisplayObject> _graphicAsset;
    bool _isForeseeGraphic;
    std::shared_ptr<stage::Shape> _background = std::make_shared<stage::Shape>();
    double padding = 20;
    double innerPadding = 25;
    double textPadding = 10;
    double backgroundWidth = 0;
    double backgroundHeight = 0;
    std::shared_ptr<stage::Shape> _textBackground;
    std::shared_ptr<stage::TextField> _headerField;
    std::shared_ptr<stage::TextField> _bodyField;
};
