// The right button's context menus: what a click does in each state of the drawing, how a menu
// is gathered from the groups and the modules' extensions, and the object name of a selection.
#include "CFxUIImpl.h"
#include "model/CFxUIGroupImpl.h"
#include "model/CFxUIMenuItemImpl.h"
#include "realisation/CFxContextMenuChoice.h"
#include "realisation/CFxMenuImpl.h"
#include "DrawingCommands.h"
#include "OdEdCommandStack.h"
#include "OdDbDatabase.h"
#include "OdResBuf.h"
#include "OdDbLine.h"
#include "OdDbCircle.h"
#include "OdDbAttribute.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbBlockTable.h"
#include "CFxSelectionSet.h"
#include "RealisationFixture.h"
#include "TestFiles.h"
#include "TestShortVariable.h"
#include "realisation/CFxUIContextImpl.h"
#include <QCoreApplication>
#include <QMenu>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>

namespace {

// A string literal can't be a template argument, so the name lives in an array that can be one.
inline constexpr char16_t kShortcutMenuName[] = u"SHORTCUTMENU";
using ShortcutMenuVariable = TestShortVariable<kShortcutMenuName>;

// One case of the decision table: the fields up to the typed text describe the state at the click,
// the last three what Decide must answer for it.
struct Row
{
  const char* what;
  bool command;
  const char* commandName;
  bool keywords;
  bool selection;
  // A sum of bits, as the rows use it: 1 for the default menu, 2 for the edit menu, 4 for the
  // command menu, 8 for the command menu when the prompt has keywords. So 11 is 8 + 2 + 1.
  int shortcutMenu;
  const char* typed;
  CFxContextMenuChoice::Outcome outcome;
  // The context menu kind to gather; 0 in the rows whose outcome gathers no menu.
  int kind;
  // The text to send. Where something was typed and is sent, a space follows it, so "LI" becomes
  // "LI ".
  const char* text;
};

// Runs Decide over states that differ in few fields at a time, so that a failing row names the
// rule it breaks.
TEST(ContextMenuChoice, EachStateAndShortcutMenuGivesItsMenuOrInput)
{
  using C = CFxContextMenuChoice;
  const int none = 0, def = CFxUIMenuItemImpl::DefaultContext, edit = CFxUIMenuItemImpl::EditContext,
            cmd = CFxUIMenuItemImpl::CommandContext;
  // While idle, typed text goes as typed input; inside a command it goes as a macro. With a
  // command running, 3 holds neither bit 4 nor bit 8 and shows nothing, and 2 shows nothing even
  // with a selection, since the edit bit is not looked at then. PAN takes the click with and
  // without the underscore, whether the variable is 12 or 0.
  const Row rows[] = {
    { "idle, default menu on", false, "", false, false, 11, "", C::Gather, def, "" },
    { "idle, SHORTCUTMENU 0", false, "", false, false, 0, "", C::NotShown, none, "" },
    { "idle, typed text is sent", false, "", false, false, 0, "LI", C::SendTyped, none, "LI " },
    { "idle, typed text wins over the menu", false, "", false, false, 11, "LI", C::SendTyped, none, "LI " },
    { "selection, edit menu on", false, "", false, true, 2, "", C::Gather, edit, "" },
    { "selection, edit menu off", false, "", false, true, 1, "", C::NotShown, none, "" },
    { "command, bit 8 and keywords", true, "LINE", true, false, 8, "", C::Gather, cmd, "" },
    { "command, bit 8, no keywords, empty line", true, "LINE", false, false, 8, "", C::SendTyped, none, "" },
    { "command, bit 8, no keywords, typed text", true, "LINE", false, false, 8, "3,4", C::SendMacro, none, "3,4 " },
    { "command, bit 4 without keywords", true, "LINE", false, false, 4, "", C::Gather, cmd, "" },
    { "command, neither bit", true, "LINE", true, false, 3, "", C::NotShown, none, "" },
    { "command PAN", true, "PAN", true, false, 12, "", C::Consumed, none, "" },
    { "command _PAN", true, "_PAN", false, false, 0, "", C::Consumed, none, "" },
    { "a command's state wins over the selection", true, "ERASE", true, true, 2, "", C::NotShown, none, "" },
  };
  for (const Row& row : rows) {
    // A fresh state for each row keeps values from leaking between cases. The fields for a command
    // asking for its menu and for in-place editing stay at their defaults here and have their own
    // test.
    CFxContextMenuState s;
    s.commandRunning = row.command;
    s.commandName = QString::fromLatin1(row.commandName);
    s.promptHasKeywords = row.keywords;
    s.hasSelection = row.selection;
    s.shortcutMenu = row.shortcutMenu;
    s.commandLineText = QString::fromLatin1(row.typed);
    const C choice = C::Decide(s);
    EXPECT_EQ(choice.outcome, row.outcome) << row.what;
    EXPECT_EQ(choice.kind, row.kind) << row.what;
    EXPECT_EQ(choice.text, QString::fromLatin1(row.text)) << row.what;
  }
}

TEST(ContextMenuChoice, ACommandThatAsksForItsMenuGetsItAndAnEditorTakesTheClick)
{
  CFxContextMenuState s;
  s.commandRunning = true;
  s.commandName = QStringLiteral("MYCMD");
  // With 0 a running command would get no menu, so the Gather below can come from nothing but the
  // command's own request.
  s.shortcutMenu = 0;
  s.commandAsksMenu = true;
  EXPECT_EQ(CFxContextMenuChoice::Decide(s).outcome, CFxContextMenuChoice::Gather);
  // The request for the menu is still set, which shows that in-place editing is looked at before
  // it.
  s.inPlaceEditing = true;
  EXPECT_EQ(CFxContextMenuChoice::Decide(s).outcome, CFxContextMenuChoice::Consumed);
}

// A group with one context menu of a kind holding entries named by the texts.
std::unique_ptr<CFxUIGroupImpl> GroupWithMenu(const QString& name, int kind, const QString& objectClass,
                                              const QStringList& entries)
{
  // The returned group has one definition, "ID_" plus the group's name, shared by its entries. Its
  // use count therefore equals the number of texts that are not empty, which the tests on use
  // counts build on.
  auto group = std::make_unique<CFxUIGroupImpl>(name, QString());
  group->SetId(name.toUpper());
  auto* definition = new CFxUIItemDefinitionImpl(QStringLiteral("ID_") + name);
  group->GetDefinitions().Add(definition);
  auto* menu = new CFxUIMenuItemImpl(kind, objectClass);
  menu->SetGroup(group.get());
  for (const QString& text : entries) {
    auto* entry = new CFxUIMenuItemImpl();
    entry->SetGroup(group.get());
    // An empty text stands for a separator. It gets no definition and so adds no use.
    if (text.isEmpty()) {
      entry->MakeSeparator();
    } else {
      entry->SetName(text);
      entry->SetDefinition(definition);
    }
    menu->GetItems().Add(entry);
  }
  group->GetContextMenus().Add(menu);
  return group;
}

// Lists the entries in menu order with "-" for a separator, so an expected menu can be written as
// a plain list of strings.
QStringList Names(const CFxUIMenuItemImpl* menu)
{
  QStringList out;
  for (int i = 0; i < menu->GetItems().GetCount(); ++i) {
    const CFxUIMenuItemImpl* item = menu->GetItems().ItemAt(i);
    out << (item->IsSeparator() ? QStringLiteral("-") : item->GetName());
  }
  return out;
}

// An extension that records what it was asked with and how often it was told that the menu is
// done. With an empty name it answers each query with no item, to stand for a module that has
// nothing to offer.
struct Extension : CFxUIContextMenuExtension
{
  explicit Extension(CFxUIImpl& ui, const QString& name) : ui(ui), name(name) {}
  CFxUIMenuItem* GetContextMenuItem(const CFxString& key, const std::vector<OdDbObjectId>& given) override
  {
    // Recorded before the name is looked at, so a silent extension's queries are counted too.
    keys << key.toQString();
    ids.push_back(given);
    if (name.isEmpty())
      return nullptr;
    // The item is transient and comes from the customisation manager. The gathered menu copies it,
    // so the extension does not hand over the item itself.
    CFxUIMenuItemImpl* item = ui.CreateTransientMenuItem(0, QString(), QString(), QString());
    item->SetName(name);
    return item;
  }
  void ContextMenuItemUsed() override { ++used; }
  CFxUIImpl& ui;
  QString name;
  QStringList keys;
  // The selected objects each query was given.
  std::vector<std::vector<OdDbObjectId>> ids;
  int used = 0;
};

TEST(ContextMenuGather, EveryGroupGivesItsFirstMenuOfTheKindAndExtensionsStandBetweenSeparators)
{
  CFxUIImpl ui;
  // The empty text in the middle gives Alpha a separator of its own, which has to arrive in the
  // gathered menu like any entry.
  auto alpha = GroupWithMenu(QStringLiteral("Alpha"), CFxUIMenuItemImpl::DefaultContext, QString(),
                             { QStringLiteral("Repeat"), QString(), QStringLiteral("Undo") });
  auto beta = GroupWithMenu(QStringLiteral("Beta"), CFxUIMenuItemImpl::DefaultContext, QString(), { QStringLiteral("Pan") });
  // Loaded in another order: the groups give their items in the order of their names.
  ASSERT_TRUE(ui.AddGroup(beta));
  ASSERT_TRUE(ui.AddGroup(alpha));
  Extension giving(ui, QStringLiteral("Extra")), silent(ui, QString());
  ui.AddContextMenuExtension(&giving);
  ui.AddContextMenuExtension(&silent);

  // The caller owns the gathered menu, hence the unique_ptr. The empty list at the end says that
  // nothing is selected.
  std::unique_ptr<CFxUIMenuItemImpl> menu(ui.GatherContextMenu(CFxUIMenuItemImpl::DefaultContext, QString(), QString(), {}));
  ASSERT_TRUE(menu);
  EXPECT_TRUE(menu->IsTransient());
  // Alpha gives Repeat, its separator and Undo, then Beta gives Pan. The one extension item
  // follows between two added separators; the silent extension adds neither an entry nor a
  // separator, which makes seven in all.
  EXPECT_EQ(Names(menu.get()), (QStringList{ "Repeat", "-", "Undo", "Pan", "-", "Extra", "-" }));
  // Every extension asked is told that the menu is done with it.
  EXPECT_EQ(giving.used, 1);
  EXPECT_EQ(silent.used, 1);
  // The copies run the definitions of their groups.
  EXPECT_EQ(menu->GetItems().ItemAt(0)->GetDefinition()->GetId(), QStringLiteral("ID_Alpha"));

  // No group has an edit menu and no extension is registered for objects: nothing.
  EXPECT_EQ(ui.GatherContextMenu(CFxUIMenuItemImpl::EditContext, QString(), QString(), {}), nullptr);
}

// A gathered menu owns the copies it shows: when it goes (the shown menu deletes it), every use
// of a definition it made goes too. An extension's item stays the extension's, which may free it
// as soon as it hears that the menu is done with it.
TEST(ContextMenuGather, AGatheredMenuTakesItsUsesAlongAndLeavesExtensionItemsToTheirOwners)
{
  CFxUIImpl ui;
  auto alpha = GroupWithMenu(QStringLiteral("Alpha"), CFxUIMenuItemImpl::DefaultContext, QString(),
                             { QStringLiteral("Repeat"), QString(), QStringLiteral("Undo") });
  // The pointer is fetched while alpha still surely holds the group, because it is read again
  // after AddGroup has been given that unique_ptr.
  CFxUIItemDefinitionImpl* definition = alpha->GetDefinitions().FindById(QStringLiteral("ID_Alpha"));
  ASSERT_TRUE(ui.AddGroup(alpha));
  // One use each for Repeat and Undo; the separator has none.
  ASSERT_EQ(definition->GetUseCount(), 2);

  // Deletes its item as soon as it is told that the menu is done with it, the earliest moment an
  // extension may. Had the gathered menu taken the item itself, its entry would dangle from then
  // on.
  struct Freeing : CFxUIContextMenuExtension
  {
    CFxUIImpl* ui = nullptr;
    CFxUIMenuItemImpl* item = nullptr;
    CFxUIMenuItem* GetContextMenuItem(const CFxString&, const std::vector<OdDbObjectId>&) override
    {
      // Kept in the member so that the later call can check and delete the same item.
      item = ui->CreateTransientMenuItem(0, QString(), QString(), QString());
      item->SetName(QStringLiteral("Extra"));
      return item;
    }
    void ContextMenuItemUsed() override
    {
      EXPECT_EQ(item->GetParent(), nullptr) << "the menu took a copy, not the item";
      ui->DeleteMenuItem(item);
      item = nullptr;
    }
  } freeing;
  freeing.ui = &ui;
  ui.AddContextMenuExtension(&freeing);

  // Three rounds, so that a use left behind by one menu would show up in the counts of the next.
  for (int click = 0; click < 3; ++click) {
    CFxUIMenuItemImpl* menu = ui.GatherContextMenu(CFxUIMenuItemImpl::DefaultContext, QString(), QString(), {});
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(Names(menu), (QStringList{ "Repeat", "-", "Undo", "-", "Extra", "-" }));
    // Two uses of the group's own entries and two of the copies. The extension's item was made
    // without a definition and adds none.
    EXPECT_EQ(definition->GetUseCount(), 4);
    delete menu;   // as the shown menu does when it closes
    EXPECT_EQ(definition->GetUseCount(), 2) << "click " << click;
  }
}

// An extension that another one takes out while the menu is gathered is not asked any more (its
// module may have freed it), and a null one registered for a class or command is passed over.
TEST(ContextMenuGather, ExtensionsTakenOutMeanwhileOrNullAreNotAsked)
{
  CFxUIImpl ui;
  // Takes the other extension out from inside the query, so the list of extensions changes while
  // the menu is being gathered from it.
  struct Ousting : Extension
  {
    using Extension::Extension;
    CFxUIContextMenuExtension* other = nullptr;
    CFxUIMenuItem* GetContextMenuItem(const CFxString& key, const std::vector<OdDbObjectId>& ids) override
    {
      ui.RemoveContextMenuExtension(other);
      // Answers as usual after the removal, so the menu still gets an entry from the extension
      // that was asked.
      return Extension::GetContextMenuItem(key, ids);
    }
  };
  Ousting one(ui, QStringLiteral("One")), two(ui, QStringLiteral("Two"));
  // Each one removes the other, so the result does not depend on which is asked first.
  one.other = &two;
  two.other = &one;
  ui.AddContextMenuExtension(&one);
  ui.AddContextMenuExtension(&two);
  std::unique_ptr<CFxUIMenuItemImpl> menu(ui.GatherContextMenu(CFxUIMenuItemImpl::DefaultContext, QString(), QString(), {}));
  ASSERT_TRUE(menu);
  // Whichever is asked first takes the other out: one entry, one extension told.
  EXPECT_EQ(menu->GetItems().GetCount(), 3);
  // The keys record the queries: one in total means the removed extension was never called. The
  // three menu items are its entry and the separators on either side.
  EXPECT_EQ(one.keys.size() + two.keys.size(), 1);
  EXPECT_EQ(one.used + two.used, 1);

  // Nothing else is registered for LINE and no group is loaded, so passing over the null pointers
  // leaves nothing to show. The result must then be null, not a menu made of separators.
  ui.AddObjectContextMenuExtension(CFxString(QStringLiteral("LINE")), nullptr);
  ui.AddCommandContextMenuExtension(CFxString(QStringLiteral("LINE")), nullptr);
  EXPECT_EQ(ui.GatherContextMenu(CFxUIMenuItemImpl::ObjectContext, QStringLiteral("LINE"), QString(), {}), nullptr);
  EXPECT_EQ(ui.GatherContextMenu(CFxUIMenuItemImpl::CommandContext, QString(), QStringLiteral("LINE"), {}), nullptr);
}

TEST(ContextMenuGather, ObjectMenusAreFoundByNameWithoutCaseAndCommandExtensionsByTheCommand)
{
  CFxUIImpl ui;
  // The group spells the class "Line" while the search below asks for "LINE", so a match proves
  // that letter case is ignored.
  auto group = GroupWithMenu(QStringLiteral("Alpha"), CFxUIMenuItemImpl::ObjectContext, QStringLiteral("Line"),
                             { QStringLiteral("Lengthen") });
  ASSERT_TRUE(ui.AddGroup(group));
  std::unique_ptr<CFxUIMenuItemImpl> lines(ui.GatherContextMenu(CFxUIMenuItemImpl::ObjectContext, QStringLiteral("LINE"), QString(), {}));
  ASSERT_TRUE(lines);
  EXPECT_EQ(Names(lines.get()), QStringList{ "Lengthen" });
  EXPECT_EQ(ui.GatherContextMenu(CFxUIMenuItemImpl::ObjectContext, QString(), QString(), {}), nullptr)
      << "an empty object name finds no object menu";
  EXPECT_EQ(ui.GatherContextMenu(CFxUIMenuItemImpl::ObjectContext, QStringLiteral("CIRCLE"), QString(), {}), nullptr);

  // Registered under "line", found for the running command "Line": keys are kept upper-cased
  // and looked up the same way.
  Extension command(ui, QStringLiteral("Close"));
  ui.AddCommandContextMenuExtension(CFxString(QStringLiteral("line")), &command);
  std::unique_ptr<CFxUIMenuItemImpl> menu(ui.GatherContextMenu(CFxUIMenuItemImpl::CommandContext, QString(), QStringLiteral("Line"), {}));
  ASSERT_TRUE(menu);
  // No group has a command menu, so the menu holds the extension's entry and its two separators
  // alone.
  EXPECT_EQ(Names(menu.get()), (QStringList{ "-", "Close", "-" }));

  Extension objects(ui, QStringLiteral("Object entry"));
  ui.AddObjectContextMenuExtension(CFxString(QStringLiteral("circle")), &objects);
  // An edit menu asked for with an object name also asks the extensions registered for that
  // object. No group has an edit menu here, so the menu exists because of the extension.
  std::unique_ptr<CFxUIMenuItemImpl> edit(ui.GatherContextMenu(CFxUIMenuItemImpl::EditContext, QStringLiteral("CIRCLE"), QString(), {}));
  ASSERT_TRUE(edit);
  // The extension hears the upper-cased key, not the "circle" it was registered under.
  EXPECT_EQ(objects.keys, QStringList{ "CIRCLE" });
}

}  // namespace

