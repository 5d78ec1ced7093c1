// Override documents: the records that carry a user's changes of a group or workspace onto the
// new version's default, and profile migration through them.
#include "CFxUIImpl.h"
#include "CFxProfileCustomisation.h"
#include "files/CFxProfileCustomisationImpl.h"
#include "files/CFxUIChangeRecords.h"
#include "model/CFxUIGroupImpl.h"
#include "model/CFxUIWorkspaceImpl.h"
#include "TestFiles.h"

#include <QDomDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The default group of the older version. The new version's default adds to it.
const char* const kDefault = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui>
 <partial_file_list><partial_file file_name="extra.xml"/></partial_file_list>
 <group name="Main" id="MAIN">
  <menus>
   <menu UID="M_FILE" name="File" type="1">
    <aliases><alias Alias="POP1"/></aliases>
    <menu UID="PMI_1" name="New" definition_ref="ID_NEW"/>
    <menu name="" definition_ref=""/>
    <menu UID="PMI_2" name="Line" definition_ref="ID_LINE"/>
    <menu UID="PMI_3" name="Recent">
     <menu UID="PMI_4" name="One" definition_ref="ID_NEW"/>
    </menu>
   </menu>
   <menu UID="M_EDIT" name="Edit" type="1"/>
  </menus>
  <toolbars>
   <toolbar UID="TTB_1" name="Draw" on_by_default="true" movable="true" orientation="4" def_x_location="200" def_y_location="200" rows="1" dock_row="0" dock_column="0">
    <toolbar UID="TTB_2" name="Line" definition_ref="ID_LINE"/>
    <toolbar name="" definition_ref=""/>
    <toolbar UID="TTB_3" name="New" definition_ref="ID_NEW"/>
   </toolbar>
   <toolbar UID="TTB_4" name="Modify" on_by_default="true" movable="true" orientation="4" def_x_location="200" def_y_location="200" rows="1" dock_row="0" dock_column="1"/>
  </toolbars>
  <context_menus>
   <menu UID="CM_1" name="Default" type="2"><menu UID="PMI_9" name="Repeat" definition_ref="ID_NEW"/></menu>
  </context_menus>
  <double_click_actions><action uid="DCA_1" name="Line" class="LINE" definition_ref="ID_LINE"/></double_click_actions>
  <shortcut_keys>
   <shortcut uid="MA_1" definition_ref="ID_NEW" name="New" accelerator="Ctrl+N"/>
   <shortcut uid="MA_2" definition_ref="ID_LINE" name="Line" accelerator="Ctrl+L"/>
  </shortcut_keys>
  <mouse_clicks><click UID="MB_1" name="Enter" definition_ref="ID_NEW" button_num="2"/></mouse_clicks>
  <mouse_shift_clicks/><mouse_ctrl_clicks/>
  <mouse_ctrl_shift_clicks><click UID="MB_2" name="Snap" definition_ref="ID_LINE" button_num="2"/></mouse_ctrl_shift_clicks>
  <temp_override_keys><key uid="TOK_1" name="Ortho" description="" accelerator="Shift" macrodown="^O" macroup="^O"/></temp_override_keys>
  <middle_button_double_click_action id=""/>
  <definitions>
   <definition id="ID_LINE" name="Line" command="^C^C_LINE" iconName="line" smallIconName="line_s" description=""/>
   <definition id="ID_NEW" name="New" command="^C^C_NEW" description=""/>
   <definition id="ID_OLD" name="Old" command="^C^C_OLD" description=""/>
  </definitions>
 </group>
</ui>
)";

// Writes text under the given file name into dir and returns the full path, which the loaders and
// the migration calls take. The file lives inside the temporary folder, so it goes when dir is
// destroyed at the end of the test, and a test must keep dir alive as long as it uses the path.
QString Write(const QTemporaryDir& dir, const char* name, const QByteArray& text)
{
  const QString path = dir.filePath(QString::fromLatin1(name));
  WriteAll(path, text);
  return path;
}

// The new version's default: the old one with a definition, a menu, a tool bar, an
// accelerator and a key of its own.
QByteArray NewDefault()
{
  // Each replace below needs its search text to occur exactly once in kDefault:
  // QByteArray::replace changes every match and silently does nothing when there is none. Whoever
  // edits kDefault has to keep these anchors, or the new default loses items the tests count on.
  QByteArray text(kDefault);
  text.replace("<menu UID=\"M_EDIT\" name=\"Edit\" type=\"1\"/>",
               "<menu UID=\"M_EDIT\" name=\"Edit\" type=\"1\"/><menu UID=\"M_HELP\" name=\"Help\" type=\"1\"/>");
  // The new items are put in just before the closing tags, so they come last in their lists. The
  // expected orders, such as "Draw", "Render", rest on that.
  text.replace("</toolbars>", "<toolbar UID=\"TTB_9\" name=\"Render\" orientation=\"4\"/></toolbars>");
  text.replace("</shortcut_keys>", "<shortcut uid=\"MA_9\" definition_ref=\"ID_HELP\" name=\"Help\" accelerator=\"F1\"/></shortcut_keys>");
  text.replace("</temp_override_keys>", "<key uid=\"TOK_9\" name=\"Snap\" accelerator=\"Shift+A\" macrodown=\"'_osnap\"/></temp_override_keys>");
  // ID_HELP is the definition that the added accelerator MA_9 refers to, so the two additions
  // belong together.
  text.replace("</definitions>", "<definition id=\"ID_HELP\" name=\"Help\" command=\"^C^C_HELP\"/></definitions>");
  return text;
}

