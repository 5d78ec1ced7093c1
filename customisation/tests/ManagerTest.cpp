// The customisation manager: loading the groups and workspaces, and writing back only what
// was read whole, each to its own file.
#include "CFxUIImpl.h"
#include "model/CFxUIAcceleratorImpl.h"
#include "model/CFxUIItemDefinitionImpl.h"
#include "model/CFxUIMenuItemImpl.h"

#include "TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>

namespace {
// VX_TEST_DATA_DIR has to be a string literal set by the build, because it is joined to the path
// as adjacent literals at compile time.
const QString kFixture = QStringLiteral(VX_TEST_DATA_DIR "/group.xml");
// Climbs three folders from the test data to the shipped resources, so moving either folder breaks
// the DefaultFiles test.
const QString kDefaults = QStringLiteral(VX_TEST_DATA_DIR "/../../../resources/defaultfiles");

} // namespace

// A path cut at the first dot would turn my.menu.xml into my.xml. That neighbour is therefore
// filled with foreign text, which has to come through the save unchanged.
TEST(Manager, GroupIsSavedToItsOwnFileEvenWithSeveralDots)
{
  // Declared before the manager, so it is destroyed after it: the folder is still there for as
  // long as the manager lives.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("my.menu.xml"));
  QFile::copy(kFixture, path);
  WriteAll(dir.filePath(QStringLiteral("extra.xml")), "<ui><group name=\"Extra\" id=\"EXTRA\"/></ui>");
  WriteAll(dir.filePath(QStringLiteral("my.xml")), "someone else's");

  CFxUIImpl ui;
  ASSERT_TRUE(ui.LoadMainGroup(path)) << ui.GetReport().join(QLatin1Char('\n')).toStdString();
  ASSERT_EQ(ui.GetGroups().size(), 2u);
  // The new name shows that the save really wrote the file; with an unchanged group, the copied
  // bytes could pass for saved ones.
  ui.GetMainGroup()->SetName(QStringLiteral("Renamed"));
  EXPECT_TRUE(ui.SaveCustomization());
  EXPECT_TRUE(ReadAll(path).contains("name=\"Renamed\""));
  EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("my.xml"))), QByteArray("someone else's"));
  EXPECT_TRUE(ReadAll(dir.filePath(QStringLiteral("extra.xml"))).contains("id=\"EXTRA\""));
}