namespace {

// Does for a shown Qt menu what Names does for the customisation's own items.
QStringList Texts(const QMenu* menu)
{
  QStringList out;
  for (const QAction* action : menu->actions())
    out << (action->isSeparator() ? QStringLiteral("-") : action->text());
  return out;
}

// A group whose plain mouse collection (or the one of the modifier set) assigns button 2 to a
// definition of the macro.
std::unique_ptr<CFxUIGroupImpl> GroupWithButton(const QString& name, const QString& macro, int modifiers = 0)
{
  // Gives the group a single definition and a single button, so the macro that gets sent tells
  // which group answered a press.
  auto group = std::make_unique<CFxUIGroupImpl>(name, QString());
  group->SetId(name.toUpper());
  auto* definition = new CFxUIItemDefinitionImpl(QStringLiteral("ID_") + name);
  definition->SetMacro(macro);
  group->GetDefinitions().Add(definition);
  auto* button = new CFxUIButtonImpl(2);
  button->SetGroup(group.get());
  button->SetDefinition(definition);
  // The modifier value picks the collection: the tests below use 0 for a plain press, 1 with Shift
  // and 2 with Ctrl.
  group->GetMouseButtons(modifiers)->Add(button);
  return group;
}

}  // namespace

TEST_F(RealisationTest, ARightClickShowsTheShippedMenuOfTheStateOrSendsTheTypedText)
{
  LoadShipped();
  m_documents->Open();
  ASSERT_TRUE(m_ui->ShowCommandContextMenu());
  QMenu* menu = m_ui->GetShownContextMenu();
  ASSERT_TRUE(menu);
  // Undo, Redo and Pan are not registered here: the default menu offers Zoom of its entries.
  EXPECT_TRUE(Texts(menu).contains(QStringLiteral("&Zoom"))) << Texts(menu).join(QLatin1Char('|')).toStdString();
  // Closed before the next click so that the second half starts without an open menu.
  menu->close();

  m_frame->typed = QStringLiteral("LI");
  // Compared with the count after the click, this shows that exactly one text was sent, whatever
  // was sent while loading and opening.
  const int before = int(m_services.sent.size());
  EXPECT_TRUE(m_ui->ShowCommandContextMenu());
  ASSERT_EQ(int(m_services.sent.size()), before + 1);
  EXPECT_EQ(m_services.sent.back(), QStringLiteral("LI "));
  // The text must be marked as typed input, which matches the SendTyped outcome of the decision
  // table for an idle drawing.
  EXPECT_TRUE(m_services.sentTyped.back());
}