// Gives the names of one level only, without going into submenus, so that a whole order can be
// compared in one expectation. A separator shows as "--", which makes its position visible too.
QStringList Names(const CFxUIMenuItemCollectionImpl& menus)
{
  QStringList out;
  for (int i = 0; i < menus.GetCount(); ++i)
    out << (menus.ItemAt(i)->IsSeparator() ? QStringLiteral("--") : menus.ItemAt(i)->GetName());
  return out;
}

// The same listing for tool bars or for the buttons of one bar, again one level deep.
QStringList Names(const CFxUIToolbarItemCollectionImpl& bars)
{
  QStringList out;
  for (int i = 0; i < bars.GetCount(); ++i)
    out << (bars.ItemAt(i)->IsSeparator() ? QStringLiteral("--") : bars.ItemAt(i)->GetName());
  return out;
}

// Finds the File menu by its UID rather than by position, since tests move menus around. The
// callers use the result without a null check, so g has to hold an M_FILE menu, as groups loaded
// from kDefault or NewDefault() do.
CFxUIMenuItemImpl* File(CFxUIGroupImpl& g) { return g.GetMenus().FindByUID(QStringLiteral("M_FILE")); }

} // namespace

// User and base are loaded from the same file, so there is nothing to record. The test checks both
// halves of that: the document still has its full set of sections, and applying it leaves a group
// as it was.
TEST(GroupOverrides, AnUnchangedGroupGivesTwelveEmptySectionsThatChangeNothing)
{
  QTemporaryDir dir;
  const QString path = Write(dir, "main.xml", kDefault);
  CFxUIGroupImpl user, base;
  ASSERT_TRUE(user.Load(path));
  ASSERT_TRUE(base.Load(path));
  QString error;
  const QString patch = dir.filePath(QStringLiteral("main.patch"));
  ASSERT_TRUE(user.WriteOverrides(base, patch, error)) << error.toStdString();

  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(ReadAll(patch)));
  // The tag is compared letter for letter, so this spelling is fixed as part of the document
  // format.
  EXPECT_EQ(doc.documentElement().tagName(), QStringLiteral("ovverides"));
  QStringList sections;
  // Walks only the direct children of the root. Each section must be there even with nothing to
  // say, and must have no records in it.
  for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
    sections << e.tagName();
    EXPECT_FALSE(e.hasChildNodes()) << e.tagName().toStdString();
  }
  // Pins the order in which sections are written as well as their names. The reader does not
  // depend on this order, as the test with nested sections shows.
  EXPECT_EQ(sections, (QStringList{"partial_file_list", "definitions", "menus", "toolbars", "accelerators",
                                   "double_click_actions", "context_menus", "mouse_clicks", "mouse_shift_clicks",
                                   "mouse_ctrl_clicks", "mouse_ctrl_shift_clicks", "temp_override_keys"}));

  ASSERT_TRUE(base.ApplyOverrides(patch, error));
  // Both groups go through Save before they are compared. Comparing with kDefault itself would
  // also catch differences of layout that say nothing about the overrides.
  const QString before = dir.filePath(QStringLiteral("before.xml")), after = dir.filePath(QStringLiteral("after.xml"));
  CFxUIGroupImpl fresh;
  ASSERT_TRUE(fresh.Load(path));
  ASSERT_TRUE(fresh.Save(before, error));
  ASSERT_TRUE(base.Save(after, error));
  EXPECT_EQ(ReadAll(before), ReadAll(after));
}

