// The foreign customisation format ("cui"), older palette files ("mnp") and the tool bars of
// older menu files, each loaded the way MENULOAD loads them: converted to a group file that is
// well-formed and reads back to the same model; hostile files load what they can.
#include "CFxUIImpl.h"
#include "model/CFxUIMenuItemImpl.h"
#include "model/CFxUITabletMenuImpl.h"
#include "model/CFxUIItemDefinitionImpl.h"
#include "model/import/LegacyMenuImporter.h"
#include "model/import/LegacyPaletteImporter.h"

#include "TestFiles.h"

#include <QDomDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Most tests here start from this one text: read whole, cut short, or with more groups put before
// its closing tag, so a change here moves what several tests expect. Some of its references are
// meant to fail. PMI_X and MA_X name commands that have no MenuMacro, PM_DRAW and PM_MORE point at
// each other, and the tablet menu claims 99999 by 99999 cells. The blank after _LINE in the first
// Command is deliberate too.
const char* const kForeign = R"(<?xml version="1.0" encoding="utf-8"?>
<CustSection>
 <MenuGroup Name="IMPORTED">
  <MacroGroup Name="Commands">
   <MenuMacro UID="MM_LINE"><Macro type="Any"><Name>Line</Name><Command>^C^C_LINE </Command><HelpString>Draws lines</HelpString>
    <SmallImage Name="line16"/><LargeImage Name="line32"/></Macro></MenuMacro>
   <MenuMacro UID="MM_ERASE"><Macro><Name>Erase</Name><Command>^C^C_ERASE</Command></Macro></MenuMacro>
   <MenuMacro UID="MM_ORTHO"><Macro><Name>Ortho</Name><Command>^O</Command></Macro></MenuMacro>
  </MacroGroup>
  <MenuRoot>
   <PopMenuRoot>
    <PopMenu UID="PM_DRAW"><Alias>POP1</Alias><Alias>DRAW</Alias><Name>Draw</Name>
     <PopMenuItem UID="PMI_L"><NameRef>Line</NameRef><MenuItem><MacroRef MenuMacroID="MM_LINE"/></MenuItem></PopMenuItem>
     <PopMenuItem UID="PMI_S" IsSeparator="true"/>
     <PopMenuRef UID="PMR_1" pUID="PM_MORE"/>
     <PopMenuItem UID="PMI_X"><NameRef>Missing</NameRef><MenuItem><MacroRef MenuMacroID="MM_NONE"/></MenuItem></PopMenuItem>
    </PopMenu>
    <PopMenu UID="PM_MORE"><Name>More</Name>
     <PopMenuItem UID="PMI_E"><NameRef>Erase</NameRef><MenuItem><MacroRef MenuMacroID="MM_ERASE"/></MenuItem></PopMenuItem>
     <PopMenuRef UID="PMR_2" pUID="PM_DRAW"/>
    </PopMenu>
    <PopMenu UID="PM_CTX"><Alias>POP500</Alias><Alias>GRIPS</Alias><Name>Grips</Name>
     <PopMenuItem UID="PMI_G"><NameRef>Erase</NameRef><MenuItem><MacroRef MenuMacroID="MM_ERASE"/></MenuItem></PopMenuItem>
    </PopMenu>
   </PopMenuRoot>
   <AcceleratorRoot>
    <MenuAccelerator UID="MA_E"><Accelerator><KeyCombo accKeys="Ctrl" AccelChar="E"/><MenuItem><MacroRef MenuMacroID="MM_ERASE"/></MenuItem></Accelerator></MenuAccelerator>
    <MenuAccelerator UID="MA_X"><Accelerator><KeyCombo accKeys="" AccelChar="F3"/><MenuItem><MacroRef MenuMacroID="MM_GONE"/></MenuItem></Accelerator></MenuAccelerator>
   </AcceleratorRoot>
   <OverrideRoot><Override><Name>Ortho</Name><Key Code="10"/><OverrideItem KeyState="down"><MenuItem><MacroRef MenuMacroID="MM_ORTHO"/></MenuItem></OverrideItem></Override></OverrideRoot>
   <MouseButtonRoot>
    <ButtonGroup><ButtonItem><MenuItem><MacroRef MenuMacroID="MM_LINE"/></MenuItem></ButtonItem></ButtonGroup>
    <ButtonGroup><ButtonItem><MenuItem><MacroRef MenuMacroID="MM_ERASE"/></MenuItem></ButtonItem></ButtonGroup>
   </MouseButtonRoot>
   <ToolbarRoot>
    <Toolbar UID="TB_DRAW"><Alias>TB_DRAW</Alias><Name>Draw</Name>
     <ToolbarButton UID="TBB_1"><Name>Line</Name><MenuItem><MacroRef MenuMacroID="MM_LINE"/></MenuItem></ToolbarButton>
    </Toolbar>
   </ToolbarRoot>
   <TabletMenuRoot><TabletMenu UID="TM_1" Rows="99999" Columns="99999"/></TabletMenuRoot>
  </MenuRoot>
 </MenuGroup>
