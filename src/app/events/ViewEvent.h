/*
 * Defines the event that carries requests to the root view and messages between views, with its
 * payload in a std::any and its meaning in the type string.
 */
#pragma once

#include "stage/events/Event.h"

#include <any>

// View requests: screens, dialogs, and the reports small views send on themselves.
class ViewEvent : public stage::Event {
public:
    explicit ViewEvent(QString type, std::any data = {}, bool bubbles = false, bool cancelable = false)
        : stage::Event(std::move(type), bubbles, cancelable)
        , data(std::move(data))
    {
    }

    // What it must hold depends on the type: ScreenEventData for SHOW_NEXT_SCREEN, a shared_ptr to
    // ModalWindow for DISPLAY_MODAL_WINDOW. The compiler cannot check this, and ViewController
    // ignores a window request with another payload.
    std::any data;

    static inline const QString SHOW_NEXT_SCREEN = QStringLiteral("next_screen");
    // The payload is optional: without one the view goes back a single step, while a
    // ScreenEventData naming the home screen goes back to the front of the queue.
    static inline const QString SHOW_PREVIOUS_SCREEN = QStringLiteral("previous_screen");
    static inline const QString DISPLAY_MODAL_WINDOW = QStringLiteral("display_modal_window");
    static inline const QString CLOSE_MODAL_WINDOW = QStringLiteral("close_modal_window");
    // The text is in capitals, unlike its neighbours, so use the constant and not a retyped
    // string. ViewController acts on it only once.
    static inline const QString INITIAL_SETUP_COMPLETE = QStringLiteral("INITIAL_SETUP_COMPLETE");
    static inline const QString DISPLAY_ACHIEVEMENT_MESSAGE = QStringLiteral("display_achievement_message");
    static inline const QString SAVED_ACTIVITY_ASSET_READY = QStringLiteral("saved_activity_asset_ready");
    static inline const QString CAMERA_THUMBNAILS_REMOVED = QStringLiteral("camera_thumbnails_removed");
    static inline const QString ACTIVITY_SCREEN_BOTTOM_NAV_PLAY = QStringLiteral("activity_screen_bottom_nav_play");
    static inline const QString ACTIVITY_SCREEN_BOTTOM_NAV_DONE = QStringLiteral("activity_screen_bottom_nav_done");
    static inline const QString ALL_ACTIVITY_TAB_BUTTON_CLICKED = QStringLiteral("all_activity_tab_button_clicked");
    static inline const QString SETTING_SCREEN_DATE_EVENT = QStringLiteral("setting_screen_date_event");
    static inline const QString SHOW_CAMERA = QStringLiteral("show_camera");
    static inline const QString CAMERA_COMPLETE = QStringLiteral("camera_complete");
    // Sent on a camera screen that found no camera it could open, after telling the user.
    static inline const QString CAMERA_UNAVAILABLE = QStringLiteral("camera_unavailable");
    static inline const QString CAMERA_VIDEO_ADDED = QStringLiteral("camera_video_added");
    static inline const QString REMOVE_WEB_CONTENT = QStringLiteral("remove_web_content");
    static inline const QString GOTO_FACEBOOK_PAGE = QStringLiteral("goto_facebook_page");
};