// Three groups take part: user is the old default with edits, base is the old default untouched,
// and target is the new default. The document is the difference between user and base, and target
// receives it, so target's own additions must survive beside the user's changes.
TEST(GroupOverrides, ChangesOfEveryKindReachTheNewDefaultWhoseOwnItemsStay)
{
  QTemporaryDir dir;
  const QString oldPath = Write(dir, "old.xml", kDefault);
  const QString newPath = Write(dir, "new.xml", NewDefault());
  CFxUIGroupImpl user, base, target;
  ASSERT_TRUE(user.Load(oldPath));
  ASSERT_TRUE(base.Load(oldPath));
  ASSERT_TRUE(target.Load(newPath));

  // The user's changes, one or more of each kind.
  user.GetPartialFiles() = QStringList{QStringLiteral("mine.xml")};
  // The old list holds only extra.xml, so assigning mine.xml amounts to one file removed and one
  // added. ID_LINE keeps its id and gets another macro, which makes it a change and not a new
  // definition.
  user.GetDefinitions().FindById(QStringLiteral("ID_LINE"))->SetMacro(QStringLiteral("^C^C_PLINE"));
  auto* own = new CFxUIItemDefinitionImpl(QStringLiteral("ID_MINE"));
  own->SetName(QStringLiteral("Mine"));
  own->SetMacro(QStringLiteral("^C^C_CIRCLE"));
  // From here the collection holds the definition, while own stays in use below: the added menu
  // item and the added button both point to it. It has to be in the collection so that its id
  // travels in the definitions section.
  ASSERT_TRUE(user.GetDefinitions().Add(own));
  CFxUIItemDefinitionImpl* old = user.GetDefinitions().FindById(QStringLiteral("ID_OLD"));
  // Remove hands the object back to the caller, which is why each successful Remove in this test
  // is followed by a delete. ID_OLD is a fitting choice since no item in kDefault refers to it.
  ASSERT_TRUE(user.GetDefinitions().Remove(old));
  delete old;

  CFxUIMenuItemImpl* file = File(user);
  file->GetItems().ItemAt(0)->SetName(QStringLiteral("New drawing"));          // changed
  // The order of these edits matters because they go by position. The menu starts as New,
  // separator, Line, Recent; taking Line out at 2 leaves the separator at 1, where it is fetched
  // next.
  CFxUIMenuItemImpl* gone = file->GetItems().ItemAt(2);                         // removed: Line
  ASSERT_TRUE(file->GetItems().Remove(gone));
  delete gone;
  auto* added = new CFxUIMenuItemImpl();                                       // added where the separator was
  added->SetName(QStringLiteral("Circle"));
  added->SetDefinition(own);
  CFxUIMenuItemImpl* separator = file->GetItems().ItemAt(1);
  ASSERT_TRUE(file->GetItems().Remove(separator));
  delete separator;
  // With the separator gone the list is New drawing, Recent, and inserting at 1 gives New drawing,
  // Circle, Recent.
  ASSERT_TRUE(file->GetItems().InsertAt(added, 1));
  // Found by UID, so the edits above cannot shift it. PMI_4 is its only entry, which leaves a
  // popup with no items, a state that must not be mistaken for "nothing changed".
  CFxUIMenuItemImpl* recent = file->GetItems().FindByUID(QStringLiteral("PMI_3"));
  CFxUIMenuItemImpl* one = recent->GetItems().ItemAt(0);                        // a popup emptied
  ASSERT_TRUE(recent->GetItems().Remove(one));
  delete one;
  CFxUIMenuItemImpl* edit = user.GetMenus().FindByUID(QStringLiteral("M_EDIT")); // moved to the front
  // The old order File, Edit becomes Edit, File. The new default has Help behind them, which the
  // user never saw.
  ASSERT_TRUE(user.GetMenus().MoveTo(edit, 0));

  CFxUIToolbarItemImpl* draw = user.GetToolbars().FindByUID(QStringLiteral("TTB_1"));
  // One bar gets two kinds of change at once, a property of its own and a new button inside it, so
  // the record for it has to carry both.
  draw->SetMovable(false);
  auto* button = new CFxUIToolbarItemImpl();
  button->SetName(QStringLiteral("Circle"));
  button->SetDefinition(own);
  ASSERT_TRUE(draw->GetItems().Add(button));
  CFxUIToolbarItemImpl* modify = user.GetToolbars().FindByUID(QStringLiteral("TTB_4"));
  ASSERT_TRUE(user.GetToolbars().Remove(modify));
  delete modify;

  // A changed key, found by its UID MA_1, and a removed one, MA_2. Together with the new default's
  // MA_9 this leaves the two accelerators expected below.
  user.GetAccelerators().FindByUID(QStringLiteral("MA_1"))->SetKeySequence(QKeySequence(QStringLiteral("Ctrl+Alt+N")));
  CFxUIAcceleratorImpl* lineKey = user.GetAccelerators().FindByUID(QStringLiteral("MA_2"));
  ASSERT_TRUE(user.GetAccelerators().Remove(lineKey));
  delete lineKey;
  user.GetDoubleClickActions().GetAt(0)->SetClass(QStringLiteral("POLYLINE"));
  // The change lies one level down, in an entry of the context menu, while the context menu itself
  // stays the same.
  user.GetContextMenus().ItemAt(0)->GetItems().ItemAt(0)->SetName(QStringLiteral("Again"));
  user.GetMouseClicks().GetAt(0)->SetName(QStringLiteral("Return"));
  CFxUIButtonImpl* snap = user.GetMouseCtrlShiftClicks().GetAt(0);
  ASSERT_TRUE(user.GetMouseCtrlShiftClicks().Remove(snap));
  delete snap;
  CFxUITempOverrideKeyImpl* ortho = user.GetTempOverrideKeys().GetAt(0);
  // The description is empty in the default, so this checks an attribute going from empty to set
  // as well as the changed macro.
  ortho->SetDescription(QStringLiteral("Ortho while held"));
  ortho->SetMacroDown(QStringLiteral("^O^O"));

  // Through files, as migration does.
  QString error;
  const QString patch = dir.filePath(QStringLiteral("old.patch"));
  ASSERT_TRUE(user.WriteOverrides(base, patch, error)) << error.toStdString();
  ASSERT_TRUE(target.ApplyOverrides(patch, error)) << error.toStdString();
  const QString saved = dir.filePath(QStringLiteral("saved.xml"));
  // The result is saved and loaded into a fresh group before anything is checked. That way the
  // expectations hold for what is in the file, not just for what ApplyOverrides left in memory.
  ASSERT_TRUE(target.Save(saved, error));
  CFxUIGroupImpl result;
  ASSERT_TRUE(result.Load(saved)) << result.GetReport().join(QLatin1Char('\n')).toStdString();

  // The target listed extra.xml too; the user's removal takes it out and the addition puts
  // mine.xml in, so one entry is left.
  EXPECT_EQ(result.GetPartialFiles(), QStringList{QStringLiteral("mine.xml")});
  EXPECT_EQ(result.GetDefinitions().FindById(QStringLiteral("ID_LINE"))->GetMacro(), QStringLiteral("^C^C_PLINE"));
  ASSERT_NE(result.GetDefinitions().FindById(QStringLiteral("ID_MINE")), nullptr);
  EXPECT_EQ(result.GetDefinitions().FindById(QStringLiteral("ID_OLD")), nullptr) << "a removed definition nothing runs goes";
  EXPECT_NE(result.GetDefinitions().FindById(QStringLiteral("ID_HELP")), nullptr) << "the new default's own stays";

  // The target starts as File, Edit, Help. The user's order puts Edit at 0 and File at 1, and
  // Help, which no record mentions, keeps its place at the end.
  EXPECT_EQ(Names(result.GetMenus()), (QStringList{"Edit", "File", "Help"}));
  EXPECT_EQ(Names(File(result)->GetItems()), (QStringList{"New drawing", "Circle", "Recent"}));
  // Follows the added item to its definition. This works only if ID_MINE arrived as well and the
  // item was tied to it again after loading.
  EXPECT_EQ(File(result)->GetItems().ItemAt(1)->GetDefinition()->GetMacro(), QStringLiteral("^C^C_CIRCLE"));
  EXPECT_EQ(File(result)->GetItems().ItemAt(2)->GetItems().GetCount(), 0) << "the emptied popup stays empty";

  EXPECT_EQ(Names(result.GetToolbars()), (QStringList{"Draw", "Render"}));
  CFxUIToolbarItemImpl* resultDraw = result.GetToolbars().FindByUID(QStringLiteral("TTB_1"));
  EXPECT_FALSE(resultDraw->IsMovable());
  // The base bar held Line, separator, New, so the user's button stood at position 3 and comes
  // last here. The separator, which the user did not touch, is still there.
  EXPECT_EQ(Names(resultDraw->GetItems()), (QStringList{"Line", "--", "New", "Circle"}));

  ASSERT_EQ(result.GetAccelerators().GetCount(), 2);
  EXPECT_EQ(result.GetAccelerators().FindByUID(QStringLiteral("MA_1"))->GetKeySequence(), QKeySequence(QStringLiteral("Ctrl+Alt+N")));
  EXPECT_NE(result.GetAccelerators().FindByUID(QStringLiteral("MA_9")), nullptr);
  EXPECT_EQ(result.GetDoubleClickActions().GetAt(0)->GetClass(), QStringLiteral("POLYLINE"));
  EXPECT_EQ(result.GetContextMenus().ItemAt(0)->GetItems().ItemAt(0)->GetName(), QStringLiteral("Again"));
  EXPECT_EQ(result.GetMouseClicks().GetAt(0)->GetName(), QStringLiteral("Return"));
  EXPECT_EQ(result.GetMouseCtrlShiftClicks().GetCount(), 0);
  // One key is the user's changed TOK_1, the other the new default's TOK_9, and they keep that
  // order.
  ASSERT_EQ(result.GetTempOverrideKeys().GetCount(), 2);
  EXPECT_EQ(result.GetTempOverrideKeys().GetAt(0)->GetDescription(), QStringLiteral("Ortho while held"));
  EXPECT_EQ(result.GetTempOverrideKeys().GetAt(0)->GetMacroDown(), QStringLiteral("^O^O"));
  EXPECT_EQ(result.GetTempOverrideKeys().GetAt(1)->GetUID(), QStringLiteral("TOK_9"));
}