// A right click on selected objects gathers the edit menu and the object menu of their class;
// the extensions asked are given the ids of the selection, so that their entries can act on
// it. Without a selection the default menu's extensions are given none.
TEST_F(RealisationTest, ARightClickOnSelectedObjectsHandsTheirIdsToTheExtensions)
{
  LoadShipped();
  m_documents->Open();
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->initialize(OdDb::kMetric);
  OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
  OdDbLinePtr one = OdDbLine::createObject(), two = OdDbLine::createObject();
  // The ids come from adding the lines to model space and are kept in selection order, because the
  // extension must receive the same list in the same order.
  const std::vector<OdDbObjectId> lines{ model->appendOdDbEntity(one.get()), model->appendOdDbEntity(two.get()) };
  CFxSelectionSet selection;
  selection.SetIdArray(lines);
  auto* document = static_cast<TestDocument*>(m_documents->GetActiveDocument());
  // The document holds a plain pointer to a selection on this function's stack, so it is set back
  // to null at the end.
  document->selection = &selection;
  // One extension is registered for lines and one for the default menu, so each click shows which
  // kind is asked: with a selection the first, without one the second.
  Extension forLines(*m_ui, QStringLiteral("Measure")), everywhere(*m_ui, QStringLiteral("Everywhere"));
  m_ui->AddObjectContextMenuExtension(CFxString(QStringLiteral("line")), &forLines);
  m_ui->AddContextMenuExtension(&everywhere);

  ASSERT_TRUE(m_ui->ShowCommandContextMenu());
  ASSERT_TRUE(m_ui->GetShownContextMenu());
  m_ui->GetShownContextMenu()->close();
  EXPECT_EQ(forLines.keys, QStringList{ "LINE" });
  ASSERT_EQ(forLines.ids.size(), 1u);
  EXPECT_EQ(forLines.ids.front(), lines);
  EXPECT_TRUE(everywhere.ids.empty()) << "the general extensions serve the default menu only";

  // The same document without a selection now leads to the default menu. The line extension's
  // single recorded query below shows that it was not asked a second time.
  selection.Clear();
  ASSERT_TRUE(m_ui->ShowCommandContextMenu());
  m_ui->GetShownContextMenu()->close();
  ASSERT_EQ(everywhere.ids.size(), 1u);
  EXPECT_TRUE(everywhere.ids.front().empty());
  EXPECT_EQ(forLines.ids.size(), 1u);
  // Both extensions are locals while the manager belongs to the fixture, so they are unregistered
  // before they go out of scope.
  m_ui->RemoveContextMenuExtension(&everywhere);
  m_ui->RemoveObjectContextMenuExtension(CFxString(QStringLiteral("line")), &forLines);
  document->selection = nullptr;
}

