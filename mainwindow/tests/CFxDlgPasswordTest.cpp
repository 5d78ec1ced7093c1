#include "CFxDlgPassword.h"

#include "CFxSystemServicesFake.h"
#include "MemorySettings.h"
#include "VxFakeProfile.h"
#include "VxFakeProfileManager.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

// A current profile whose settings are kept in memory.
struct PasswordProfile : VxFakeProfile
{
  CFxSettings* GetSettings() override { return &settings; }
  MemorySettings settings;
};

struct PasswordServices
{
  PasswordServices()
  {
    profiles.current = &profile;
    services.profiles = &profiles;
    SetFxSystemServices(&services);
  }
  ~PasswordServices() { SetFxSystemServices(previous); }
  PasswordProfile profile;
  VxFakeProfileManager profiles;
  CFxSystemServicesFake services;
  CFxSystemServices* previous = GetFxSystemServices();
};

} // namespace

// The password dialog keeps its size and place in the profile like the program's other small
// dialogs: the next drawing asks in the window where the user left it.
TEST(DlgPassword, TheDialogComesBackWithTheSizeTheUserGaveIt)
{
  PasswordServices scope;
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  QSize given;
  {
    CFxDlgPassword dialog(QStringLiteral("plan.dwg"), nullptr);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("CFxDlgPasswordClass"));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("label_drawingName"))->text(), QStringLiteral("plan.dwg"));
    dialog.show();
    dialog.resize(std::min(area.width(), 420), std::min(area.height(), 260));
    given = dialog.size();
    dialog.GetPasswordEdit()->setText(QStringLiteral("MixedCase"));
    dialog.accept();
    EXPECT_EQ(dialog.GetPassword(), QStringLiteral("MixedCase"));
  }
  ASSERT_EQ(scope.profile.settings.GetValueType(CFxString(QStringLiteral("dialog_data/CFxDlgPasswordClass")),
                                                CFxString(QStringLiteral("geometry"))),
            5);
  CFxDlgPassword again(QStringLiteral("other.dwg"), nullptr);
  again.show();
  EXPECT_EQ(again.size(), given);
  again.reject();
}
