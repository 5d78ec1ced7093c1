// The changes automation makes to the menus and tool bars through the customisation manager:
// where new entries go, the current workspace's menu bar, entries and tool bars taken out
// (kept readable), and handles of what a group took with it when it went.
#include "CFxUIImpl.h"
#include "model/CFxUIItemDefinitionImpl.h"
#include "model/CFxUIMenuItemImpl.h"
#include "model/CFxUIToolbarItemImpl.h"

#include "TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A group "Extra" with the menu "&Extra" (entries A, B, C), the menu "&Other", and the tool bar
// "Bar" (buttons A, B, C); both menus on the menu bar of the current workspace.
class AutomationChanges : public ::testing::Test
{
protected:
  void SetUp() override
  {
    const QString path = m_dir.filePath(QStringLiteral("extra.xml"));
    WriteAll(path, "<ui><group name=\"Extra\" id=\"EXTRA\">"
                   "<definitions><definition id=\"ID_A\" name=\"A\" command=\"_A\"/>"
                   "<definition id=\"ID_B\" name=\"B\" command=\"_B\"/>"
                   "<definition id=\"ID_C\" name=\"C\" command=\"_C\"/></definitions><menus>"
                   "<menu UID=\"MN_X\" name=\"&amp;Extra\" type=\"1\">"
                   "<menu UID=\"MN_A\" name=\"A\" definition_ref=\"ID_A\"/>"
                   "<menu UID=\"MN_B\" name=\"B\" definition_ref=\"ID_B\"/>"
                   "<menu UID=\"MN_C\" name=\"C\" definition_ref=\"ID_C\"/></menu>"
                   "<menu UID=\"MN_O\" name=\"&amp;Other\" type=\"1\"/></menus>"
                   "<toolbars><toolbar UID=\"TB_X\" name=\"Bar\">"
                   "<toolbar UID=\"TB_A\" name=\"A\" definition_ref=\"ID_A\"/>"
                   "<toolbar UID=\"TB_B\" name=\"B\" definition_ref=\"ID_B\"/>"
                   "<toolbar UID=\"TB_C\" name=\"C\" definition_ref=\"ID_C\"/></toolbar></toolbars>"
                   "</group></ui>");
    CFxUIGroup* loaded = nullptr;
    ASSERT_TRUE(m_ui.LoadGroup(path, &loaded)) << m_ui.GetReport().join('\n').toStdString();
    m_group = GroupImplOf(loaded);
    m_workspace = m_ui.AddWorkspace(std::make_unique<CFxUIWorkspaceImpl>(QStringLiteral("W"), QString()));
    m_ui.FillWorkspace(m_group, m_workspace);
    m_ui.SetCurrentWorkspace(m_ui.FindWorkspace(QStringLiteral("W")));
    m_menu = m_group->GetMenus().FindByUID(QStringLiteral("MN_X"));
    m_other = m_group->GetMenus().FindByUID(QStringLiteral("MN_O"));
    m_bar = m_group->GetToolbars().FindByUID(QStringLiteral("TB_X"));
    ASSERT_TRUE(m_menu && m_other && m_bar);
  }

  QStringList Labels(const CFxUIMenuItem* menu) const
  {
    QStringList out;
    CFxUIItemInfo info;
    for (CFxUIMenuItem* entry : m_ui.GetMenuEntries(menu))
      out << (m_ui.GetMenuItemInfo(entry, info) ? (info.name.isEmpty() ? QStringLiteral("-") : info.name) : "?");
    return out;
  }
  QStringList Names(const CFxUIToolbarItem* toolbar) const
  {
    QStringList out;
    CFxUIItemInfo info;
    for (CFxUIToolbarItem* button : m_ui.GetToolbarButtons(toolbar))
      out << (m_ui.GetToolbarItemInfo(button, info) ? (info.name.isEmpty() ? QStringLiteral("-") : info.name) : "?");
    return out;
  }
  QStringList MenuBar() const
  {
    QStringList out;
    CFxUIItemInfo info;
    for (CFxUIMenuItem* menu : m_ui.GetMenuBarMenus())
      out << (m_ui.GetMenuItemInfo(menu, info) ? info.name : QStringLiteral("?"));
    return out;
  }

  QTemporaryDir m_dir;
  CFxUIImpl m_ui;
  CFxUIGroupImpl* m_group = nullptr;
  CFxUIWorkspaceImpl* m_workspace = nullptr;
  CFxUIMenuItemImpl* m_menu = nullptr;
  CFxUIMenuItemImpl* m_other = nullptr;
  CFxUIToolbarItemImpl* m_bar = nullptr;
};