// A context menu still open when the customisation is read again lets its copies go first:
// they count uses of definitions that go with the groups. It closes and shows nothing more.
TEST_F(RealisationTest, AContextMenuOpenDuringAReloadLetsItsCopiesGoBeforeTheGroups)
{
  LoadShipped();
  m_documents->Open();
  ASSERT_TRUE(m_ui->ShowCommandContextMenu());
  // The cast gives access to the menu item behind the shown menu, whose release is what is
  // checked. The pointer is good until the deferred deletion below runs.
  auto* shown = qobject_cast<CFxMenuImpl*>(m_ui->GetShownContextMenu());
  ASSERT_TRUE(shown);
  ASSERT_TRUE(shown->GetMenuItem());
  // Reads the customisation again while the menu is open, which replaces the groups whose
  // definitions the menu's copies use.
  m_ui->ApplyCustomization(true);
  ASSERT_TRUE(m_ui->GetShownContextMenu()) << "it goes once control is back in the event loop";
  EXPECT_EQ(shown->GetMenuItem(), nullptr);
  EXPECT_FALSE(shown->isVisible());
  // Filling a menu that has lost its item must give no actions rather than reach for the released
  // copies.
  shown->Fill();
  EXPECT_TRUE(shown->actions().isEmpty());
  // No event loop runs here, so pending deferred deletions are carried out by hand. Afterwards the
  // manager must report no menu, and the pointer taken above must not be used again.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(m_ui->GetShownContextMenu());
}

TEST_F(RealisationTest, AButtonRunsInTheFirstGroupByNameAndAnObsoleteOneStopsTheSearch)
{
  LoadShipped();
  m_documents->Open();
  // Beta is added before Alpha and both assign button 2, so the order of loading and the order of
  // names would give different macros.
  auto beta = GroupWithButton(QStringLiteral("Beta"), QStringLiteral("^C^C_ZOOM"));
  auto alpha = GroupWithButton(QStringLiteral("Alpha"), QStringLiteral("^C^C_LINE"));
  auto gamma = GroupWithButton(QStringLiteral("Gamma"), QStringLiteral("^C^C_QSAVE"), 2);
  // Taken before the group is handed to AddGroup, because the button is made obsolete further
  // down.
  CFxUIGroupImpl* first = alpha.get();
  ASSERT_TRUE(m_ui->AddGroup(beta));
  ASSERT_TRUE(m_ui->AddGroup(alpha));
  ASSERT_TRUE(m_ui->AddGroup(gamma));

  m_services.sent.clear();
  m_ui->RunMouseButton(2, 0);
  // Alpha's macro alone is sent: the search ends at the first group that has the button and does
  // not go on to Beta.
  EXPECT_EQ(m_services.sent, QStringList{ "^C^C_LINE" });
  m_ui->RunMouseButton(2, 2);
  EXPECT_EQ(m_services.sent.back(), QStringLiteral("^C^C_QSAVE")) << "Ctrl takes the Ctrl collection";

  // Beta still has a usable button 2, so sending nothing shows that the obsolete button ends the
  // search instead of being skipped.
  first->GetMouseButtons(0)->GetAt(0)->SetObsolete(true);
  m_services.sent.clear();
  m_ui->RunMouseButton(2, 0);
  EXPECT_TRUE(m_services.sent.isEmpty()) << "an obsolete button ends the search";
  // Both presses must pass without effect: one finds no button in its collection, the other names
  // a modifier set that does not exist.
  m_ui->RunMouseButton(3, 1);
  m_ui->RunMouseButton(2, 7);
  EXPECT_TRUE(m_services.sent.isEmpty()) << "no group assigns Shift+3; no modifier set 7";
  m_ui->RunMouseButton(2, 1);
  EXPECT_EQ(m_services.sent, QStringList{ "$P0=SNAP $p0=*" }) << "the shipped Shift+right opens the object-snap menu";
}

// Without a command or a selection a plain press is the button's only while SHORTCUTMENU keeps
// the default menu off (bit 1); otherwise it is Enter for what was typed. A press with a
// modifier always belongs to its button.
TEST_F(RealisationTest, APlainButtonPressIsEnterWhereShortcutMenuLeavesTheMenuOn)
{
  LoadShipped();
  m_documents->Open();
  auto alpha = GroupWithButton(QStringLiteral("Alpha"), QStringLiteral("^C^C_LINE"));
  auto shifted = GroupWithButton(QStringLiteral("Beta"), QStringLiteral("^C^C_ZOOM"), 1);
  ASSERT_TRUE(m_ui->AddGroup(alpha));
  ASSERT_TRUE(m_ui->AddGroup(shifted));
  // Typed text goes as typed input: a ";" or "\\" in it stays itself, never a macro's Enter.
  m_frame->typed = QStringLiteral("12;\\");
  ShortcutMenuVariable shortcutMenu;
  // With a plain press, 0 and 2 send the typed text followed by a space, while 1 sends Alpha's
  // macro. In the last case modifier 1 picks Beta's button even though the variable is 0 and text
  // is waiting.
  const struct { short shortcutMenu; int modifiers; const char* sent; bool typed; } cases[] = {
    { 0, 0, "12;\\ ", true }, { 1, 0, "^C^C_LINE", false }, { 2, 0, "12;\\ ", true }, { 0, 1, "^C^C_ZOOM", false },
  };
  for (const auto& c : cases) {
    // The value is static, so each case sets it before pressing and none depends on what the case
    // before left there.
    ShortcutMenuVariable::value = c.shortcutMenu;
    m_services.sent.clear();
    m_services.sentTyped.clear();
    m_ui->RunMouseButton(2, c.modifiers);
    EXPECT_EQ(m_services.sent, QStringList{ QString::fromLatin1(c.sent) })
        << "SHORTCUTMENU " << c.shortcutMenu << ", modifiers " << c.modifiers;
    // Counts the sends marked as typed: one where the text went out, none where a macro did.
    EXPECT_EQ(std::count(m_services.sentTyped.begin(), m_services.sentTyped.end(), true), c.typed ? 1 : 0)
        << "SHORTCUTMENU " << c.shortcutMenu << ": sent as typed input";
  }
}

