// The customisation manager's registries: groups and workspaces by name, the items' factory
// with its listeners, definitions across groups, context-menu extensions and the pending-input
// test.
#include "CFxUIImpl.h"
#include "model/CFxUIMenuItemImpl.h"
#include "model/CFxUIToolbarItemImpl.h"
#include "model/CFxUIWorkspaceImpl.h"
#include "realisation/CFxUIImplEventHandlerImpl.h"

#include "TestFiles.h"
#include "VxFakeUIItem.h"
#include "CFxSystemServicesFake.h"
#include "BenchmarkDrawing.h"
#include "CFxDisplayDeviceImpl.h"

#include <QApplication>
#include <QKeyEvent>
#include <QFile>
#include <QLineEdit>
#include <QShortcut>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>

namespace {

// Records what it is told, with the UID or id the item has at that moment.
class Listener : public CFxUIEventHandler
{
public:
  void OnDefinitionCreated(CFxUIItemDefinition* d) override { told << "created " + Id(d); }
  void OnDefinitionDeleting(CFxUIItemDefinition* d) override { told << "deleting " + Id(d); }
  void OnMenuItemCreated(CFxUIMenuItem* m) override { told << "created " + Uid(m); }
  void OnMenuItemDeleting(CFxUIMenuItem* m) override { told << "deleting " + Uid(m); }
  static QString Id(CFxUIItemDefinition* d) { return static_cast<CFxUIItemDefinitionImpl*>(d)->GetId(); }
  static QString Uid(CFxUIMenuItem* m) { return static_cast<CFxUIMenuItemImpl*>(m)->GetUID(); }
  QStringList told;
};

// A listener that takes itself out while it is told, and another one in.
class Leaver : public CFxUIEventHandler
{
public:
  Leaver(CFxUIImpl& ui, CFxUIEventHandler* other) : m_ui(ui), m_other(other) {}
  void OnDefinitionCreated(CFxUIItemDefinition*) override
  {
    ++calls;
    m_ui.RemoveEventHandler(this);
    m_ui.AddEventHandler(m_other);
  }
  int calls = 0;

private:
  CFxUIImpl& m_ui;
  CFxUIEventHandler* m_other;
};

// A manager that counts, kind by kind, the items it makes and those it deletes, and how often
// it rebuilds the menu bar.
class CountingUI : public CFxUIImpl
{
public:
  std::map<QString, int> made;
  std::map<QString, int> deleted;
  int rebuilds = 0;

  CFxUIItemDefinitionImpl* CreateDefinition(const CFxString& id, CFxUIContext* context = nullptr) override
  {
    ++made[QStringLiteral("definition")];
    return CFxUIImpl::CreateDefinition(id, context);
  }
  bool DeleteDefinition(CFxUIItemDefinition* d) override
  {
    const bool gone = CFxUIImpl::DeleteDefinition(d);
    deleted[QStringLiteral("definition")] += d && gone;
    return gone;
  }
  CFxUIMenuItemImpl* CreateMenuItem(int type, const CFxString& c, const CFxString& n, const CFxString& uid) override
  {
    ++made[QStringLiteral("menu item")];
    return CFxUIImpl::CreateMenuItem(type, c, n, uid);
  }
  void DeleteMenuItem(CFxUIMenuItem* m) override { Count(m, "menu item"), CFxUIImpl::DeleteMenuItem(m); }
  CFxUIToolbarItemImpl* CreateToolbarItem(int type, const CFxString& uid) override
  {
    ++made[QStringLiteral("tool-bar item")];
    return CFxUIImpl::CreateToolbarItem(type, uid);
  }
  void DeleteToolbarItem(CFxUIToolbarItem* t) override { Count(t, "tool-bar item"), CFxUIImpl::DeleteToolbarItem(t); }
  CFxUIAcceleratorImpl* CreateAccelerator(CFxUIItemDefinition* d, const CFxString& uid) override
  {
    ++made[QStringLiteral("accelerator")];
    return CFxUIImpl::CreateAccelerator(d, uid);
  }
  void DeleteAccelerator(CFxUIAccelerator* a) override { Count(a, "accelerator"), CFxUIImpl::DeleteAccelerator(a); }
  CFxUIDoubleClickActionImpl* CreateDoubleClickAction(const CFxString& c, int unused) override
  {
    ++made[QStringLiteral("double-click action")];
    return CFxUIImpl::CreateDoubleClickAction(c, unused);
  }
  void DeleteDoubleClickAction(CFxUIDoubleClickAction* a) override
  {
    Count(a, "double-click action"), CFxUIImpl::DeleteDoubleClickAction(a);
  }
  CFxUIButtonImpl* CreateButton(CFxUIItemDefinition* d, int number, const CFxString& text) override
  {
    ++made[QStringLiteral("button")];
    return CFxUIImpl::CreateButton(d, number, text);
  }
  void DeleteButton(CFxUIButton* b) override { Count(b, "button"), CFxUIImpl::DeleteButton(b); }
  CFxUITabletMenuImpl* CreateTabletMenu() override
  {
    ++made[QStringLiteral("tablet menu")];
    return CFxUIImpl::CreateTabletMenu();
  }
  void DeleteTabletMenu(CFxUITabletMenu* m) override { Count(m, "tablet menu"), CFxUIImpl::DeleteTabletMenu(m); }
  CFxUITempOverrideKeyImpl* CreateTempOverrideKey(const CFxString& uid) override
  {
    ++made[QStringLiteral("override key")];
    return CFxUIImpl::CreateTempOverrideKey(uid);
  }
  void DeleteTempOverrideKey(CFxUITempOverrideKey* k) override
  {
    Count(k, "override key"), CFxUIImpl::DeleteTempOverrideKey(k);
  }
  void RebuildMenuBar() override
  {
    ++rebuilds;
    CFxUIImpl::RebuildMenuBar();
  }

private:
  void Count(const void* item, const char* kind)
  {
    if (item)
      ++deleted[QString::fromLatin1(kind)];
  }
};

// Counts what the listener interface tells, kind by kind.
class CountingListener : public CFxUIEventHandler
{
public:
  void OnDefinitionCreated(CFxUIItemDefinition*) override { ++created[QStringLiteral("definition")]; }
  void OnDefinitionDeleting(CFxUIItemDefinition*) override { ++deleting[QStringLiteral("definition")]; }
  void OnMenuItemCreated(CFxUIMenuItem*) override { ++created[QStringLiteral("menu item")]; }
  void OnMenuItemDeleting(CFxUIMenuItem*) override { ++deleting[QStringLiteral("menu item")]; }
  void OnToolbarItemCreated(CFxUIToolbarItem*) override { ++created[QStringLiteral("tool-bar item")]; }
  void OnToolbarItemDeleting(CFxUIToolbarItem*) override { ++deleting[QStringLiteral("tool-bar item")]; }
  std::map<QString, int> created;
  std::map<QString, int> deleting;
};

// The manager as the process's one while it lives.
class ServicesWith
{
public:
  explicit ServicesWith(CFxUI& ui) : m_previous(GetFxSystemServices())
  {
    m_services.ui = &ui;
    SetFxSystemServices(&m_services);
  }
  ~ServicesWith() { SetFxSystemServices(m_previous); }

private:
  CFxSystemServicesFake m_services;
  CFxSystemServices* m_previous;
};

// One item of every kind to keep and one to drop (obsolete, or a definition read twice).
const char* const kEveryKindOnce = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui>
 <group name="Heard" id="HEARD">
  <menus>
   <menu UID="ID_MnFile" name="File" definition_ref="" type="1">
    <menu UID="PMI_1" name="New" definition_ref="ID_NEW"/>
    <menu UID="PMI_2" name="Old" definition_ref="ID_NEW" obsolete="true"/>
   </menu>
   <menu UID="ID_MnOld" name="Old" definition_ref="" type="1" obsolete="TRUE"/>
  </menus>
  <toolbars>
   <toolbar UID="TTB_1" name="Draw" definition_ref="">
    <toolbar UID="TTB_2" name="New" definition_ref="ID_NEW"/>
   </toolbar>
   <toolbar UID="TTB_3" name="Old" definition_ref="" obsolete="true"/>
  </toolbars>
  <context_menus>
   <menu UID="CM_1" name="Objects" definition_ref="" type="5"/>
  </context_menus>
  <double_click_actions>
   <action uid="DCA_1" name="Edit" class="TEXT" definition_ref="ID_NEW"/>
   <action uid="DCA_2" name="Old" class="LINE" definition_ref="ID_NEW" obsolete="true"/>
  </double_click_actions>
  <shortcut_keys>
   <shortcut uid="MA_1" definition_ref="ID_NEW" name="New" accelerator="Ctrl+N"/>
   <shortcut uid="MA_2" definition_ref="ID_NEW" name="Old" accelerator="F5" obsolete="true"/>
  </shortcut_keys>
  <mouse_shift_clicks>
   <click UID="MB_1" name="Snap" definition_ref="ID_NEW" button_num="2"/>
   <click UID="MB_2" name="Old" definition_ref="ID_NEW" button_num="3" obsolete="true"/>
  </mouse_shift_clicks>
  <tablet_menus>
   <menu rows_num="1" columns_num="1"><row><item definition_ref="ID_NEW"/></row></menu>
   <menu rows_num="1" columns_num="1" obsolete="true"><row><item definition_ref="ID_NEW"/></row></menu>
  </tablet_menus>
  <temp_override_keys>
   <key uid="TOK_1" name="Ortho" description="" accelerator="Shift+F8" macrodown="^O" macroup="^O"/>
   <key uid="TOK_2" name="Old" description="" accelerator="F9" macrodown="" macroup="" obsolete="true"/>
  </temp_override_keys>
  <definitions>
   <definition id="ID_NEW" name="New" command="^C^C_NEW"/>
   <definition id="ID_NEW" name="Twice" command="^C^C_TWICE"/>
   <definition id="ID_OLD" name="Old" command="^C^C_OLD" obsolete="true"/>
  </definitions>
 </group>
</ui>
)";