// The document is written by hand here to check the reader on its own: sections are looked up by
// name at any depth and under any root element, and sections that are missing mean no change.
TEST(GroupOverrides, SectionsAreFoundAnywhereFirstOneCountsAndPartialFilesFollowTheRecords)
{
  QTemporaryDir dir;
  const QString path = Write(dir, "main.xml", kDefault);
  struct Case
  {
    const char* partialRecords;
    QStringList partialFiles;
  } cases[] = {
    // Removing a file the new default no longer lists does nothing; an added one goes last.
    { R"(<removed value="extra.xml"/><removed value="never.xml"/><added value="mine.xml"/>)", { "mine.xml" } },
    // One the new default lists already is loaded once, in its own place.
    { R"(<added value="mine.xml"/><added value="extra.xml"/>)", { "extra.xml", "mine.xml" } },
  };
  // The group is loaded anew for each case, so both start with extra.xml as the only partial file.
  // In the first case it is removed and the list becomes mine.xml; in the second it stays first
  // although its record comes after that of mine.xml.
  for (const Case& c : cases) {
    // Another document element, sections in another order and deeper down, one given twice.
    const QString patch =
        Write(dir, "main.patch",
              QByteArray("<patch><deeper><double_click_actions><changed id=\"DCA_1\" class=\"ARC\"/></double_click_actions>"
                         "<double_click_actions><changed id=\"DCA_1\" class=\"CIRCLE\"/></double_click_actions></deeper>"
                         "<partial_file_list>")
                  + c.partialRecords + "</partial_file_list></patch>");
    CFxUIGroupImpl group;
    ASSERT_TRUE(group.Load(path));
    QString error;
    ASSERT_TRUE(group.ApplyOverrides(patch, error)) << error.toStdString();
    EXPECT_EQ(group.GetPartialFiles(), c.partialFiles) << c.partialRecords;
    // The default says LINE, the first section ARC and the second CIRCLE. ARC shows that the first
    // section was applied and that the second did not overwrite it.
    EXPECT_EQ(group.GetDoubleClickActions().GetAt(0)->GetClass(), QStringLiteral("ARC"));
  }

  // Texts are matched one for one: a repeat the base has once is no change, two new ones are two.
  QDomDocument doc;
  // One element serves both calls below. The first must write nothing into it, or the counts at
  // the end, which cover everything beneath the element, would be off.
  QDomElement list = doc.createElement(QStringLiteral("partial_file_list"));
  // The return value tells whether any record was written. Here the user's list has the text twice
  // and the base once, and that gives false.
  EXPECT_FALSE(CFxUIChangeRecords::WriteStringListChanges(list, { "a.xml", "a.xml" }, { "a.xml" }));
  EXPECT_TRUE(CFxUIChangeRecords::WriteStringListChanges(list, { "b.xml", "b.xml" }, {}));
  EXPECT_EQ(list.elementsByTagName(QStringLiteral("added")).count(), 2);
  EXPECT_EQ(list.elementsByTagName(QStringLiteral("removed")).count(), 0);
}

