// Older text menu files: the section form and the MENU form read into a group, converted to a
// group file that reads back to the same model, and hostile files that load what they can.
#include "CFxUIImpl.h"
#include "model/import/LegacyMenuImporter.h"
#include "model/CFxUIMenuItemImpl.h"

#include "TestFiles.h"

#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const char* const kSections = R"(// a comment
***MENUGROUP=OLDMENU
***AUX2
$p0=*
^C^C
_CANCEL
***AUX5
ignored
***POP1
**FILE
ID_File [/FFile]
ID_New [/NNew\tCtrl+N]^C^C_NEW
[--]
ID_More [->More]
ID_Line [Line]^C^C_+
LINE
ID_Last [<-Circle]^C^C_CIRCLE
ID_After [After]^C^C_ZOOM
***POP0
**SNAP
ID_Snap [Object Snap]
ID_End [Endpoint]_END
***POP500
ID_Ctx [Extra]
ID_Z [Zoom]^C^C_ZOOM
)";

TEST(LegacyMenuImport, TheSectionFormGivesMenusContextMenusButtonsAndShortcuts)
{
  CFxUIGroupImpl group;
  LegacyMenuImporter importer(&group, nullptr);
  ASSERT_TRUE(importer.ImportText(QString::fromUtf8(kSections), QStringLiteral("/x/old.mnu")));
  EXPECT_EQ(group.GetName(), QStringLiteral("OLDMENU"));

  // AUX2 is the Shift collection: buttons 1, 2, 3, named by the counter; AUX5 is passed over.
  CFxUIButtonsCollectionImpl* shift = group.GetMouseButtons(1);
  ASSERT_EQ(shift->GetCount(), 3);
  EXPECT_EQ(shift->GetAt(2)->GetButtonNumber(), 3);
  EXPECT_EQ(shift->GetAt(0)->GetName(), QStringLiteral("Button Macro 1"));
  EXPECT_EQ(shift->GetAt(1)->GetDefinition()->GetMacro(), QStringLiteral("^C^C"));
  for (int i = 0; i < 4; ++i)
    if (i != 1)
      EXPECT_EQ(group.GetMouseButtons(i)->GetCount(), 0);

  ASSERT_EQ(group.GetMenus().GetCount(), 1);
  CFxUIMenuItemImpl* file = group.GetMenus().ItemAt(0);
  EXPECT_EQ(file->GetName(), QStringLiteral("/FFile")) << "a popup's title is taken as written";
  EXPECT_EQ(file->GetAliases(), (QStringList{ "POP1", "FILE" }));
  const CFxUIMenuItemCollectionImpl& items = file->GetItems();
  ASSERT_EQ(items.GetCount(), 4) << "New, separator, More, After";
  EXPECT_EQ(items.ItemAt(0)->GetName(), QStringLiteral("&New"));
  EXPECT_EQ(items.ItemAt(0)->GetDefinition()->GetName(), QStringLiteral("New"));
  EXPECT_TRUE(items.ItemAt(1)->IsSeparator());
  const CFxUIMenuItemImpl* more = items.ItemAt(2);
  ASSERT_EQ(more->GetItems().GetCount(), 2) << "the submenu ends after its <- item";
  EXPECT_EQ(more->GetItems().ItemAt(0)->GetDefinition()->GetMacro(), QStringLiteral("^C^C_LINE"))
      << "a + at the end joins the next line";
  EXPECT_EQ(items.ItemAt(3)->GetName(), QStringLiteral("After"));

  ASSERT_EQ(group.GetAccelerators().GetCount(), 1);
  EXPECT_EQ(group.GetAccelerators().GetAt(0)->GetKeySequence(), QKeySequence(QStringLiteral("Ctrl+N")));

  // POP0 and POP500 are context menus.
  ASSERT_EQ(group.GetContextMenus().GetCount(), 2);
  EXPECT_EQ(group.GetContextMenus().ItemAt(0)->GetAliases(), (QStringList{ "POP0", "SNAP" }));
  EXPECT_EQ(group.GetContextMenus().ItemAt(1)->GetItems().ItemAt(0)->GetName(), QStringLiteral("Zoom"));
}

