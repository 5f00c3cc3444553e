/*
 * Strips markup tags from a copy of the text, leaving the caller's string unchanged.
 */
#include "app/util/StringUtils.h"

#include <QRegularExpression>

QString StringUtils::stripTags(const std::optional<QString>& p_string)
{
    if (!p_string)
        return {};
    static const QRegularExpression tag(QStringLiteral("</?[^>]+>"));
    QString text = *p_string;
    return text.remove(tag);
}
