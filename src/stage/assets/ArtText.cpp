/*
 * Carries a parsed text description over to a text field: format and layout flags first, then
 * size, auto-sizing and the text itself.
 */
#include "stage/assets/ArtText.h"

namespace stage {

void ArtText::applyTo(TextField& field) const
{
    field.setDefaultTextFormat(format);
    field.setMultiline(multiline);
    field.setWordWrap(wordWrap);
    if (autoSize == AutoSize::None) {
        field.setWidth(box.width());
        field.setHeight(box.height());
    }
    field.setAutoSize(autoSize);
    field.setText(text);
}

} // namespace stage