// What reading kEveryKindOnce makes and drops of each kind.
struct KindCount {
  const char* kind;
  int made;
  int dropped;
};
const KindCount kEveryKindOnceCounts[] = {
  { "definition", 3, 2 },     { "menu item", 5, 2 },   { "tool-bar item", 3, 1 }, { "accelerator", 2, 1 },
  { "double-click action", 2, 1 }, { "button", 2, 1 }, { "tablet menu", 2, 1 },   { "override key", 2, 1 },
};

std::unique_ptr<CFxUIGroupImpl> GroupWith(const QString& name, const QString& file, const QStringList& definitions)
{
  auto group = std::make_unique<CFxUIGroupImpl>(name, file);
  group->SetId(name.toUpper());
  for (const QString& id : definitions)
    group->GetDefinitions().Add(new CFxUIItemDefinitionImpl(id));
  return group;
}

} // namespace

TEST(ManagerItems, ListenersHearOfItemsOnceEachAfterTheyExistAndBeforeTheyGo)
{
  CFxUIImpl ui;
  Listener listener;
  ui.AddEventHandler(&listener);
  ui.AddEventHandler(&listener);   // registered once

  CFxUIItemDefinitionImpl* definition = ui.CreateDefinition(QStringLiteral("ID_A"));
  EXPECT_EQ(definition->GetContext(), ui.GetDefaultContext());
  CFxUIMenuItemImpl* item = ui.CreateTransientMenuItem(0, QString(), QString(), QStringLiteral("M_1"));
  EXPECT_TRUE(item->IsTransient());
  ui.DeleteMenuItem(item);
  EXPECT_TRUE(ui.DeleteTransientDefinition(definition));
  ui.DeleteMenuItem(nullptr);
  EXPECT_EQ(listener.told, (QStringList{ "created ID_A", "created M_1", "deleting M_1", "deleting ID_A" }));

  // Once removed it hears nothing; removing it again, or one never added, changes nothing.
  ui.RemoveEventHandler(&listener);
  Listener other;
  ui.RemoveEventHandler(&other);
  ui.DeleteDefinition(ui.CreateDefinition(QStringLiteral("ID_B")));
  EXPECT_EQ(listener.told.size(), 4);
}

TEST(ManagerItems, AListenerMayLeaveAndAddOthersWhileItIsTold)
{
  CFxUIImpl ui;
  Listener late;
  Leaver leaver(ui, &late);
  Listener after;
  ui.AddEventHandler(&leaver);
  ui.AddEventHandler(&after);
  ui.DeleteDefinition(ui.CreateDefinition(QStringLiteral("ID_A")));
  // The one after the leaver is still told in that pass; the one added is told from the next.
  EXPECT_EQ(leaver.calls, 1);
  EXPECT_EQ(after.told, (QStringList{ "created ID_A", "deleting ID_A" }));
  EXPECT_EQ(late.told, (QStringList{ "deleting ID_A" }));
}

TEST(ManagerItems, DeletingTakesTheItemOutOfItsGroupAndKeepsUsedDefinitions)
{
  CFxUIImpl ui;
  std::unique_ptr<CFxUIGroupImpl> owned = GroupWith(QStringLiteral("Main"), QString(), { QStringLiteral("ID_A") });
  CFxUIGroupImpl* group = owned.get();
  group->SetMainGroup(true);
  ASSERT_TRUE(ui.AddGroup(owned));
  CFxUIItemDefinitionImpl* definition = group->GetDefinitions().FindById(QStringLiteral("ID_A"));

  CFxUIMenuItemImpl* menu = ui.CreateMenuItem(CFxUIMenuItemImpl::MainMenu, QString(), QString(), QStringLiteral("MN"));
  ASSERT_TRUE(group->GetMenus().Add(menu));
  menu->SetGroup(group);
  CFxUIMenuItemImpl* entry = ui.CreateMenuItem(0, QString(), QString(), QStringLiteral("MN_1"));
  ASSERT_TRUE(menu->GetItems().Add(entry));
  entry->SetDefinition(definition);

  // Still used by the entry: neither deleted nor taken out of its group.
  EXPECT_FALSE(ui.DeleteDefinition(definition));
  EXPECT_FALSE(ui.RemoveDefinition(definition));
  EXPECT_EQ(group->GetDefinitions().FindById(QStringLiteral("ID_A")), definition);

  ui.DeleteMenuItem(entry);
  EXPECT_EQ(menu->GetItems().GetCount(), 0);
  EXPECT_EQ(definition->GetUseCount(), 0);
  ui.DeleteMenuItem(menu);
  EXPECT_EQ(group->GetMenus().GetCount(), 0);

  // Unused now: RemoveDefinition hands it back, DeleteDefinition of it then deletes it.
  EXPECT_TRUE(ui.RemoveDefinition(definition));
  EXPECT_EQ(group->GetDefinitions().FindById(QStringLiteral("ID_A")), nullptr);
  EXPECT_FALSE(ui.RemoveDefinition(definition));
  EXPECT_TRUE(ui.DeleteDefinition(definition));
}

// A copied menu is one more use of each definition its entries run: whichever of the two menus
// goes first, the other keeps a definition that cannot be taken out of its group under it.
TEST(ManagerItems, ACopiedMenuSharingDefinitionsSurvivesRemovingEitherOne)
{
  for (const bool originalFirst : { true, false }) {
    SCOPED_TRACE(originalFirst ? "original removed first" : "copy removed first");
    CFxUIImpl ui;
    std::unique_ptr<CFxUIGroupImpl> owned = GroupWith(QStringLiteral("Main"), QString(), { QStringLiteral("ID_A") });
    CFxUIGroupImpl* group = owned.get();
    group->SetMainGroup(true);
    ASSERT_TRUE(ui.AddGroup(owned));
    CFxUIItemDefinitionImpl* definition = group->GetDefinitions().FindById(QStringLiteral("ID_A"));

    CFxUIMenuItemImpl* original = ui.CreateMenuItem(CFxUIMenuItemImpl::MainMenu, QString(), QString(), QStringLiteral("MN"));
    original->SetName(QStringLiteral("&Tools"));
    ASSERT_TRUE(group->GetMenus().Add(original));
    auto* popup = new CFxUIMenuItemImpl();
    popup->SetName(QStringLiteral("&More"));
    ASSERT_TRUE(original->GetItems().Add(popup));
    auto* entry = new CFxUIMenuItemImpl();
    entry->SetName(QStringLiteral("&A"));
    entry->SetPopupReference(QStringLiteral("REF"));
    ASSERT_TRUE(popup->GetItems().Add(entry));
    entry->SetDefinition(definition);
    ASSERT_EQ(definition->GetUseCount(), 1);

    CFxUIMenuItemImpl* copy = ui.CreateMenuItem(CFxUIMenuItemImpl::MainMenu, QString(), QString(), QStringLiteral("MN_COPY"));
    copy->CopyFrom(*original);
    ASSERT_TRUE(group->GetMenus().Add(copy));
    // A copy at every depth: new items, the same texts, definition and popup reference.
    EXPECT_EQ(copy->GetUID(), QStringLiteral("MN_COPY"));
    EXPECT_EQ(copy->GetName(), QStringLiteral("&Tools"));
    ASSERT_EQ(copy->GetItems().GetCount(), 1);
    CFxUIMenuItemImpl* copiedPopup = copy->GetItems().ItemAt(0);
    EXPECT_NE(copiedPopup, popup);
    ASSERT_EQ(copiedPopup->GetItems().GetCount(), 1);
    CFxUIMenuItemImpl* copiedEntry = copiedPopup->GetItems().ItemAt(0);
    EXPECT_NE(copiedEntry, entry);
    EXPECT_EQ(copiedEntry->GetName(), QStringLiteral("&A"));
    EXPECT_EQ(copiedEntry->GetDefinition(), definition);
    EXPECT_EQ(copiedEntry->GetPopupReference(), QStringLiteral("REF"));
    EXPECT_EQ(copiedEntry->GetGroup(), group);
    EXPECT_FALSE(copiedEntry->GetUID().isEmpty()) << "a copy in a group's tree is keyed like any item there";
    EXPECT_NE(copiedEntry->GetUID(), entry->GetUID());
    EXPECT_EQ(definition->GetUseCount(), 2);

    CFxUIMenuItemImpl* first = originalFirst ? original : copy;
    CFxUIMenuItemImpl* second = originalFirst ? copy : original;
    ui.DeleteMenuItem(first);
    EXPECT_EQ(definition->GetUseCount(), 1);
    EXPECT_FALSE(ui.RemoveDefinition(definition)) << "the other menu still runs it";
    EXPECT_FALSE(ui.DeleteDefinition(definition));
    EXPECT_EQ(group->GetMenus().GetCount(), 1);
    EXPECT_EQ(second->GetItems().ItemAt(0)->GetItems().ItemAt(0)->GetDefinition(), definition);

    ui.DeleteMenuItem(second);
    EXPECT_EQ(definition->GetUseCount(), 0);
    EXPECT_TRUE(ui.RemoveDefinition(definition));
    EXPECT_TRUE(ui.DeleteDefinition(definition));
  }
}

