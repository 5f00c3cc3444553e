/*
 * Defines an event with a free-form payload, together with the type strings that senders and
 * listeners of data announcements share.
 */
#pragma once

#include "stage/events/Event.h"

#include <any>

// Data announcements on the bus: catalogue and user data ready, saves done, photos loaded.
class ApplicationEvent : public stage::Event {
public:
    explicit ApplicationEvent(QString type, std::any data = {}, bool bubbles = false, bool cancelable = false)
        : stage::Event(std::move(type), bubbles, cancelable)
        , data(std::move(data))
    {
    }

    // The receiver must cast to the exact type the sender stored; on a mismatch any_cast throws,
    // or gives null in its pointer form.
    std::any data;

    static inline const QString CONFIGURATION_DATA_READY = QStringLiteral("configuration_data_ready");
    static inline const QString APPLICATION_DATA_READY = QStringLiteral("application_data_ready");
    static inline const QString USER_DATA_SAVED = QStringLiteral("user_data_saved");
    static inline const QString USER_DATA_UPDATED = QStringLiteral("user_data_updated");
    static inline const QString ACTIVITY_DATA_SAVED = QStringLiteral("activity_data_saved");
    static inline const QString IMAGE_ASSETS_READY = QStringLiteral("image_assets_ready");
    static inline const QString IMAGE_DELETED = QStringLiteral("image_deleted");
    static inline const QString FACEBOOK_AUTHENTICATION_COMPLETE = QStringLiteral("facebook_authentication_complete");
    static inline const QString DEBUG_TEXT = QStringLiteral("debug_text");
    // A separate type from ACTIVITY_DATA_SAVED despite the shared beginning: the strings differ,
    // so listening for one does not bring the other.
    static inline const QString ACTIVITY_DATA_SAVED_READY = QStringLiteral("activity_data_saved_ready");
};
