// What a module reaches of the customisation through the kernel's interfaces alone: it makes
// items through the manager and names, fills and shows them through their own operations. This
// file includes no header of the customisation subsystem.
#include "CFxUI.h"
#include "CFxUIItems.h"
#include "ModuleManagerSupport.h"
#include "VxFakeUIItem.h"

#include <QKeySequence>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A manager with one registered group made for this run.
class ModuleInterfaces : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ui = NewManagerForModules();
    group = ui->CreateTransientGroup(CFxString("MODULE"));
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(ui->AddGroup(group));
    line = ui->CreateDefinition(CFxString("ID_MOD_LINE"), nullptr);
    ASSERT_TRUE(group->GetDefinitions().Add(line));
  }

  std::unique_ptr<CFxUI> ui;
  CFxUIGroup* group = nullptr;
  CFxUIItemDefinition* line = nullptr;
};

} // namespace

TEST_F(ModuleInterfaces, ADefinitionIsNamedAndFilledAndFiledAnewUnderANewId)
{
  line->SetName(QStringLiteral("Line"));
  line->SetCommand(QStringLiteral("^C^C_LINE \t "));
  line->SetDescription(QStringLiteral("Draws lines"));
  line->SetSmallIcon(QStringLiteral("line16"), QStringLiteral("icons.rcc"));
  line->SetLargeIcon(QStringLiteral("line32"), QStringLiteral("icons.rcc"));
  EXPECT_EQ(line->GetName(), QStringLiteral("Line"));
  EXPECT_EQ(line->GetCommand(), QStringLiteral("^C^C_LINE")) << "trailing white space goes";
  EXPECT_EQ(line->GetDescription(), QStringLiteral("Draws lines"));
  QString resource;
  EXPECT_EQ(line->GetSmallIconName(resource), QStringLiteral("line16"));
  EXPECT_EQ(resource, QStringLiteral("icons.rcc"));
  resource.clear();
  EXPECT_EQ(line->GetLargeIconName(resource), QStringLiteral("line32"));
  EXPECT_EQ(resource, QStringLiteral("icons.rcc"));
  EXPECT_TRUE(line->GetSmallIcon().isNull()) << "no such icon file";
  EXPECT_NE(line->GetContext(), nullptr) << "the manager's own context runs it";

  line->SetId(QStringLiteral("ID_MOD_LINE2"));
  EXPECT_EQ(line->GetId(), QStringLiteral("ID_MOD_LINE2"));
  EXPECT_EQ(group->GetDefinitions().FindById(CFxString("ID_MOD_LINE2")), line);
  EXPECT_EQ(group->GetDefinitions().FindById(CFxString("ID_MOD_LINE")), nullptr);
  // An id another definition of the group has is refused.
  CFxUIItemDefinition* other = ui->CreateDefinition(CFxString("ID_MOD_OTHER"), nullptr);
  ASSERT_TRUE(group->GetDefinitions().Add(other));
  other->SetId(QStringLiteral("ID_MOD_LINE2"));
  EXPECT_EQ(other->GetId(), QStringLiteral("ID_MOD_OTHER"));
}

