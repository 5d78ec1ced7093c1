// VSTA hosting where the macro component cannot be made (this platform registers none): the
// three objects exist, say that there is no component, and every operation does nothing and
// reports that.
#include "CFxMessageBox.h"
#include "vsta/CFxVSTAImpl.h"
#include "WinHResult.h"

#include <gtest/gtest.h>

namespace {

class CFxVSTAWithoutComponent : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // No operation asks the user anything.
    CFxMessageBox::SetAnswerHook([this](CFxMessageBox& box) {
      asked << box.text();
      return nullptr;
    });
    CreateFxVSTA();
  }
  void TearDown() override
  {
    DeleteFxVSTA();
    CFxMessageBox::SetAnswerHook({});
    EXPECT_TRUE(asked.isEmpty()) << asked.join('|').toStdString();
  }
  QStringList asked;
};

TEST_F(CFxVSTAWithoutComponent, NothingIsAvailableInstalledOrLoaded)
{
  CFxVSTA* vsta = GetFxVSTA();
  ASSERT_NE(vsta, nullptr);
  EXPECT_FALSE(vsta->IsAvailable());
  EXPECT_FALSE(vsta->IsInstalled());
  EXPECT_FALSE(vsta->IsLoaded());
  ASSERT_NE(vsta->GetSetup(), nullptr);
  ASSERT_NE(vsta->GetHookup(), nullptr);
  // Loading fails, and twice fails twice.
  EXPECT_FALSE(vsta->GetHookup()->Load(nullptr, CFxString(u"Vexil")));
  EXPECT_FALSE(vsta->GetHookup()->Load(nullptr, CFxString(u"Vexil")));
  EXPECT_FALSE(vsta->IsLoaded());
  // The singletons are made once and made anew after they were deleted.
  CreateFxVSTA();
  EXPECT_EQ(GetFxVSTA(), vsta);
  DeleteFxVSTA();
  EXPECT_FALSE(HasFxVSTA());
  EXPECT_NE(GetFxVSTA(), nullptr);
  EXPECT_TRUE(HasFxVSTA());
}

TEST_F(CFxVSTAWithoutComponent, EveryOperationDoesNothingAndSaysSo)
{
  CFxVSTASetup* setup = GetFxVSTA()->GetSetup();
  const CFxString host(u"Vexil");
  EXPECT_FALSE(setup->SetContext(&host));
  EXPECT_FALSE(setup->SetContext(nullptr));
  EXPECT_FALSE(setup->SetupHost(true));
  EXPECT_FALSE(setup->BuildShortcutPaths());
  EXPECT_FALSE(setup->CreateShortcuts());
  EXPECT_FALSE(setup->CleanShortcuts());

  CFxVSTAHookup* hookup = GetFxVSTA()->GetHookup();
  // The list and count are left as the caller had them.
  std::vector<CFxString> names{ CFxString(u"kept") };
  int count = 7;
  EXPECT_EQ(hookup->GetMacros(&names, &count), S_OK);
  EXPECT_EQ(names.size(), 1u);
  EXPECT_EQ(count, 7);
  CFxString name(u"untouched");
  EXPECT_EQ(hookup->GenerateNewMacroName(&name), S_OK);
  EXPECT_EQ(name, CFxString(u"untouched"));
  // Nothing records, and deleting asks nothing (TearDown checks).
  EXPECT_EQ(hookup->StartMacroRecording(CFxString(u"Recorded")), nullptr);
  hookup->StopMacroRecording(nullptr);
  hookup->DeleteMacro(CFxString(u"Recorded"));
  hookup->ExecuteMacro(CFxString(u"Recorded"));
  hookup->EditMacro(CFxString(u"Recorded"));
  hookup->Unload();
  EXPECT_FALSE(GetFxVSTA()->IsLoaded());
  // The record state is the caller's to keep.
  hookup->SetRecordState(-3);
  EXPECT_EQ(hookup->GetRecordState(), -3);
}

} // namespace