TEST(GroupOverrides, PositionalRecordsNeverDropAnItem)
{
  // Two items for one position and one past the end: all are placed, in record order.
  QDomDocument doc;
  // An "added" record without a UID and without a child element stands for a separator, as the one
  // with index 0 does here. The positions in "removed" records refer to the list before the
  // change: A at 0, B at 1, the separator at 2, C at 3.
  ASSERT_TRUE(doc.setContent(QByteArrayLiteral(
      "<menus><added UID=\"X\" index=\"1\"><menu UID=\"X\" name=\"X\"/></added>"
      "<added UID=\"Y\" index=\"1\"><menu UID=\"Y\" name=\"Y\"/></added>"
      "<added UID=\"Z\" index=\"40\"><menu UID=\"Z\" name=\"Z\"/></added>"
      "<added index=\"0\"/><removed index=\"0\"/><removed index=\"2\"/><removed UID=\"B\"/></menus>")));
  CFxUIGroupImpl group;
  for (const char* name : {"A", "B", "--", "C"}) {
    // Name and UID are the same text, so the record that removes UID B finds its item. For "--"
    // both stay empty, and Names() then reports the item as a separator.
    auto* item = new CFxUIMenuItemImpl(0, QString(), QString(), QLatin1String(name) == QLatin1String("--") ? QString() : QString::fromLatin1(name));
    item->SetName(QLatin1String(name) == QLatin1String("--") ? QString() : QString::fromLatin1(name));
    ASSERT_TRUE(group.GetMenus().Add(item));
  }
  // "removed" with only "index" takes the separator that stood there; a real item is never
  // taken by position.
  group.GetMenus().ApplyChanges(doc.documentElement());
  // B goes by its UID and the separator by index 2, while index 0 leaves A alone because it is a
  // real item. A and C remain. The new separator takes position 0, X takes 1, Y wants 1 as well
  // and follows X, then A and C fill up, and Z with index 40 goes to the end.
  EXPECT_EQ(Names(group.GetMenus()), (QStringList{"--", "X", "Y", "A", "C", "Z"}));
}

TEST(GroupOverrides, ToolBarsMovedAndASeparatorBetweenButtonsReachTheNewDefault)
{
  // Base: tool bars A, B, C; A has buttons x, y. The user moves A to the end, puts a separator
  // between x and y.
  const auto make = [](CFxUIGroupImpl& g) {
    // The UID equals the name, so bars in different groups are matched with each other through it.
    // The lambda returns nothing, which ASSERT_TRUE needs in order to leave it on failure.
    for (const char* uid : { "A", "B", "C" }) {
      auto* bar = new CFxUIToolbarItemImpl(CFxUIToolbarItemImpl::Button, QString::fromLatin1(uid));
      bar->SetName(QString::fromLatin1(uid));
      ASSERT_TRUE(g.GetToolbars().Add(bar));
    }
    for (const char* uid : { "x", "y" }) {
      auto* button = new CFxUIToolbarItemImpl(CFxUIToolbarItemImpl::Button, QString::fromLatin1(uid));
      button->SetName(QString::fromLatin1(uid));
      ASSERT_TRUE(g.GetToolbars().ItemAt(0)->GetItems().Add(button));
    }
  };
  CFxUIGroupImpl user, base, target;
  make(user);
  make(base);
  make(target);
  // D exists only in the new default, so no record can mention it. It shows what becomes of a bar
  // the user never had.
  auto* extra = new CFxUIToolbarItemImpl(CFxUIToolbarItemImpl::Button, QStringLiteral("D"));
  extra->SetName(QStringLiteral("D"));
  ASSERT_TRUE(target.GetToolbars().Add(extra));
  CFxUIToolbarItemImpl* a = user.GetToolbars().FindByUID(QStringLiteral("A"));
  ASSERT_TRUE(user.GetToolbars().MoveTo(a, 2));
  auto* separator = new CFxUIToolbarItemImpl();
  separator->MakeSeparator();
  // The separator goes between x at 0 and y at 1, which makes y move to 2 without the user having
  // moved it.
  ASSERT_TRUE(a->GetItems().InsertAt(separator, 1));

  QDomDocument doc;
  QDomElement section = doc.createElement(QStringLiteral("toolbars"));
  doc.appendChild(section);
  // Called on the section directly, without a file, so the single records can be examined before
  // they are applied. True means that something was written.
  ASSERT_TRUE(user.GetToolbars().WriteOverrides(section, base.GetToolbars(), true));
  QStringList moves;
  for (QDomElement m = section.firstChildElement(QStringLiteral("moved")); !m.isNull();
       m = m.nextSiblingElement(QStringLiteral("moved")))
    moves << m.attribute(QStringLiteral("UID")) + m.attribute(QStringLiteral("new_index"));
  // Moving A from 0 to 2 shifts the others as well: B goes from 1 to 0 and C from 2 to 1. All
  // three therefore get a record, listed by new position.
  EXPECT_EQ(moves, (QStringList{ "B0", "C1", "A2" }));
  // A is the only bar whose content differs, so the first "changed" record must be the one for A.
  const QDomElement changedA = section.firstChildElement(QStringLiteral("changed"));
  ASSERT_EQ(changedA.attribute(QStringLiteral("UID")), QStringLiteral("A"));
  const QDomElement addedSeparator = changedA.firstChildElement(QStringLiteral("added"));
  EXPECT_EQ(addedSeparator.attribute(QStringLiteral("index")), QStringLiteral("1"));
  // A separator has no UID, so its index is all that identifies it in the document.
  EXPECT_FALSE(addedSeparator.hasAttribute(QStringLiteral("UID")));

  target.GetToolbars().ApplyOverrides(section, true);
  // The three recorded positions turn A, B, C into B, C, A, and D keeps the place behind them.
  EXPECT_EQ(Names(target.GetToolbars()), (QStringList{ "B", "C", "A", "D" }));
  EXPECT_EQ(Names(target.GetToolbars().FindByUID(QStringLiteral("A"))->GetItems()), (QStringList{ "x", "--", "y" }));
}

