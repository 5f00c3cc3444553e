/*
 * Gives the logging categories their names and passes each line to Qt's category logging, where a
 * category that is switched off drops it before anything is formatted.
 */
#include "stage/core/Log.h"

namespace stage {

Q_LOGGING_CATEGORY(artLog, "bumblekin.stage.art")
Q_LOGGING_CATEGORY(mediaLog, "bumblekin.stage.media")
Q_LOGGING_CATEGORY(tweenLog, "bumblekin.stage.tween")
Q_LOGGING_CATEGORY(storageLog, "bumblekin.stage.storage")
Q_LOGGING_CATEGORY(analyticsLog, "bumblekin.analytics")
Q_LOGGING_CATEGORY(webLog, "bumblekin.web")
Q_LOGGING_CATEGORY(facebookLog, "bumblekin.facebook")

void Log::debug(const QLoggingCategory& category, const QString& line)
{
    qCDebug(category).noquote().nospace() << line;
}

} // namespace stage