// Assign replaces what a collection holds by copies; copying a popup over the menu that holds
// it, or over itself, reads the source before anything it lies in is deleted.
TEST(ManagerItems, AssigningMenusReplacesTheItemsAndReleasesTheirDefinitions)
{
  CFxUIGroupImpl group(QStringLiteral("Main"), QString());
  auto* a = new CFxUIItemDefinitionImpl(QStringLiteral("ID_A"));
  auto* b = new CFxUIItemDefinitionImpl(QStringLiteral("ID_B"));
  ASSERT_TRUE(group.GetDefinitions().Add(a));
  ASSERT_TRUE(group.GetDefinitions().Add(b));
  auto entry = [&](const char* name, CFxUIItemDefinitionImpl* d) {
    auto* item = new CFxUIMenuItemImpl();
    item->SetName(QString::fromLatin1(name));
    item->SetDefinition(d);
    return item;
  };
  auto* menu = new CFxUIMenuItemImpl(CFxUIMenuItemImpl::MainMenu, QString(), QString(), QStringLiteral("MN"));
  ASSERT_TRUE(group.GetMenus().Add(menu));
  ASSERT_TRUE(menu->GetItems().Add(entry("One", a)));
  auto* popup = new CFxUIMenuItemImpl(CFxUIMenuItemImpl::ObjectContext, QStringLiteral("LINE"), QString());
  popup->SetName(QStringLiteral("Popup"));
  ASSERT_TRUE(menu->GetItems().Add(popup));
  ASSERT_TRUE(popup->GetItems().Add(entry("Two", b)));
  ASSERT_TRUE(popup->GetItems().Add(new CFxUIMenuItemImpl()));   // a separator
  ASSERT_EQ(a->GetUseCount(), 1);
  ASSERT_EQ(b->GetUseCount(), 1);

  // The menu becomes a copy of its own popup: "One" goes, and with it its use of ID_A.
  menu->CopyFrom(*popup);
  EXPECT_EQ(a->GetUseCount(), 0);
  EXPECT_EQ(b->GetUseCount(), 1);
  EXPECT_EQ(menu->GetName(), QStringLiteral("Popup"));
  EXPECT_EQ(menu->GetType(), int(CFxUIMenuItemImpl::ObjectContext));
  EXPECT_EQ(menu->GetObjectClass(), QStringLiteral("LINE"));
  EXPECT_EQ(menu->GetUID(), QStringLiteral("MN"));
  ASSERT_EQ(menu->GetItems().GetCount(), 2);
  EXPECT_EQ(menu->GetItems().ItemAt(0)->GetName(), QStringLiteral("Two"));
  EXPECT_TRUE(menu->GetItems().ItemAt(1)->IsSeparator());
  EXPECT_TRUE(menu->GetItems().GetAt(1)->GetUID().isEmpty()) << "separators keep no UID";
  EXPECT_EQ(menu->GetItems().ItemAt(0)->GetParent(), menu);

  // Over itself: nothing changes.
  menu->CopyFrom(*menu);
  menu->GetItems().Assign(menu->GetItems());
  ASSERT_EQ(menu->GetItems().GetCount(), 2);
  EXPECT_EQ(b->GetUseCount(), 1);

  // Assigning an empty collection empties it; items made at run time are only let go.
  CFxUIMenuItemImpl* kept = new CFxUIMenuItemImpl();
  kept->SetTransient(true);
  kept->SetName(QStringLiteral("Kept"));
  ASSERT_TRUE(menu->GetItems().Add(kept));
  CFxUIMenuItemCollectionImpl none;
  menu->GetItems().Assign(none);
  EXPECT_EQ(menu->GetItems().GetCount(), 0);
  EXPECT_EQ(b->GetUseCount(), 0);
  EXPECT_EQ(kept->GetParent(), nullptr);
  delete kept;
}

// Every delete operation of the factory takes a held item out of its group's collection before
// it deletes it, so the group never keeps a pointer to a deleted item; a free item just goes.
TEST(ManagerItems, DeletingAnyKindOfItemTakesItOutOfTheCollectionThatHoldsIt)
{
  CFxUIImpl ui;
  std::unique_ptr<CFxUIGroupImpl> owned = GroupWith(QStringLiteral("Main"), QString(), { QStringLiteral("ID_A") });
  CFxUIGroupImpl* group = owned.get();
  group->SetMainGroup(true);
  ASSERT_TRUE(ui.AddGroup(owned));
  CFxUIItemDefinitionImpl* definition = group->GetDefinitions().FindById(QStringLiteral("ID_A"));

  CFxUIButtonImpl* button = ui.CreateButton(definition, 3, QStringLiteral("ignored"));
  ASSERT_TRUE(group->GetMouseButtons(2)->Add(button));
  CFxUIButtonImpl* tablet = ui.CreateButton(nullptr, 4, QString());
  ASSERT_TRUE(group->GetTabletButtons(3)->Add(tablet));
  CFxUIDoubleClickActionImpl* action = ui.CreateDoubleClickAction(QStringLiteral("LINE"), 0);
  action->SetDefinition(definition);
  ASSERT_TRUE(group->GetDoubleClickActions().Add(action));
  CFxUITabletMenuImpl* menu = ui.CreateTabletMenu();
  ASSERT_TRUE(menu->SetRowCount(1));
  ASSERT_TRUE(menu->SetColumnCount(2));
  ASSERT_TRUE(menu->SetCell(0, 1, definition));
  ASSERT_TRUE(group->GetTabletMenus().Add(menu));
  ASSERT_EQ(definition->GetUseCount(), 3);

  ui.DeleteButton(button);
  ui.DeleteButton(tablet);
  ui.DeleteDoubleClickAction(action);
  ui.DeleteTabletMenu(menu);
  EXPECT_EQ(group->GetMouseButtons(2)->GetCount(), 0);
  EXPECT_EQ(group->GetTabletButtons(3)->GetCount(), 0);
  EXPECT_EQ(group->GetDoubleClickActions().GetCount(), 0);
  EXPECT_EQ(group->GetTabletMenus().GetCount(), 0);
  EXPECT_EQ(definition->GetUseCount(), 0);
  EXPECT_TRUE(ui.RemoveDefinition(definition));
  delete definition;

  // Free items and null.
  ui.DeleteButton(ui.CreateButton(nullptr, 2, QString()));
  ui.DeleteDoubleClickAction(ui.CreateDoubleClickAction(QString(), 0));
  ui.DeleteTabletMenu(ui.CreateTabletMenu());
  ui.DeleteButton(nullptr);
  ui.DeleteDoubleClickAction(nullptr);
  ui.DeleteTabletMenu(nullptr);
}

TEST(ManagerItems, DefinitionsAreFoundInTheNamedGroupOrInTheFirstGroupByName)
{
  CFxUIImpl ui;
  auto main = GroupWith(QStringLiteral("Zeta"), QString(), { QStringLiteral("ID_A"), QStringLiteral("ID_Z") });
  main->SetMainGroup(true);
  CFxUIGroupImpl* zeta = main.get();
  ASSERT_TRUE(ui.AddGroup(main));
  auto partial = GroupWith(QStringLiteral("Alpha"), QStringLiteral("alpha.xml"), { QStringLiteral("ID_A") });
  CFxUIGroupImpl* alpha = partial.get();
  ASSERT_TRUE(ui.AddGroup(partial));

  const struct
  {
    const char* group;
    const char* uid;
    CFxUIItemDefinitionImpl* found;
  } cases[] = {
    { "", "ID_A", alpha->GetDefinitions().FindById("ID_A") },   // Alpha comes before Zeta
    { "", "ID_Z", zeta->GetDefinitions().FindById("ID_Z") },
    { "Zeta", "ID_A", zeta->GetDefinitions().FindById("ID_A") },
    { "Alpha", "ID_Z", nullptr },
    { "Nobody", "ID_A", nullptr },
    { "", "", nullptr },
    { "Zeta", "", nullptr },
  };
  for (const auto& c : cases)
    EXPECT_EQ(ui.FindDefinition(CFxString(QString::fromLatin1(c.group)), CFxString(QString::fromLatin1(c.uid))), c.found)
        << c.group << " " << c.uid;
  EXPECT_EQ(ui.FindGroup(CFxString(QStringLiteral("Alpha"))), alpha);
  EXPECT_EQ(ui.FindGroup(CFxString(QStringLiteral("alpha"))), nullptr);
  EXPECT_EQ(ui.GetGroupCount(), 2);
}