// Loads a group with regular, obsolete, duplicate and broken bindings, checks what is kept, then
// takes a button out, saves and reads the result back.
TEST(GroupFileBindings, ButtonsAndDoubleClickActionsSurviveAWriteAndGiveBackTheirUses)
{
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("g.xml"));
  // The definitions stand last in the file, after the actions and clicks that refer to them, so
  // references have to resolve whatever the order of the sections.
  WriteAll(path, R"(<ui><group name="G" id="G">
    <double_click_actions>
      <action uid="DCA_1" name="Lines" class="LINE" definition_ref="ID_A"/>
      <action uid="DCA_2" name="Old" class="CIRCLE" definition_ref="ID_A" obsolete="TRUE"/>
    </double_click_actions>
    <mouse_clicks>
      <click UID="MB_1" name="Enter" definition_ref="ID_A" button_num="2"/>
      <click name="Second" definition_ref="ID_A" button_num="2"/>
      <click UID="MB_3" name="Broken" definition_ref="ID_MISSING" button_num="x"/>
    </mouse_clicks>
    <tablet_ctrl_clicks><click UID="MB_9" name="T" definition_ref="ID_A" button_num="5"/></tablet_ctrl_clicks>
    <definitions><definition id="ID_A" name="A" command="^C^C_LINE"/></definitions>
  </group></ui>)");
  CFxUIGroupImpl group;
  // False means that something was reported, not that nothing was loaded: the checks below read
  // the bindings of the same group.
  EXPECT_FALSE(group.Load(path)) << "the missing definition is reported";
  EXPECT_TRUE(group.GetReport().join(QLatin1Char(' ')).contains(QStringLiteral("ID_MISSING")));
  CFxUIButtonsCollectionImpl& plain = *group.GetMouseButtons(0);
  // The click with the missing definition and the bad number is kept as a button, with no
  // definition and number 0.
  ASSERT_EQ(plain.GetCount(), 3);
  EXPECT_EQ(plain.FindByNumber(2)->GetName(), QStringLiteral("Enter")) << "the first of two with one number";
  EXPECT_FALSE(plain.GetAt(1)->GetUID().isEmpty()) << "a click without a UID is given one";
  EXPECT_EQ(plain.GetAt(2)->GetButtonNumber(), 0) << "a number that is none reads as 0";
  EXPECT_EQ(plain.GetAt(2)->GetDefinition(), nullptr);
  // Index 2 is the Ctrl collection for tablet buttons as well, filled from the tablet_ctrl_clicks
  // section.
  EXPECT_EQ(group.GetTabletButtons(2)->GetCount(), 1);
  CFxUIDoubleClickActionsCollectionImpl& actions = group.GetDoubleClickActions();
  EXPECT_EQ(actions.GetCount(), 1) << "the obsolete action is dropped";
  EXPECT_TRUE(actions.FindByClass(QStringLiteral("LINE")));
  EXPECT_FALSE(actions.FindByClass(QStringLiteral("Line"))) << "classes compare with case";
  EXPECT_FALSE(actions.FindByClass(QString()));

  CFxUIItemDefinitionImpl* a = group.GetDefinitions().FindById(QStringLiteral("ID_A"));
  // Only the difference matters here, since other buttons and the double-click action use the same
  // definition.
  const int uses = a->GetUseCount();
  CFxUIButtonImpl* taken = plain.GetAt(0);
  // Remove takes the button out of the collection without deleting it; from then on it is the
  // caller's, hence the delete below.
  ASSERT_TRUE(plain.Remove(taken));
  EXPECT_EQ(a->GetUseCount(), uses - 1) << "a button taken out gives its use back";
  delete taken;

  QString error;
  const QString again = dir.filePath(QStringLiteral("again.xml"));
  ASSERT_TRUE(group.Save(again, error)) << error.toStdString();
  CFxUIGroupImpl reread;
  reread.Load(again);
  // Enter was taken out before saving, so Second moves to the front and the button numbered 0
  // follows it.
  EXPECT_EQ(reread.GetMouseButtons(0)->GetCount(), 2);
  EXPECT_EQ(reread.GetMouseButtons(0)->GetAt(0)->GetName(), QStringLiteral("Second"));
  EXPECT_EQ(reread.GetTabletButtons(2)->GetAt(0)->GetButtonNumber(), 5);
  EXPECT_EQ(reread.GetDoubleClickActions().GetAt(0)->GetClass(), QStringLiteral("LINE"));
  EXPECT_EQ(reread.GetDoubleClickActions().GetAt(0)->GetDefinition()->GetId(), QStringLiteral("ID_A"));
}

// Gathers the definitions behind each shipped binding of both languages first and looks up their
// commands afterwards, so that one loop judges menus, buttons and double-click actions alike.
TEST_F(RealisationTest, EveryShippedContextMenuButtonAndDoubleClickRunsACommandThatExists)
{
  DrawingCommands::addTo(odedRegCmds());
  // The command stack is global. The guard takes the commands out again even when a failed ASSERT
  // leaves the function early.
  const auto unregister = qScopeGuard([] { DrawingCommands::removeFrom(odedRegCmds()); });
  for (const QString language : { QStringLiteral("english"), QStringLiteral("german") }) {
    SCOPED_TRACE(language.toStdString());
    CFxUIGroupImpl group;
    ASSERT_TRUE(group.Load(Defaults(QStringLiteral("UI/%1/main.xml").arg(language))))
        << group.GetReport().join(QLatin1Char('\n')).toStdString();
    QList<const CFxUIItemDefinitionImpl*> used;
    QList<int> kinds;
    const CFxUIMenuItemCollectionImpl& menus = group.GetContextMenus();
    for (int i = 0; i < menus.GetCount(); ++i) {
      kinds << menus.ItemAt(i)->GetType();
      for (int j = 0; j < menus.ItemAt(i)->GetItems().GetCount(); ++j)
        if (const CFxUIMenuItemImpl* item = menus.ItemAt(i)->GetItems().ItemAt(j); !item->IsSeparator())
          used << item->GetDefinition();
    }
    for (int kind : { CFxUIMenuItemImpl::DefaultContext, CFxUIMenuItemImpl::EditContext, CFxUIMenuItemImpl::CommandContext,
                      CFxUIMenuItemImpl::ObjectContext })
      EXPECT_TRUE(kinds.contains(kind)) << "no context menu of kind " << kind;
    // The four collections are plain, Shift, Ctrl and the remaining modifier set, 3.
    for (int modifiers = 0; modifiers < 4; ++modifiers)
      for (int j = 0; j < group.GetMouseButtons(modifiers)->GetCount(); ++j)
        used << group.GetMouseButtons(modifiers)->GetAt(j)->GetDefinition();
    // Without this the loop below would pass on a file that lost all its double-click actions.
    ASSERT_GT(group.GetDoubleClickActions().GetCount(), 0);
    for (int j = 0; j < group.GetDoubleClickActions().GetCount(); ++j)
      used << group.GetDoubleClickActions().GetAt(j)->GetDefinition();
    for (const CFxUIItemDefinitionImpl* definition : used) {
      // Fatal, because the next statement reads the definition's id. A null here means that a
      // binding refers to a definition the file lacks.
      ASSERT_TRUE(definition);
      // The repeat entry carries the drawing's last command when it shows.
      if (definition->GetId() == QLatin1String("ID_REPEAT"))
        continue;
      EXPECT_TRUE(CFxUIContextImpl::CommandExists(definition->GetMacro()))
          << definition->GetId().toStdString() << ": " << definition->GetMacro().toStdString();
    }
  }
}

namespace {

// A collection of plain buttons (number, name) of a group that has the definition ID_A.
void Fill(CFxUIGroupImpl& group, std::initializer_list<std::pair<int, const char*>> buttons)
{
  // The definition is added once, so the function can run more than once on a group, and with an
  // empty list it just supplies ID_A.
  if (!group.GetDefinitions().FindById(QStringLiteral("ID_A")))
    group.GetDefinitions().Add(new CFxUIItemDefinitionImpl(QStringLiteral("ID_A")));
  for (const auto& [number, name] : buttons) {
    auto* b = new CFxUIButtonImpl(number);
    b->SetGroup(&group);
    b->SetName(QString::fromLatin1(name));
    // Each button takes one use of the shared definition, which lets the override tests count what
    // was added and removed.
    b->SetDefinition(group.GetDefinitions().FindById(QStringLiteral("ID_A")));
    group.GetMouseClicks().Add(b);
  }
}

// Writes each record as its tag, its attributes and the tag of its first child, so a section can
// be compared as a list. A changed record for button 2 reads "changed button_number=2
// name=Return"; an added one without attributes reads "added  +click", with two spaces because the
// attribute part between them is empty.
QStringList Records(const QDomElement& section)
{
  QStringList out;
  for (QDomElement r = section.firstChildElement(); !r.isNull(); r = r.nextSiblingElement()) {
    QString text = r.tagName();
    const QDomNamedNodeMap attributes = r.attributes();
    QStringList pairs;
    for (int i = 0; i < attributes.count(); ++i)
      pairs << attributes.item(i).nodeName() + QLatin1Char('=') + attributes.item(i).nodeValue();
    // The attribute map promises no order, so the pairs are sorted to make the text predictable.
    pairs.sort();
    out << text + QLatin1Char(' ') + pairs.join(QLatin1Char(' ')) + (r.firstChildElement().isNull() ? QString() : QStringLiteral(" +") + r.firstChildElement().tagName());
  }
  return out;
}

}  // namespace

