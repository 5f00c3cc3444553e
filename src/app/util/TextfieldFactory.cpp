#include "app/util/TextfieldFactory.h"

#include <cmath>

std::shared_ptr<stage::TextField> TextfieldFactory::createHtmlTextField(const QString& _text,
    std::shared_ptr<const stage::StyleSheet> _styleSheet, double _width, double _height, const QString& _txtAlign, bool _wordWrap,
    bool mouseEnabled)
{
    auto field = std::make_shared<stage::TextField>();
    field->setMouseEnabled(mouseEnabled);
    // Whole pixels: a computed fractional width is cut toward zero.
    field->setWidth(std::trunc(_width));
    field->setHeight(std::trunc(_height));
    const QString align = _txtAlign.toUpper();
    if (align == QLatin1String("LEFT"))
        field->setAutoSize(stage::AutoSize::Left);
    else if (align == QLatin1String("CENTER"))
        field->setAutoSize(stage::AutoSize::Center);
    else if (align == QLatin1String("RIGHT"))
        field->setAutoSize(stage::AutoSize::Right);
    else
        field->setAutoSize(stage::AutoSize::None);
    field->setMultiline(_wordWrap);
    field->setWordWrap(_wordWrap);
    field->setAntiAliasType(stage::AntiAliasType::Advanced);
    field->setStyleSheet(std::move(_styleSheet));
    field->setHtmlText(_text);
    field->setAutoSize(stage::AutoSize::Left);
    return field;
}
