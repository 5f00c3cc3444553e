#pragma once

#include <QLoggingCategory>
#include <QString>

namespace stage {

// The developer log: debug lines that users never see, each in a Qt logging
// category, so QT_LOGGING_RULES picks what is shown ("bumblekin.stage.art.debug=false")
// and a message handler (the tests' capture) receives them with Qt's own messages.
Q_DECLARE_LOGGING_CATEGORY(artLog)       // bumblekin.stage.art: the art loader
Q_DECLARE_LOGGING_CATEGORY(mediaLog)     // bumblekin.stage.media: image decoding, cameras
Q_DECLARE_LOGGING_CATEGORY(tweenLog)     // bumblekin.stage.tween: tweens of unknown properties
Q_DECLARE_LOGGING_CATEGORY(storageLog)   // bumblekin.stage.storage: the storage folder, key-value stores
Q_DECLARE_LOGGING_CATEGORY(analyticsLog) // bumblekin.analytics: tracking and its delivery
Q_DECLARE_LOGGING_CATEGORY(webLog)       // bumblekin.web: web views and links handed to the system
Q_DECLARE_LOGGING_CATEGORY(facebookLog)  // bumblekin.facebook: log-in and posts (never a token)

class Log {
public:
    // One debug line of the category, written as it is (not quoted).
    static void debug(const QLoggingCategory& category, const QString& line);
};

} // namespace stage