TEST_F(ModuleInterfaces, AMenuIsBuiltOfEntriesAndShownOnAWorkspace)
{
  CFxUIMenuItem* menu = ui->CreateMenuItem(1, CFxString(), CFxString(), CFxString("MOD_MENU"));
  ASSERT_TRUE(group->GetMenus().Add(menu));
  menu->SetName(QStringLiteral("&Module"));
  menu->AddAlias(QStringLiteral("POP77"));
  EXPECT_EQ(menu->GetName(), QStringLiteral("&Module"));
  EXPECT_EQ(menu->GetAliases(), QStringList{ QStringLiteral("POP77") });
  EXPECT_EQ(menu->GetType(), 1);
  EXPECT_TRUE(menu->HasNoItems());

  CFxUIMenuItem* entry = ui->CreateMenuItem(0, CFxString(), CFxString(), CFxString());
  ASSERT_TRUE(menu->GetItems().Add(entry));
  entry->SetName(QStringLiteral("Line"));
  entry->SetDefinition(line);
  EXPECT_EQ(entry->GetDefinition(), line);
  VxFakeUIItem<CFxUIItemDefinition> stranger(QStringLiteral("ID_STRANGER"));
  entry->SetDefinition(&stranger);
  EXPECT_EQ(entry->GetDefinition(), line) << "a definition of another making changes nothing";
  EXPECT_EQ(entry->GetParent(), menu);
  EXPECT_FALSE(menu->HasNoItems());
  EXPECT_FALSE(entry->IsSeparator());
  CFxUIMenuItem* gap = ui->CreateMenuItem(0, CFxString(), CFxString(), CFxString());
  ASSERT_TRUE(menu->GetItems().Add(gap));
  gap->SetName(QStringLiteral("x"));
  gap->MakeSeparator();
  EXPECT_TRUE(gap->IsSeparator());
  entry->SetType(5);
  EXPECT_EQ(entry->GetType(), 5);
  entry->SetType(0);

  CFxUIWorkspace* ws = ui->CreateWorkspace(CFxString("ModuleSpace"), CFxString());
  ASSERT_TRUE(ui->AddWorkspace(ws));
  ws->SetName(QStringLiteral("Module Space"));
  ws->SetDescription(QStringLiteral("for the module"));
  ws->SetStatusBarVisible(false);
  EXPECT_EQ(ws->GetName(), QStringLiteral("Module Space"));
  EXPECT_EQ(ws->GetDescription(), QStringLiteral("for the module"));
  EXPECT_FALSE(ws->IsStatusBarVisible());
  EXPECT_TRUE(ws->GetRootMenus().Add(menu));
  EXPECT_FALSE(ws->GetRootMenus().Add(entry)) << "an entry is not a menu of the bar";
  ASSERT_EQ(ws->GetRootMenus().GetCount(), 1);
  EXPECT_EQ(ws->GetRootMenus().GetAt(0), menu);
  CFxUIToolbarItem* bar = ui->CreateToolbarItem(0, CFxString("MOD_BAR"));
  ASSERT_TRUE(group->GetToolbars().Add(bar));
  EXPECT_TRUE(ws->GetRootToolbars().Add(bar));
  EXPECT_TRUE(ws->GetRootToolbars().Contains(bar));
  (void)ws->GetDockableWindows();
}

TEST_F(ModuleInterfaces, EveryPlacementOfAToolBarIsSetAndReadBack)
{
  CFxUIToolbarItem* bar = ui->CreateToolbarItem(0, CFxString("MOD_TB"));
  ASSERT_TRUE(group->GetToolbars().Add(bar));
  bar->SetName(QStringLiteral("Module"));
  EXPECT_EQ(bar->GetName(), QStringLiteral("Module"));
  const std::vector<std::pair<std::function<void(int)>, std::function<int()>>> numbers{
    { [&](int v) { bar->SetOrientation(v); }, [&] { return bar->GetOrientation(); } },
    { [&](int v) { bar->SetDefaultX(v); }, [&] { return bar->GetDefaultX(); } },
    { [&](int v) { bar->SetDefaultY(v); }, [&] { return bar->GetDefaultY(); } },
    { [&](int v) { bar->SetMatrixIndex(v); }, [&] { return bar->GetMatrixIndex(); } },
    { [&](int v) { bar->SetRows(v); }, [&] { return bar->GetRows(); } },
    { [&](int v) { bar->SetDockRow(v); }, [&] { return bar->GetDockRow(); } },
    { [&](int v) { bar->SetDockColumn(v); }, [&] { return bar->GetDockColumn(); } },
  };
  for (size_t i = 0; i < numbers.size(); ++i) {
    numbers[i].first(int(i) + 7);
    EXPECT_EQ(numbers[i].second(), int(i) + 7) << i;
  }
  const std::vector<std::pair<std::function<void(bool)>, std::function<bool()>>> flags{
    { [&](bool v) { bar->SetVisible(v); }, [&] { return bar->IsVisible(); } },
    { [&](bool v) { bar->SetOnByDefault(v); }, [&] { return bar->IsOnByDefault(); } },
    { [&](bool v) { bar->SetMovable(v); }, [&] { return bar->IsMovable(); } },
    { [&](bool v) { bar->SetInMatrixToolbar(v); }, [&] { return bar->IsInMatrixToolbar(); } },
    { [&](bool v) { bar->SetExpandedInMatrix(v); }, [&] { return bar->IsExpandedInMatrix(); } },
    { [&](bool v) { bar->SetVisibleInMatrix(v); }, [&] { return bar->IsVisibleInMatrix(); } },
  };
  for (size_t i = 0; i < flags.size(); ++i)
    for (bool v : { true, false, true }) {
      flags[i].first(v);
      EXPECT_EQ(flags[i].second(), v) << i;
    }
  EXPECT_FALSE(bar->IsShownInMatrixToolbar()) << "no main window, no matrix";

  // Its buttons: one that runs the definition, a separator, a flyout.
  CFxUIToolbarItem* button = ui->CreateToolbarItem(0, CFxString());
  ASSERT_TRUE(bar->GetItems().Add(button));
  EXPECT_FALSE(bar->HasNoItems());
  EXPECT_EQ(button->GetParent(), bar);
  button->SetName(QStringLiteral("Line"));
  button->SetDefinition(line);
  EXPECT_EQ(button->GetDefinition(), line);
  EXPECT_FALSE(button->IsSeparator());
  button->MakeSeparator();
  EXPECT_TRUE(button->IsSeparator());
  EXPECT_EQ(button->GetDefinition(), nullptr);
  CFxUIToolbarItem* flyout = ui->CreateToolbarItem(0, CFxString());
  ASSERT_TRUE(bar->GetItems().Add(flyout));
  flyout->SetDefinitionRef(QStringLiteral("MOD_TB"));
  EXPECT_EQ(flyout->GetDefinitionRef(), QStringLiteral("MOD_TB"));
  EXPECT_EQ(flyout->GetType(), 2);
  EXPECT_FALSE(flyout->IsSeparator());
}