// Each of the four partial files fails in its own way: cut off inside a tag, well-formed but with
// a repeated definition id, carrying the main group's id, and absent. Only the second yields a
// group, and none may be touched by the save.
TEST(Manager, FilesThatDidNotLoadWholeAreNeverWrittenBack)
{
  QTemporaryDir dir;
  const QString main = dir.filePath(QStringLiteral("main.xml"));
  const QByteArray mainBytes =
      "<ui><partial_file_list><partial_file file_name=\"broken.xml\"/><partial_file file_name=\"half.xml\"/>"
      "<partial_file file_name=\"twin.xml\"/><partial_file file_name=\"missing.xml\"/></partial_file_list>"
      "<group name=\"Main\" id=\"MAIN\"><definitions><definition id=\"ID_A\"/></definitions></group></ui>";
  // Ends inside the start tag, so it is not well-formed XML and no group can come of it.
  const QByteArray broken = "<ui><group name=\"Broken\"";
  // Well-formed, but ID_A is defined twice. The group is usable in memory, yet saving it would
  // lose whatever was not taken in, so it counts as not read whole.
  const QByteArray half = "<ui><group name=\"Half\" id=\"HALF\"><definitions><definition id=\"ID_A\"/>"
                          "<definition id=\"ID_A\"/></definitions></group></ui>";
  // Only the id clashes with the main group; the name differs so that the lookup by name below can
  // tell the two apart.
  const QByteArray twin = "<ui><group name=\"Other\" id=\"MAIN\"/></ui>";
  WriteAll(main, mainBytes);
  WriteAll(dir.filePath(QStringLiteral("broken.xml")), broken);
  WriteAll(dir.filePath(QStringLiteral("half.xml")), half);
  WriteAll(dir.filePath(QStringLiteral("twin.xml")), twin);

  CFxUIImpl ui;
  EXPECT_TRUE(ui.LoadMainGroup(main));
  // The half-read group is there to be used; the unparsable one and the twin are not.
  ASSERT_NE(ui.FindGroupById(QStringLiteral("HALF")), nullptr);
  // Looked up by name, since the id MAIN would find the main group itself.
  EXPECT_EQ(ui.FindGroupByName(QStringLiteral("Other")), nullptr);
  // MAIN and HALF: of the four listed files only half.xml adds a group.
  EXPECT_EQ(ui.GetGroups().size(), 2u);
  const QString report = ui.GetReport().join(QLatin1Char('\n'));
  EXPECT_TRUE(report.contains(QStringLiteral("broken.xml"))) << report.toStdString();
  EXPECT_TRUE(report.contains(QStringLiteral("twin.xml"))) << report.toStdString();
  EXPECT_TRUE(report.contains(QStringLiteral("missing.xml"))) << report.toStdString();

  // The checks that follow compare whole files byte for byte, so even a rewrite that only changed
  // the layout would fail them.
  ui.SaveCustomization();
  EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("broken.xml"))), broken);
  EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("half.xml"))), half);
  EXPECT_EQ(ReadAll(dir.filePath(QStringLiteral("twin.xml"))), twin);
  // Saving must not create an empty file in place of one that was listed but absent.
  EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("missing.xml"))));
  // The main file keeps its list of partial files, the refused and missing ones included.
  const QByteArray written = ReadAll(main);
  // If a failed file dropped out of the list, one bad start would unlink it for good, even after
  // the file was repaired or put back.
  for (const char* name : {"broken.xml", "half.xml", "twin.xml", "missing.xml"})
    EXPECT_TRUE(written.contains(name)) << name;

  // A main file that fails part-way is not written back either.
  const QByteArray halfMain = "<ui><group name=\"M\" id=\"M\"><definitions><definition/></definitions></group></ui>";
  // The definition without an id is what makes this load fail, although the XML itself is
  // well-formed.
  WriteAll(main, halfMain);
  CFxUIImpl again;
  EXPECT_FALSE(again.LoadMainGroup(main));
  // The load answers false but still leaves a main group. The save thus has something it could
  // write, and the unchanged bytes below show that it held back.
  ASSERT_NE(again.GetMainGroup(), nullptr);
  again.SaveCustomization();
  EXPECT_EQ(ReadAll(main), halfMain);
}

// A partial file loaded from another folder than the main file's is listed by its whole path:
// the next start loads it again, and unloading it takes it off the list.
TEST(Manager, APartialFileFromAnotherFolderIsLoadedAgainAtTheNextStart)
{
  QTemporaryDir dir;
  QDir(dir.path()).mkpath(QStringLiteral("main"));
  QDir(dir.path()).mkpath(QStringLiteral("elsewhere"));
  const QString main = dir.filePath(QStringLiteral("main/main.xml"));
  const QString beside = dir.filePath(QStringLiteral("main/beside.xml"));
  const QString far = dir.filePath(QStringLiteral("elsewhere/mine.xml"));
  WriteAll(main, "<ui><partial_file_list/><group name=\"Main\" id=\"MAIN\"/></ui>");
  WriteAll(beside, "<ui><group name=\"Beside\" id=\"BESIDE\"/></ui>");
  WriteAll(far, "<ui><group name=\"Mine\" id=\"MINE\"/></ui>");
  {
    // The inner scopes end the first manager before the second starts, so the second knows only
    // what reached the disk.
    CFxUIImpl ui;
    ASSERT_TRUE(ui.LoadMainGroup(main));
    ASSERT_TRUE(ui.LoadGroup(far, nullptr));
    ASSERT_TRUE(ui.LoadGroup(beside, nullptr));
    // The list follows the order of loading. The file in the other folder is entered by its
    // absolute path with native separators, the one beside main.xml by its bare name.
    EXPECT_EQ(ui.GetMainGroup()->GetPartialFiles(),
              (QStringList{QDir::toNativeSeparators(QFileInfo(far).absoluteFilePath()), QStringLiteral("beside.xml")}));
    ASSERT_TRUE(ui.SaveCustomization());
  }
  {
    CFxUIImpl ui;
    ASSERT_TRUE(ui.LoadMainGroup(main)) << ui.GetReport().join(QLatin1Char('\n')).toStdString();
    EXPECT_NE(ui.FindGroupById(QStringLiteral("MINE")), nullptr);
    EXPECT_NE(ui.FindGroupById(QStringLiteral("BESIDE")), nullptr);
    // Loading what the list holds lists nothing twice.
    EXPECT_EQ(ui.GetMainGroup()->GetPartialFiles().size(), 2);
    // Groups are removed by name, not by id; each removal also takes the file's entry off the main
    // group's list.
    EXPECT_TRUE(ui.RemoveGroup(QStringLiteral("Mine")));
    EXPECT_TRUE(ui.RemoveGroup(QStringLiteral("Beside")));
    EXPECT_TRUE(ui.GetMainGroup()->GetPartialFiles().isEmpty());
  }
}