</CustSection>
)";

// Flattens a menu tree so that two models can be compared, and a failure printed, as plain string
// lists. An entry reads "name=macro", and its depth is shown by leading blanks. Order, nesting,
// names and macros take part in the comparison; ids, icons and aliases do not.
QStringList Tree(const CFxUIMenuItemCollectionImpl& items)
{
  QStringList out;
  for (int i = 0; i < items.GetCount(); ++i) {
    const CFxUIMenuItemImpl* item = items.ItemAt(i);
    // A title or an entry without a definition has no macro to print, so nothing follows its
    // equals sign, as in "Draw=".
    out << (item->IsSeparator() ? QStringLiteral("--") : item->GetName() + QLatin1Char('=') +
                                                              (item->GetDefinition() ? item->GetDefinition()->GetMacro() : QString()));
    // Each return from the recursion puts one more blank in front, so Erase, two levels below
    // Draw, comes out as "  Erase=^C^C_ERASE".
    for (const QString& below : Tree(item->GetItems()))
      out << QLatin1Char(' ') + below;
  }
  return out;
}

// Gives one string for each tool bar, for example "Draw: Line=^C^C_LINE, --, Arc=^C^C_ARC". Unlike
// Tree it does not recurse, so items nested below a button would go unseen.
QStringList Bars(const CFxUIToolbarItemCollectionImpl& bars)
{
  QStringList out;
  for (int i = 0; i < bars.GetCount(); ++i) {
    const CFxUIToolbarItemImpl* bar = bars.ItemAt(i);
    QStringList buttons;
    for (int j = 0; j < bar->GetItems().GetCount(); ++j) {
      const CFxUIToolbarItemImpl* b = bar->GetItems().ItemAt(j);
      buttons << (b->IsSeparator() ? QStringLiteral("--")
                                   : b->GetName() + QLatin1Char('=') + (b->GetDefinition() ? b->GetDefinition()->GetMacro() : QString()));
    }
    out << bar->GetName() + QStringLiteral(": ") + buttons.join(QStringLiteral(", "));
  }
  return out;
}

// Loads the file as MENULOAD does and checks that the group file written beside it is
// well-formed and reads back to the same menus and tool bars.
CFxUIGroupImpl* LoadAndReread(CFxUIImpl& ui, const QString& path, const QString& name, QStringList& report)
{
  // The report is filled even when the load fails, which is why callers print it when they get
  // null back.
  if (!ui.LoadMenuGroup(CFxString(path), report))
    return nullptr;
  // The name is the one the group ends up with, not always that of the file: "IMPORTED" comes from
  // the MenuGroup element, "tools" from tools.mnp. The caller gets a pointer to the group found in
  // ui and should use it only while ui lives.
  CFxUIGroupImpl* loaded = ui.FindGroupByName(name);
  if (!loaded)
    return nullptr;
  QDomDocument doc;
  // The checks from here on are EXPECT and not ASSERT, because a fatal gtest assertion needs a
  // function returning void. A mismatch is recorded and the loaded group is still returned, so
  // null means that the load or the lookup by name failed.
  EXPECT_TRUE(doc.setContent(ReadAll(loaded->GetFileName()))) << "well-formed";
  CFxUIGroupImpl reread;
  reread.Load(loaded->GetFileName());
  // Shortcuts, mouse buttons and tablet menus are not compared here; a test that cares about their
  // round trip has to read the file again itself.
  EXPECT_EQ(Tree(reread.GetMenus()), Tree(loaded->GetMenus()));
  EXPECT_EQ(Tree(reread.GetContextMenus()), Tree(loaded->GetContextMenus()));
  EXPECT_EQ(Bars(reread.GetToolbars()), Bars(loaded->GetToolbars()));
  return loaded;
}

} // namespace