TEST_F(AutomationChanges, NewEntriesAndButtonsGoAtTheIndexOrLast)
{
  const struct { int index; const char* menu; const char* bar; } cases[] = {
    { 0, "new|A|B|C", "new|A|B|C" },
    { 1, "A|new|B|C", "A|new|B|C" },
    { 2, "A|B|new|C", "A|B|new|C" },
    { 3, "A|B|C|new", "A|B|C|new" },
    { 500, "A|B|C|new", "A|B|C|new" },
  };
  for (const auto& c : cases) {
    CFxUIMenuItem* entry = m_ui.AddMenuEntry(m_menu, c.index, CFxUIEntryKind::Item, "new", "_LINE");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(Labels(m_menu).join('|').toStdString(), c.menu) << c.index;
    CFxUIItemInfo info;
    ASSERT_TRUE(m_ui.GetMenuItemInfo(entry, info));
    // It runs its macro through a definition of its own, which is not written to the file.
    EXPECT_EQ(info.macro, QStringLiteral("_LINE"));
    EXPECT_FALSE(info.uid.isEmpty());
    EXPECT_TRUE(static_cast<CFxUIMenuItemImpl*>(entry)->IsTransient());
    EXPECT_TRUE(static_cast<CFxUIMenuItemImpl*>(entry)->GetDefinition()->IsTransient());
    CFxUIToolbarItem* button = m_ui.AddToolbarButton(m_bar, c.index, "new", "help", "_CIRCLE  ", false);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(Names(m_bar).join('|').toStdString(), c.bar) << c.index;
    ASSERT_TRUE(m_ui.GetToolbarItemInfo(button, info));
    EXPECT_EQ(info.macro, QStringLiteral("_CIRCLE"));
    EXPECT_EQ(info.helpString, QStringLiteral("help"));
    ASSERT_TRUE(m_ui.RemoveMenuEntry(entry));
    ASSERT_TRUE(m_ui.RemoveToolbarItem(button));
  }
  // A separator has neither label nor identifier; an empty sub-menu is a plain entry until it
  // has entries of its own.
  CFxUIItemInfo info;
  CFxUIMenuItem* separator = m_ui.AddMenuEntry(m_menu, 0, CFxUIEntryKind::Separator, "ignored", "_LINE");
  ASSERT_TRUE(m_ui.GetMenuItemInfo(separator, info));
  EXPECT_TRUE(info.separator && info.name.isEmpty() && info.uid.isEmpty() && info.macro.isEmpty());
  CFxUIMenuItem* sub = m_ui.AddMenuEntry(m_menu, 1, CFxUIEntryKind::SubMenu, "Sub", "_LINE");
  ASSERT_TRUE(m_ui.GetMenuItemInfo(sub, info));
  EXPECT_TRUE(info.macro.isEmpty() && !info.hasItems && info.index == 1);
  ASSERT_NE(m_ui.AddMenuEntry(sub, 0, CFxUIEntryKind::Item, "Inner", ""), nullptr);
  EXPECT_EQ(Labels(sub).join('|').toStdString(), "Inner");
  CFxUIToolbarItem* gap = m_ui.AddToolbarButton(m_bar, 0, "ignored", "h", "_LINE", true);
  ASSERT_TRUE(m_ui.GetToolbarItemInfo(gap, info));
  EXPECT_TRUE(info.separator && info.name.isEmpty() && info.macro.isEmpty());
}

TEST_F(AutomationChanges, MenusGoOnTheMenuBarAtTheIndexAndComeOffEverywhere)
{
  CFxUIMenuItem* added = m_ui.AddGroupMenu(m_group, "&Zed");
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(MenuBar().join('|').toStdString(), "&Extra|&Other") << "a new menu is on no menu bar";
  EXPECT_EQ(m_ui.GetGroupMenus(m_group).size(), 3u);
  const struct { int index; const char* bar; } places[] = {
    { 0, "&Zed|&Extra|&Other" }, { 1, "&Extra|&Zed|&Other" }, { 2, "&Extra|&Other|&Zed" }, { 9, "&Extra|&Other|&Zed" },
  };
  for (const auto& place : places) {
    ASSERT_TRUE(m_ui.InsertInMenuBar(added, place.index));
    EXPECT_EQ(MenuBar().join('|').toStdString(), place.bar) << place.index;
    // Already there: it stays where it is.
    ASSERT_TRUE(m_ui.InsertInMenuBar(added, 0));
    EXPECT_EQ(MenuBar().join('|').toStdString(), place.bar) << place.index;
    ASSERT_TRUE(m_ui.RemoveFromMenuBar(added));
    EXPECT_EQ(MenuBar().join('|').toStdString(), "&Extra|&Other");
  }
  ASSERT_TRUE(m_ui.InsertInMenuBar(added, 0));
  EXPECT_EQ(MenuBar().join('|').toStdString(), "&Zed|&Extra|&Other");
  // Another workspace's menu bar loses it too; a menu on none changes nothing.
  CFxUIWorkspaceImpl* other = m_ui.AddWorkspace(std::make_unique<CFxUIWorkspaceImpl>(QStringLiteral("V"), QString()));
  other->GetRootMenuReferences().emplace_back(QStringLiteral("EXTRA"), QStringLiteral("MN_X"));
  ASSERT_TRUE(m_ui.RemoveFromMenuBar(m_menu));
  EXPECT_TRUE(other->GetRootMenuReferences().empty());
  EXPECT_EQ(MenuBar().join('|').toStdString(), "&Zed|&Other");
  EXPECT_TRUE(m_ui.RemoveFromMenuBar(m_menu));
  EXPECT_EQ(MenuBar().join('|').toStdString(), "&Zed|&Other");
}