// A partial file whose shortcut has the key of another group's says so: its shortcut takes
// the key. A key no other group has is not reported.
TEST(Manager, AShortcutThatTakesAnotherGroupsKeyIsReported)
{
  QTemporaryDir dir;
  const QString main = dir.filePath(QStringLiteral("main.xml"));
  const QString mine = dir.filePath(QStringLiteral("mine.xml"));
  // Both files use the uid MA_1 on purpose: the report is about the shared key, and the message
  // names the shortcuts and their groups.
  WriteAll(main, "<ui><group name=\"Main\" id=\"MAIN\"><shortcut_keys>"
                 "<shortcut uid=\"MA_1\" definition_ref=\"ID_NEW\" name=\"New\" accelerator=\"Ctrl+N\"/>"
                 "</shortcut_keys><definitions><definition id=\"ID_NEW\" name=\"New\" command=\"^C^C_NEW\"/>"
                 "</definitions></group></ui>");
  // Ctrl+N clashes with the main group's New, while Ctrl+Shift+K is free and must add nothing to
  // the report.
  WriteAll(mine, "<ui><group name=\"Mine\" id=\"MINE\"><shortcut_keys>"
                 "<shortcut uid=\"MA_1\" definition_ref=\"ID_TWO\" name=\"Two\" accelerator=\"Ctrl+N\"/>"
                 "<shortcut uid=\"MA_2\" definition_ref=\"ID_TWO\" name=\"Free\" accelerator=\"Ctrl+Shift+K\"/>"
                 "</shortcut_keys><definitions><definition id=\"ID_TWO\" name=\"Two\" command=\"^C^C_LINE\"/>"
                 "</definitions></group></ui>");
  CFxUIImpl ui;
  ASSERT_TRUE(ui.LoadMainGroup(main));
  QStringList report;
  ASSERT_TRUE(ui.LoadMenuGroup(CFxString(mine), report));
  // The native text of a key differs between platforms (macOS shows symbols), so the expected
  // message takes it from Qt instead of spelling it out.
  const QString ctrlN = QKeySequence(QStringLiteral("Ctrl+N")).toString(QKeySequence::NativeText);
  // Comparing the whole list also proves that there is exactly one message.
  EXPECT_EQ(report, QStringList{QStringLiteral("The shortcut %1 of \"Two\" (Mine) takes the key from \"New\" (Main).").arg(ctrlN)});
}