TEST(LegacyMenuImport, CountersJoinsAndToolBarsLeftOpen)
{
  // "+ " with a blank after it joins nothing; the button macro count runs on into the next
  // button section while the button numbers start again; a second tool bar opened without a
  // "**" line drops the first.
  const char* text = "***AUX1\n_LINE\n_ARC\n***BUTTONS3\n_ERASE\n"
                     "***POP3\n**MINE\nID_P [Three]\nID_J [Joined]_A+ \n_B\n"
                     "***TOOLBARS\nID_T1 [_Toolbar(\"First\")]\nID_B1 [_Button(\"One\")]_ONE\n"
                     "ID_T2 [_Toolbar(\"Second\")]\nID_B2 [_Button(\"Two\")]_TWO\n";
  CFxUIGroupImpl group;
  LegacyMenuImporter importer(&group, nullptr);
  ASSERT_TRUE(importer.ImportText(QString::fromUtf8(text), QStringLiteral("/x/c.mnu")));
  ASSERT_EQ(group.GetMouseButtons(0)->GetCount(), 2);
  ASSERT_EQ(group.GetTabletButtons(2)->GetCount(), 1);
  EXPECT_EQ(group.GetTabletButtons(2)->GetAt(0)->GetName(), QStringLiteral("Button Macro 3"));
  EXPECT_EQ(group.GetTabletButtons(2)->GetAt(0)->GetButtonNumber(), 1);

  ASSERT_EQ(group.GetMenus().GetCount(), 1);
  const CFxUIMenuItemImpl* three = group.GetMenus().ItemAt(0);
  EXPECT_EQ(three->GetAliases(), (QStringList{ "POP3", "MINE" }));
  ASSERT_EQ(three->GetItems().GetCount(), 2) << "the line after \"+ \" is an entry of its own";
  EXPECT_EQ(three->GetItems().ItemAt(0)->GetDefinition()->GetMacro(), QStringLiteral("_A+"));

  ASSERT_EQ(group.GetToolbars().GetCount(), 1);
  EXPECT_EQ(group.GetToolbars().ItemAt(0)->GetName(), QStringLiteral("Second"));
  EXPECT_EQ(group.GetToolbars().ItemAt(0)->GetItems().GetCount(), 1);

  // A MENU-form entry without a macro keeps its key text in the label and makes no shortcut.
  CFxUIGroupImpl menu;
  LegacyMenuImporter menuForm(&menu, nullptr);
  ASSERT_TRUE(menuForm.ImportText(QStringLiteral("MENU\nBEGIN\nPOPUP \"P\"\nBEGIN\nMENUITEM \"Go\\tCtrl+G\"\nEND\nEND\n"),
                                  QStringLiteral("m.mnu")));
  ASSERT_EQ(menu.GetMenus().ItemAt(0)->GetItems().GetCount(), 1);
  EXPECT_EQ(menu.GetMenus().ItemAt(0)->GetItems().ItemAt(0)->GetName(), QStringLiteral("Go\\tCtrl+G"));
  EXPECT_EQ(menu.GetAccelerators().GetCount(), 0);
}

