/*
 * Builds a text field from the given options. Size, wrapping and style sheet go in before the HTML
 * text, so the text is set with them in place; a width of 100.7 becomes 100.
 */
#include "app/util/TextfieldFactory.h"

#include <cmath>

std::shared_ptr<stage::TextField> TextfieldFactory::createHtmlTextField(const QString& text,
    std::shared_ptr<const stage::StyleSheet> styleSheet, const HtmlTextFieldOptions& options)
{
    auto field = std::make_shared<stage::TextField>();
    field->setMouseEnabled(options.mouseEnabled);
    field->setWidth(std::trunc(options.width));
    field->setHeight(std::trunc(options.height));
    field->setAutoSize(options.txtAlign);
    field->setMultiline(options.wordWrap);
    field->setWordWrap(options.wordWrap);
    field->setAntiAliasType(stage::AntiAliasType::Advanced);
    field->setStyleSheet(std::move(styleSheet));
    field->setHtmlText(text);
    field->setAutoSize(stage::AutoSize::Left);
    return field;
}