TEST(ForeignImport, AGroupOfTheForeignFormatBecomesAGroupFileThatReadsBack)
{
  // The folder and what was written into it are removed when dir goes out of scope, so the tests
  // leave nothing behind and cannot meet each other's files.
  QTemporaryDir dir;
  const QString cui = dir.filePath(QStringLiteral("imported.cui"));
  WriteAll(cui, kForeign);
  CFxUIImpl ui;
  QStringList report;
  CFxUIGroupImpl* g = LoadAndReread(ui, cui, QStringLiteral("IMPORTED"), report);
  ASSERT_NE(g, nullptr) << report.join(QLatin1Char('\n')).toStdString();
  // The converted file takes the base name of the source and stands in the same folder.
  EXPECT_EQ(g->GetFileName(), dir.filePath(QStringLiteral("imported.xml")));

  // The placeholder of Draw is filled with More, whose own placeholder back to Draw finds
  // nothing left (each popup fills one placeholder) and stays a separator.
  EXPECT_EQ(Tree(g->GetMenus()), (QStringList{"Draw=", " Line=^C^C_LINE", " --", " More=", "  Erase=^C^C_ERASE", "  --"}));
  // The POP500 alias makes Grips a context menu, so it is missing from the list of menus above.
  EXPECT_EQ(Tree(g->GetContextMenus()), (QStringList{"Grips=", " Erase=^C^C_ERASE"}));
  // An alias is looked up with the group name in front. DRAW is the second alias of the popup, so
  // this also shows that aliases after the first are kept.
  EXPECT_EQ(g->FindMenuByAlias(QStringLiteral("IMPORTED.DRAW")), g->GetMenus().GetAt(0));
  // The Command text in the file ends in a blank, which the import drops.
  EXPECT_EQ(g->GetDefinitions().FindById(QStringLiteral("MM_LINE"))->GetMacro(), QStringLiteral("^C^C_LINE"));
  EXPECT_EQ(g->GetDefinitions().FindById(QStringLiteral("MM_LINE"))->GetLargeIconName(), QStringLiteral("line32"));
  // The file has two shortcuts, but the one on F3 names MM_GONE and is left out. ASSERT stops the
  // test here, before GetAt(0) could be asked of an empty collection.
  ASSERT_EQ(g->GetAccelerators().GetCount(), 1);
  EXPECT_EQ(g->GetAccelerators().GetAt(0)->GetKeySequence(), QKeySequence(QStringLiteral("Ctrl+E")));
  ASSERT_EQ(g->GetTempOverrideKeys().GetCount(), 1);
  EXPECT_EQ(g->GetTempOverrideKeys().GetAt(0)->GetKeySequence(), QKeySequence(Qt::Key_Shift)) << "code 10 is Shift";
  // Button groups are told apart by position: the first fills the plain clicks and the second the
  // Shift clicks. The file has no third, so the Ctrl clicks stay empty.
  EXPECT_EQ(g->GetMouseClicks().GetCount(), 1);
  EXPECT_EQ(g->GetMouseShiftClicks().GetCount(), 1);
  EXPECT_EQ(g->GetMouseCtrlClicks().GetCount(), 0);
  EXPECT_EQ(g->GetTabletMenus().GetCount(), 0) << "a grid of 99999 by 99999 is refused";

  // What was skipped is said: the entry and the shortcut whose commands are missing, the grid.
  const QString said = report.join(QLatin1Char('\n'));
  // Just a word or two of each message is looked for, so the rest of the wording can change
  // without breaking the test.
  EXPECT_TRUE(said.contains(QStringLiteral("menu entry"))) << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("shortcut"))) << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("tablet"))) << said.toStdString();
}

TEST(ForeignImport, AFileThatDoesNotParseWritesNothing)
{
  QTemporaryDir dir;
  const QString cui = dir.filePath(QStringLiteral("broken.cui"));
  QByteArray text(kForeign);
  // The last 30 bytes are the closing tags of MenuGroup and CustSection with their line ends, 14
  // and 15 bytes, and the line end before them. What is left breaks off with two elements still
  // open.
  text.chop(30);
  WriteAll(cui, text);
  const QString xml = dir.filePath(QStringLiteral("broken.xml"));
  // The file stands under the very name a conversion of broken.cui would try first, so a write
  // made before the parse is known to succeed would show.
  WriteAll(xml, "<ui>theirs</ui>");
  CFxUIImpl ui;
  QStringList report;
  EXPECT_FALSE(ui.LoadMenuGroup(CFxString(cui), report));
  EXPECT_EQ(ReadAll(xml), QByteArray("<ui>theirs</ui>")) << "nothing is written over";
  // A failed load must not leave a half-filled group registered either.
  EXPECT_EQ(ui.GetGroupCount(), 0);
  EXPECT_TRUE(report.join(QLatin1Char(' ')).contains(QStringLiteral("broken.cui"))) << report.join(QLatin1Char(' ')).toStdString();
}