TEST(LegacyMenuImport, TheMenuFormNestsPopupsAndSharesDefinitionsOfOneMacro)
{
  const char* text = R"(MENU
BEGIN
  POPUP "&Draw"
  BEGIN
    MENUITEM "&Line\tCtrl+L", {Draws lines|more} [_LINE]^^_LINE
    MENUITEM SEPARATOR (S)
    MENUITEM (#|GRIDMODE|=0) "Grid", [_GRID]^^'_GRID
    MENUITEM (?) "Checked", [x]^^_LINE
    POPUP "Sub"
    BEGIN
      MENUITEM "Deep", [d]_ZOOM
    END
  END
END
)";
  CFxUIGroupImpl group;
  LegacyMenuImporter importer(&group, nullptr);
  ASSERT_TRUE(importer.ImportText(QString::fromUtf8(text), QStringLiteral("/x/acad.mns")));
  ASSERT_EQ(group.GetMenus().GetCount(), 1);
  const CFxUIMenuItemImpl* draw = group.GetMenus().ItemAt(0);
  EXPECT_EQ(draw->GetName(), QStringLiteral("&Draw"));
  const CFxUIMenuItemCollectionImpl& items = draw->GetItems();
  ASSERT_EQ(items.GetCount(), 5);
  const CFxUIMenuItemImpl* line = items.ItemAt(0);
  EXPECT_EQ(line->GetName(), QStringLiteral("&Line")) << "the key text is cut off";
  EXPECT_EQ(line->GetDefinition()->GetMacro(), QStringLiteral("^C^C_LINE"));
  EXPECT_EQ(line->GetDefinition()->GetId(), QStringLiteral("ID_MNU_acad_Draw__LINE"));
  EXPECT_EQ(line->GetDefinition()->GetDescription(), QStringLiteral("Draws lines"));
  EXPECT_TRUE(items.ItemAt(1)->IsSeparator());
  EXPECT_EQ(items.ItemAt(2)->GetName(), QStringLiteral("$(if, $(eq,$(getvar,GRIDMODE),0),~,)Grid"));
  EXPECT_EQ(items.ItemAt(3)->GetName(), QStringLiteral("!.Checked"));
  EXPECT_EQ(items.ItemAt(3)->GetDefinition(), line->GetDefinition()) << "one macro, one definition";
  ASSERT_EQ(items.ItemAt(4)->GetItems().GetCount(), 1);
  EXPECT_EQ(items.ItemAt(4)->GetItems().ItemAt(0)->GetDefinition()->GetId(), QStringLiteral("ID_MNU_acad_Draw__ZOOM"))
      << "ids below the first level carry the top popup's label";
  EXPECT_EQ(group.GetAccelerators().GetCount(), 1);
}

TEST(LegacyMenuImport, ConditionPrefixesAndDefinitionIds)
{
  EXPECT_EQ(LegacyMenuImporter::MakeConditionPrefix(QStringLiteral("#")), QStringLiteral("~"));
  EXPECT_EQ(LegacyMenuImporter::MakeConditionPrefix(QStringLiteral("?")), QStringLiteral("!."));
  EXPECT_EQ(LegacyMenuImporter::MakeConditionPrefix(QStringLiteral("?|V|!1")), QStringLiteral("$(if, $(!=,$(getvar,V),1),!.,)"));
  EXPECT_EQ(LegacyMenuImporter::MakeConditionPrefix(QStringLiteral("#|V|>=2")), QStringLiteral("$(if, $(>=,$(getvar,V),2),~,)"));
  EXPECT_EQ(LegacyMenuImporter::MakeMenuDefinitionId(QStringLiteral("&File"), QStringLiteral("^C^C^P_NEW"), QStringLiteral("b")),
            QStringLiteral("ID_MNU_b_File__NEW"));
}