TEST(ButtonOverrides, ButtonsAreMatchedByNumberAndTheRecordsApplyOntoTheBase)
{
  CFxUIGroupImpl base, user;
  Fill(base, { { 2, "Enter" }, { 3, "Pan" } });
  Fill(user, { { 2, "Return" }, { 4, "Snap" } });
  QDomDocument doc;
  QDomElement section = doc.createElement(QStringLiteral("mouse_clicks"));
  doc.appendChild(section);
  // Number 2 is in both groups with another name, so it is changed; 4 is in the user's group
  // alone, so it is added; 3 is in the base alone, so it is removed.
  ASSERT_TRUE(user.GetMouseClicks().WriteOverrides(section, base.GetMouseClicks()));
  EXPECT_EQ(Records(section), (QStringList{ "changed button_number=2 name=Return", "added  +click", "removed button_number=3" }));

  // Applied onto a new default group that has a button of its own: that one stays.
  CFxUIGroupImpl fresh;
  Fill(fresh, { { 2, "Enter" }, { 3, "Pan" }, { 5, "New in this version" } });
  // Three buttons use the definition before the records are applied. One is removed and one added,
  // so 3 - 1 + 1 gives three again.
  const int uses = fresh.GetDefinitions().FindById(QStringLiteral("ID_A"))->GetUseCount();
  fresh.GetMouseClicks().ApplyOverrides(section);
  QStringList now;
  for (int i = 0; i < fresh.GetMouseClicks().GetCount(); ++i)
    now << QStringLiteral("%1 %2").arg(fresh.GetMouseClicks().GetAt(i)->GetButtonNumber()).arg(fresh.GetMouseClicks().GetAt(i)->GetName());
  // Button 2 keeps its place under the new name, 3 is gone, 5 is untouched because no record names
  // it, and the added 4 goes last.
  EXPECT_EQ(now, (QStringList{ "2 Return", "5 New in this version", "4 Snap" }));
  EXPECT_EQ(fresh.GetDefinitions().FindById(QStringLiteral("ID_A"))->GetUseCount(), uses)
      << "the removed button gave its use back and the added one took one";

  QDomElement empty = doc.createElement(QStringLiteral("same"));
  // The collection is compared with itself. The call still succeeds, so its result does not tell
  // whether there were any differences.
  ASSERT_TRUE(base.GetMouseClicks().WriteOverrides(empty, base.GetMouseClicks()));
  EXPECT_TRUE(empty.firstChildElement().isNull()) << "an unchanged collection writes no records";
}

TEST(ButtonOverrides, AForeignButtonGroupNumbersItsItemsFromTwoAndSkipsUnknownMacros)
{
  CFxUIGroupImpl group;
  // No buttons are wanted here, just the definition that two of the items refer to.
  Fill(group, {});
  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(QByteArrayLiteral(
      "<ButtonGroup><Alias>AUX1</Alias>"
      "<ButtonItem><MenuItem><MacroRef MenuMacroID=\"ID_A\"/></MenuItem></ButtonItem>"
      "<ButtonItem><MenuItem><MacroRef MenuMacroID=\"ID_NONE\"/></MenuItem></ButtonItem>"
      "<ButtonItem><MenuItem><MacroRef MenuMacroID=\"ID_A\"/></MenuItem></ButtonItem></ButtonGroup>")));
  CFxUIButtonsCollectionImpl& plain = group.GetMouseClicks();
  // The middle item refers to a macro the group does not have. It is left out and uses up no
  // number, so the third item becomes button 3 rather than 4.
  EXPECT_TRUE(plain.ImportForeign(doc.documentElement(), &group));
  ASSERT_EQ(plain.GetCount(), 2);
  EXPECT_EQ(plain.GetAt(0)->GetButtonNumber(), 2);
  EXPECT_EQ(plain.GetAt(1)->GetButtonNumber(), 3);
  EXPECT_EQ(plain.GetAliases(), QStringList{ "AUX1" });
}

TEST(DoubleClickOverrides, ChangingOnlyTheClassWritesOneRecordAndAddedActionsKeepTheirIds)
{
  CFxUIGroupImpl base, user;
  // Both groups start with the same action under the same identifier, so the one difference
  // between them is what is changed below.
  for (CFxUIGroupImpl* g : { &base, &user }) {
    g->GetDefinitions().Add(new CFxUIItemDefinitionImpl(QStringLiteral("ID_A")));
    auto* a = new CFxUIDoubleClickActionImpl(QStringLiteral("LINE"));
    a->SetUID(QStringLiteral("DCA_1"));
    a->SetGroup(g);
    a->SetDefinition(g->GetDefinitions().FindById(QStringLiteral("ID_A")));
    g->GetDoubleClickActions().Add(a);
  }
  // The identifier stays the same, so the class change is written as a change of this action and
  // not as one removed and another added.
  user.GetDoubleClickActions().GetAt(0)->SetClass(QStringLiteral("ARC"));
  auto* extra = new CFxUIDoubleClickActionImpl(QStringLiteral("CIRCLE"));
  extra->SetUID(QStringLiteral("DCA_9"));
  user.GetDoubleClickActions().Add(extra);
  QDomDocument doc;
  QDomElement section = doc.createElement(QStringLiteral("double_click_actions"));
  doc.appendChild(section);
  user.GetDoubleClickActions().WriteOverrides(section, base.GetDoubleClickActions());
  EXPECT_EQ(Records(section), (QStringList{ "changed class=ARC id=DCA_1", "added  +action" }));
  // Applied to the very group the records were compared with, so the base must end up with the
  // user's two actions.
  base.GetDoubleClickActions().ApplyOverrides(section);
  ASSERT_EQ(base.GetDoubleClickActions().GetCount(), 2);
  EXPECT_EQ(base.GetDoubleClickActions().GetAt(0)->GetClass(), QStringLiteral("ARC"));
  EXPECT_EQ(base.GetDoubleClickActions().GetAt(1)->GetUID(), QStringLiteral("DCA_9"));
}