TEST(ForeignImport, AWholeFileRegistersItsGroupsAndWorkspacesAndFreesARefusedGroup)
{
  // The closing tag occurs once in the text, so the replacement below adds the second group and
  // the WorkspaceRoot once, as siblings of the first group inside CustSection.
  QByteArray text(kForeign);
  // A second group of the same name, and a workspace naming a menu of the first.
  text.replace("</CustSection>", "<MenuGroup Name=\"IMPORTED\"/><WorkspaceRoot><WorkspaceConfigRoot><WorkspaceConfig><Name>Mine</Name>"
                                 "</WorkspaceConfig></WorkspaceConfigRoot><Workspace><Name>Mine</Name><Description>d</Description>"
                                 "<WSPopRoot><WSPop MenuGroup=\"IMPORTED\" pUID=\"PM_DRAW\"/><WSPop MenuGroup=\"NONE\" pUID=\"X\"/>"
                                 "</WSPopRoot></Workspace><Workspace><Name>Unknown</Name></Workspace></WorkspaceRoot></CustSection>");
  QTemporaryDir dir;
  const QString cui = dir.filePath(QStringLiteral("whole.cui"));
  WriteAll(cui, text);
  CFxUIImpl ui;
  // The import counts as a success although one of its two groups is refused. Its messages are
  // read from ui.GetReport(), since this call takes no list to fill.
  EXPECT_TRUE(ui.ImportForeignFile(cui, true));
  EXPECT_EQ(ui.GetGroupCount(), 1);
  EXPECT_TRUE(ui.GetReport().join(QLatin1Char(' ')).contains(QStringLiteral("loaded already")));
  CFxUIWorkspaceImpl* ws = ui.FindWorkspace(QStringLiteral("Mine"));
  ASSERT_NE(ws, nullptr);
  EXPECT_EQ(ws->GetDescription(), QStringLiteral("d"));
  // A reference pairs the id of the group with the UID of the menu. The workspace names two menus,
  // but no group NONE is loaded, so one reference remains. The id is asked of the loaded group so
  // that the test does not depend on how ids are made.
  EXPECT_EQ(ws->GetRootMenuReferences(),
            (std::vector<CFxUIWorkspaceImpl::Reference>{{ui.FindGroupByName(QStringLiteral("IMPORTED"))->GetId(), "PM_DRAW"}}));
}