TEST(LegacyMenuImport, HostileFilesLoadWhatTheyCanAndSayWhatTheySkipped)
{
  // A MENU block never closed, a POP section whose number is no number and one far too
  // large, a line far too long, and submenus nested without end.
  QString text = QStringLiteral("***MENUGROUP=H\n***POPX\nID_a [A]x\n***POP99999999999999\nID_b [B]\n***POP2\nID_P [P]\n");
  text += QStringLiteral("ID_long [Long]") + QString(LegacyMenuImporter::kMaxLineLength + 10, QLatin1Char('x')) + QLatin1Char('\n');
  for (int i = 0; i < 100; ++i)
    text += QStringLiteral("ID_s%1 [->S%1]\n").arg(i);
  text += QStringLiteral("ID_leaf [Leaf]_LINE\n");
  CFxUIGroupImpl group;
  LegacyMenuImporter importer(&group, nullptr);
  ASSERT_TRUE(importer.ImportText(text, QStringLiteral("h.mnu")));
  const QString report = importer.GetReport().join(QLatin1Char('\n'));
  EXPECT_TRUE(report.contains(QStringLiteral("POPX"))) << report.toStdString();
  EXPECT_TRUE(report.contains(QStringLiteral("POP99999999999999"))) << report.toStdString();
  EXPECT_TRUE(report.contains(QStringLiteral("cut"))) << report.toStdString();
  EXPECT_TRUE(report.contains(QStringLiteral("flattened"))) << report.toStdString();
  ASSERT_EQ(group.GetMenus().GetCount(), 1);
  const CFxUIMenuItemImpl* item = group.GetMenus().ItemAt(0);
  int depth = 0;
  while (item->GetItems().GetCount() > 1 || (item->GetItems().GetCount() == 1 && !item->GetItems().ItemAt(0)->HasNoItems())) {
    item = item->GetItems().ItemAt(item->GetItems().GetCount() - 1);
    ++depth;
  }
  EXPECT_LE(depth, LegacyMenuImporter::kMaxDepth + 1);

  // Control characters cannot stand in a group file: they are dropped, so that the converted
  // file reads back.
  CFxUIGroupImpl control;
  LegacyMenuImporter controlled(&control, nullptr);
  ASSERT_TRUE(controlled.ImportText(QStringLiteral("***POP1\nID_A [A\x03" "B]_LINE\n"), QStringLiteral("k.mnu")));
  EXPECT_EQ(control.GetMenus().ItemAt(0)->GetName(), QStringLiteral("AB"));
  EXPECT_FALSE(controlled.GetReport().isEmpty());

  CFxUIGroupImpl open;
  LegacyMenuImporter unclosed(&open, nullptr);
  EXPECT_TRUE(unclosed.ImportText(QStringLiteral("MENU\nBEGIN\nPOPUP \"A\"\nBEGIN\nMENUITEM \"B\", [b]_LINE\n"), QStringLiteral("u.mnu")));
  ASSERT_EQ(open.GetMenus().GetCount(), 1);
  EXPECT_EQ(open.GetMenus().ItemAt(0)->GetItems().GetCount(), 1);

  CFxUIGroupImpl none;
  LegacyMenuImporter comments(&none, nullptr);
  EXPECT_FALSE(comments.ImportText(QStringLiteral("// only\n// comments\n"), QStringLiteral("c.mnu")));
}

TEST(LegacyTextFile, DropNonTextKeepsWhatAGroupFileCanHold)
{
  const QChar high(0xD83D), low(0xDE00);
  const struct
  {
    QString text, kept;
    bool dropped;
  } cases[] = {
      { QStringLiteral("plain\ttext"), QStringLiteral("plain\ttext"), false },
      { QStringLiteral("a\x01" "b\x1f" "c"), QStringLiteral("abc"), true },
      { QStringLiteral("x") + QChar(0xFFFE) + QChar(0xFFFF) + QChar(u'y'), QStringLiteral("xy"), true },
      { QString(high) + low + QChar(u'z'), QString(high) + low + QChar(u'z'), false },  // a whole pair
      { QString(low) + QChar(u'q') + high, QStringLiteral("q"), true },                 // halves alone
  };
  for (const auto& c : cases) {
    QString text = c.text;
    EXPECT_EQ(LegacyTextFile::DropNonText(text), c.dropped) << c.text.toStdString();
    EXPECT_EQ(text, c.kept);
  }
  // A line as long as a joined line may be, nearly all of it to drop, in one pass.
  QString hostile(LegacyMenuImporter::kMaxLineLength, QChar(0x02));
  hostile[100] = QLatin1Char('k');
  EXPECT_TRUE(LegacyTextFile::DropNonText(hostile));
  EXPECT_EQ(hostile, QStringLiteral("k"));
}

