#pragma once

#include <QString>
#include <optional>

class StringUtils {
public:
    // Removes every "<...>" tag (an optional "/", then at least one character
    // other than ">"); entities stay as written. An absent text gives "".
    static QString stripTags(const std::optional<QString>& p_string);
};