TEST(ForeignImport, EveryMenuRootButOnlyTheFirstCommandsAndPartialFilesBesideTheFile)
{
  // Two groups in one file, loaded as one group: the menus of both, the commands of the first.
  // Aliases file the pop menus: "POP" and 1..499 with its letter case, else a context menu.
  const char* const twoGroups = R"(<CustSection>
 <CommonItems><PartialMenuFile>extra.cui</PartialMenuFile></CommonItems>
 <MenuGroup Name="TWO"><MacroGroup><MenuMacro UID="MM_A"><Macro><Name>A</Name><Command>_A</Command></Macro></MenuMacro></MacroGroup>
  <MenuRoot><PopMenuRoot><PopMenu UID="P1"><Alias>pop1</Alias><Name>Lower</Name></PopMenu>
   <PopMenu UID="P2"><Alias>POP0</Alias><Name>Zero</Name></PopMenu></PopMenuRoot></MenuRoot></MenuGroup>
 <MenuGroup Name="SECOND"><MacroGroup><MenuMacro UID="MM_B"><Macro><Name>B</Name><Command>_B</Command></Macro></MenuMacro></MacroGroup>
  <MenuRoot><PopMenuRoot><PopMenu UID="P3"><Alias>POP499</Alias><Name>Last</Name>
   <PopMenuItem UID="I1"><NameRef>A</NameRef><MenuItem><MacroRef MenuMacroID="MM_A"/></MenuItem></PopMenuItem></PopMenu>
  </PopMenuRoot></MenuRoot></MenuGroup>
</CustSection>)";
  QTemporaryDir dir;
  const QString cui = dir.filePath(QStringLiteral("two.cui"));
  WriteAll(cui, twoGroups);
  // The partial file is named without a folder in two.cui, so it has to stand beside it to be
  // found.
  WriteAll(dir.filePath(QStringLiteral("extra.cui")), "<CustSection><MenuGroup Name=\"EXTRA\"/></CustSection>");
  CFxUIImpl ui;
  QStringList report;
  CFxUIGroupImpl* g = LoadAndReread(ui, cui, QStringLiteral("TWO"), report);
  ASSERT_NE(g, nullptr) << report.join(QLatin1Char('\n')).toStdString();
  // Last comes from the second group, yet its entry finds MM_A among the commands of the first,
  // since both groups' menus land in one group here.
  EXPECT_EQ(Tree(g->GetMenus()), (QStringList{"Last=", " A=_A"}));
  // "pop1" fails on its letter case and POP0 on its number, so both popups are filed as context
  // menus, in file order.
  EXPECT_EQ(Tree(g->GetContextMenus()), (QStringList{"Lower=", "Zero="}));
  EXPECT_NE(g->GetDefinitions().FindById(QStringLiteral("MM_A")), nullptr);
  EXPECT_EQ(g->GetDefinitions().FindById(QStringLiteral("MM_B")), nullptr) << "only the first command group is read";

  // The whole-file import loads a partial file named bare from the imported file's folder.
  CFxUIImpl whole;
  // A fresh CFxUIImpl is used because ui already holds TWO, and a group whose name is loaded
  // already is refused.
  EXPECT_TRUE(whole.ImportForeignFile(cui, false));
  EXPECT_NE(whole.FindGroupByName(QStringLiteral("EXTRA")), nullptr);
  // Imported as a whole file, SECOND becomes a group of its own; MENULOAD above merged its menus
  // into TWO.
  EXPECT_NE(whole.FindGroupByName(QStringLiteral("SECOND")), nullptr);
}