// A menu is a shortcut menu when a context menu of any group bears its identifier; a menu
// without an identifier never is.
TEST_F(AutomationChanges, AMenuIsAShortcutMenuWhenAContextMenuSharesItsIdentifier)
{
  EXPECT_FALSE(m_ui.IsContextMenu(m_other));
  auto* context = new CFxUIMenuItemImpl(CFxUIMenuItemImpl::EditContext, QStringLiteral("LINE"));
  context->SetUID(QStringLiteral("MN_O"));
  context->SetGroup(m_group);
  m_group->GetContextMenus().Add(context);
  EXPECT_TRUE(m_ui.IsContextMenu(m_other));
  EXPECT_FALSE(m_ui.IsContextMenu(m_menu));
  CFxUIMenuItem* nameless = m_ui.AddGroupMenu(m_group, "");
  ASSERT_NE(nameless, nullptr);
  EXPECT_FALSE(m_ui.IsContextMenu(nameless));
}

TEST_F(AutomationChanges, WhatIsTakenOutStaysReadableUntilItsGroupGoes)
{
  CFxUIMenuItem* b = m_ui.GetMenuEntries(m_menu).at(1);
  ASSERT_TRUE(m_ui.RemoveMenuEntry(b));
  EXPECT_EQ(Labels(m_menu).join('|').toStdString(), "A|C");
  CFxUIItemInfo info;
  ASSERT_TRUE(m_ui.GetMenuItemInfo(b, info)) << "a removed entry is still read";
  EXPECT_FALSE(info.inList);
  EXPECT_EQ(info.macro, QStringLiteral("_B"));
  EXPECT_TRUE(m_ui.SetMenuItemText(b, CFxUIItemText::Name, QStringLiteral("B2")));
  EXPECT_FALSE(m_ui.RemoveMenuEntry(b)) << "an entry in no menu";

  CFxUIToolbarItem* button = m_ui.GetToolbarButtons(m_bar).at(0);
  ASSERT_TRUE(m_ui.RemoveToolbarItem(button));
  EXPECT_EQ(Names(m_bar).join('|').toStdString(), "B|C");
  EXPECT_TRUE(m_ui.GetToolbarItemInfo(button, info));
  EXPECT_FALSE(m_ui.RemoveToolbarItem(button));
  CFxUIWorkspaceImpl* other = m_ui.AddWorkspace(std::make_unique<CFxUIWorkspaceImpl>(QStringLiteral("Other"), QString()));
  other->GetRootToolbarReferences().emplace_back(QStringLiteral("EXTRA"), QStringLiteral("TB_X"));
  ASSERT_TRUE(m_ui.RemoveToolbarItem(m_bar));
  EXPECT_TRUE(m_ui.GetGroupToolbars(m_group).empty());
  EXPECT_TRUE(other->GetRootToolbarReferences().empty()) << "no workspace keeps a tool bar taken out of its group";
  EXPECT_TRUE(m_ui.GetToolbarItemInfo(m_bar, info));
  CFxUIToolbarItem* c = m_ui.GetToolbarButtons(m_bar).at(1);

  // The group goes: nothing of it answers any more, removed or not.
  ASSERT_TRUE(m_ui.RemoveGroup(QStringLiteral("Extra")));
  EXPECT_FALSE(m_ui.GetMenuItemInfo(b, info));
  EXPECT_FALSE(m_ui.GetToolbarItemInfo(button, info));
  EXPECT_FALSE(m_ui.GetToolbarItemInfo(c, info));
  EXPECT_FALSE(m_ui.SetToolbarVisible(m_bar, true));
  EXPECT_EQ(m_ui.AddMenuEntry(b, 0, CFxUIEntryKind::Item, "x", ""), nullptr);
}

