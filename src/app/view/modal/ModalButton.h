#pragma once

#include "stage/display/MovieClip.h"
#include "stage/display/Sprite.h"

#include <functional>

// One button of a dialog: tapping it calls its callback, or closes the dialog when it has none.
class ModalButton : public stage::Sprite {
public:
    static inline const QString NORMAL_BUTTON = QStringLiteral("normal_button");
    static inline const QString DELETE_BUTTON = QStringLiteral("delete_button");
    static inline const QString CANCEL_BUTTON = QStringLiteral("cancel_button");
    static inline const QString NOTHANKS_BUTTON = QStringLiteral("nothanks_button");

    ModalButton(QString label, std::function<void()> func = {}, QString type = NORMAL_BUTTON);
    ~ModalButton() override;

    // Stretches the artwork horizontally to a width.
    void setButtonWidth(double width);
    void dispose();

    const QString& label() const { return _label; }
    const QString& type() const { return _type; }

private:
    void onTap();

    QString _label;
    std::function<void()> _func;
    QString _type;
    std::shared_ptr<stage::MovieClip> _button;
    stage::Subscription m_tap;
};