TEST(ManagerItems, GroupsOfOneNameAreRegisteredOnceAndTransientOnesAreNotPartialFiles)
{
  CFxUIImpl ui;
  auto main = GroupWith(QStringLiteral("Main"), QStringLiteral("main.xml"), {});
  main->SetMainGroup(true);
  CFxUIGroupImpl* mainGroup = main.get();
  ASSERT_TRUE(ui.AddGroup(main));

  auto extra = GroupWith(QStringLiteral("Extra"), QStringLiteral("/x/extra.xml"), {});
  ASSERT_TRUE(ui.AddGroup(extra));
  auto twin = GroupWith(QStringLiteral("Extra"), QStringLiteral("/y/other.xml"), {});
  EXPECT_FALSE(ui.AddGroup(twin));
  ASSERT_NE(twin, nullptr);   // the caller keeps what was refused
  std::unique_ptr<CFxUIGroupImpl> scratch(ui.CreateTransientGroup(QStringLiteral("Scratch")));
  EXPECT_TRUE(scratch->IsTransient());
  EXPECT_TRUE(scratch->GetFileName().isEmpty());
  ASSERT_TRUE(ui.AddGroup(scratch));
  // Not beside the main file: listed by its whole path.
  EXPECT_EQ(mainGroup->GetPartialFiles(), QStringList{ QStringLiteral("/x/extra.xml") });

  EXPECT_FALSE(ui.RemoveGroup(QStringLiteral("Main")));
  EXPECT_FALSE(ui.RemoveGroup(QStringLiteral("Nobody")));
  EXPECT_EQ(ui.GetGroupCount(), 3);
  EXPECT_TRUE(ui.RemoveGroup(QStringLiteral("Extra")));
  EXPECT_TRUE(mainGroup->GetPartialFiles().isEmpty());
  EXPECT_EQ(ui.FindGroup(CFxString(QStringLiteral("Extra"))), nullptr);
}

// A group is made with a new id of its own, the text of a UUID in braces as the manager makes
// new identifiers, so that two groups made in memory are never taken for one another; a group
// file gives its own id, an empty one when it names none. Outside modules reach the groups,
// workspaces and identifiers through the manager's interface.
TEST(ManagerItems, NewGroupsHaveIdsOfTheirOwnUntilAFileGivesOne)
{
  CFxUIImpl ui;
  CFxUI& api = ui;
  static const QRegularExpression braced(
      QStringLiteral("^\\{[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\}$"));
  const QString made = api.NewUID().toQString();
  EXPECT_TRUE(braced.match(made).hasMatch()) << made.toStdString();
  EXPECT_NE(api.NewUID().toQString(), made);

  std::unique_ptr<CFxUIGroupImpl> one(ui.CreateTransientGroup(QStringLiteral("One")));
  std::unique_ptr<CFxUIGroupImpl> two(ui.CreateGroup(QStringLiteral("Two"), QStringLiteral("two.xml")));
  EXPECT_TRUE(braced.match(one->GetId()).hasMatch()) << one->GetId().toStdString();
  EXPECT_TRUE(braced.match(two->GetId()).hasMatch()) << two->GetId().toStdString();
  EXPECT_NE(one->GetId(), two->GetId());
  CFxUIGroupImpl* first = one.get();
  ASSERT_TRUE(ui.AddGroup(one));
  EXPECT_EQ(ui.FindGroupById(first->GetId()), first);
  EXPECT_EQ(ui.FindGroupById(QString()), nullptr) << "no group made in memory has an empty id";

  QTemporaryDir dir;
  for (const auto& [attributes, id] : { std::pair{ "name=\"G\" id=\"GID\"", "GID" }, std::pair{ "name=\"G\"", "" } }) {
    const QString path = dir.filePath(QStringLiteral("g.xml"));
    WriteAll(path, QByteArray("<ui><group ") + attributes + "/></ui>");
    CFxUIGroupImpl read;
    ASSERT_TRUE(read.Load(path)) << read.GetReport().join('\n').toStdString();
    EXPECT_EQ(read.GetId(), QString::fromLatin1(id)) << attributes;
  }

  // The main group, the start-up group and the workspaces through the interface.
  EXPECT_EQ(api.GetMainGroup(), nullptr);
  EXPECT_EQ(api.GetStartupGroup(), nullptr);
  EXPECT_EQ(api.GetCurrentWorkspace(), nullptr);
  std::unique_ptr<CFxUIGroupImpl> main(ui.CreateGroup(QStringLiteral("Main"), QStringLiteral("main.xml")));
  main->SetMainGroup(true);
  CFxUIGroupImpl* mainGroup = main.get();
  ASSERT_TRUE(ui.AddGroup(main));
  EXPECT_EQ(api.GetMainGroup(), mainGroup);
  CFxUIWorkspaceImpl* workspace = ui.AddWorkspace(std::make_unique<CFxUIWorkspaceImpl>(QStringLiteral("W"), QString()));
  EXPECT_EQ(api.GetCurrentWorkspace(), workspace);
}

// A module outside the program builds a group of its own through the manager's interface
// alone: it makes the group, a workspace and items, files the items in the group's
// collections, registers group and workspace, and deletes and removes them again. The
// listeners hear of each item, and whatever the manager did not make is refused.
TEST(ManagerItems, TheKernelInterfaceMakesRegistersAndDeletesGroupsWorkspacesAndItems)
{
  QTemporaryDir dir;
  CFxUIImpl ui;
  CFxUI& api = ui;
  Listener listener;
  api.AddEventHandler(&listener);
  std::unique_ptr<CFxUIGroupImpl> main = GroupWith(QStringLiteral("Main"), dir.filePath(QStringLiteral("main.xml")), {});
  main->SetMainGroup(true);
  CFxUIGroupImpl* mainGroup = main.get();
  ASSERT_TRUE(ui.AddGroup(main));

  const QString extraPath = dir.filePath(QStringLiteral("extra.xml"));
  CFxUIGroup* group = api.CreateGroup(CFxString(QStringLiteral("Extra")), CFxString(extraPath));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->GetGroupName(), QStringLiteral("Extra"));
  EXPECT_EQ(group->GetGroupFileName(), extraPath);
  EXPECT_FALSE(group->IsTransient());
  EXPECT_EQ(api.FindGroup(CFxString(QStringLiteral("Extra"))), nullptr) << "made, not registered";

  CFxUIItemDefinition* definition = api.CreateDefinition(CFxString(QStringLiteral("ID_X")), nullptr);
  ASSERT_NE(definition, nullptr);
  EXPECT_EQ(static_cast<CFxUIItemDefinitionImpl*>(definition)->GetContext(), ui.GetDefaultContext());
  EXPECT_TRUE(group->GetDefinitions().Add(definition));
  CFxUIMenuItem* menu = api.CreateMenuItem(1, CFxString(), CFxString(), CFxString(QStringLiteral("MN_T")));
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(group->GetMenus().Add(menu));
  CFxUIToolbarItem* toolbar = api.CreateToolbarItem(0, CFxString(QStringLiteral("TB_X")));
  EXPECT_TRUE(group->GetToolbars().Add(toolbar));
  CFxUIAccelerator* accelerator = api.CreateAccelerator(definition, CFxString());
  EXPECT_TRUE(group->GetAccelerators().Add(accelerator));
  EXPECT_EQ(accelerator->GetUID(), QStringLiteral("MA_1"));
  CFxUIButton* button = api.CreateButton(definition, 3, CFxString(QStringLiteral("not kept")));
  EXPECT_TRUE(group->GetMouseCtrlClicks().Add(button));
  CFxUIDoubleClickAction* action = api.CreateDoubleClickAction(CFxString(QStringLiteral("LINE")), 7);
  EXPECT_TRUE(group->GetDoubleClickActions().Add(action));
  CFxUITabletMenu* tablet = api.CreateTabletMenu();
  EXPECT_TRUE(group->GetTabletMenus().Add(tablet));
  CFxUITempOverrideKey* key = api.CreateTempOverrideKey(CFxString(QStringLiteral("TOK_X")));
  EXPECT_TRUE(group->GetTempOverrideKeys().Add(key));
  EXPECT_EQ(static_cast<CFxUIItemDefinitionImpl*>(definition)->GetUseCount(), 2);   // the accelerator and the button

  // Registered, it is found by name and joins the main group's partial files.
  ASSERT_TRUE(api.AddGroup(group));
  EXPECT_EQ(api.FindGroup(CFxString(QStringLiteral("Extra"))), group);
  EXPECT_EQ(api.FindDefinition(CFxString(QStringLiteral("Extra")), CFxString(QStringLiteral("ID_X"))), definition);
  EXPECT_EQ(mainGroup->GetPartialFiles(), QStringList{ QStringLiteral("extra.xml") });
  CFxUIGroup* twin = api.CreateTransientGroup(CFxString(QStringLiteral("Extra")));
  ASSERT_TRUE(twin->IsTransient());
  EXPECT_FALSE(api.AddGroup(twin)) << "the name is taken";
  delete twin;   // the caller keeps what was refused
  EXPECT_FALSE(api.AddGroup(nullptr));

  // Workspaces: the first registered becomes current; a name is registered once.
  CFxUIWorkspace* workspace = api.CreateWorkspace(CFxString(QStringLiteral("W")), CFxString(dir.filePath(QStringLiteral("w.xml"))));
  ASSERT_TRUE(api.AddWorkspace(workspace));
  EXPECT_EQ(api.FindWorkspace(CFxString(QStringLiteral("W"))), workspace);
  EXPECT_EQ(api.GetCurrentWorkspace(), workspace);
  CFxUIWorkspace* other = api.CreateWorkspace(CFxString(QStringLiteral("V")), CFxString());
  std::unique_ptr<CFxUIWorkspace> sameName(api.CreateWorkspace(CFxString(QStringLiteral("W")), CFxString()));
  EXPECT_FALSE(api.AddWorkspace(sameName.get()));
  ASSERT_TRUE(api.AddWorkspace(other));
  api.SetCurrentWorkspace(other);
  EXPECT_EQ(api.GetCurrentWorkspace(), other);
  api.SetCurrentWorkspace(sameName.get());
  EXPECT_EQ(api.GetCurrentWorkspace(), other) << "a workspace not registered is not made current";
  EXPECT_TRUE(api.RemoveWorkspace(workspace));
  EXPECT_EQ(api.FindWorkspace(CFxString(QStringLiteral("W"))), nullptr);
  EXPECT_FALSE(api.RemoveWorkspace(workspace));
  delete workspace;   // not current: the caller's again

  // Foreign items are refused by the collections and ignored by the factory.
  VxFakeUIItem<CFxUIMenuItem> foreign;   // made by no manager
  EXPECT_FALSE(group->GetMenus().Add(&foreign));
  EXPECT_FALSE(group->GetMenus().Contains(&foreign));
  api.DeleteMenuItem(&foreign);
  EXPECT_FALSE(api.DeleteDefinition(definition)) << "items still run it";
  EXPECT_FALSE(api.RemoveDefinition(definition));

  // Deleting takes each item out of its collection; the definition then goes too.
  api.DeleteMenuItem(menu);
  api.DeleteToolbarItem(toolbar);
  api.DeleteAccelerator(accelerator);
  api.DeleteButton(button);
  api.DeleteDoubleClickAction(action);
  api.DeleteTabletMenu(tablet);
  api.DeleteTempOverrideKey(key);
  for (auto count : { group->GetMenus().GetCount(), group->GetToolbars().GetCount(), group->GetAccelerators().GetCount(),
                      group->GetMouseCtrlClicks().GetCount(), group->GetDoubleClickActions().GetCount(),
                      group->GetTabletMenus().GetCount(), group->GetTempOverrideKeys().GetCount() })
    EXPECT_EQ(count, 0);
  EXPECT_TRUE(api.RemoveDefinition(definition));
  EXPECT_EQ(group->GetDefinitions().FindById(CFxString(QStringLiteral("ID_X"))), nullptr);
  EXPECT_TRUE(api.DeleteDefinition(definition));
  EXPECT_EQ(listener.told, (QStringList{ "created ID_X", "created MN_T", "deleting MN_T", "deleting ID_X" }));

  EXPECT_TRUE(api.RemoveGroup(CFxString(QStringLiteral("Extra"))));
  EXPECT_EQ(api.FindGroup(CFxString(QStringLiteral("Extra"))), nullptr);
  EXPECT_TRUE(mainGroup->GetPartialFiles().isEmpty());
  EXPECT_FALSE(api.RemoveGroup(CFxString(QStringLiteral("Main"))));
  api.RemoveEventHandler(&listener);
}

