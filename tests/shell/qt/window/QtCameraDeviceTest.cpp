#include "shell/qt/CameraLibrary.h"
#include "shell/qt/DeviceShell.h"
#include "shell/qt/QtCameraProvider.h"
#include "shell/qt/camera/MultimediaCameraStack.h"
#include "stage/media/Cameras.h"
#include "support/LogCapture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMediaDevices>
#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The cameras of the window, on a machine without any, a camera whose device
// is gone by the time it is opened, and a window without the camera library.
struct QtCameraDeviceTest : ::testing::Test {
    DeviceShell shell { QSize(480, 800), 60 };
};

}

TEST_F(QtCameraDeviceTest, TheWindowsCamerasAreTheOnesQtListsWhileTheShellLives)
{
    auto provider = std::dynamic_pointer_cast<QtCameraProvider>(stage::Cameras::provider());
    ASSERT_NE(provider, nullptr);
    const QList<QCameraDevice> listed = QMediaDevices::videoInputs();
    LogCapture log;
    ASSERT_EQ(provider->count(), listed.size());
    // Asked, the window has the camera library from beside the program.
    EXPECT_TRUE(log.lines().filter(QStringLiteral("cameras cannot be used")).isEmpty()) << log.lines().join('\n').toStdString();
    QFile maps(QStringLiteral("/proc/self/maps"));
    ASSERT_TRUE(maps.open(QIODevice::ReadOnly));
    EXPECT_TRUE(maps.readAll().contains(CameraStack::LIBRARY_NAME));
    for (int i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(provider->nameAt(i), listed.at(i).description());
        EXPECT_EQ(provider->cameraNamed(QString::number(i)), provider->cameraAt(i));
    }
}

TEST_F(QtCameraDeviceTest, WithoutACameraNoneCanBeOpened)
{
    if (!QMediaDevices::videoInputs().isEmpty())
        GTEST_SKIP() << "this machine has a camera";
    auto provider = stage::Cameras::provider();
    EXPECT_EQ(provider->count(), 0);
    EXPECT_TRUE(provider->names().isEmpty());
    EXPECT_EQ(provider->cameraNamed("0"), nullptr);
    EXPECT_EQ(provider->cameraNamed("1"), nullptr);
    EXPECT_EQ(provider->cameraAt(0), nullptr);
    EXPECT_EQ(provider->defaultCamera(), nullptr);
}

TEST_F(QtCameraDeviceTest, ACameraWhoseDeviceCannotBeOpenedFailsCleanlyEveryTime)
{
    // Listed when asked, gone when opened: what an unplugged webcam looks like.
    QtCameraProvider provider(shell.loop(), [] {
        return std::make_unique<MultimediaCameraStack>([] { return QList<QCameraDevice> { QCameraDevice() }; });
    });
    ASSERT_EQ(provider.count(), 1);
    auto camera = provider.defaultCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera, provider.cameraNamed("0"));
    EXPECT_EQ(camera->position(), stage::CameraPosition::Unknown);
    // A device that lists no formats keeps its own; until a frame shows it, the asked mode is reported.
    camera->setMode(640, 360, 15);
    EXPECT_EQ(camera->frameSize(), QSize(640, 360));
    EXPECT_EQ(camera->fps(), 15);

    QStringList heard;
    auto failures = camera->onFailure([&](const QString& reason) { heard << reason; });
    auto frames = camera->onFrame([&](const QImage&) { ADD_FAILURE() << "a frame from no device"; });
    LogCapture log;
    for (int attempt = 1; attempt <= 2; ++attempt) {
        camera->start();
        EXPECT_FALSE(camera->active());
        EXPECT_TRUE(camera->failed());
        EXPECT_EQ(heard.size(), attempt);
        // Whatever the backend says later is not told twice.
        QTest::qWait(200);
        EXPECT_EQ(heard.size(), attempt);
    }
    EXPECT_FALSE(heard.first().isEmpty());
    // One line of ours an attempt; Qt Multimedia may add warnings of its own when the machine is slow.
    const QStringList ours = log.lines().filter(QRegularExpression("^Camera "));
    EXPECT_EQ(ours.size(), 2) << log.lines().join('\n').toStdString();
    EXPECT_EQ(camera->frameCount(), 0u);
    EXPECT_TRUE(camera->latestFrame().isNull());
    camera->stop();
    EXPECT_TRUE(camera->failed());
}

TEST_F(QtCameraDeviceTest, AfterTheShellTheDeviceHasNoQtCameras)
{
    {
        DeviceShell inner(QSize(480, 800), 60);
        EXPECT_NE(std::dynamic_pointer_cast<QtCameraProvider>(stage::Cameras::provider()), nullptr);
    }
    // The fixture's shell serves again.
    EXPECT_NE(std::dynamic_pointer_cast<QtCameraProvider>(stage::Cameras::provider()), nullptr);
}

TEST_F(QtCameraDeviceTest, WithoutTheCameraLibraryTheWindowHasNoCamerasAndSaysWhy)
{
    LogCapture log;
    QtCameraProvider provider(shell.loop(), [] { return CameraLibrary::makeStack("libbumblekin_no_such_camera.so"); });
    EXPECT_TRUE(log.lines().isEmpty()) << "the library is loaded on the first question, not before";
    EXPECT_EQ(provider.count(), 0);
    EXPECT_TRUE(provider.names().isEmpty());
    EXPECT_EQ(provider.cameraAt(0), nullptr);
    EXPECT_EQ(provider.defaultCamera(), nullptr);
    EXPECT_EQ(provider.cameraNamed("0"), nullptr);
    // Said once, with where it was looked for: beside the program and in the installation's folder.
    const QStringList said = log.lines().filter(QStringLiteral("cameras cannot be used"));
    ASSERT_EQ(said.size(), 1) << log.lines().join('\n').toStdString();
    EXPECT_TRUE(said.first().contains(QDir(QCoreApplication::applicationDirPath()).filePath("libbumblekin_no_such_camera.so"))) << said.first().toStdString();
    EXPECT_TRUE(said.first().contains("lib/bumblekin/libbumblekin_no_such_camera.so")) << said.first().toStdString();
}