// Tablet menus that claim many cells and name few: the file's menus together claim at most
// one grid's worth of cells, the rest are refused and said, and the group file written beside
// it is as large as what the menus name, not as the grids they claim.
TEST(ForeignImport, TabletMenusCostWhatTheyNameAndTheFileIsBoundAsAWhole)
{
  QByteArray menus;
  // Each menu claims 181 x 181 = 32761 cells but lists four, of which the first and the fourth
  // name a command. The six together would claim 196566 cells.
  for (int i = 0; i < 6; ++i)
    menus += "<TabletMenu Rows=\"181\" Columns=\"181\">"
             "<TabletMenuItem><MenuItem><MacroRef MenuMacroID=\"MM_A\"/></MenuItem></TabletMenuItem><TabletMenuItem/><TabletMenuItem/>"
             "<TabletMenuItem><MenuItem><MacroRef MenuMacroID=\"MM_A\"/></MenuItem></TabletMenuItem></TabletMenu>";
  // The second group of the file draws on the same bound.
  const QByteArray text = "<CustSection><MenuGroup Name=\"TAB\"><MacroGroup><MenuMacro UID=\"MM_A\"><Macro><Name>A</Name>"
                          "<Command>_A</Command></Macro></MenuMacro></MacroGroup><MenuRoot><TabletMenuRoot>" + menus +
                          "</TabletMenuRoot></MenuRoot></MenuGroup><MenuGroup Name=\"MORE\"><MenuRoot><TabletMenuRoot>"
                          "<TabletMenu Rows=\"3\" Columns=\"2\"/></TabletMenuRoot></MenuRoot></MenuGroup></CustSection>";
  QTemporaryDir dir;
  const QString cui = dir.filePath(QStringLiteral("tablet.cui"));
  WriteAll(cui, text);
  CFxUIImpl ui;
  QStringList report;
  CFxUIGroupImpl* g = LoadAndReread(ui, cui, QStringLiteral("TAB"), report);
  ASSERT_NE(g, nullptr) << report.join(QLatin1Char('\n')).toStdString();
  // The first menu uses up the whole bound, so the five after it are refused.
  ASSERT_EQ(g->GetTabletMenus().GetCount(), 1) << "181 x 181 cells once is all a file may claim";
  EXPECT_TRUE(report.join(QLatin1Char(' ')).contains(QStringLiteral("tablet menu"))) << report.join(QLatin1Char('\n')).toStdString();
  const CFxUITabletMenuImpl* menu = g->GetTabletMenus().GetAt(0);
  EXPECT_EQ(menu->GetRowCount(), 181);
  EXPECT_EQ(menu->GetColumnCount(), 181);
  const CFxUIItemDefinitionImpl* a = g->GetDefinitions().FindById(QStringLiteral("MM_A"));
  EXPECT_EQ(menu->GetCell(0, 0), a);
  // Listed items fill the grid from the first row on, and an empty item still takes its place: the
  // fourth item lands in column 3, not in column 1.
  EXPECT_EQ(menu->GetCell(0, 3), a);
  EXPECT_EQ(menu->GetCell(180, 180), nullptr);
  // Two cells of the one accepted menu use the command. Had the refused menus left their uses
  // behind, the count would be 12.
  EXPECT_EQ(a->GetUseCount(), 2);

  const QByteArray written = ReadAll(g->GetFileName());
  // The source is about 2 KB, so the limit is about 8 KB. Even a single byte for each of the 32761
  // cells would go over it.
  EXPECT_LT(written.size(), 4 * text.size()) << "the empty cells were written out";
  // LoadAndReread does not look at tablet menus, so the file is read once more here for the grid.
  CFxUIGroupImpl reread;
  reread.Load(g->GetFileName());
  ASSERT_EQ(reread.GetTabletMenus().GetCount(), 1);
  const CFxUITabletMenuImpl* back = reread.GetTabletMenus().GetAt(0);
  EXPECT_EQ(back->GetRowCount(), 181);
  EXPECT_EQ(back->GetColumnCount(), 181);
  // The definition is looked up in the reread group, because each group has its own definition
  // objects and the pointer a belongs to the other one.
  EXPECT_EQ(back->GetCell(0, 3), reread.GetDefinitions().FindById(QStringLiteral("MM_A")));
  EXPECT_EQ(back->GetCell(0, 2), nullptr);

  // Read as a whole file, the groups share the bound: the second group's small grid is refused.
  CFxUIImpl whole;
  EXPECT_TRUE(whole.ImportForeignFile(cui, false));
  ASSERT_NE(whole.FindGroupByName(QStringLiteral("MORE")), nullptr);
  EXPECT_EQ(whole.FindGroupByName(QStringLiteral("TAB"))->GetTabletMenus().GetCount(), 1);
  // The grid of 3 x 2 has just six cells and would fit on its own; it is refused because the first
  // menu of TAB has already spent the bound.
  EXPECT_EQ(whole.FindGroupByName(QStringLiteral("MORE"))->GetTabletMenus().GetCount(), 0);
}

// A grid whose last rows and cells are empty keeps its shape through the group file, which
// holds only the cells up to the last one that names a definition.
TEST(TabletMenuFile, EmptyEndsAreNotWrittenAndTheCountsBringThemBack)
{
  CFxUIGroupImpl group;
  auto* a = new CFxUIItemDefinitionImpl(QStringLiteral("ID_A"));
  ASSERT_TRUE(group.GetDefinitions().Add(a));
  auto* menu = new CFxUITabletMenuImpl;
  ASSERT_TRUE(menu->SetColumnCount(100));
  ASSERT_TRUE(menu->SetRowCount(300));
  ASSERT_TRUE(menu->SetCell(1, 2, a));
  ASSERT_TRUE(menu->SetCell(5, 99, a));
  // Setting and then clearing a cell in row 5 checks that what gets written follows what the cells
  // hold at the time of saving, not the furthest cell ever touched.
  ASSERT_TRUE(menu->SetCell(5, 99, nullptr));
  ASSERT_TRUE(group.GetTabletMenus().Add(menu));
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("t.xml"));
  QString error;
  ASSERT_TRUE(group.Save(path, error)) << error.toStdString();
  const QByteArray text = ReadAll(path);
  // The last cell in use is (1, 2). Row 1 is written as three items, two empty ones to hold the
  // place and then ID_A, while row 0 is written without items. That gives three items and two
  // rows.
  EXPECT_EQ(text.count("<item"), 3) << text.toStdString();
  EXPECT_EQ(text.count("<row"), 2) << text.toStdString();
  CFxUIGroupImpl reread;
  ASSERT_TRUE(reread.Load(path));
  const CFxUITabletMenuImpl* back = reread.GetTabletMenus().GetAt(0);
  // The file holds two rows, so 300 and 100 can come back only from the stored counts.
  EXPECT_EQ(back->GetRowCount(), 300);
  EXPECT_EQ(back->GetColumnCount(), 100);
  EXPECT_EQ(back->GetCell(1, 2)->GetId(), QStringLiteral("ID_A"));
  EXPECT_EQ(back->GetCell(299, 99), nullptr);
  // Indexes start at 0, so row 299 is the last one and accepts a write, even of null, while row
  // 300 is refused. The menu is fetched again because back points to const.
  EXPECT_TRUE(reread.GetTabletMenus().GetAt(0)->SetCell(299, 99, nullptr));
  EXPECT_FALSE(reread.GetTabletMenus().GetAt(0)->SetCell(300, 0, nullptr));
}

