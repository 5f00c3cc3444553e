#include "stage/platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
    | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
constexpr QFileDevice::Permissions kShared = kOwnerOnly | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
    | QFileDevice::ExeOther;
}

TEST(Platform, TheStorageFolderIsTheOwnersAloneEvenWhenItWasThere)
{
    QTemporaryDir home;
    const QString folder = QDir(home.path()).filePath("bumblekin");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::setPermissions(folder, kShared));
    stage::Platform::setStorageFolder(folder);
    EXPECT_EQ(QFile::permissions(folder), kOwnerOnly);
    stage::Platform::reset();
}

// Every folder made on the way is the owner's alone; one that was there is left as it was.
TEST(Platform, EveryFolderItCreatesIsTheOwnersAlone)
{
    QTemporaryDir home;
    ASSERT_TRUE(QFile::setPermissions(home.path(), kShared));
    const mode_t previous = ::umask(0022);
    stage::Platform::setStorageFolder(QDir(home.path()).filePath(".local/share/bumblekin"));
    ::umask(previous);
    for (const char* made : { ".local", ".local/share", ".local/share/bumblekin" })
        EXPECT_EQ(QFile::permissions(QDir(home.path()).filePath(made)), kOwnerOnly) << made;
    EXPECT_EQ(QFile::permissions(home.path()), kShared);
    stage::Platform::reset();
}