// One row of the table: the records come from comparing user with base, they are applied to
// target, and the outcome must equal expected. The letters are item ids within one group, and what
// names the row in failure messages.
struct ReferenceCase {
  const char* what;
  std::vector<const char*> base, user, target, expected;
};

TEST(WorkspaceOverrides, ReferenceRecordsCarryAddedMovedAndRemovedMenus)
{
  // In the first row X goes in front and D, known only to the target, stays last. In the third X
  // stood at index 7, which a target of two entries does not have, so it is appended. The last row
  // has a target in another order than the user's list: with no records, that order must stay.
  const ReferenceCase cases[] = {
      {"one added in front", {"A", "B", "C"}, {"X", "A", "B", "C"}, {"A", "B", "C", "D"}, {"X", "A", "B", "C", "D"}},
      {"one removed", {"A", "B", "C"}, {"A", "C"}, {"A", "B", "C"}, {"A", "C"}},
      {"added past the new default's end is appended", {"A", "B", "C", "D", "E", "F", "G"},
       {"A", "B", "C", "D", "E", "F", "G", "X"}, {"A", "B"}, {"A", "B", "X"}},
      {"the same list gives nothing", {"A", "B"}, {"A", "B"}, {"B", "A"}, {"B", "A"}},
  };
  for (const ReferenceCase& c : cases) {
    // Builds references, which are pairs of group id and item id. All of them share the group
    // MAIN, so only the item ids tell them apart.
    const auto refs = [](const std::vector<const char*>& names) {
      std::vector<CFxUIWorkspaceImpl::Reference> out;
      for (const char* n : names)
        out.emplace_back(QStringLiteral("MAIN"), QString::fromLatin1(n));
      return out;
    };
    QDomDocument doc;
    QDomElement section = doc.createElement(QStringLiteral("menus"));
    doc.appendChild(section);
    const bool wrote = CFxUIWorkspaceImpl::WriteReferenceChanges(section, refs(c.user), refs(c.base));
    // The vectors compare by order as well as by content, so a mere change of order would also
    // have to be reported as written.
    EXPECT_EQ(wrote, refs(c.user) != refs(c.base)) << c.what;
    std::vector<CFxUIWorkspaceImpl::Reference> target = refs(c.target);
    CFxUIWorkspaceImpl::ApplyReferenceChanges(section, target);
    EXPECT_EQ(target, refs(c.expected)) << c.what;
  }
  // An added and a moved record for one position: the moved pair takes it, the added one follows.
  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(QByteArrayLiteral("<menus><added group_id=\"G\" item_id=\"X\" index=\"0\"/>"
                                               "<moved group_id=\"G\" item_id=\"B\" new_index=\"0\"/></menus>")));
  std::vector<CFxUIWorkspaceImpl::Reference> list{{"G", "A"}, {"G", "B"}};
  CFxUIWorkspaceImpl::ApplyReferenceChanges(doc.documentElement(), list);
  // The list starts as A, B. B moves to 0, X wanted 0 too and lands at 1, and A fills the rest,
  // although the record for X stands first in the document.
  EXPECT_EQ(list, (std::vector<CFxUIWorkspaceImpl::Reference>{{"G", "B"}, {"G", "X"}, {"G", "A"}}));
}

TEST(WorkspaceOverrides, NameDescriptionAndStatusBarAreCarriedOnlyWhereTheyDiffer)
{
  QTemporaryDir dir;
  const QString patch = dir.filePath(QStringLiteral("ws.patch"));
  QString error;
  CFxUIWorkspaceImpl base(QStringLiteral("Drafting")), user(QStringLiteral("Drafting"));
  // Both flags are set explicitly so that the two workspaces agree in every respect and the first
  // document has nothing to carry.
  base.SetStatusBarVisible(true);
  user.SetStatusBarVisible(true);
  ASSERT_TRUE(user.WriteOverrides(base, patch, error)) << error.toStdString();
  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(ReadAll(patch)));
  EXPECT_EQ(doc.documentElement().tagName(), QStringLiteral("ovverides"));
  // Unlike a group, a workspace without changes gives no empty sections. What is missing means
  // "leave as it is", which the next step relies on.
  EXPECT_TRUE(doc.documentElement().attributes().isEmpty() && !doc.documentElement().hasChildNodes())
      << "identical workspaces give the bare element";

  // Applied to a workspace whose status bar is hidden: the flag stays as it is.
  CFxUIWorkspaceImpl target(QStringLiteral("Drafting"));
  // Set opposite to user and base. If the document carried the flag although it did not differ,
  // the status bar would turn visible here.
  target.SetStatusBarVisible(false);
  ASSERT_TRUE(target.ApplyOverrides(patch, error));
  EXPECT_FALSE(target.IsStatusBarVisible());
  EXPECT_EQ(target.GetName(), QStringLiteral("Drafting"));

  // A name that differs only in letter case is a change; a hidden status bar is written as 0.
  user.SetName(QStringLiteral("drafting"));
  user.SetStatusBarVisible(false);
  // Writes to the same path again, so the document read next must hold only the new differences.
  ASSERT_TRUE(user.WriteOverrides(base, patch, error));
  ASSERT_TRUE(doc.setContent(ReadAll(patch)));
  EXPECT_EQ(doc.documentElement().attribute(QStringLiteral("name")), QStringLiteral("drafting"));
  EXPECT_EQ(doc.documentElement().attribute(QStringLiteral("status_bar")), QStringLiteral("0"));
  // Neither workspace was given a description, so the attribute has to be absent and not written
  // as an empty text, which could wipe the target's description.
  EXPECT_FALSE(doc.documentElement().hasAttribute(QStringLiteral("description")));
  CFxUIWorkspaceImpl shown(QStringLiteral("Drafting"));
  shown.SetStatusBarVisible(true);
  ASSERT_TRUE(shown.ApplyOverrides(patch, error));
  EXPECT_FALSE(shown.IsStatusBarVisible());
  EXPECT_EQ(shown.GetName(), QStringLiteral("drafting"));
}

