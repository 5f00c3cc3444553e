#include "stage/platform/Platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// The folders made inside the storage folder are the owner's alone, and none of
// them is ever a link out of it.
TEST(Platform, FoldersInsideTheStorageAreTheOwnersAloneAndNeverLinks)
{
    QTemporaryDir storage;
    stage::Platform::setStorageFolder(storage.path());
    const mode_t previous = ::umask(0022);
    QString error;
    const QString made = stage::Platform::makeStorageFolder("media/activities/activity2", &error);
    ::umask(previous);
    EXPECT_EQ(made, QDir(storage.path()).filePath("media/activities/activity2")) << error.toStdString();
    for (const char* level : { "media", "media/activities", "media/activities/activity2" })
        EXPECT_EQ(QFile::permissions(QDir(storage.path()).filePath(level)), kOwnerOnly) << level;
    EXPECT_EQ(stage::Platform::makeStorageFolder("media/activities/activity2"), made); // there already

    // A link in a level's place, however deep, is refused and nothing is made through it.
    QTemporaryDir outside;
    ASSERT_TRUE(QFile::link(outside.path(), QDir(storage.path()).filePath("media/activities/activity3")));
    EXPECT_EQ(stage::Platform::makeStorageFolder("media/activities/activity3/more", &error), QString());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QDir(outside.path()).isEmpty());
    for (const char* escape : { "media/../..", "../elsewhere", "", "media//x" })
        EXPECT_EQ(stage::Platform::makeStorageFolder(escape), QString()) << escape;
    EXPECT_FALSE(QFileInfo::exists(QDir(storage.path()).filePath("../elsewhere")));
    stage::Platform::reset();
}