// Outside modules read and set an item's identifier and flags through the kernel's item
// interfaces, whatever its kind. A definition that a group holds is filed anew under its new
// id, and keeps its id when another definition of the group has the new one.
TEST(ManagerItems, ItemsOfEveryKindAnswerForTheirIdentifierAndFlags)
{
  CFxUIImpl ui;
  auto group = GroupWith(QStringLiteral("G"), QString(), { QStringLiteral("ID_A"), QStringLiteral("ID_B") });
  CFxUIItemDefinitionImpl* a = group->GetDefinitions().FindById(QStringLiteral("ID_A"));
  CFxUIItem& definition = *a;
  EXPECT_EQ(definition.GetUID(), QStringLiteral("ID_A"));
  definition.SetUID(QStringLiteral("ID_C"));
  EXPECT_EQ(group->GetDefinitions().FindById(QStringLiteral("ID_C")), a);
  EXPECT_EQ(group->GetDefinitions().FindById(QStringLiteral("ID_A")), nullptr);
  for (const QString& taken : { QStringLiteral("ID_B"), QString() }) {
    definition.SetUID(taken);
    EXPECT_EQ(definition.GetUID(), QStringLiteral("ID_C")) << taken.toStdString();
  }
  EXPECT_NE(group->GetDefinitions().FindById(QStringLiteral("ID_B")), a);

  std::vector<std::unique_ptr<CFxUIItem>> kinds;
  kinds.emplace_back(new CFxUIButtonImpl(2));
  kinds.emplace_back(new CFxUIDoubleClickActionImpl(QStringLiteral("LINE")));
  kinds.emplace_back(new CFxUITabletMenuImpl());
  kinds.emplace_back(new CFxUITempOverrideKeyImpl());
  kinds.emplace_back(new CFxUIAcceleratorImpl());
  kinds.emplace_back(new CFxUIMenuItemImpl());
  kinds.emplace_back(new CFxUIToolbarItemImpl());
  kinds.emplace_back(new CFxUIItemDefinitionImpl());
  for (size_t i = 0; i < kinds.size(); ++i) {
    CFxUIItem& item = *kinds[i];
    item.SetUID(QStringLiteral("X_%1").arg(i));
    EXPECT_EQ(item.GetUID(), QStringLiteral("X_%1").arg(i)) << i;
    EXPECT_FALSE(item.IsObsolete()) << i;
    item.SetObsolete(true);
    EXPECT_TRUE(item.IsObsolete()) << i;
    EXPECT_FALSE(item.IsTransient()) << i;
  }
  CFxUIMenuItemImpl* transient = ui.CreateTransientMenuItem(0, QString(), QString(), QString());
  EXPECT_TRUE(static_cast<CFxUIItem*>(transient)->IsTransient());
  ui.DeleteMenuItem(transient);
}

// A menu macro's popup area takes the menu of the alias from the groups in the order of their
// names, as the manager's group iterator walks them, whatever order they were loaded in.
TEST(ManagerItems, APopupAreaTakesTheAliasFromTheFirstGroupByName)
{
  CFxUIImpl ui;
  std::vector<CFxUIMenuItemImpl*> menus;
  for (const char* name : { "Zulu", "Alpha", "Mike" }) {
    auto group = GroupWith(QString::fromLatin1(name), QString(), {});
    auto* menu = new CFxUIMenuItemImpl(CFxUIMenuItemImpl::MainMenu);
    menu->SetName(QString::fromLatin1(name));
    menu->AddAlias(QStringLiteral("POP1"));
    ASSERT_TRUE(group->GetMenus().Add(menu));
    menus.push_back(menu);
    ASSERT_TRUE(ui.AddGroup(group));
  }
  ui.AssignPopupArea(0, CFxString(QStringLiteral("ANY.POP1")));
  EXPECT_EQ(ui.GetPopupAreaMenu(0), menus[1]);
  ASSERT_TRUE(ui.RemoveGroup(QStringLiteral("Alpha")));
  ui.AssignPopupArea(0, CFxString(QStringLiteral("POP1")));
  EXPECT_EQ(ui.GetPopupAreaMenu(0), menus[2]);
}

TEST(ManagerItems, RemovingAGroupTakesItsMenusOutOfEveryWorkspace)
{
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("extra.xml"));
  WriteAll(path, "<ui><group name=\"Extra\" id=\"EXTRA\"><menus>"
                 "<menu UID=\"MN_X\" name=\"&amp;Extra\" type=\"1\"/></menus></group></ui>");
  CFxUIImpl ui;
  CFxUIGroup* loadedHandle = nullptr;
  ASSERT_TRUE(ui.LoadGroup(path, &loadedHandle)) << ui.GetReport().join('\n').toStdString();
  CFxUIGroupImpl* loaded = GroupImplOf(loadedHandle);
  ASSERT_NE(loaded, nullptr);
  EXPECT_FALSE(ui.LoadGroup(path)) << "a second group of the same name";
  EXPECT_EQ(ui.GetGroupCount(), 1);

  CFxUIWorkspaceImpl* a = ui.AddWorkspace(std::make_unique<CFxUIWorkspaceImpl>(QStringLiteral("A"), QString()));
  CFxUIWorkspaceImpl* b = ui.AddWorkspace(std::make_unique<CFxUIWorkspaceImpl>(QStringLiteral("B"), QString()));
  ui.FillWorkspace(loaded, a);
  ui.FillWorkspace(loaded, b);
  b->GetRootMenuReferences().emplace_back(QStringLiteral("OTHER"), QStringLiteral("MN_X"));
  ASSERT_EQ(a->GetRootMenus(ui).size(), 1u);

  EXPECT_TRUE(ui.RemoveGroup(QStringLiteral("Extra")));
  EXPECT_TRUE(a->GetRootMenuReferences().empty());
  // Another group's menu of the same UID stays.
  EXPECT_EQ(b->GetRootMenuReferences(),
            (std::vector<CFxUIWorkspaceImpl::Reference>{ { QStringLiteral("OTHER"), QStringLiteral("MN_X") } }));
}