TEST_F(ModuleInterfaces, ButtonsActionsTabletMenusAndOverrideKeysRunTheirDefinitions)
{
  CFxUIButton* button = ui->CreateButton(line, 3, CFxString());
  ASSERT_TRUE(group->GetButtons().Add(button));
  button->SetName(QStringLiteral("Middle"));
  EXPECT_EQ(button->GetName(), QStringLiteral("Middle"));
  EXPECT_EQ(button->GetButtonNumber(), 3);
  EXPECT_EQ(button->GetDefinition(), line);
  button->SetDefinition(nullptr);
  EXPECT_EQ(button->GetDefinition(), nullptr);

  CFxUIDoubleClickAction* action = ui->CreateDoubleClickAction(CFxString("LINE"), 0);
  ASSERT_TRUE(group->GetDoubleClickActions().Add(action));
  action->SetName(QStringLiteral("Edit line"));
  action->SetDefinition(line);
  EXPECT_EQ(action->GetClass(), QStringLiteral("LINE"));
  EXPECT_EQ(action->GetName(), QStringLiteral("Edit line"));
  EXPECT_EQ(action->GetDefinition(), line);
  EXPECT_EQ(group->GetDoubleClickActions().FindByClass(QStringLiteral("LINE")), action);
  EXPECT_EQ(group->GetDoubleClickActions().FindByClass(QStringLiteral("ARC")), nullptr);

  CFxUITabletMenu* tablet = ui->CreateTabletMenu();
  ASSERT_TRUE(group->GetTabletMenus().Add(tablet));
  EXPECT_TRUE(tablet->SetColumnCount(4));
  EXPECT_TRUE(tablet->SetRowCount(2));
  EXPECT_FALSE(tablet->SetColumnCount(16384)) << "past 32766 cells";
  EXPECT_EQ(tablet->GetRowCount(), 2);
  EXPECT_EQ(tablet->GetColumnCount(), 4);
  EXPECT_TRUE(tablet->SetCell(1, 3, line));
  EXPECT_FALSE(tablet->SetCell(2, 0, line));
  VxFakeUIItem<CFxUIItemDefinition> stranger(QStringLiteral("ID_STRANGER"));
  EXPECT_FALSE(tablet->SetCell(0, 0, &stranger));
  EXPECT_EQ(tablet->GetCell(1, 3), line);
  EXPECT_EQ(tablet->GetCell(0, 0), nullptr);
  EXPECT_FALSE(ui->DeleteDefinition(line)) << "the cell still runs it";

  CFxUITempOverrideKey* first = ui->CreateTempOverrideKey(CFxString("TOK_A"));
  CFxUITempOverrideKey* second = ui->CreateTempOverrideKey(CFxString("TOK_B"));
  ASSERT_TRUE(group->GetTempOverrideKeys().Add(first));
  ASSERT_TRUE(group->GetTempOverrideKeys().Add(second));
  first->SetName(QStringLiteral("Ortho"));
  first->SetDescription(QStringLiteral("ortho while held"));
  first->SetKeySequence(QKeySequence(Qt::Key_Shift));
  first->SetMacroDown(QStringLiteral("^O"));
  first->SetMacroUp(QStringLiteral("^O"));
  second->SetKeySequence(QKeySequence(Qt::Key_Shift));
  EXPECT_EQ(first->GetName(), QStringLiteral("Ortho"));
  EXPECT_EQ(first->GetDescription(), QStringLiteral("ortho while held"));
  EXPECT_EQ(first->GetMacroDown(), QStringLiteral("^O"));
  EXPECT_EQ(first->GetMacroUp(), QStringLiteral("^O"));
  EXPECT_EQ(group->GetTempOverrideKeys().FindByKeySequence(QKeySequence(Qt::Key_Shift)), first) << "the first of two";
  EXPECT_EQ(group->GetTempOverrideKeys().FindByKeySequence(QKeySequence(Qt::Key_F2)), nullptr);
}