TEST(TabletMenus, GridsChangeShapeWithinTheirLimitAndGiveBackTheirUses)
{
  CFxUIGroupImpl group;
  auto* a = new CFxUIItemDefinitionImpl(QStringLiteral("ID_A"));
  group.GetDefinitions().Add(a);
  CFxUITabletMenuImpl menu;
  // The columns are set while the grid has no rows yet, so a shape may be built in either order of
  // calls.
  ASSERT_TRUE(menu.SetColumnCount(4));
  ASSERT_TRUE(menu.SetRowCount(3));
  // Row first, then column, both counted from 0: in a grid of 3 rows and 4 columns this is the
  // last cell. Row 3 below is outside and is refused without taking a use.
  EXPECT_TRUE(menu.SetCell(2, 3, a));
  EXPECT_TRUE(menu.SetCell(0, 1, a));
  EXPECT_FALSE(menu.SetCell(3, 0, a));
  EXPECT_EQ(a->GetUseCount(), 2);
  // Cutting to two columns drops columns 2 and 3 and with them the cell at row 2, column 3. The
  // cell at row 0, column 1 keeps its place, so cells are kept by position and not by their
  // running number.
  ASSERT_TRUE(menu.SetColumnCount(2));
  EXPECT_EQ(a->GetUseCount(), 1) << "the cut column gave its use back";
  EXPECT_EQ(menu.GetCell(0, 1), a);
  EXPECT_EQ(menu.GetCell(2, 3), nullptr);

  CFxUITabletMenuImpl wide;
  ASSERT_TRUE(wide.SetRowCount(1));
  // With a single row 32766 columns are accepted and one more is refused.
  EXPECT_TRUE(wide.SetColumnCount(32766));
  EXPECT_FALSE(wide.SetColumnCount(32767));
  CFxUITabletMenuImpl four;
  ASSERT_TRUE(four.SetRowCount(4));
  // The limit is on rows times columns: 4 x 8192 is 32768 and too many, while 4 x 8191 is 32764
  // and fits.
  EXPECT_FALSE(four.SetColumnCount(8192));
  EXPECT_TRUE(four.SetColumnCount(8191));
  EXPECT_FALSE(four.SetRowCount(-1));
}

// A foreign grid fills its cells row by row from its items (an item missing leaves the cell
// empty); setting a cell to what it holds changes no use, and a menu taken out of its
// collection gives back the use of every cell.
TEST(TabletMenus, ForeignCellsFillRowByRowAndRemovingGivesEveryUseBack)
{
  CFxUIGroupImpl group;
  auto* a = new CFxUIItemDefinitionImpl(QStringLiteral("ID_A"));
  group.GetDefinitions().Add(a);
  QDomDocument foreign;
  ASSERT_TRUE(foreign.setContent(QByteArrayLiteral(
      "<TabletMenuRoot><TabletMenu Rows=\"2\" Columns=\"2\">"
      "<TabletMenuItem><MenuItem><MacroRef MenuMacroID=\"ID_A\"/></MenuItem></TabletMenuItem>"
      "<TabletMenuItem/>"
      "<TabletMenuItem><MenuItem><MacroRef MenuMacroID=\"ID_A\"/></MenuItem></TabletMenuItem>"
      "</TabletMenu></TabletMenuRoot>")));
  // A budget of cells passed by reference; the import takes the grid's size off it. The 2 x 2 grid
  // costs 4, including the cells that stay empty.
  qint64 cellsLeft = CFxUITabletMenuImpl::kMaxCells;
  EXPECT_TRUE(group.GetTabletMenus().ImportForeign(foreign.documentElement(), &group, cellsLeft));
  EXPECT_EQ(cellsLeft, CFxUITabletMenuImpl::kMaxCells - 4);
  ASSERT_EQ(group.GetTabletMenus().GetCount(), 1);
  CFxUITabletMenuImpl* menu = group.GetTabletMenus().GetAt(0);
  // Items go to row 0 column 0, row 0 column 1 and row 1 column 0 in turn. The second item is
  // empty but still fills its place, so the third does not move up.
  EXPECT_EQ(menu->GetCell(0, 0), a);
  EXPECT_EQ(menu->GetCell(0, 1), nullptr);
  EXPECT_EQ(menu->GetCell(1, 0), a);
  EXPECT_EQ(menu->GetCell(1, 1), nullptr) << "no fourth item";
  // Row 2 is outside the grid; reading there gives null, as reading an empty cell does.
  EXPECT_EQ(menu->GetCell(2, 0), nullptr);
  EXPECT_EQ(a->GetUseCount(), 2);
  EXPECT_TRUE(menu->SetCell(0, 0, a));
  EXPECT_EQ(a->GetUseCount(), 2) << "the same definition again";

  // Removing clears the cells, which is how the uses fall to 0 before the menu is deleted. The
  // removed menu is the caller's to delete.
  ASSERT_TRUE(group.GetTabletMenus().Remove(menu));
  EXPECT_EQ(a->GetUseCount(), 0);
  EXPECT_EQ(menu->GetCell(1, 0), nullptr);
  delete menu;
}

TEST(TabletMenus, AFileGridTakesItsShapeFromItsItemsAndAnOversizedOneIsRefused)
{
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("t.xml"));
  // A single row of 32767 items, one more than the widest row a grid accepts, although its
  // attributes claim 1 x 1.
  QByteArray big = "<menu rows_num=\"1\" columns_num=\"1\"><row>";
  for (int i = 0; i < 32767; ++i)
    big += "<item/>";
  big += "</row></menu>";
  // The first grid claims 99999 x 99999 but holds a row of two items and an empty row, so it
  // becomes 2 x 2. The widest row gives the columns, and the claimed numbers are not used.
  WriteAll(path, "<ui><group name=\"T\" id=\"T\"><tablet_menus>"
                 "<menu rows_num=\"99999\" columns_num=\"99999\"><row><item definition_ref=\"ID_A\"/><item/></row><row/></menu>"
                 + big + "</tablet_menus><definitions><definition id=\"ID_A\" name=\"A\" command=\"_LINE\"/></definitions></group></ui>");
  CFxUIGroupImpl group;
  // The load reports failure for the second grid and still keeps the first, whose identifier is
  // supplied because the file gives none.
  EXPECT_FALSE(group.Load(path)) << "the oversized grid is reported";
  ASSERT_EQ(group.GetTabletMenus().GetCount(), 1);
  CFxUITabletMenuImpl* menu = group.GetTabletMenus().GetAt(0);
  EXPECT_EQ(menu->GetRowCount(), 2);
  EXPECT_EQ(menu->GetColumnCount(), 2);
  EXPECT_EQ(menu->GetCell(0, 0)->GetId(), QStringLiteral("ID_A"));
  EXPECT_EQ(menu->GetUID(), QStringLiteral("TMI_1"));
  QString error;
  const QString again = dir.filePath(QStringLiteral("again.xml"));
  ASSERT_TRUE(group.Save(again, error));
  CFxUIGroupImpl reread;
  // The refused grid was never added, so the saved file holds just the small one and loads without
  // a report.
  EXPECT_TRUE(reread.Load(again));
  ASSERT_EQ(reread.GetTabletMenus().GetCount(), 1);
  EXPECT_EQ(reread.GetTabletMenus().GetAt(0)->GetColumnCount(), 2);

  // A foreign grid too large is refused, and so is one without columns but with more rows than
  // a grid may hold cells (an unreadable count is none): no empty rows by the billion.
  for (const char* shape : { "Rows=\"40000\" Columns=\"40000\"", "Rows=\"2147483647\" Columns=\"0\"",
                             "Rows=\"99999999999\" Columns=\"9999]\"", "Rows=\"0\" Columns=\"40000\"" }) {
    // The shapes cover a product far over the limit, rows without columns, where the product is 0,
    // a count too large for an int beside one that is no number, and columns without rows.
    QDomDocument foreign;
    ASSERT_TRUE(foreign.setContent("<TabletMenuRoot><TabletMenu " + QByteArray(shape) + "/></TabletMenuRoot>"));
    // A full budget for each shape, so a refusal comes from the shape itself and not from cells
    // used up before.
    qint64 cellsLeft = CFxUITabletMenuImpl::kMaxCells;
    EXPECT_FALSE(group.GetTabletMenus().ImportForeign(foreign.documentElement(), &group, cellsLeft)) << shape;
    // The grid loaded from the file stays the only one: a refused import leaves nothing behind.
    EXPECT_EQ(group.GetTabletMenus().GetCount(), 1) << shape;
  }
}