TEST_F(AutomationChanges, IconsAndVisibilityOfAToolBarWithoutAWindow)
{
  CFxUIToolbarItem* a = m_ui.GetToolbarButtons(m_bar).at(0);
  ASSERT_TRUE(m_ui.SetToolbarButtonImages(a, QStringLiteral("small.png"), QStringLiteral("large.png")));
  CFxUIItemInfo info;
  ASSERT_TRUE(m_ui.GetToolbarItemInfo(a, info));
  EXPECT_EQ(info.smallIcon, QStringLiteral("small.png"));
  EXPECT_EQ(info.largeIcon, QStringLiteral("large.png"));
  CFxUIToolbarItem* added = m_ui.AddGroupToolbar(m_group, "New");
  ASSERT_NE(added, nullptr);
  EXPECT_TRUE(added->IsTransient()) << "made for the run";
  ASSERT_TRUE(m_ui.GetToolbarItemInfo(added, info));
  EXPECT_FALSE(info.visible);
  EXPECT_FALSE(info.uid.isEmpty());
  EXPECT_TRUE(m_ui.SetToolbarVisible(added, true));
  ASSERT_TRUE(m_ui.GetToolbarItemInfo(added, info));
  EXPECT_TRUE(info.visible);
}

// Saving at the end of a run writes back what was changed in the loaded menus (a shipped menu
// taken off the menu bar stays off, as a user's own change does), never what automation made
// for the run: not the new menu or tool bar, nor their places in the workspace.
TEST_F(AutomationChanges, SavingKeepsChangesOfLoadedMenusAndNothingMadeForTheRun)
{
  const QString workspacePath = m_dir.filePath(QStringLiteral("saved.xml"));
  CFxUIWorkspaceImpl* saved = m_ui.AddWorkspace(std::make_unique<CFxUIWorkspaceImpl>(QStringLiteral("Saved"), workspacePath));
  m_ui.FillWorkspace(m_group, saved);
  m_ui.SetCurrentWorkspace(m_ui.FindWorkspace(QStringLiteral("Saved")));
  CFxUIMenuItem* zed = m_ui.AddGroupMenu(m_group, "&Zed");
  ASSERT_TRUE(zed && m_ui.InsertInMenuBar(zed, 1));
  ASSERT_TRUE(m_ui.RemoveFromMenuBar(m_other));
  auto* tools = static_cast<CFxUIToolbarItemImpl*>(m_ui.AddGroupToolbar(m_group, "Client tools"));
  ASSERT_NE(tools, nullptr);
  // Shown tool bars have their places among the workspace's tool bars.
  saved->GetRootToolbarReferences().emplace_back(QStringLiteral("EXTRA"), QStringLiteral("TB_X"));
  saved->GetRootToolbarReferences().emplace_back(QStringLiteral("EXTRA"), tools->GetUID());
  EXPECT_EQ(MenuBar().join('|').toStdString(), "&Extra|&Zed");

  ASSERT_TRUE(m_ui.SaveCustomization()) << m_ui.GetReport().join('\n').toStdString();
  // The run goes on with everything it had.
  EXPECT_EQ(MenuBar().join('|').toStdString(), "&Extra|&Zed");
  EXPECT_EQ(saved->GetRootToolbarReferences().size(), 2u);

  CFxUIImpl next;
  CFxUIGroup* groupHandle = nullptr;
  ASSERT_TRUE(next.LoadGroup(m_dir.filePath(QStringLiteral("extra.xml")), &groupHandle));
  CFxUIGroupImpl* group = GroupImplOf(groupHandle);
  CFxUIWorkspaceImpl* reread = next.LoadWorkspace(workspacePath);
  ASSERT_NE(reread, nullptr);
  next.SetCurrentWorkspace(next.FindWorkspace(QStringLiteral("Saved")));
  CFxUIItemInfo info;
  QStringList menus;
  for (CFxUIMenuItem* menu : next.GetGroupMenus(group))
    menus << (next.GetMenuItemInfo(menu, info) ? info.name : QStringLiteral("?"));
  EXPECT_EQ(menus.join('|').toStdString(), "&Extra|&Other");
  QStringList bar;
  for (CFxUIMenuItem* menu : next.GetMenuBarMenus())
    bar << (next.GetMenuItemInfo(menu, info) ? info.name : QStringLiteral("?"));
  EXPECT_EQ(bar.join('|').toStdString(), "&Extra");
  EXPECT_EQ(reread->GetRootMenuReferences().size(), 1u);
  ASSERT_EQ(reread->GetRootToolbarReferences().size(), 1u);
  EXPECT_EQ(reread->GetRootToolbarReferences()[0].second.toStdString(), "TB_X");
  EXPECT_EQ(next.GetGroupToolbars(group).size(), 1u);
}

} // namespace