// A root menu or tool bar deleted from its group leaves every workspace, so that no stale
// reference is written and none binds later to a new item that happens to get its UID; a twin of
// the same UID still in the group keeps the reference.
TEST(ManagerItems, DeletingARootMenuOrToolbarTakesItOutOfEveryWorkspace)
{
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("extra.xml"));
  WriteAll(path, "<ui><group name=\"Extra\" id=\"EXTRA\"><menus>"
                 "<menu UID=\"MN_X\" name=\"X\" type=\"1\"/><menu UID=\"MN_Y\" name=\"Y\" type=\"1\"/>"
                 "<menu UID=\"MN_Y\" name=\"Y2\" type=\"1\"/></menus>"
                 "<toolbars><toolbar UID=\"TB_X\" name=\"T\"/></toolbars></group></ui>");
  CFxUIImpl ui;
  CFxUIGroup* loadedHandle = nullptr;
  ASSERT_TRUE(ui.LoadGroup(path, &loadedHandle)) << ui.GetReport().join('\n').toStdString();
  CFxUIGroupImpl* loaded = GroupImplOf(loadedHandle);
  CFxUIWorkspaceImpl* a = ui.AddWorkspace(std::make_unique<CFxUIWorkspaceImpl>(QStringLiteral("A"), QString()));
  ui.FillWorkspace(loaded, a);
  a->GetRootToolbarReferences().emplace_back(QStringLiteral("EXTRA"), QStringLiteral("TB_X"));
  ASSERT_EQ(a->GetRootMenuReferences().size(), 2u);

  ui.DeleteMenuItem(loaded->GetMenus().FindByUID(QStringLiteral("MN_X")));
  ui.DeleteMenuItem(loaded->GetMenus().FindByUID(QStringLiteral("MN_Y")));
  EXPECT_EQ(a->GetRootMenuReferences(),
            (std::vector<CFxUIWorkspaceImpl::Reference>{ { QStringLiteral("EXTRA"), QStringLiteral("MN_Y") } }))
      << "the second menu of the UID stays on the menu bar";
  ui.DeleteToolbarItem(loaded->GetToolbars().FindByUID(QStringLiteral("TB_X")));
  EXPECT_TRUE(a->GetRootToolbarReferences().empty());
}

TEST(ManagerItems, IteratorsWalkGroupsAndWorkspacesInNameOrder)
{
  CFxUIImpl ui;
  for (const char* name : { "Mid", "Alpha", "Zulu" }) {
    auto group = GroupWith(QString::fromLatin1(name), QString(), {});
    ui.AddGroup(group);
    ui.AddWorkspace(std::make_unique<CFxUIWorkspaceImpl>(QString::fromLatin1(name), QString()));
  }
  std::unique_ptr<CFxUIIterator<CFxUIGroup>> groups(ui.GetGroupIterator());
  QStringList seen;
  for (; !groups->IsDone(); groups->Next())
    seen << static_cast<CFxUIGroupImpl*>(groups->GetCurrent())->GetName();
  EXPECT_EQ(seen, (QStringList{ "Alpha", "Mid", "Zulu" }));
  EXPECT_EQ(groups->GetCurrent(), nullptr);
  groups->Reset();
  EXPECT_EQ(static_cast<CFxUIGroupImpl*>(groups->GetCurrent())->GetName(), QStringLiteral("Alpha"));

  std::unique_ptr<CFxUIIterator<CFxUIWorkspace>> workspaces(ui.GetWorkspaceIterator());
  seen.clear();
  for (; !workspaces->IsDone(); workspaces->Next())
    seen << static_cast<CFxUIWorkspaceImpl*>(workspaces->GetCurrent())->GetName();
  EXPECT_EQ(seen, (QStringList{ "Alpha", "Mid", "Zulu" }));
}

namespace {
struct Extension : CFxUIContextMenuExtension
{
  CFxUIMenuItem* GetContextMenuItem(const CFxString&, const std::vector<OdDbObjectId>&) override { return nullptr; }
  void ContextMenuItemUsed() override {}
};
} // namespace

TEST(ManagerItems, ContextMenuExtensionsAreKeptByKindAndKey)
{
  CFxUIImpl ui;
  Extension one, two;
  ui.AddContextMenuExtension(&one);
  ui.AddContextMenuExtension(&one);
  ui.AddContextMenuExtension(&two);
  EXPECT_EQ(ui.GetContextMenuExtensions().size(), 2u);
  EXPECT_EQ(ui.RemoveContextMenuExtension(&one), 1);
  EXPECT_EQ(ui.RemoveContextMenuExtension(&one), 0);

  // By command: the name in upper case, a later one replacing an earlier one.
  ui.AddCommandContextMenuExtension(CFxString(QStringLiteral("line")), &one);
  ui.AddCommandContextMenuExtension(CFxString(QStringLiteral("LINE")), &two);
  EXPECT_EQ(ui.GetCommandContextMenuExtension(QStringLiteral("Line")), &two);
  ui.RemoveCommandContextMenuExtension(CFxString(QStringLiteral("Line")), &one);   // the extension is not compared
  EXPECT_EQ(ui.GetCommandContextMenuExtension(QStringLiteral("LINE")), nullptr);

  // By object class: the name exactly as given.
  ui.AddObjectContextMenuExtension(CFxString(QStringLiteral("OdDbLine")), &one);
  EXPECT_EQ(ui.GetObjectContextMenuExtension(QStringLiteral("oddbline")), nullptr);
  EXPECT_EQ(ui.RemoveObjectContextMenuExtension(CFxString(QStringLiteral("OdDbLine")), &two), 1);
  EXPECT_EQ(ui.RemoveObjectContextMenuExtension(CFxString(QStringLiteral("OdDbLine")), &one), 0);
}