namespace {
// The older version's default workspace. Its root lists hold no items of their own, only pairs of
// group id and uid that point into the group MAIN of kDefault.
const char* const kWorkspace = R"(<?xml version="1.0" encoding="UTF-8"?>
<workspace><workspace><name workspace_name="Drafting"/><description description="Plain"/>
<status_bar_visible status_bar_visible="1"/><groups/>
<root_menu_items><menu group_id="MAIN" uid="M_FILE"/><menu group_id="MAIN" uid="M_EDIT"/></root_menu_items>
<root_toolbar_items><toolbar group_id="MAIN" uid="TTB_1"/></root_toolbar_items>
<dockable_windows><window object_name="CommandWindow" name="Command" available_orientations="31" orientation="8" dockable="1" visible="1"/></dockable_windows>
</workspace></workspace>
)";
} // namespace

TEST(Migration, ThePreviousVersionsChangedGroupAndWorkspaceCarryOntoTheNewDefaults)
{
  QTemporaryDir dir;
  // Must be created before GetProfileCustomisation() is called and must stay alive while profiles
  // is used, which its place at the top of the test ensures.
  CFxUIImpl manager; // registers itself for the profiles
  CFxProfileCustomisation* profiles = GetProfileCustomisation();
  ASSERT_NE(profiles, nullptr);

  // The group: the user renamed an entry of the old default.
  const QString pristine = Write(dir, "old.bak", kDefault);
  QByteArray changed(kDefault);
  // The search text runs over the line end into the next menu line on purpose. The tool bar button
  // TTB_3 has the same name and definition_ref, and only the menu entry PMI_1 is followed by that
  // line. The match depends on the indentation in kDefault; if it changes, nothing is replaced and
  // the check for "Fresh" fails.
  changed.replace("name=\"New\" definition_ref=\"ID_NEW\"/>\n    <menu name", "name=\"Fresh\" definition_ref=\"ID_NEW\"/>\n    <menu name");
  const QString userFile = Write(dir, "old.xml", changed);
  const QString running = Write(dir, "new.xml", NewDefault());
  QString error;
  // The arguments are the user's file, the untouched old default, the new default that receives
  // the changes in place, the path for the override document, and a flag that is false for a group
  // and true for a workspace.
  ASSERT_TRUE(profiles->MigrateFile(userFile, pristine, running, dir.filePath(QStringLiteral("old.patch")), false, error))
      << error.toStdString();
  CFxUIGroupImpl result;
  ASSERT_TRUE(result.Load(running));
  EXPECT_EQ(File(result)->GetItems().ItemAt(0)->GetName(), QStringLiteral("Fresh"));
  EXPECT_NE(result.GetMenus().FindByUID(QStringLiteral("M_HELP")), nullptr);
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("old.patch")))) << "the document is deleted after use";
  // The copy is named after the running file, new.xml giving new.bak. A later migration needs it
  // as the base to compare the user's file with.
  EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("new.bak")))) << "the new default keeps its pristine copy";

  // The workspace: the user hid the status bar and dropped the Edit menu.
  const QString wsPristine = Write(dir, "ws.bak", kWorkspace);
  QByteArray wsChanged(kWorkspace);
  wsChanged.replace("status_bar_visible=\"1\"", "status_bar_visible=\"0\"");
  wsChanged.replace("<menu group_id=\"MAIN\" uid=\"M_EDIT\"/>", "");
  const QString wsUser = Write(dir, "ws.xml", wsChanged);
  QByteArray wsNew(kWorkspace);
  // The new default differs from the old one by a reference to Help at the end, so it lists File,
  // Edit, Help.
  wsNew.replace("</root_menu_items>", "<menu group_id=\"MAIN\" uid=\"M_HELP\"/></root_menu_items>");
  const QString wsRunning = Write(dir, "wsnew.xml", wsNew);
  ASSERT_TRUE(profiles->MigrateFile(wsUser, wsPristine, wsRunning, dir.filePath(QStringLiteral("ws.patch")), true, error))
      << error.toStdString();
  CFxUIWorkspaceImpl ws;
  ASSERT_TRUE(ws.Load(wsRunning));
  EXPECT_FALSE(ws.IsStatusBarVisible());
  // Edit is gone because the user dropped it, and Help stays because it is the new default's own
  // entry.
  EXPECT_EQ(ws.GetRootMenuReferences(),
            (std::vector<CFxUIWorkspaceImpl::Reference>{{"MAIN", "M_FILE"}, {"MAIN", "M_HELP"}}));
  CFxUIWorkspaceImpl pristineNew;
  ASSERT_TRUE(pristineNew.Load(dir.filePath(QStringLiteral("wsnew.bak"))))
      << "the new default workspace keeps its pristine copy";
  // The copy must show the state before the changes went in: status bar visible and all three
  // menus, Edit included. A copy taken afterwards would have it hidden and only two.
  EXPECT_TRUE(pristineNew.IsStatusBarVisible());
  EXPECT_EQ(pristineNew.GetRootMenuReferences().size(), 3u);
}

