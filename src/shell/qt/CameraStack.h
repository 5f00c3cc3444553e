#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

// What the window's cameras need of Qt Multimedia and libswscale, made by a
// library of its own (camera/) that CameraLibrary loads when the app first asks
// about cameras: the camera stack and the thirty libraries it pulls in cost
// every start, and most runs never open a camera. Only Qt types and this
// header cross between the program and the library, so the library needs
// nothing of the program.
class CameraStack {
public:
    enum class Position { Unknown, Back, Front };
    struct Device {
        QByteArray id;
        QString description;
        Position position = Position::Unknown;
    };

    // One device's live picture, opened and closed on the app thread; frames
    // arrive there, let through at the asked rate and laid as the app expects
    // (see stage::Camera).
    class Feed {
    public:
        struct Hooks {
            // Now in milliseconds, on the clock that times the frames.
            std::function<double()> now;
            std::function<void(QImage frame)> frame;
            // The device closed itself: it could not be opened, or it went away.
            std::function<void(const QString& reason)> failed;
            // The device's frames cannot be read (told once an opening).
            std::function<void(const QString& problem)> unreadable;
        };

        virtual ~Feed() = default;

        // A mode within what a camera may be asked for; the device's nearest format serves it.
        virtual void setMode(QSize asked, double fps) = 0;
        // The frames of the chosen format, or the asked ones when the device lists none.
        virtual QSize frameSize() const = 0;
        virtual double fps() const = 0;
        // Opening fails through the failed hook, at once or on a later turn of the event loop.
        virtual void open() = 0;
        virtual void close() = 0;
    };

    // The library's one entry: a new stack (owned by the caller) over the system's cameras.
    using Make = CameraStack* (*)();
    static constexpr const char* MAKE_SYMBOL = "bumblekin_makeCameraStack";
    static constexpr const char* LIBRARY_NAME = "libbumblekin_camera.so";

    virtual ~CameraStack() = default;

    // The cameras the system lists, in its order, read afresh on every call.
    virtual QList<Device> devices() const = 0;
    // The system's preferred camera; empty when it has none.
    virtual QByteArray defaultDeviceId() const = 0;
    // A closed feed of the listed device in the asked mode (as setMode); it needs nothing of the stack.
    virtual std::unique_ptr<Feed> feed(const QByteArray& deviceId, QSize asked, double fps, Feed::Hooks hooks) = 0;
};