// The palette covers the forms a button line can take: a label from the quotes or, without them,
// from the braces, a button without a macro, and a line with neither, which becomes a separator.
// "^^" is read as "^C^C", so Line and Again have the same macro although they are written
// differently.
TEST(PaletteImport, PalettesBecomeToolBarsWhoseButtonsShareDefinitionsByMacro)
{
  const char* const palette = R"(PALETTE
SETTINGS
BEGIN
 CAPTION "Draw tools"
 COLUMNS 2
END
BUTTONS
BEGIN
 BITMAPBUTTON line.bmp, = {Line|Draws a line} [L]^^_LINE
 TEXTBUTTON "Circle", = {Circle} [C]^C^C_CIRCLE
 TEXTBUTTON "Again", = {Line again} [L]^C^C_LINE
 TEXTBUTTON "NoMacro", = {plain}
 TEXTBUTTON nothing here
END
SETTINGS
BEGIN
 CAPTION "Second"
END
BUTTONS
BEGIN
 TEXTBUTTON "Line", = [L]^^_LINE
END
)";
  QTemporaryDir dir;
  const QString mnp = dir.filePath(QStringLiteral("tools.mnp"));
  WriteAll(mnp, palette);
  CFxUIImpl ui;
  QStringList report;
  // A palette has no group name of its own, so the group is called after the file, tools.mnp.
  CFxUIGroupImpl* g = LoadAndReread(ui, mnp, QStringLiteral("tools"), report);
  ASSERT_NE(g, nullptr) << report.join(QLatin1Char('\n')).toStdString();
  // None of these lines counts as skipped, not even the one that turns into a separator.
  EXPECT_TRUE(report.isEmpty()) << report.join(QLatin1Char('\n')).toStdString();
  EXPECT_EQ(Bars(g->GetToolbars()),
            (QStringList{"Draw tools: Line=^C^C_LINE, Circle=^C^C_CIRCLE, Again=^C^C_LINE, NoMacro=, --",
                         "Second: Line=^C^C_LINE"}));
  // The id is built from "ID_MNP_", the caption "Draw tools", an underscore and the command
  // "_LINE" without its leading ^C^C, hence the two underscores before LINE.
  CFxUIItemDefinitionImpl* line = g->GetDefinitions().FindById(QStringLiteral("ID_MNP_Draw tools__LINE"));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetLargeIconName(), QStringLiteral("line.bmp"));
  // The braces hold "Line|Draws a line"; the part before the bar becomes the description.
  EXPECT_EQ(line->GetDescription(), QStringLiteral("Line"));
  const CFxUIToolbarItemImpl* draw = g->GetToolbars().ItemAt(0);
  EXPECT_EQ(draw->GetObjectName(), g->GetId() + QStringLiteral("_") + draw->GetUID());
}