// A partial file loaded on its own (as an automation client asks) that is not loaded says why:
// a file that is not there, one of the main group's name or id, and a group loaded already. What
// loads answers true with an empty report, and its group is registered.
TEST(Manager, AGroupFileThatIsNotLoadedSaysWhy)
{
  QTemporaryDir dir;
  const QString main = dir.filePath(QStringLiteral("main.xml"));
  const QString extra = dir.filePath(QStringLiteral("extra.xml"));
  const QString again = dir.filePath(QStringLiteral("again.xml"));
  const QString byName = dir.filePath(QStringLiteral("byname.xml"));
  const QString byId = dir.filePath(QStringLiteral("byid.xml"));
  WriteAll(main, "<ui><group name=\"Main\" id=\"MAIN\"/></ui>");
  WriteAll(extra, "<ui><group name=\"Extra\" id=\"EXTRA\"/></ui>");
  // Shares only the name with the loaded group; its id is new, so the name alone is enough for the
  // refusal.
  WriteAll(again, "<ui><group name=\"Extra\" id=\"OTHER\"/></ui>");
  // This file and the next each clash with the main group in one attribute only, so the name check
  // and the id check are tested separately.
  WriteAll(byName, "<ui><group name=\"Main\" id=\"NOTMAIN\"/></ui>");
  WriteAll(byId, "<ui><group name=\"NotMain\" id=\"MAIN\"/></ui>");
  CFxUIImpl ui;
  ASSERT_TRUE(ui.LoadMainGroup(main)) << ui.GetReport().join(QLatin1Char('\n')).toStdString();
  // Starts with an old line to show that a successful load empties the caller's report instead of
  // adding to it.
  QStringList report { QStringLiteral("left from before") };
  ASSERT_TRUE(ui.LoadGroupFile(CFxString(extra), report));
  EXPECT_TRUE(report.isEmpty()) << report.join(QLatin1Char('\n')).toStdString();
  ASSERT_NE(ui.FindGroup(CFxString(QStringLiteral("Extra"))), nullptr);
  // Counted after extra.xml is in, as the baseline that each refused file must leave unchanged.
  const std::size_t groups = ui.GetGroups().size();

  const struct
  {
    const char* what;
    QString path;
    QString reason;
  } cases[] = {
    { "a file that is not there", dir.filePath(QStringLiteral("missing.xml")), QStringLiteral("missing.xml") },
    { "the main group's name", byName, QStringLiteral("cannot be the same as the main") },
    { "the main group's id", byId, QStringLiteral("cannot be the same as the main") },
    { "a group loaded already", again, QStringLiteral("a group named \"Extra\" is loaded already") },
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Emptied for each case, so that a reason found below cannot come from the case before.
    report.clear();
    EXPECT_FALSE(ui.LoadGroupFile(CFxString(c.path), report));
    EXPECT_TRUE(report.join(QLatin1Char('\n')).contains(c.reason)) << report.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ui.GetGroups().size(), groups);
  }
}

// Of the four menu entries, one pair is bound, one names a group that is not loaded, one repeats
// the first and one is empty. Resolving gives a single menu, while storing still keeps the unbound
// reference for a time when its group is present.
TEST(Workspaces, UnboundReferencesAreKeptAndBoundOnesResolve)
{
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("ws.xml"));
  WriteAll(path, "<workspace><workspace><name workspace_name=\"Mine\"/><status_bar_visible status_bar_visible=\"0\"/>"
                 "<root_menu_items><menu group_id=\"MINE\" uid=\"ID_MnFile\"/><menu group_id=\"GONE\" uid=\"ID_X\"/>"
                 "<menu group_id=\"MINE\" uid=\"ID_MnFile\"/><menu/></root_menu_items>"
                 "<root_toolbar_items><toolbar group_id=\"MINE\" uid=\"ID_TbVSTA\"/></root_toolbar_items>"
                 "<dockable_windows><window object_name=\"Properties\" visible=\"0\"/></dockable_windows>"
                 "</workspace></workspace>");
  CFxUIImpl ui;
  ASSERT_TRUE(ui.LoadMainGroup(kFixture));
  CFxUIWorkspaceImpl* ws = ui.LoadWorkspace(path);
  ASSERT_NE(ws, nullptr);
  // Loading the first workspace makes it current without a call to SetCurrentWorkspace.
  EXPECT_EQ(ui.GetCurrentWorkspace(), ws);
  EXPECT_FALSE(ws->IsStatusBarVisible());
  // The workspace holds group and uid pairs, not menus; they are looked up in the manager passed
  // in, so the groups must be loaded before this call.
  const auto menus = ws->GetRootMenus(ui);
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(menus[0]->GetUID(), QStringLiteral("ID_MnFile"));

  QString error;
  ASSERT_TRUE(ws->Store(error)) << error.toStdString();
  const QByteArray text = ReadAll(path);
  EXPECT_TRUE(text.contains("group_id=\"GONE\""));
  EXPECT_TRUE(text.contains("uid=\"ID_TbVSTA\""));
  EXPECT_TRUE(text.contains("object_name=\"Properties\""));
  EXPECT_TRUE(text.contains("status_bar_visible=\"0\""));

  // Read back without any manager: loading a workspace needs no groups, and the references are
  // compared as stored, unbound ones included.
  CFxUIWorkspaceImpl reread;
  ASSERT_TRUE(reread.Load(path));
  EXPECT_EQ(reread.GetRootMenuReferences(), ws->GetRootMenuReferences());
  EXPECT_EQ(reread.GetName(), QStringLiteral("Mine"));
}

