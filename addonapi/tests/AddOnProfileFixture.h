#pragma once
// The add-on interface tests' drawing with a current profile of the test's making: its file
// locations in memory, its versioned user data folder and its settings store in a temporary
// folder of their own.
#include "AddOnInterfaceFixture.h"
#include "CFxSettingsImpl.h"
#include "VxFakeProfile.h"
#include "VxFakeProfileManager.h"
#include "VxFakeSystemFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <memory>

class ProfileFiles : public VxFakeSystemFiles
{
public:
  CFxString GetUserDataRoot() const override { return userData; }
  CFxString userData;
};

class ProfileWithSettings : public VxFakeProfile
{
public:
  CFxSettings* GetSettings() override { return settings; }
  CFxSettings* settings = nullptr;
};

class AddOnProfileTest : public AddOnInterfaceTest
{
protected:
  AddOnProfileTest()
  {
    EXPECT_TRUE(home.isValid());
    files.userData = CFxString(home.filePath(QStringLiteral("userdata/1.0")));
    QDir().mkpath(files.userData.toQString());
    store = std::make_unique<CFxSettingsImpl>(1, home.filePath(QStringLiteral("profile.xml")), false);
    profile.files = &files;
    profile.settings = store.get();
    profiles.current = &profile;
    services.profiles = &profiles;
  }
  ~AddOnProfileTest() override { services.profiles = nullptr; }

  // Leaves the program without a current profile.
  void DropProfile() { profiles.current = nullptr; }

  QTemporaryDir home;
  ProfileFiles files;
  std::unique_ptr<CFxSettingsImpl> store;
  ProfileWithSettings profile;
  VxFakeProfileManager profiles;
};