TEST(Migration, AUserFileThatDoesNotParseIsKeptReportedAndNotMigrated)
{
  QTemporaryDir dir;
  // The elements are never closed, so the XML parser rejects the text. The other two files are
  // valid, which leaves the user's file as the only cause of failure.
  const QByteArray broken("<ui><group name=\"Main\"><menus>");
  const QString userFile = Write(dir, "old.xml", broken);
  const QString pristine = Write(dir, "old.bak", kDefault);
  const QString running = Write(dir, "new.xml", NewDefault());
  QString error;
  EXPECT_FALSE(CFxProfileCustomisationImpl::MigrateGroupFile(userFile, pristine, running,
                                                             dir.filePath(QStringLiteral("old.patch")), error));
  // The message must name the file, so that the user can tell which one was not taken over.
  EXPECT_TRUE(error.contains(QStringLiteral("old.xml"))) << error.toStdString();
  EXPECT_EQ(ReadAll(userFile), broken);
  // A failed migration must leave both sides as they were: the user's file byte for byte, and the
  // new default without half-applied changes. No override document may be left behind either.
  EXPECT_EQ(ReadAll(running), NewDefault());
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("old.patch"))));
}

TEST(Migration, AnOverrideDocumentThatCannotBeWrittenIsReported)
{
  QTemporaryDir dir;
  CFxUIGroupImpl a, b;
  QString error;
  // A folder stands where the document would go.
  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("taken.patch")));
  // Both groups are empty, yet a document with empty sections would still be written, so the
  // attempt reaches the file and fails there.
  EXPECT_FALSE(a.WriteOverrides(b, dir.filePath(QStringLiteral("taken.patch")), error));
  // Checked before the next call, which uses the same error string.
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(a.ApplyOverrides(dir.filePath(QStringLiteral("missing.patch")), error));
}

// Covers the collection of temporary override keys by itself: automatic UIDs, lookup when two keys
// share a sequence, removal of a key it does not hold, and import from a foreign XML layout.
TEST(TempOverrideKeys, LookupRemovalChangesAndForeignKeys)
{
  CFxUIGroupImpl group;
  CFxUITempOverrideKeysCollectionImpl& keys = group.GetTempOverrideKeys();
  auto* first = new CFxUITempOverrideKeyImpl();
  first->SetKeySequence(QKeySequence(Qt::Key_F8));
  first->SetName(QStringLiteral("first"));
  auto* second = new CFxUITempOverrideKeyImpl();
  // The same sequence twice is accepted by Add, and the lookup then returns the key that was added
  // first.
  second->SetKeySequence(QKeySequence(Qt::Key_F8));
  ASSERT_TRUE(keys.Add(first));
  ASSERT_TRUE(keys.Add(second));
  // The key was created without a UID, so it got one by the time it was added, numbered from 1.
  EXPECT_EQ(first->GetUID(), QStringLiteral("TOK_1"));
  EXPECT_EQ(keys.FindByKeySequence(QKeySequence(Qt::Key_F8)), first);
  // Lives on the stack and never enters the collection. Remove must go by the object itself and
  // refuse it, leaving the count at 2.
  CFxUITempOverrideKeyImpl stranger;
  EXPECT_FALSE(keys.Remove(&stranger)) << "a key the collection does not hold is not removed";
  EXPECT_EQ(keys.GetCount(), 2);

  // A foreign file: codes are virtual-key codes (71 is F2), and only "down"/"up" exactly set
  // a macro.
  auto* d = new CFxUIItemDefinitionImpl(QStringLiteral("ID_ORTHO"));
  d->SetMacro(QStringLiteral("^O"));
  ASSERT_TRUE(group.GetDefinitions().Add(d));
  QDomDocument doc;
  // The code 71 is read as hexadecimal, that is 113 and so F2; read as decimal it would be the
  // letter G. The second item says "Up" with a capital letter, and "zz" is no number at all.
  ASSERT_TRUE(doc.setContent(QByteArrayLiteral(
      "<OverrideRoot><Override><Name>Ortho</Name><Key Code=\"71\"/><Description>held</Description>"
      "<OverrideItem KeyState=\"down\"><MenuItem><MacroRef MenuMacroID=\"ID_ORTHO\"/></MenuItem></OverrideItem>"
      "<OverrideItem KeyState=\"Up\"><MenuItem><MacroRef MenuMacroID=\"ID_ORTHO\"/></MenuItem></OverrideItem>"
      "</Override><Override><Name>Odd</Name><Key Code=\"zz\"/></Override></OverrideRoot>")));
  CFxUIGroupImpl imported;
  // The imported keys name a definition by its id and take over its macro text, so the definition
  // has to be in the group, with its macro set, before ImportForeign runs.
  ASSERT_TRUE(imported.GetDefinitions().Add(new CFxUIItemDefinitionImpl(QStringLiteral("ID_ORTHO"))));
  imported.GetDefinitions().FindById(QStringLiteral("ID_ORTHO"))->SetMacro(QStringLiteral("^O"));
  EXPECT_FALSE(imported.GetTempOverrideKeys().ImportForeign(doc.documentElement(), &imported)) << "one code had no key";
  // The false above does not mean that nothing was imported. The key with the unreadable code is
  // kept as well, just with an empty sequence, as the last check shows.
  ASSERT_EQ(imported.GetTempOverrideKeys().GetCount(), 2);
  const CFxUITempOverrideKeyImpl* ortho = imported.GetTempOverrideKeys().GetAt(0);
  EXPECT_EQ(ortho->GetKeySequence(), QKeySequence(Qt::Key_F2));
  EXPECT_EQ(ortho->GetMacroDown(), QStringLiteral("^O"));
  EXPECT_TRUE(ortho->GetMacroUp().isEmpty());
  EXPECT_EQ(ortho->GetDescription(), QStringLiteral("held"));
  EXPECT_TRUE(imported.GetTempOverrideKeys().GetAt(1)->GetKeySequence().isEmpty());
}