TEST(Workspaces, UnreadableFileIsNotRegisteredAndRemovalClearsCurrent)
{
  QTemporaryDir dir;
  const QString bad = dir.filePath(QStringLiteral("bad.xml"));
  WriteAll(bad, "<workspace><name");
  CFxUIImpl ui;
  EXPECT_EQ(ui.LoadWorkspace(bad), nullptr);
  EXPECT_TRUE(ui.GetWorkspaces().empty());
  ui.SaveCustomization();
  EXPECT_EQ(ReadAll(bad), QByteArray("<workspace><name"));

  CFxUIWorkspaceImpl* a = ui.AddWorkspace(std::make_unique<CFxUIWorkspaceImpl>(QStringLiteral("A")));
  CFxUIWorkspaceImpl* b = ui.AddWorkspace(std::make_unique<CFxUIWorkspaceImpl>(QStringLiteral("B")));
  // A became current by being added first, so B has to be chosen explicitly before A can be
  // removed as a workspace that is not current.
  ui.SetCurrentWorkspace(ui.FindWorkspace(QStringLiteral("B")));
  // A workspace that is not registered is not made current.
  CFxUIWorkspaceImpl stray(QStringLiteral("C"));
  ui.SetCurrentWorkspace(&stray);
  EXPECT_EQ(ui.GetCurrentWorkspace(), b);
  // A second workspace of a taken name is refused.
  EXPECT_EQ(ui.AddWorkspace(std::make_unique<CFxUIWorkspaceImpl>(QStringLiteral("A"))), nullptr);
  // Removing a workspace that is not current hands its ownership back to the caller, who has to
  // delete it. The current one is treated differently, as the test after this one shows.
  EXPECT_TRUE(ui.RemoveWorkspace(a));
  std::unique_ptr<CFxUIWorkspaceImpl> taken(a); // the caller's again
  // The object is still alive through taken, but it is no longer registered, so a second removal
  // is refused.
  EXPECT_FALSE(ui.RemoveWorkspace(a));
  EXPECT_EQ(ui.GetCurrentWorkspace(), b);
}

// Here the manager keeps ownership after the removal, so the caller must not delete the pointer.
// RemoveWorkspace answers true in both cases; whether the workspace was current decides who owns
// it.
TEST(Manager, RemovingTheCurrentWorkspaceLeavesItCurrentAndDeletesItsFile)
{
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("mine.xml"));
  CFxUIImpl ui;
  CFxUIWorkspaceImpl* mine = ui.AddWorkspace(std::make_unique<CFxUIWorkspaceImpl>(QStringLiteral("Mine"), path));
  ui.AddWorkspace(std::make_unique<CFxUIWorkspaceImpl>(QStringLiteral("Other")));
  QString error;
  // Puts the file on disk first; otherwise its absence after the removal would prove nothing.
  ASSERT_TRUE(mine->Store(error)) << error.toStdString();
  ASSERT_TRUE(QFile::exists(path));
  ASSERT_EQ(ui.GetCurrentWorkspace(), mine);

  EXPECT_TRUE(ui.RemoveWorkspace(mine));
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_EQ(ui.GetCurrentWorkspace(), mine);     // still shown, and still alive (the manager's)
  EXPECT_EQ(ui.FindWorkspace(QStringLiteral("Mine")), nullptr);
  // Reads through the pointer, which is valid only because the manager has kept the removed
  // workspace alive.
  EXPECT_EQ(mine->GetName(), QStringLiteral("Mine"));
  // Saving does not write the removed workspace's file again.
  ui.SaveCustomization();
  EXPECT_FALSE(QFile::exists(path));
  // Once another workspace is current, the reason for keeping the removed one is gone, so mine is
  // not used past this point.
  ui.SetCurrentWorkspace(ui.FindWorkspace(QStringLiteral("Other")));
  EXPECT_EQ(ui.GetCurrentWorkspace()->GetName(), QStringLiteral("Other"));
}

