#pragma once

#include "shell/qt/CameraLibrary.h"
#include "shell/qt/QtCamera.h"
#include "stage/core/RunLoop.h"
#include "stage/media/CameraProvider.h"

#include <QByteArray>
#include <functional>
#include <map>
#include <memory>
#include <optional>

// The cameras the camera library lists (Qt Multimedia's, in its order), so the
// app's camera "0" is the first listed and "1" the second; names are the
// devices' descriptions. The library is loaded on the first question, not
// before: without it there are no cameras. The list is read afresh on every
// question, so a camera plugged in later counts. A camera is made on first use
// and kept per device, and opens its device only when started.
class QtCameraProvider final : public stage::CameraProvider {
public:
    using StackMaker = std::function<std::unique_ptr<CameraStack>()>;

    // loop is borrowed and must outlive the provider and its cameras; makeStack
    // is asked once, on the first question (the camera library, unless a test says otherwise).
    explicit QtCameraProvider(stage::RunLoop& loop, StackMaker makeStack = [] { return CameraLibrary::makeStack(); });

    int count() const override;
    QString nameAt(int index) const override;
    std::shared_ptr<stage::Camera> cameraAt(int index) override;
    // The system's default camera when it is listed, else the first.
    std::shared_ptr<stage::Camera> defaultCamera() override;

private:
    // The made stack, or null when none could be made.
    CameraStack* stack() const;
    QList<CameraStack::Device> devices() const;

    stage::RunLoop& m_loop;
    StackMaker m_makeStack;
    // Made on the first question: answering it needs the library.
    mutable std::optional<std::unique_ptr<CameraStack>> m_stack;
    std::map<QByteArray, std::shared_ptr<QtCamera>> m_cameras;
};