QStringList Tree(const CFxUIMenuItemCollectionImpl& items)
{
  QStringList out;
  for (int i = 0; i < items.GetCount(); ++i) {
    const CFxUIMenuItemImpl* item = items.ItemAt(i);
    out << item->GetName() + QLatin1Char('=') + (item->GetDefinition() ? item->GetDefinition()->GetMacro() : QString());
    for (const QString& below : Tree(item->GetItems()))
      out << QLatin1Char(' ') + below;
  }
  return out;
}

TEST(LegacyMenuImport, MenuLoadConvertsToAGroupFileThatReadsBackAndAFailedImportWritesNothing)
{
  QTemporaryDir dir;
  const QString mnu = dir.filePath(QStringLiteral("old.mnu"));
  WriteAll(mnu, kSections);
  CFxUIImpl ui;
  QStringList report;
  ASSERT_TRUE(ui.LoadMenuGroup(CFxString(mnu), report)) << report.join(QLatin1Char('\n')).toStdString();
  CFxUIGroupImpl* loaded = ui.FindGroupByName(QStringLiteral("OLDMENU"));
  ASSERT_TRUE(loaded);
  const QString xml = dir.filePath(QStringLiteral("old.xml"));
  EXPECT_EQ(loaded->GetFileName(), xml);
  QDomDocument doc;
  ASSERT_TRUE(doc.setContent(ReadAll(xml))) << "the converted file is well-formed";
  CFxUIGroupImpl reread;
  reread.Load(xml);
  EXPECT_EQ(Tree(reread.GetMenus()), Tree(loaded->GetMenus()));
  EXPECT_EQ(Tree(reread.GetContextMenus()), Tree(loaded->GetContextMenus()));
  EXPECT_EQ(reread.GetMouseButtons(1)->GetCount(), 3);

  // The same group again is refused; nothing is written over the converted file.
  const QByteArray before = ReadAll(xml);
  EXPECT_FALSE(ui.LoadMenuGroup(CFxString(mnu), report));
  EXPECT_EQ(ReadAll(xml), before);
  EXPECT_EQ(ui.GetGroupCount(), 1);

  EXPECT_TRUE(ui.UnloadMenuGroup(CFxString(QStringLiteral("OLDMENU"))));
  EXPECT_EQ(ui.GetGroupCount(), 0);
  EXPECT_FALSE(ui.UnloadMenuGroup(CFxString(QStringLiteral("OLDMENU"))));

  // A file of neither form writes no group file.
  const QString bad = dir.filePath(QStringLiteral("bad.mns"));
  WriteAll(bad, "\xff\xfe garbage\n");
  EXPECT_FALSE(ui.LoadMenuGroup(CFxString(bad), report));
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("bad.xml"))));
  EXPECT_TRUE(report.join(QLatin1Char(' ')).contains(QStringLiteral("UTF-8"))) << report.join(QLatin1Char(' ')).toStdString();
}