// Each language gets a manager of its own, so nothing loaded for English can make a German
// reference resolve.
TEST(DefaultFiles, EveryShippedFileLoadsWholeAndItsReferencesResolve)
{
  for (const char* lang : {"english", "german"}) {
    CFxUIImpl ui;
    const QString startup = kDefaults + QStringLiteral("/StartupMenu/%1/menu.xml").arg(QString::fromLatin1(lang));
    ASSERT_TRUE(ui.LoadStartupGroup(startup)) << ui.GetReport().join(QLatin1Char('\n')).toStdString();
    const QString main = kDefaults + QStringLiteral("/UI/%1/main.xml").arg(QString::fromLatin1(lang));
    ASSERT_TRUE(ui.LoadMainGroup(main)) << ui.GetReport().join(QLatin1Char('\n')).toStdString();
    // Both languages share this one workspace file, so the group id and the menu uids it refers to
    // must be the same in the English and the German main.xml; only the visible texts may differ.
    CFxUIWorkspaceImpl* ws = ui.LoadWorkspace(kDefaults + QStringLiteral("/Workspace/default.xml"));
    ASSERT_NE(ws, nullptr);
    const auto menus = ws->GetRootMenus(ui);
    ASSERT_EQ(menus.size(), 8u) << lang;

    CFxUIGroupImpl* group = ui.GetMainGroup();
    for (const char* key : {"Ctrl+N", "Ctrl+O", "Ctrl+S", "Ctrl+Z", "Ctrl+Y"}) {
      // Keys are compared as QKeySequence values, so the spelling in the file does not matter; one
      // matching accelerator is enough.
      bool found = false;
      for (int i = 0; i < group->GetAccelerators().GetCount(); ++i)
        found |= group->GetAccelerators().GetAt(i)->GetKeySequence() == QKeySequence(QString::fromLatin1(key));
      EXPECT_TRUE(found) << key;
    }
    // Ctrl+9 brings back the command window, as the question on closing it promises.
    QString commandWindowKey;
    // Shortcuts without a definition are skipped, and the last match wins. If there is none, the
    // string stays empty and the comparison below fails.
    for (int i = 0; i < group->GetAccelerators().GetCount(); ++i)
      if (CFxUIAcceleratorImpl* a = group->GetAccelerators().GetAt(i);
          a->GetKeySequence() == QKeySequence(QStringLiteral("Ctrl+9")) && a->GetDefinition())
        commandWindowKey = a->GetDefinition()->GetMacro();
    EXPECT_EQ(commandWindowKey, QStringLiteral("'_COMMANDLINE")) << lang;
    // Every entry of every menu runs a definition of the group, or is a submenu (named, with
    // entries) whose own entries do so at any depth.
    std::function<void(CFxUIMenuItemImpl*)> check = [&](CFxUIMenuItemImpl* menu) {
      for (int i = 0; i < menu->GetItems().GetCount(); ++i) {
        CFxUIMenuItemImpl* entry = menu->GetItems().ItemAt(i);
        // All three conditions are needed for a submenu. An entry with neither definition nor name
        // but with children falls through to the checks below and fails there.
        if (!entry->GetDefinition() && !entry->GetName().isEmpty() && !entry->HasNoItems()) {
          check(entry);
          continue;
        }
        EXPECT_TRUE(entry->IsSeparator() || entry->GetDefinition()) << entry->GetName().toStdString();
        // An entry that runs a command, or a separator, must not have entries of its own, as the
        // recursion would not look into them.
        EXPECT_TRUE(entry->HasNoItems()) << entry->GetName().toStdString();
      }
    };
    for (CFxUIMenuItemImpl* menu : menus)
      check(menu);
    // Loading the main group must not replace the startup group: its own menu with this uid can
    // still be found afterwards.
    EXPECT_NE(ui.GetStartupGroup()->GetMenus().FindByUID(QStringLiteral("ID_MnFile")), nullptr);
  }
}
