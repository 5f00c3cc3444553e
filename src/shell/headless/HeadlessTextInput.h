#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

namespace headless {

// A native text input as a script reaches it (`focus N`, `type TEXT`, `blur`).
// The headless stand-in of the native text input implements it and registers
// with HeadlessTextInputs while it exists.
class HeadlessTextInput {
public:
    virtual ~HeadlessTextInput() = default;

    // Where the input sits, in stage pixels; empty while it is not shown.
    virtual QRectF screenBounds() const = 0;
    // How the input looks now, the size of its bounds (null while not shown).
    virtual QImage picture() const = 0;
    virtual void focus() = 0;
    // Text typed at the end of the present contents, as a keyboard would.
    virtual void type(const QString& text) = 0;
    virtual void blur() = 0;
};

} // namespace headless