// A menu file loaded beside files of the user's: an x.xml already there, and links named as
// the converted file would be (one to a file outside the folder, one to nothing). Each is left
// byte for byte; the group goes to a name that was free.
TEST(LegacyMenuImport, TheConvertedGroupGoesToAFreeNameAndNoFileOrLinkIsWrittenThrough)
{
  QTemporaryDir dir;
  QDir(dir.path()).mkpath(QStringLiteral("menus"));
  QDir(dir.path()).mkpath(QStringLiteral("outside"));
  const QString folder = dir.filePath(QStringLiteral("menus"));
  const QString outside = dir.filePath(QStringLiteral("outside/kept.xml"));
  WriteAll(outside, "<kept/>\n");
  struct Case
  {
    const char* menu;
    const char* taken;    // what is there under the first name
    const char* written;  // where the group goes
  } cases[] = {
      {"plain", "file", "plain-2.xml"},
      {"linked", "link", "linked-2.xml"},
      {"dangling", "dangling", "dangling-2.xml"},
  };
  for (const Case& c : cases) {
    const QString menu = QDir(folder).filePath(QString::fromLatin1(c.menu) + QStringLiteral(".mnu"));
    QByteArray text = kSections;
    text.replace("OLDMENU", QByteArray(c.menu).toUpper());
    WriteAll(menu, text);
    const QString first = QDir(folder).filePath(QString::fromLatin1(c.menu) + QStringLiteral(".xml"));
    const QByteArray taken = QByteArray(c.taken);
    if (taken == "file")
      WriteAll(first, "<ui>the user's own</ui>\n");
    else
      ASSERT_TRUE(QFile::link(taken == "link" ? outside : dir.filePath(QStringLiteral("outside/none.xml")), first));
    const QByteArray before = ReadAll(first);

    CFxUIImpl ui;
    QStringList report;
    ASSERT_TRUE(ui.LoadMenuGroup(CFxString(menu), report)) << report.join(QLatin1Char('\n')).toStdString();
    const CFxUIGroupImpl* loaded = ui.FindGroupByName(QString::fromLatin1(c.menu).toUpper());
    ASSERT_TRUE(loaded) << c.menu;
    EXPECT_EQ(loaded->GetFileName(), QDir(folder).filePath(QString::fromLatin1(c.written))) << c.menu;
    EXPECT_EQ(ReadAll(first), before) << c.menu;
    EXPECT_EQ(QFileInfo(first).isSymLink(), taken != "file") << c.menu;
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("outside/none.xml")))) << c.menu;
    EXPECT_EQ(ReadAll(outside), QByteArray("<kept/>\n")) << c.menu;
  }
}

}  // namespace

// A menu file is read from its bytes a line at a time: a byte-order mark is no character of the
// first line, a file that is not UTF-8 is read as 8-bit text (and says so), line ends of either
// kind end a line and a "+" at the end still joins the next.
TEST(LegacyMenuImport, FilesAreDecodedAsTheirBytesSay)
{
  struct Case
  {
    const char* name;
    QByteArray bytes;
    const char* group;
    bool noted; // the report says the file is not UTF-8
  };
  const Case cases[] = {
      {"ByteOrderMark", "\xEF\xBB\xBF***MENUGROUP=BOM\r\n***POP1\r\nID_P [Caf\xC3\xA9]\r\nID_A [Caf\xC3\xA9]^C^C_+\r\nLINE\r\n", "BOM", false},
      {"EightBit", "***MENUGROUP=EIGHT\n***POP1\nID_P [Caf\xE9]\nID_A [Caf\xE9]^C^C_+\nLINE", "EIGHT", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("menu.mnu"));
    WriteAll(path, c.bytes);
    CFxUIGroupImpl group;
    LegacyMenuImporter importer(&group, nullptr);
    ASSERT_TRUE(importer.Import(path));
    EXPECT_EQ(group.GetName(), QString::fromLatin1(c.group));
    ASSERT_EQ(group.GetMenus().GetCount(), 1);
    const CFxUIMenuItemImpl* popup = group.GetMenus().ItemAt(0);
    EXPECT_EQ(popup->GetName(), QStringLiteral("Café"));
    ASSERT_EQ(popup->GetItems().GetCount(), 1);
    EXPECT_EQ(popup->GetItems().ItemAt(0)->GetName(), QStringLiteral("Café"));
    EXPECT_EQ(popup->GetItems().ItemAt(0)->GetDefinition()->GetMacro(), QStringLiteral("^C^C_LINE"));
    EXPECT_EQ(importer.GetReport().join(QLatin1Char(' ')).contains(QStringLiteral("UTF-8")), c.noted)
        << importer.GetReport().join(QLatin1Char(' ')).toStdString();
  }
}