TEST(ManagerItems, PendingInputIsTheInputSeenSinceTheLastReset)
{
  CFxUIImpl ui;
  ui.ResetPendingInput();
  EXPECT_FALSE(ui.HasPendingInput(false, false, false, false));
  EXPECT_FALSE(ui.HasPendingInput(true, true, true, true));

  QLineEdit field;
  QTest::keyClick(&field, Qt::Key_A);
  EXPECT_TRUE(ui.HasPendingInput(false, false, false, true));
  EXPECT_FALSE(ui.HasPendingInput(false, true, false, false)) << "no wheel turned";
  EXPECT_FALSE(ui.HasPendingInput(false, false, false, false));

  QTest::mouseClick(&field, Qt::LeftButton);
  EXPECT_TRUE(ui.HasPendingInput(true, false, false, false));
  ui.ResetPendingInput();
  EXPECT_FALSE(ui.HasPendingInput(true, true, false, true));

  QWheelEvent wheel(QPointF(1, 1), QPointF(1, 1), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(&field, &wheel);
  EXPECT_TRUE(ui.HasPendingInput(false, true, false, false));
  EXPECT_TRUE(ui.HasPendingInput(true, false, false, false)) << "a wheel turn is mouse input too";
  EXPECT_FALSE(ui.HasPendingInput(false, false, false, true));
  EXPECT_FALSE(ui.HasPendingInput(false, false, true, false)) << "the wheel moved nothing";

  // A wheel turned sideways is no wheel turn, nor any input looked for.
  ui.ResetPendingInput();
  QWheelEvent sideways(QPointF(1, 1), QPointF(1, 1), QPoint(), QPoint(120, 0), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
  QApplication::sendEvent(&field, &sideways);
  EXPECT_FALSE(ui.HasPendingInput(true, true, true, true));

  // A move (the cursor itself stays, so only the hooks can tell): mouse input, not keys nor wheel.
  ui.ResetPendingInput();
  QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&field, &move);
  EXPECT_TRUE(ui.HasPendingInput(false, false, true, false));
  EXPECT_TRUE(ui.HasPendingInput(true, false, false, false));
  EXPECT_FALSE(ui.HasPendingInput(false, true, false, true));
}

TEST(ManagerItems, CheckUserInputSeesWaitingInputHoldsItBackAndDeliversItAfterwards)
{
  CFxUIImpl ui;
  QLineEdit field;
  ui.ResetPendingInput();
  EXPECT_FALSE(ui.CheckUserInput(true, true, true, true)) << "nothing waits";

  // A key and a click wait in the queue: both are seen, neither acts while they are held.
  QCoreApplication::postEvent(&field, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
  QCoreApplication::postEvent(&field, new QKeyEvent(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b")));
  EXPECT_TRUE(ui.CheckUserInput(false, false, false, true));
  EXPECT_TRUE(field.text().isEmpty()) << "held back";
  EXPECT_FALSE(ui.HasPendingInput(true, true, true, false)) << "no mouse input came";
  // Asked again while they are still held: still seen, still not acted on.
  EXPECT_TRUE(ui.CheckUserInput(false, false, false, true));
  EXPECT_TRUE(field.text().isEmpty());

  // Afterwards they reach the field in the order they came.
  QCoreApplication::processEvents();
  EXPECT_EQ(field.text(), QStringLiteral("ab"));

  // What runs while the waiting events are handed on sees that the work is not over; a
  // sideways wheel waiting is held back too, but is no input looked for.
  struct Probe : QObject
  {
    CFxUIImpl* ui = nullptr;
    std::vector<bool> seen;
    bool event(QEvent* e) override
    {
      if (e->type() != QEvent::User)
        return QObject::event(e);
      seen.push_back(ui->IsCollectingPendingInput());
      return true;
    }
  } probe;
  probe.ui = &ui;
  ui.ResetPendingInput();
  QCoreApplication::postEvent(&probe, new QEvent(QEvent::User));
  QCoreApplication::postEvent(&field, new QWheelEvent(QPointF(1, 1), QPointF(1, 1), QPoint(), QPoint(120, 0), Qt::NoButton,
                                                      Qt::NoModifier, Qt::NoScrollPhase, false));
  EXPECT_FALSE(ui.CheckUserInput(true, true, false, true));
  EXPECT_EQ(probe.seen, std::vector<bool>{ true });
  EXPECT_FALSE(ui.IsCollectingPendingInput());
  QCoreApplication::postEvent(&probe, new QEvent(QEvent::User));
  QCoreApplication::processEvents();
  EXPECT_EQ(probe.seen, (std::vector<bool>{ true, false }));
}

TEST(ManagerItems, AShortcutKeyHeldBackFiresItsShortcutOnceAfterwardsInTheOrderTyped)
{
  CFxUIImpl ui;
  QWidget window;
  QLineEdit field(&window);
  window.show();
  field.setFocus();
  QCoreApplication::processEvents();
  int fired = 0;
  QString textWhenFired;
  QShortcut f8(QKeySequence(Qt::Key_F8), &window);
  QObject::connect(&f8, &QShortcut::activated, [&] {
    ++fired;
    textWhenFired = field.text();
  });
  ui.ResetPendingInput();
  // "a", F8, "b" wait (delivered as a program replays them: through the shortcut machinery).
  QCoreApplication::postEvent(&field, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
  QCoreApplication::postEvent(&field, new QKeyEvent(QEvent::KeyPress, Qt::Key_F8, Qt::NoModifier));
  QCoreApplication::postEvent(&field, new QKeyEvent(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier, QStringLiteral("b")));
  EXPECT_TRUE(ui.CheckUserInput(false, false, false, true));
  EXPECT_EQ(fired, 0) << "the shortcut fired in the middle of the work";
  EXPECT_TRUE(ui.CheckUserInput(false, false, false, true)) << "asked again while held";
  EXPECT_EQ(fired, 0);
  QCoreApplication::processEvents();
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(textWhenFired, QStringLiteral("a")) << "not in the order typed";
  EXPECT_EQ(field.text(), QStringLiteral("ab"));
}

TEST(ManagerItems, AKeyBreaksOffARegenerationOfTheViewAndTheRestIsBuiltAfterwards)
{
  constexpr int kEntities = 100000;
  OdDbDatabasePtr db = makeBenchmarkDrawing(kEntities);
  CFxDisplayDeviceImpl device(db.get());
  device.GetScene()->SetHostProgress(false);
  device.onSize(QPoint(0, 600), QPoint(800, 0));
  device.InitializeLayout(OdDbObjectId());
  CFxUIImpl ui;
  QLineEdit field;
  // As the program wires a document's device: the input seen before the regeneration is
  // forgotten; between entities the waiting input is looked at.
  device.SetRegenAbortTest([&ui] { ui.ResetPendingInput(); }, [&ui] { return ui.CheckUserInput(true, false, false, true); });

  std::size_t before = device.GetScene()->BuildCount();
  device.Regenerate();
  EXPECT_FALSE(device.WasRegenerationAborted()) << "nobody acted";
  EXPECT_EQ(device.GetScene()->BuildCount() - before, std::size_t(kEntities));

  // A key typed before and one typed during the regeneration: only the second breaks it off.
  QTest::keyClick(&field, Qt::Key_X);
  QCoreApplication::postEvent(&field, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
  before = device.GetScene()->BuildCount();
  device.Regenerate();
  EXPECT_TRUE(device.WasRegenerationAborted());
  EXPECT_LT(device.GetScene()->BuildCount() - before, std::size_t(kEntities));

  // The rest is built with the next picture; the key still reaches its widget.
  const CFxScene::Changes changes = device.TakeChanges();
  EXPECT_TRUE(changes.all);
  EXPECT_EQ(device.GetScene()->BuildCount() - before, std::size_t(kEntities));
  std::size_t drawn = 0;
  for (const CFxScene::Record& r : device.GetScene()->SpaceOf(db->getModelSpaceId())->records)
    drawn += r.IsEmpty() ? 0 : 1;
  EXPECT_EQ(drawn, std::size_t(kEntities)) << "every entity of the drawing has graphics again";
  bool escaped = false;
  class Watcher : public QObject
  {
  public:
    explicit Watcher(bool& seen) : m_seen(seen) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
      if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
        m_seen = true;
      return false;
    }
    bool& m_seen;
  } watcher(escaped);
  field.installEventFilter(&watcher);
  QCoreApplication::processEvents();
  EXPECT_TRUE(escaped);
}

TEST(ManagerItems, AResourceFileIsRegisteredOnceAndAgainAfterTheFilesAreForgotten)
{
  QTemporaryDir dir;
  const QString qrc = dir.filePath(QStringLiteral("icons.qrc"));
  const QString rcc = dir.filePath(QStringLiteral("icons.rcc"));
  WriteAll(dir.filePath(QStringLiteral("a.txt")), "icon");
  WriteAll(qrc, "<RCC><qresource prefix=\"/vxicons\"><file>a.txt</file></qresource></RCC>");
  QProcess make;
  make.start(QStringLiteral("/usr/lib/qt6/libexec/rcc"), { QStringLiteral("-binary"), qrc, QStringLiteral("-o"), rcc });
  ASSERT_TRUE(make.waitForFinished(30000) && make.exitCode() == 0) << make.readAllStandardError().toStdString();

  CFxUIImpl ui;
  ui.RegisterResourceFile(rcc);
  ui.RegisterResourceFile(rcc);
  EXPECT_EQ(ui.GetResourceFiles().size(), 1u);
  EXPECT_TRUE(QFile::exists(QStringLiteral(":/vxicons/a.txt")));
  // A name that is no file (and no custom icon folder) registers nothing.
  ui.RegisterResourceFile(dir.filePath(QStringLiteral("missing.rcc")));
  EXPECT_EQ(ui.GetResourceFiles().size(), 1u);

  ui.UnregisterResourceFiles();
  EXPECT_TRUE(ui.GetResourceFiles().empty());
  EXPECT_FALSE(QFile::exists(QStringLiteral(":/vxicons/a.txt")));
  ui.RegisterResourceFile(rcc);
  EXPECT_TRUE(QFile::exists(QStringLiteral(":/vxicons/a.txt")));
  ui.ClearCustomization();
  EXPECT_FALSE(QFile::exists(QStringLiteral(":/vxicons/a.txt")));
}

TEST(ManagerItems, ItemsReadFromAGroupFileAreMadeAndDeletedThroughTheManager)
{
  CountingUI ui;
  CountingListener listener;
  ui.AddEventHandler(&listener);
  ServicesWith services(ui);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("heard.xml"));
  WriteAll(path, kEveryKindOnce);

  auto group = std::make_unique<CFxUIGroupImpl>();
  group->Load(path);
  ASSERT_EQ(group->GetName(), QStringLiteral("Heard")) << group->GetReport().join(QLatin1Char('\n')).toStdString();
  for (const KindCount& row : kEveryKindOnceCounts) {
    const QString kind = QString::fromLatin1(row.kind);
    EXPECT_EQ(ui.made[kind], row.made) << row.kind;
    EXPECT_EQ(ui.deleted[kind], row.dropped) << row.kind;
  }
  // The listeners hear of what they have events for.
  for (const char* kind : { "definition", "menu item", "tool-bar item" }) {
    EXPECT_EQ(listener.created[QString::fromLatin1(kind)], ui.made[QString::fromLatin1(kind)]) << kind;
    EXPECT_EQ(listener.deleting[QString::fromLatin1(kind)], ui.deleted[QString::fromLatin1(kind)]) << kind;
  }
  // What was dropped is out of the model; the first of two definitions of one id stays.
  ASSERT_NE(group->GetDefinitions().FindById(QStringLiteral("ID_NEW")), nullptr);
  EXPECT_EQ(group->GetDefinitions().FindById(QStringLiteral("ID_NEW"))->GetMacro(), QStringLiteral("^C^C_NEW"));
  EXPECT_EQ(group->GetDefinitions().FindById(QStringLiteral("ID_OLD")), nullptr);
  EXPECT_EQ(group->GetMenus().GetCount(), 1);
  EXPECT_EQ(group->GetMenus().ItemAt(0)->GetItems().GetCount(), 1);
  EXPECT_EQ(group->GetToolbars().GetCount(), 1);
  EXPECT_EQ(group->GetAccelerators().GetCount(), 1);
  EXPECT_EQ(group->GetDoubleClickActions().GetCount(), 1);
  EXPECT_EQ(group->GetMouseButtons(1)->GetCount(), 1);
  EXPECT_EQ(group->GetTabletMenus().GetCount(), 1);
  EXPECT_EQ(group->GetTempOverrideKeys().GetCount(), 1);

  // A group going deletes every item it holds through the manager, definitions after the
  // items that use them, and leaves the menu bar alone while it empties itself.
  group.reset();
  for (const KindCount& row : kEveryKindOnceCounts)
    EXPECT_EQ(ui.deleted[QString::fromLatin1(row.kind)], row.made) << row.kind;
  for (const char* kind : { "definition", "menu item", "tool-bar item" })
    EXPECT_EQ(listener.deleting[QString::fromLatin1(kind)], listener.created[QString::fromLatin1(kind)]) << kind;
  EXPECT_EQ(ui.rebuilds, 0);
  ui.RemoveEventHandler(&listener);
}

TEST(ManagerItems, ChangeRecordsAndForeignFilesMakeTheirItemsThroughTheManager)
{
  CountingUI ui;
  ServicesWith services(ui);
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("heard.xml"));
  WriteAll(path, kEveryKindOnce);

  // The user's group has one more definition, shortcut, double-click action and menu (the file
  // reports its definition read twice, so it does not load cleanly).
  CFxUIGroupImpl base;
  base.Load(path);
  CFxUIGroupImpl user;
  user.Load(path);
  ASSERT_EQ(user.GetMenus().GetCount(), 1);
  CFxUIItemDefinitionImpl* mine = ui.CreateDefinition(QStringLiteral("ID_MINE"));
  ASSERT_TRUE(user.GetDefinitions().Add(mine));
  CFxUIAcceleratorImpl* key = ui.CreateAccelerator(mine, QStringLiteral("MA_9"));
  ASSERT_TRUE(user.GetAccelerators().Add(key));
  CFxUIDoubleClickActionImpl* action = ui.CreateDoubleClickAction(QStringLiteral("CIRCLE"), 0);
  action->SetDefinition(mine);
  ASSERT_TRUE(user.GetDoubleClickActions().Add(action));
  CFxUIMenuItemImpl* menu = ui.CreateMenuItem(CFxUIMenuItemImpl::MainMenu, QString(), QString(), QStringLiteral("ID_MnMine"));
  menu->SetName(QStringLiteral("Mine"));
  ASSERT_TRUE(user.GetMenus().Add(menu));
  const QString overrides = dir.filePath(QStringLiteral("heard.override.xml"));
  QString error;
  ASSERT_TRUE(user.WriteOverrides(base, overrides, error)) << error.toStdString();

  CFxUIGroupImpl applied;
  applied.Load(path);
  const std::map<QString, int> before = ui.made;
  ASSERT_TRUE(applied.ApplyOverrides(overrides, error)) << error.toStdString();
  EXPECT_NE(applied.GetDefinitions().FindById(QStringLiteral("ID_MINE")), nullptr);
  EXPECT_NE(applied.GetAccelerators().FindByUID(QStringLiteral("MA_9")), nullptr);
  EXPECT_NE(applied.GetMenus().FindByUID(QStringLiteral("ID_MnMine")), nullptr) << ReadAll(overrides).toStdString();
  for (const char* kind : { "definition", "accelerator", "double-click action", "menu item" })
    EXPECT_GE(ui.made[QString::fromLatin1(kind)] - before.at(QString::fromLatin1(kind)), 1) << kind;

  // A foreign file: its commands, menus, tool bars, shortcuts and double-click actions.
  QDomDocument foreign;
  ASSERT_TRUE(foreign.setContent(QByteArrayLiteral(
      "<MenuGroup Name=\"F\"><MacroGroup><MenuMacro UID=\"MM_1\"><Macro><Name>One</Name><Command>_ONE</Command>"
      "</Macro></MenuMacro></MacroGroup><MenuRoot>"
      "<PopMenuRoot><PopMenu UID=\"PM_1\"><Alias>POP1</Alias><Name>Menu</Name>"
      "<PopMenuItem UID=\"PMI_1\"><NameRef>One</NameRef><MenuItem><MacroRef MenuMacroID=\"MM_1\"/></MenuItem>"
      "</PopMenuItem></PopMenu></PopMenuRoot>"
      "<AcceleratorRoot><MenuAccelerator UID=\"MA_1\"><Accelerator><KeyCombo accKeys=\"Ctrl\" AccelChar=\"E\"/>"
      "<MenuItem><MacroRef MenuMacroID=\"MM_1\"/></MenuItem></Accelerator></MenuAccelerator></AcceleratorRoot>"
      "<ToolbarRoot><Toolbar UID=\"TB_1\"><Name>Bar</Name><ToolbarButton UID=\"TBB_1\"><Name>One</Name>"
      "<MenuItem><MacroRef MenuMacroID=\"MM_1\"/></MenuItem></ToolbarButton></Toolbar></ToolbarRoot>"
      "<DoubleClickRoot><DoubleClickAction UID=\"DC_1\"><Name>One</Name>"
      "<MenuItem><MacroRef MenuMacroID=\"MM_1\"/></MenuItem></DoubleClickAction></DoubleClickRoot>"
      "</MenuRoot></MenuGroup>")));
  const std::map<QString, int> beforeImport = ui.made;
  {
    CFxUIGroupImpl imported(QStringLiteral("F"), dir.filePath(QStringLiteral("f.cui")));
    ASSERT_TRUE(imported.ImportForeignGroup(foreign.documentElement()));
    EXPECT_EQ(imported.GetMenus().GetCount(), 1);
    EXPECT_EQ(imported.GetToolbars().GetCount(), 1);
    EXPECT_EQ(imported.GetAccelerators().GetCount(), 1);
    EXPECT_EQ(imported.GetDoubleClickActions().GetCount(), 1);
  }
  const struct {
    const char* kind;
    int made;
  } importedRows[] = { { "definition", 1 }, { "menu item", 2 }, { "tool-bar item", 2 }, { "accelerator", 1 },
                       { "double-click action", 1 } };
  for (const auto& row : importedRows) {
    const QString kind = QString::fromLatin1(row.kind);
    EXPECT_EQ(ui.made[kind] - (beforeImport.count(kind) ? beforeImport.at(kind) : 0), row.made) << row.kind;
  }
  // Everything made is deleted through the manager once its group goes.
}

TEST(ManagerItems, CollectionsThatGoDeleteTheirItemsThroughTheManagerButKeepTransientAndUsedDefinitions)
{
  CountingUI ui;
  CountingListener listener;
  ui.AddEventHandler(&listener);
  ServicesWith services(ui);

  // Definitions: two plain ones go; a transient one stays with its maker; one an item still
  // uses stays with the item and belongs to no group any more.
  CFxUIItemDefinitionImpl* transient = ui.CreateTransientDefinition(QStringLiteral("ID_RUN"));
  CFxUIItemDefinitionImpl* used = ui.CreateDefinition(QStringLiteral("ID_USED"));
  CFxUIAcceleratorImpl* user = ui.CreateAccelerator(nullptr, QStringLiteral("MA_1"));
  {
    CFxUIGroupImpl owner;
    auto definitions = std::make_unique<CFxUIItemDefinitionCollectionImpl>(&owner);
    for (const char* id : { "ID_A", "ID_B" })
      ASSERT_TRUE(definitions->Add(ui.CreateDefinition(QString::fromLatin1(id))));
    ASSERT_TRUE(definitions->Add(transient));
    ASSERT_TRUE(definitions->Add(used));
    used->IncreaseUseCount();
    const int before = ui.deleted[QStringLiteral("definition")];
    definitions.reset();
    EXPECT_EQ(ui.deleted[QStringLiteral("definition")] - before, 2);
    EXPECT_EQ(used->GetGroup(), nullptr);
    used->DecreaseUseCount();
  }
  EXPECT_TRUE(ui.DeleteTransientDefinition(transient));
  EXPECT_TRUE(ui.DeleteDefinition(used));
  ui.DeleteAccelerator(user);

  // Accelerators and double-click actions: every one goes through the manager.
  const struct {
    const char* kind;
    std::function<void(CountingUI&)> fillAndDrop;
  } rows[] = {
    { "accelerator",
      [](CountingUI& m) {
        CFxUIAcceleratorsCollectionImpl c;
        for (int i = 0; i < 3; ++i)
          ASSERT_TRUE(c.Add(m.CreateAccelerator(nullptr, QString())));
      } },
    { "double-click action",
      [](CountingUI& m) {
        CFxUIDoubleClickActionsCollectionImpl c;
        for (int i = 0; i < 3; ++i)
          ASSERT_TRUE(c.Add(m.CreateDoubleClickAction(QStringLiteral("LINE"), 0)));
      } },
  };
  for (const auto& row : rows) {
    const QString kind = QString::fromLatin1(row.kind);
    const int before = ui.deleted[kind];
    row.fillAndDrop(ui);
    EXPECT_EQ(ui.deleted[kind] - before, 3) << row.kind;
  }
  EXPECT_EQ(listener.deleting[QStringLiteral("definition")], 4);
  ui.RemoveEventHandler(&listener);
}