// The name a selected object is known by to object menus and double-click actions: the DXF name
// of its class, or for a block reference one of the special names. Menus take the first special
// name in the order CLOUD, VNOTE, ATTBLOCKREF, XREF; double-click actions look for VNOTE,
// ATTBLOCKREF, XREF and CLOUD in that order, then the class.
TEST(ContextMenuObjects, BlockReferencesAreKnownByTheirSpecialNames)
{
  OdDbDatabasePtr db = OdDbDatabase::createObject();
  db->initialize(OdDb::kMetric);
  OdDbBlockTablePtr blocks = OdDbBlockTable::cast(db->getBlockTableId().openObject(OdDb::kForWrite));
  // Makes a block definition of the given name in the table and returns its id. Flags are set
  // after it has been added; the value 4 marks the block that serves as external reference below.
  auto block = [&](const char* name, OdInt16 flags) {
    OdDbBlockTableRecordPtr record = OdDbBlockTableRecord::createObject();
    record->setName(OdString(QString::fromLatin1(name)));
    const OdDbObjectId id = blocks->add(record.get());
    if (flags)
      record->setBlockFlags(flags);
    return id;
  };
  const OdDbObjectId plain = block("PLAIN", 0), note = block("VNOTE", 0), xref = block("OTHER", 4);
  OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
  struct Made { bool attribute = false; bool cloud = false; };
  // Places a reference to the block in model space, with an attribute or the cloud mark when
  // asked. These two belong to the reference, so the same plain block serves several cases.
  auto insert = [&](const OdDbObjectId& of, Made made) {
    OdDbBlockReferencePtr reference = OdDbBlockReference::createObject();
    reference->setBlockTableRecord(of);
    const OdDbObjectId id = model->appendOdDbEntity(reference.get());
    if (made.attribute)
      reference->appendAttribute(OdDbAttribute::createObject().get());
    if (made.cloud) {
      // Extended data is a chain that starts with the application name under code 1001. The 16-bit
      // value under 1070 follows it, and together they mark the reference as a cloud.
      OdResBufPtr data = OdResBuf::newRb(1001);
      data->setString(OdString(u"PE_CLOUD"));
      OdResBufPtr value = OdResBuf::newRb(1070);
      value->setInt16(1);
      data->setNext(value.get());
      reference->setXData(data.get());
    }
    return id;
  };
  OdDbLinePtr line = OdDbLine::createObject();
  const OdDbObjectId lineId = model->appendOdDbEntity(line.get());

  // Double-click actions for every special name and the block reference's class.
  CFxUIImpl ui;
  auto group = std::make_unique<CFxUIGroupImpl>(QStringLiteral("G"), QString());
  // Each name a case can lead to has an action here, so the class of the action found tells which
  // name was matched first.
  for (const char* key : { "INSERT", "CLOUD", "VNOTE", "ATTBLOCKREF", "XREF", "LINE" })
    ASSERT_TRUE(group->GetDoubleClickActions().Add(new CFxUIDoubleClickActionImpl(QString::fromLatin1(key))));
  ASSERT_TRUE(ui.AddGroup(group));

  const struct { const char* what; OdDbObjectId id; const char* menu; const char* action; } cases[] = {
    { "a line", lineId, "LINE", "LINE" },
    { "a plain block", insert(plain, {}), "INSERT", "INSERT" },
    { "a note", insert(note, {}), "VNOTE", "VNOTE" },
    { "attributes", insert(plain, { true, false }), "ATTBLOCKREF", "ATTBLOCKREF" },
    { "an external reference", insert(xref, {}), "XREF", "XREF" },
    { "a cloud", insert(plain, { false, true }), "CLOUD", "CLOUD" },
    { "a clouded note with attributes", insert(note, { true, true }), "CLOUD", "VNOTE" },
    { "an external reference with attributes", insert(xref, { true, false }), "ATTBLOCKREF", "ATTBLOCKREF" },
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CFxUIImpl::SelectionObjectName({ c.id }), QString::fromLatin1(c.menu)) << c.what;
    const CFxUIDoubleClickActionImpl* action = ui.FindDoubleClickAction(c.id);
    ASSERT_NE(action, nullptr) << c.what;
    EXPECT_EQ(action->GetClass(), QString::fromLatin1(c.action)) << c.what;
  }

  // A group loaded later whose name sorts first gives the action; within a group the first of
  // two actions for one class; a class in other letters than the DXF name finds nothing.
  auto first = std::make_unique<CFxUIGroupImpl>(QStringLiteral("A"), QString());
  // Never found for the circle added below, whose DXF name is CIRCLE. No other group has an action
  // for circles yet, so that search ends with null.
  auto* lower = new CFxUIDoubleClickActionImpl(QStringLiteral("circle"));
  auto* earlier = new CFxUIDoubleClickActionImpl(QStringLiteral("LINE"));
  ASSERT_TRUE(first->GetDoubleClickActions().Add(lower));
  ASSERT_TRUE(first->GetDoubleClickActions().Add(earlier));
  ASSERT_TRUE(first->GetDoubleClickActions().Add(new CFxUIDoubleClickActionImpl(QStringLiteral("LINE"))));
  ASSERT_TRUE(ui.AddGroup(first));
  // This line found the action of group G in the loop above. Group A sorts before it and now
  // answers, with the earlier of its two LINE actions.
  EXPECT_EQ(ui.FindDoubleClickAction(lineId), earlier);
  OdDbCirclePtr circle = OdDbCircle::createObject();
  const OdDbObjectId circleId = model->appendOdDbEntity(circle.get());
  EXPECT_EQ(ui.FindDoubleClickAction(circleId), nullptr);

  // Actions of a foreign customisation file take their class from it, so that they run: one
  // for circles (its class in other letters), one without a class, which nothing finds.
  QDomDocument foreign;
  ASSERT_TRUE(foreign.setContent(QByteArrayLiteral(
      "<MenuGroup Name=\"F\"><MacroGroup><MenuMacro UID=\"MM_EDIT\"><Macro><Name>Edit</Name><Command>_PROPERTIES</Command>"
      "</Macro></MenuMacro></MacroGroup><MenuRoot><DoubleClickRoot>"
      "<DoubleClickAction UID=\"DC_1\"><Name>Circle</Name><DxfName> circle </DxfName>"
      "<MenuItem><MacroRef MenuMacroID=\"MM_EDIT\"/></MenuItem></DoubleClickAction>"
      "<DoubleClickAction UID=\"DC_2\"><Name>None</Name><MenuItem><MacroRef MenuMacroID=\"MM_EDIT\"/></MenuItem></DoubleClickAction>"
      "</DoubleClickRoot></MenuRoot></MenuGroup>")));
  // The name starts with a digit, so this group sorts before A and G and is asked first.
  auto imported = std::make_unique<CFxUIGroupImpl>(QStringLiteral("0F"), QString());
  ASSERT_TRUE(imported->ImportForeignGroup(foreign.documentElement()));
  ASSERT_EQ(imported->GetDoubleClickActions().GetCount(), 2);
  // The class was written " circle " in the file: the import trims it and makes it upper case, so
  // it matches the DXF name.
  EXPECT_EQ(imported->GetDoubleClickActions().GetAt(0)->GetClass(), QStringLiteral("CIRCLE"));
  EXPECT_EQ(imported->GetDoubleClickActions().GetAt(1)->GetClass(), QString());
  // Kept before the group is handed to AddGroup, to check that the search returns this very
  // action.
  CFxUIDoubleClickActionImpl* forCircles = imported->GetDoubleClickActions().GetAt(0);
  ASSERT_TRUE(ui.AddGroup(imported));
  // The same circle that found nothing before now finds the imported action, and through its macro
  // reference the command to run.
  const CFxUIDoubleClickActionImpl* found = ui.FindDoubleClickAction(circleId);
  ASSERT_EQ(found, forCircles);
  ASSERT_NE(found->GetDefinition(), nullptr);
  EXPECT_EQ(found->GetDefinition()->GetMacro(), QStringLiteral("_PROPERTIES"));
}
