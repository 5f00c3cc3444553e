#pragma once

#include "stage/text/TextField.h"

#include <memory>

// Read-only styled text fields with the same settings everywhere.
class TextfieldFactory {
public:
    static std::shared_ptr<stage::TextField> createHtmlTextField(const QString& _text = {},
        std::shared_ptr<const stage::StyleSheet> _styleSheet = nullptr, double _width = 100, double _height = 20,
        const QString& _txtAlign = QStringLiteral("LEFT"), bool _wordWrap = true, bool mouseEnabled = true);
};