TEST(PaletteImport, HostilePalettesLoadWhatTheyCanAndSayWhatTheySkipped)
{
  CFxUIGroupImpl group;
  LegacyPaletteImporter importer;
  // The lines hold a button block with no palette open, a caption whose quote is not closed, a
  // control character in a label and a last block that simply stops. Each has to be passed over or
  // mended without losing the rest.
  const QStringList lines = QStringLiteral("BUTTONS\nBEGIN\nTEXTBUTTON \"Lost\", = [x]_LINE\nEND\n"
                                           "SETTINGS\nBEGIN\nCAPTION \"Kept\nEND\nBUTTONS\nBEGIN\n"
                                           "TEXTBUTTON \"A\x01\", = [a]_ARC\n")
                                .split(QLatin1Char('\n'));
  ASSERT_TRUE(importer.ImportLines(lines, QStringLiteral("h.mnp"), &group));
  const QString said = importer.GetReport().join(QLatin1Char('\n'));
  EXPECT_TRUE(said.contains(QStringLiteral("before any SETTINGS"))) << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("no END"))) << said.toStdString();
  EXPECT_TRUE(said.contains(QStringLiteral("not text"))) << said.toStdString();
  // Lost is dropped with its block, the caption is taken up to the end of its line, and the
  // control character is removed from the label, which leaves "A".
  EXPECT_EQ(Bars(group.GetToolbars()), (QStringList{"Kept: A=_ARC"}));
  // A file that cannot be opened fails the call, unlike faulty content, which is reported while
  // the import still returns true.
  EXPECT_FALSE(importer.Import(QStringLiteral("/nonexistent/x.mnp"), &group));

  // Many buttons cost no more than their count allows.
  QStringList many{QStringLiteral("SETTINGS"), QStringLiteral("END"), QStringLiteral("BUTTONS")};
  for (int i = 0; i < LegacyPaletteImporter::kMaxItems + 10; ++i)
    many << QStringLiteral("TEXTBUTTON x, = [x]_LINE");
  CFxUIGroupImpl big;
  LegacyPaletteImporter bounded;
  ASSERT_TRUE(bounded.ImportLines(many, QStringLiteral("big.mnp"), &big));
  // Of the kMaxItems + 10 button lines, kMaxItems - 1 become buttons and the last 11 are left out.
  // A change in what the bound counts shows up here.
  EXPECT_EQ(big.GetToolbars().ItemAt(0)->GetItems().GetCount(), LegacyPaletteImporter::kMaxItems - 1);
  // A palette without a caption: a tool bar without a name, ids with an empty caption.
  EXPECT_TRUE(big.GetToolbars().ItemAt(0)->GetName().isEmpty());
  // With an empty caption the three underscores are the one ending "ID_MNP_", the one after the
  // caption and the one that begins "_LINE".
  EXPECT_NE(big.GetDefinitions().FindById(QStringLiteral("ID_MNP___LINE")), nullptr);
  EXPECT_TRUE(bounded.GetReport().join(QLatin1Char(' ')).contains(QStringLiteral("more than")));
}

TEST(LegacyMenuImport, TheToolbarsSectionGivesToolBarsWithButtonsAndSeparators)
{
  // The "**" line closes the first tool bar, so ID_Lost has no bar to go to until ID_TbTwo opens
  // the next one. ID_Line comes twice, with a different label and macro the second time.
  const char* const text = R"(***MENUGROUP=TB
***TOOLBARS
**DRAW
ID_TbDraw [_Toolbar("Draw", _Top, _Show, 0, 0, 1)]
ID_Line [_Button("Line", "line16.bmp", "line32.bmp")]^C^C_LINE
[--]
ID_Arc [_Button("Arc", "arc.bmp")]^C^C_ARC
**
ID_Lost [_Button("Lost", "x.bmp")]^C^C_LOST
ID_TbTwo [_Toolbar("Two", _Top, _Show, 0, 0, 1)]
ID_Line [_Button("Line again")]^C^C_OTHER
)";
  QTemporaryDir dir;
  const QString mns = dir.filePath(QStringLiteral("tb.mns"));
  WriteAll(mns, text);
  CFxUIImpl ui;
  QStringList report;
  CFxUIGroupImpl* g = LoadAndReread(ui, mns, QStringLiteral("TB"), report);
  ASSERT_NE(g, nullptr) << report.join(QLatin1Char('\n')).toStdString();
  // The first use of an id sets its definition: the second ID_Line button keeps its own label
  // "Line again" but runs ^C^C_LINE, and ^C^C_OTHER is not used.
  EXPECT_EQ(Bars(g->GetToolbars()), (QStringList{"Draw: Line=^C^C_LINE, --, Arc=^C^C_ARC", "Two: Line again=^C^C_LINE"}));
  // The id at the start of the _Toolbar line becomes the UID of the tool bar.
  EXPECT_EQ(g->GetToolbars().GetAt(0)->GetUID(), QStringLiteral("ID_TbDraw"));
  // The large icon is the third argument of _Button, after the label and the small icon. The later
  // ID_Line button gives no icons and must not clear this one.
  EXPECT_EQ(g->GetDefinitions().FindById(QStringLiteral("ID_Line"))->GetLargeIconName(), QStringLiteral("line32.bmp"));
  EXPECT_TRUE(report.join(QLatin1Char(' ')).contains(QStringLiteral("outside any tool bar")));
}
