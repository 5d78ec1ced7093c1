// The customisation on a main window: menu bar and popups from the files, the start-up and
// drawing states, menu entries and shortcuts that run their macros, workspaces and docks.
#include "RealisationFixture.h"
#include "CFxDocumentWindowManager.h"
#include "TestFiles.h"
#include "VxFakeSystemFiles.h"

#include "CFxNoteEditorTracker.h"
#include "CFxPreferences.h"
#include "CFxRecentFiles.h"
#include "NOTE_EDITOR_COMMAND_SETTINGS_CLS.h"
#include "OdError.h"
#include "OdGePlane.h"
#include "OdSysVarInfo.h"

#include <QKeyEvent>
#include <QShortcut>

#include "model/CFxUIGroupImpl.h"
#include "model/import/LegacyMenuImporter.h"
#include "model/CFxUIMenuItemImpl.h"
#include "model/CFxUIToolbarItemImpl.h"
#include "realisation/CFxToolBarImpl.h"
#include "CFxDatabaseImpl.h"
#include "CFxFileData.h"
#include "realisation/CFxMenuImpl.h"
#include "realisation/CFxShortcut.h"
#include "realisation/CFxUIShortcutTable.h"
#include "model/CFxUIAcceleratorImpl.h"
#include "model/CFxUIItemDefinitionImpl.h"

#include "CFxCommandHistoryProvider.h"
#include "CFxDIESELProvider.h"
#include "MenuEchoVariable.h"
#include "DrawingCommands.h"
#include "OdEdCommandStack.h"

#include <QApplication>
#include <algorithm>
#include <functional>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QMenuBar>
#include <QScopeGuard>
#include <QTest>
#include <QXmlStreamReader>

namespace {
const QStringList kStartupMenus = { QStringLiteral("&File") };
// The shipped drawing menus that offer at least one registered command (no Edit: neither U,
// REDO nor ERASE is registered in these tests).
const QStringList kDrawingMenus = { QStringLiteral("&File"), QStringLiteral("&Draw"), QStringLiteral("&View"),
                                    QStringLiteral("&Tools"), QStringLiteral("&Window") };

// A DIESEL evaluator that knows two expressions and records what it was asked.
class FakeDIESEL : public CFxDIESELProvider
{
public:
  FakeDIESEL() { SetFxDIESELProvider(this); }
  ~FakeDIESEL() override { SetFxDIESELProvider(nullptr); }
  CFxString Evaluate(CFxDocument* document, const CFxString& text, bool echo) override
  {
    documents.push_back(document);
    echoes.push_back(echo);
    QString value = text.toQString();
    value.replace(QLatin1String("$(if,$(getvar,orthomode),!.)"), ortho ? QStringLiteral("!.") : QString());
    value.replace(QLatin1String("$(getvar,clayer)"), layer);
    return CFxString(value);
  }
  bool ortho = false;
  QString layer;
  std::vector<CFxDocument*> documents;
  std::vector<bool> echoes;
};

// A command history that gives one last command for every drawing.
class FakeHistory : public CFxCommandHistoryProvider
{
public:
  FakeHistory() { SetFxCommandHistoryProvider(this); }
  ~FakeHistory() override { SetFxCommandHistoryProvider(nullptr); }
  CFxString GetLastCommand(CFxDocument* document) override
  {
    asked.push_back(document);
    return CFxString(last);
  }
  std::vector<CFxString> GetRecentInput(CFxDocument* document, int count) override
  {
    asked.push_back(document);
    recentCount = count;
    return recent;
  }
  QString last;
  std::vector<CFxString> recent;
  int recentCount = 0;
  std::vector<CFxDocument*> asked;
};
} // namespace

TEST_F(RealisationTest, AContextMenuOffersTheRecentInputBeforeItsFirstSeparator)
{
  LoadShipped();
  FakeHistory history;
  history.recent = { CFxString("10,20"), CFxString("A&B") };
  auto* context = new CFxUIMenuItemImpl(CFxUIMenuItemImpl::DefaultContext);
  context->SetName(QStringLiteral("Context"));
  context->GetItems().Add(new CFxUIMenuItemImpl());  // a separator
  CFxMenuImpl menu(m_ui.get(), context, nullptr, true);

  menu.Fill();
  EXPECT_TRUE(history.asked.empty()) << "no drawing: no recent input is asked for";
  EXPECT_EQ(menu.actions().size(), 1);

  m_documents->Open();
  menu.Fill();
  ASSERT_EQ(menu.actions().size(), 2);
  QMenu* recent = menu.actions()[0]->menu();
  ASSERT_TRUE(recent) << "the submenu comes before the separator";
  EXPECT_EQ(recent->title(), QStringLiteral("Recent Input"));
  EXPECT_TRUE(menu.actions()[1]->isSeparator());
  EXPECT_EQ(history.recentCount, 10);
  ASSERT_EQ(recent->actions().size(), 2);
  EXPECT_EQ(recent->actions()[1]->text(), QStringLiteral("A&&B")) << "no mnemonic";
  recent->actions()[1]->trigger();
  EXPECT_EQ(m_frame->keys, QStringList{ QStringLiteral("A&B ") }) << "typed as it stands, with a blank";

  // Nothing remembered: no submenu. A menu that is no context menu never asks.
  history.recent.clear();
  menu.Fill();
  EXPECT_EQ(menu.actions().size(), 1);
  const size_t asked = history.asked.size();
  auto* plain = new CFxUIMenuItemImpl(CFxUIMenuItemImpl::Plain);
  CFxMenuImpl plainMenu(m_ui.get(), plain, nullptr, true);
  history.recent = { CFxString("1") };
  plainMenu.Fill();
  EXPECT_EQ(history.asked.size(), asked);
}

TEST_F(RealisationTest, NoDrawingShowsTheStartupMenuAndDrawingsTheWorkspace)
{
  // The command window stays with no drawing: its line takes NEW, OPEN and QUIT.
  auto* command = new QDockWidget(QStringLiteral("Command"), m_frame.get());
  command->setObjectName(QStringLiteral("CommandWindow"));
  m_frame->addDockWidget(Qt::BottomDockWidgetArea, command);
  LoadShipped();
  EXPECT_EQ(m_ui->GetState(), CFxUIImpl::StartupState);
  EXPECT_EQ(m_frame->MenuTitles(), kStartupMenus);
  EXPECT_TRUE(m_frame->properties->isHidden()) << "docks are hidden without a drawing";

  m_documents->Open();
  EXPECT_EQ(m_ui->GetState(), CFxUIImpl::DrawingState);
  EXPECT_EQ(m_frame->MenuTitles(), kDrawingMenus);
  EXPECT_FALSE(m_frame->properties->isHidden());

  m_documents->Open();
  m_documents->CloseActive();
  EXPECT_EQ(m_frame->MenuTitles(), kDrawingMenus) << "a drawing is still open";
  m_documents->CloseActive();
  EXPECT_EQ(m_ui->GetState(), CFxUIImpl::StartupState);
  EXPECT_EQ(m_frame->MenuTitles(), kStartupMenus);
  EXPECT_TRUE(m_frame->properties->isHidden());
  EXPECT_FALSE(command->isHidden());
}

// The menu bar as the kernel's collection: the start-up menu's without a drawing, the
// workspace's with one. A menu taken off or put back shows on the bar at once and in the
// workspace's file; it stays in its group; an entry of a menu is no root menu.
TEST_F(RealisationTest, TheRootMenusAreTheMenuBarAndTheWorkspacesList)
{
  LoadShipped();
  CFxUI* ui = m_ui.get();
  const auto names = [ui](CFxUIMenuItemCollection& roots) {
    QStringList out;
    CFxUIItemInfo info;
    for (int i = 0; i < roots.GetCount(); ++i)
      out << (ui->GetMenuItemInfo(roots.GetAt(i), info) ? info.name : QStringLiteral("?"));
    return out;
  };
  CFxUIMenuItemCollection* startup = ui->GetRootMenus();
  ASSERT_TRUE(startup);
  EXPECT_EQ(names(*startup), kStartupMenus);
  for (int outside : { startup->GetCount(), -1 })
    EXPECT_EQ(startup->GetAt(outside), nullptr) << outside;

  m_documents->Open();
  CFxUIMenuItemCollection* roots = ui->GetRootMenus();
  ASSERT_TRUE(roots);
  EXPECT_NE(roots, startup);
  const QStringList shown = names(*roots);
  for (const QString& title : kDrawingMenus)
    EXPECT_TRUE(shown.contains(title)) << title.toStdString();
  ASSERT_EQ(shown.value(0), QStringLiteral("&File"));
  ASSERT_NE(shown.indexOf(QStringLiteral("&Window")), 1);
  CFxUIMenuItem* file = roots->GetAt(0);
  CFxUIMenuItem* window = roots->GetAt(int(shown.indexOf(QStringLiteral("&Window"))));
  EXPECT_EQ(roots->GetAt(roots->GetCount()), nullptr);

  EXPECT_TRUE(roots->Remove(window));
  EXPECT_FALSE(roots->Remove(window)) << "off the bar already";
  EXPECT_FALSE(roots->Contains(window));
  EXPECT_EQ(roots->GetCount(), int(shown.size()) - 1);
  EXPECT_FALSE(m_frame->MenuTitles().contains(QStringLiteral("&Window")));
  EXPECT_TRUE(ui->GetMainGroup()->GetMenus().Contains(window)) << "the menu stays in its group";

  EXPECT_TRUE(roots->Insert(file, window));
  EXPECT_FALSE(roots->Add(window)) << "on the bar already";
  EXPECT_EQ(m_frame->MenuTitles().mid(0, 2), (QStringList{ QStringLiteral("&File"), QStringLiteral("&Window") }));
  EXPECT_EQ(roots->GetAt(1), window);
  auto* fileMenu = dynamic_cast<CFxUIMenuItemImpl*>(file);
  ASSERT_TRUE(fileMenu && fileMenu->GetItems().GetCount() > 0);
  EXPECT_FALSE(roots->Add(fileMenu->GetItems().GetAt(0))) << "an entry of a menu";
  EXPECT_FALSE(roots->Add(nullptr));

  // The workspace's file keeps the menu bar as it now stands.
  CFxUIWorkspaceImpl* ws = m_ui->GetCurrentWorkspace();
  QString error;
  ASSERT_TRUE(ws->Store(error)) << error.toStdString();
  CFxUIWorkspaceImpl reread;
  ASSERT_TRUE(reread.Load(ws->GetPath()));
  ASSERT_GE(reread.GetRootMenuReferences().size(), 2u);
  EXPECT_EQ(reread.GetRootMenuReferences()[1].second, window->GetUID());

  // A drawing closed brings the start-up list back; the workspace's list kept the change.
  m_documents->CloseActive();
  EXPECT_EQ(ui->GetRootMenus(), startup);
  EXPECT_EQ(m_frame->MenuTitles(), kStartupMenus);
  EXPECT_TRUE(roots->Contains(window));

  // Taken out of its group, the menu is on no workspace's menu bar.
  m_documents->Open();
  ASSERT_TRUE(ui->GetMainGroup()->GetMenus().Remove(window));
  EXPECT_FALSE(m_frame->MenuTitles().contains(QStringLiteral("&Window")));
  EXPECT_FALSE(roots->Contains(window));
  const auto& references = ws->GetRootMenuReferences();
  EXPECT_EQ(std::count_if(references.begin(), references.end(),
                          [window](const CFxUIWorkspaceImpl::Reference& r) { return r.second == window->GetUID(); }),
            0);
  EXPECT_TRUE(ui->GetMainGroup()->GetMenus().Add(window)); // the group owns it again
}

// The cascade of new drawing windows starts again at the top left once the last drawing is
// closed (in the workspace area; frames of their own keep theirs) or the first one cancelled.
TEST_F(RealisationTest, TheLastDrawingGoneStartsTheCascadeOfWindowsAgain)
{
  struct Windows : CFxDocumentWindowManager
  {
    bool IsTopLevelMode() const override { return topLevel; }
    QWidget* AddDocumentWindow(CFxDocumentWindow*) override { return nullptr; }
    void RemoveDocumentWindow(CFxDocumentWindow*) override {}
    void ActivateDocumentWindow(CFxDocumentWindow*) override {}
    QWidget* GetActiveFrame() override { return nullptr; }
    void ResetCascade() override { ++resets; }
    QObject* GetObject() override { return nullptr; }
    void RestoreGeometry() override {}
    void SaveGeometry() override {}
    bool topLevel = false;
    int resets = 0;
  } windows;
  m_frame->windows = &windows;
  LoadShipped();
  m_documents->Open();
  m_documents->Open();
  m_documents->CloseActive();
  EXPECT_EQ(windows.resets, 0) << "a drawing is still open";
  m_documents->CloseActive();
  EXPECT_EQ(windows.resets, 1);

  windows.topLevel = true;
  m_documents->Open();
  m_documents->CloseActive();
  EXPECT_EQ(windows.resets, 1) << "frames of their own";
  m_documents->Open();
  m_ui->DocumentCreateCanceled(m_documents->GetDocument(0));
  EXPECT_EQ(windows.resets, 2) << "a cancelled first drawing, whatever the mode";
  EXPECT_EQ(m_ui->GetState(), CFxUIImpl::StartupState);
  m_frame->windows = nullptr;
}

TEST_F(RealisationTest, EntriesRunTheirMacrosAndUnregisteredCommandsAreNotOffered)
{
  LoadShipped();
  EXPECT_EQ(m_frame->Entries(QStringLiteral("&File")),
            (QStringList{ QStringLiteral("&New\tCtrl+N"), QStringLiteral("&Open...\tCtrl+O"), QStringLiteral("-"),
                          QStringLiteral("E&xit\tCtrl+Q") }));
  QAction* entry = m_frame->Entry(QStringLiteral("&File"), QStringLiteral("&New"));
  ASSERT_NE(entry, nullptr);
  entry->trigger();
  EXPECT_EQ(m_services.sent, QStringList{ QStringLiteral("^C^C_NEW") });
  ASSERT_EQ(m_ui->GetState(), CFxUIImpl::DrawingState);

  // CIRCLE is not registered: its entry is not offered; Save needs a drawing and one is open.
  EXPECT_EQ(m_frame->Entries(QStringLiteral("&Draw")), QStringList{ QStringLiteral("&Line") });
  QAction* save = m_frame->Entry(QStringLiteral("&File"), QStringLiteral("&Save"));
  ASSERT_NE(save, nullptr);
  EXPECT_TRUE(save->isEnabled());
  save->trigger();
  EXPECT_EQ(m_services.sent.last(), QStringLiteral("^C^C_QSAVE"));
}

// An entry's macro goes as a menu macro, never as typed input; MENUECHO's bit of value 2 sets
// both output flags of its options, whatever the other bits; an unreadable MENUECHO quiets
// nothing.
TEST_F(RealisationTest, EntriesSendMenuMacrosQuietedByMenuEchosBitOfValue2)
{
  LoadShipped();
  m_documents->Open();
  auto run = [&] {
    QAction* line = m_frame->Entry(QStringLiteral("&Draw"), QStringLiteral("&Line"));
    EXPECT_NE(line, nullptr);
    if (line)
      line->trigger();
  };
  run();
  ASSERT_EQ(m_services.sentOptions.size(), 1u);
  EXPECT_FALSE(m_services.sentOptions.back().m_bSuppressCommandOutput) << "no MENUECHO variable";
  {
    MenuEchoVariable menuEcho;
    const std::pair<short, bool> cases[] = { { 0, false }, { 1, false }, { 2, true }, { 7, true }, { 8, false }, { 10, true } };
    for (const auto& [value, quiet] : cases) {
      MenuEchoVariable::value = value;
      run();
      ASSERT_FALSE(m_services.sentTyped.empty());
      EXPECT_FALSE(m_services.sentTyped.back()) << "sent as typed input";
      EXPECT_EQ(m_services.sent.last(), QStringLiteral("^C^C_LINE"));
      const CFxSystemServices::CFxExpressionParserData& options = m_services.sentOptions.back();
      EXPECT_EQ(options.m_bSuppressSystemOutput, quiet) << "MENUECHO " << value;
      EXPECT_EQ(options.m_bSuppressCommandOutput, quiet) << "MENUECHO " << value;
      EXPECT_FALSE(options.m_bSuppressCommandNames) << "MENUECHO " << value;
      EXPECT_FALSE(options.m_bUserInput) << "MENUECHO " << value;
    }
  }
}

TEST_F(RealisationTest, AnEntryThatNeedsADrawingIsDisabledWithoutOne)
{
  // A start-up menu that also offers Save.
  const QString startup = m_dir.filePath(QStringLiteral("menu.xml"));
  QByteArray text = ReadAll(Defaults(QStringLiteral("StartupMenu/english/menu.xml")));
  text.replace("<menu name=\"\" definition_ref=\"\"/>", "<menu UID=\"S\" name=\"&amp;Save\" definition_ref=\"ID_QSAVE\"/>");
  text.replace("</definitions>", "<definition id=\"ID_QSAVE\" name=\"Save\" command=\"^C^C_QSAVE\"/></definitions>");
  WriteAll(startup, text);
  m_ui->LoadCustomization(startup, QString(), {}, QString());
  m_ui->SwitchStartupMode(true);
  // (Each look-up fills the menu again, which frees the entries of the earlier one.)
  QAction* save = m_frame->Entry(QStringLiteral("&File"), QStringLiteral("&Save"));
  ASSERT_NE(save, nullptr);
  EXPECT_FALSE(save->isEnabled());
  // Even when triggered, nothing is sent.
  save->trigger();
  EXPECT_TRUE(m_services.sent.isEmpty()) << m_services.sent.join(QLatin1Char(' ')).toStdString();
  QAction* open = m_frame->Entry(QStringLiteral("&File"), QStringLiteral("&Open..."));
  ASSERT_NE(open, nullptr);
  EXPECT_TRUE(open->isEnabled());
}

TEST_F(RealisationTest, ReferenceEditingAndUndoEntriesWaitForADrawingWithADatabase)
{
  // Identifiers in any letter case; a drawing without a database is no drawing to edit.
  const char* const ruled[] = { "id_u", "ID_REDO", "ID_EditComponent", "ID_SAVECOMPONENT", "ID_CLOSECOMPONENT",
                                "ID_ADDELEMENTS", "ID_REMOVEELEMENTS", "ID_EDITBASEPOINT" };
  for (bool drawing : { false, true }) {
    if (drawing)
      m_documents->Open();
    for (const char* id : ruled) {
      CFxUIItemDefinitionImpl definition{ QString::fromLatin1(id) };
      std::unique_ptr<QAction> action(definition.CreateAction());
      EXPECT_FALSE(action->isEnabled()) << id << (drawing ? " with a drawing" : "");
    }
    CFxUIItemDefinitionImpl other{ QStringLiteral("ID_LINE") };
    std::unique_ptr<QAction> action(other.CreateAction());
    EXPECT_TRUE(action->isEnabled());
  }
}

TEST_F(RealisationTest, ANestedPopupMarkedDisabledStaysOpenForEntriesThatNeedNoDrawing)
{
  const QString startup = m_dir.filePath(QStringLiteral("menu.xml"));
  QByteArray text = ReadAll(Defaults(QStringLiteral("StartupMenu/english/menu.xml")));
  text.replace("<menu name=\"\" definition_ref=\"\"/>",
               "<menu UID=\"P1\" name=\"~&amp;More\" definition_ref=\"\"><menu UID=\"P1_1\" name=\"&amp;Open\" "
               "definition_ref=\"ID_OPEN\"/></menu><menu UID=\"P2\" name=\"~&amp;Saving\" definition_ref=\"\">"
               "<menu UID=\"P2_1\" name=\"&amp;Save\" definition_ref=\"ID_QSAVE\"/></menu>");
  text.replace("</definitions>", "<definition id=\"ID_QSAVE\" name=\"Save\" command=\"^C^C_QSAVE\"/></definitions>");
  WriteAll(startup, text);
  m_ui->LoadCustomization(startup, QString(), {}, QString());
  m_ui->SwitchStartupMode(true);
  auto popup = [this](const QString& title) -> QMenu* {
    QAction* entry = m_frame->Entry(QStringLiteral("&File"), title);
    return entry ? entry->menu() : nullptr;
  };
  // (Each look-up fills the menu again, which frees the popups of the earlier one.)
  QMenu* more = popup(QStringLiteral("&More"));
  ASSERT_NE(more, nullptr);
  EXPECT_TRUE(more->isEnabled()) << "Open needs no drawing";
  QMenu* saving = popup(QStringLiteral("&Saving"));
  ASSERT_NE(saving, nullptr);
  EXPECT_FALSE(saving->isEnabled());
}

TEST_F(RealisationTest, CtrlNMakesADrawingFromTheKeyboard)
{
  LoadShipped();
  m_frame->show();
  QApplication::setActiveWindow(m_frame.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame.get()));
  QTest::keyClick(m_frame.get(), Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(m_services.sent, QStringList{ QStringLiteral("^C^C_NEW") });
  EXPECT_EQ(m_frame->MenuTitles(), kDrawingMenus);
  // With a drawing open, the main group's Ctrl+S saves.
  QTest::keyClick(m_frame.get(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(m_services.sent.last(), QStringLiteral("^C^C_QSAVE"));
}

TEST_F(RealisationTest, ShowingMenusAgainAndAgainKeepsNothingOfEarlierShowings)
{
  LoadShipped();
  m_documents->Open();
  auto* file = qobject_cast<CFxMenuImpl*>(m_frame->menuBar()->actions().first()->menu());
  ASSERT_NE(file, nullptr);
  file->Fill();
  const auto objects = file->findChildren<QObject*>().size();
  for (int i = 0; i < 50; ++i)
    file->Fill();
  EXPECT_EQ(file->findChildren<QObject*>().size(), objects);
}

TEST_F(RealisationTest, RebuildingTheMenuBarNeverLosesARootMenu)
{
  LoadShipped();
  m_documents->Open();
  // The popups of the earlier fills are still children of the bar when it fills again.
  m_ui->RebuildMenuBar();
  m_ui->RebuildMenuBar();
  EXPECT_EQ(m_frame->MenuTitles(), kDrawingMenus);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(m_frame->menuBar()->findChildren<CFxMenuImpl*>(QString(), Qt::FindDirectChildrenOnly).size(),
            qsizetype(kDrawingMenus.size()));
}

TEST_F(RealisationTest, ShortcutsFollowTheirAccelerators)
{
  LoadShipped();
  CFxUIGroupImpl* main = m_ui->GetMainGroup();
  ASSERT_NE(main, nullptr);
  CFxUIAcceleratorsCollectionImpl& keys = main->GetAccelerators();
  auto named = [this](const char* key) { return m_frame->findChildren<CFxShortcut*>(QString::fromLatin1(key)).size(); };
  // The main group's Ctrl+N replaced the start-up group's: one shortcut per key.
  EXPECT_EQ(named("Ctrl+N"), 1);
  EXPECT_EQ(named("Ctrl+Z"), 0) << "U is not registered: the key is left alone";

  CFxUIAcceleratorImpl* open = keys.FindByUID(QStringLiteral("MA_2"));
  CFxUIAcceleratorImpl* save = keys.FindByUID(QStringLiteral("MA_3"));
  ASSERT_TRUE(open && save);
  // A new key removes the old key's shortcut.
  open->SetKeySequence(QKeySequence(QStringLiteral("Ctrl+K")));
  EXPECT_EQ(named("Ctrl+O"), 0);
  EXPECT_EQ(named("Ctrl+K"), 1);
  // Removing one accelerator leaves the other accelerators' keys alone.
  ASSERT_TRUE(keys.Remove(save));
  EXPECT_EQ(named("Ctrl+S"), 0);
  EXPECT_EQ(named("Ctrl+K"), 1);
  delete save;
  // An empty key removes nothing.
  open->SetKeySequence(QKeySequence());
  EXPECT_EQ(named("Ctrl+N"), 1);
  EXPECT_EQ(named("Ctrl+Q"), 1);
  // The shortcut asks its accelerator at the press: a definition set later is what runs.
  CFxUIAcceleratorImpl* quit = keys.FindByUID(QStringLiteral("MA_8"));
  quit->SetDefinition(main->GetDefinitions().FindById(QStringLiteral("ID_NEW")));
  m_frame->findChild<CFxShortcut*>(QStringLiteral("Ctrl+Q"))->Run();
  EXPECT_EQ(m_services.sent, QStringList{ QStringLiteral("^C^C_NEW") });
  // Freeing the groups frees their shortcuts.
  m_ui->ClearCustomization();
  EXPECT_TRUE(m_frame->findChildren<CFxShortcut*>().isEmpty());
}

// The main window's built-in function keys give way to an accelerator on their key (two
// shortcuts of one key on one window would both be ambiguous, and neither would run) and work
// again once it goes.
TEST_F(RealisationTest, AnAcceleratorOnAFunctionKeyTakesTheBuiltInKeysPlaceWhileItHoldsIt)
{
  auto builtIn = [this](int key) {
    auto* shortcut = new QShortcut(QKeySequence(key), m_frame.get());
    shortcut->setObjectName(QKeySequence(key).toString(QKeySequence::PortableText));
    return shortcut;
  };
  QShortcut* f3 = builtIn(Qt::Key_F3);
  QShortcut* f8 = builtIn(Qt::Key_F8);
  LoadShipped();
  EXPECT_TRUE(f3->isEnabled());
  CFxUIAcceleratorImpl* open = m_ui->GetMainGroup()->GetAccelerators().FindByUID(QStringLiteral("MA_2"));
  ASSERT_TRUE(open);

  open->SetKeySequence(QKeySequence(Qt::Key_F3));
  EXPECT_FALSE(f3->isEnabled());
  EXPECT_TRUE(f8->isEnabled());
  EXPECT_EQ(m_frame->findChildren<CFxShortcut*>(QStringLiteral("F3")).size(), 1);

  open->SetKeySequence(QKeySequence(QStringLiteral("Ctrl+O")));
  EXPECT_TRUE(f3->isEnabled()) << "the accelerator left the key";
  open->SetKeySequence(QKeySequence(Qt::Key_F8));
  EXPECT_FALSE(f8->isEnabled());
  m_ui->ClearCustomization();
  EXPECT_TRUE(f8->isEnabled()) << "no accelerator holds it any more";
}

// A hostile group with more keys than a window takes: the keys are made in key order up to the
// bound, the last accelerator of a repeated key holds it, and clearing leaves nothing behind.
TEST(ShortcutTableTest, ManyKeysStopAtTheBoundInKeyOrder)
{
  QWidget host;
  CFxUIItemDefinitionImpl first(QStringLiteral("ID_A")), last(QStringLiteral("ID_B"));
  first.SetMacro(QStringLiteral("(princ)"));
  last.SetMacro(QStringLiteral("(princ)"));
  const int n = CFxUIShortcutTable::kMaxKeys + 10;
  const auto letter = [](int v) { return QChar(QLatin1Char(char('A' + v % 26))); };
  std::vector<std::unique_ptr<CFxUIAcceleratorImpl>> keys;
  std::vector<QKeySequence> sequences;
  for (int i = 0; i <= n; ++i) {
    // The extra last one repeats the first key.
    const int k = i == n ? 0 : i;
    keys.push_back(std::make_unique<CFxUIAcceleratorImpl>());
    sequences.emplace_back(QStringLiteral("Ctrl+%1, %2, %3, %4").arg(letter(k), letter(k / 26), letter(k / 676), letter(k / 17576)));
    keys.back()->SetDefinition(i == n ? &last : &first);
    keys.back()->SetKeySequence(sequences.back());
  }
  std::vector<CFxUIAcceleratorImpl*> all;
  for (const auto& k : keys)
    all.push_back(k.get());
  CFxUIShortcutTable table;
  table.AddHost(&host);
  table.Rebuild(all);

  const QList<CFxShortcut*> made = host.findChildren<CFxShortcut*>();
  ASSERT_EQ(made.size(), CFxUIShortcutTable::kMaxKeys);
  std::vector<QKeySequence> sorted(sequences.begin(), sequences.end() - 1);
  std::sort(sorted.begin(), sorted.end());
  const auto named = [&host](const QKeySequence& key) {
    return host.findChild<CFxShortcut*>(key.toString(QKeySequence::PortableText));
  };
  EXPECT_NE(named(sorted[CFxUIShortcutTable::kMaxKeys - 1]), nullptr);
  EXPECT_EQ(named(sorted[CFxUIShortcutTable::kMaxKeys]), nullptr);
  // The repeated key: one shortcut, held by the accelerator that came last.
  ASSERT_EQ(host.findChildren<CFxShortcut*>(sequences[0].toString(QKeySequence::PortableText)).size(), 1);
  EXPECT_EQ(named(sequences[0])->GetAccelerator(), keys.back().get());
  EXPECT_TRUE(table.GetShortcuts(keys.front().get()).empty());

  table.Clear();
  EXPECT_TRUE(host.findChildren<CFxShortcut*>().isEmpty());
}

TEST_F(RealisationTest, SwitchingWorkspacesChangesMenusAndDocksAndTheProfileRemembersIt)
{
  const QString folder = m_dir.filePath(QStringLiteral("Workspace"));
  QDir().mkpath(folder);
  QFile::copy(Defaults(QStringLiteral("Workspace/default.xml")), folder + QStringLiteral("/default.xml"));
  WriteAll(folder + QStringLiteral("/drafting.xml"),
           "<workspace><workspace><name workspace_name=\"Drafting\"/><status_bar_visible status_bar_visible=\"0\"/>"
           "<root_menu_items><menu group_id=\"VEXIL\" uid=\"ID_MnDraw\"/><menu group_id=\"MISSING\" uid=\"ID_X\"/>"
           "</root_menu_items><dockable_windows><window object_name=\"PropertyWindow\" name=\"Properties\" "
           "available_orientations=\"3\" orientation=\"2\" dockable=\"1\" visible=\"0\"/></dockable_windows>"
           "</workspace></workspace>");
  LoadShipped(folder);
  EXPECT_EQ(m_profile.workspace, QStringLiteral("Default"));
  m_frame->show();
  m_documents->Open();
  EXPECT_FALSE(m_frame->properties->isHidden());

  ASSERT_TRUE(m_ui->SwitchWorkspace(QStringLiteral("Drafting")));
  EXPECT_EQ(m_profile.workspace, QStringLiteral("Drafting"));
  EXPECT_EQ(m_frame->MenuTitles(), QStringList{ QStringLiteral("&Draw") });
  EXPECT_TRUE(m_frame->properties->isHidden());
  EXPECT_TRUE(m_frame->statusBar()->isHidden());

  ASSERT_TRUE(m_ui->SwitchWorkspace(QStringLiteral("Default")));
  EXPECT_EQ(m_frame->MenuTitles(), kDrawingMenus);
  EXPECT_FALSE(m_frame->properties->isHidden()) << "the workspace left remembered its shown dock";
  EXPECT_FALSE(m_ui->SwitchWorkspace(QStringLiteral("Nothing")));

  // The reference to a group missing this session stays in the written file.
  EXPECT_TRUE(m_ui->SaveCustomization()) << m_ui->GetReport().join(QLatin1Char('\n')).toStdString();
  EXPECT_TRUE(ReadAll(folder + QStringLiteral("/drafting.xml")).contains("group_id=\"MISSING\""));
}

TEST_F(RealisationTest, TheProfilesWorkspaceIsTakenAtLoading)
{
  m_profile.workspace = QStringLiteral("Default");
  LoadShipped();
  ASSERT_NE(m_ui->GetCurrentWorkspace(), nullptr);
  EXPECT_EQ(m_ui->GetCurrentWorkspace()->GetName(), QStringLiteral("Default"));

  // Without any workspace file, an unsaved "Classic Default" is made current.
  CFxUIImpl other;
  const QString empty = m_dir.filePath(QStringLiteral("none"));
  QDir().mkpath(empty);
  other.LoadCustomization(QString(), Defaults(QStringLiteral("UI/english/main.xml")), { empty }, QStringLiteral("Gone"));
  ASSERT_NE(other.GetCurrentWorkspace(), nullptr);
  EXPECT_EQ(other.GetCurrentWorkspace()->GetName(), QStringLiteral("Classic Default"));
  EXPECT_TRUE(other.GetCurrentWorkspace()->GetPath().isEmpty());
}

TEST_F(RealisationTest, UnnamedWorkspacesAndAProfileNamingNoneLoaded)
{
  // Two files without a name: the first (by file name) is "Classic Default", the second is
  // dropped. The profile names a workspace that is not there: the first by name is taken and
  // the profile learns its name.
  const QString folder = m_dir.filePath(QStringLiteral("unnamed"));
  QDir().mkpath(folder);
  WriteAll(folder + QStringLiteral("/a.xml"), "<workspace><workspace><description description=\"first\"/></workspace></workspace>");
  WriteAll(folder + QStringLiteral("/b.xml"), "<workspace><workspace><description description=\"second\"/></workspace></workspace>");
  WriteAll(folder + QStringLiteral("/z.xml"), "<workspace><workspace><name workspace_name=\"Alpha\"/></workspace></workspace>");
  m_profile.workspace = QStringLiteral("Gone");
  LoadShipped(folder);
  ASSERT_EQ(m_ui->GetWorkspaces().size(), 2u);
  CFxUIWorkspaceImpl* classic = m_ui->FindWorkspace(QStringLiteral("Classic Default"));
  ASSERT_NE(classic, nullptr);
  EXPECT_EQ(classic->GetDescription(), QStringLiteral("first"));
  ASSERT_NE(m_ui->GetCurrentWorkspace(), nullptr);
  EXPECT_EQ(m_ui->GetCurrentWorkspace()->GetName(), QStringLiteral("Alpha"));
  EXPECT_EQ(m_profile.workspace, QStringLiteral("Alpha"));
}

TEST_F(RealisationTest, WithoutAStartupMenuTheWorkspaceStaysShown)
{
  const QString main = m_dir.filePath(QStringLiteral("main.xml"));
  QFile::copy(Defaults(QStringLiteral("UI/english/main.xml")), main);
  const QString folder = m_dir.filePath(QStringLiteral("ws"));
  QDir().mkpath(folder);
  QFile::copy(Defaults(QStringLiteral("Workspace/default.xml")), folder + QStringLiteral("/default.xml"));
  m_ui->LoadCustomization(m_dir.filePath(QStringLiteral("missing.xml")), main, { folder }, QString());
  m_ui->SwitchStartupMode(true);
  EXPECT_EQ(m_ui->GetStartupGroup(), nullptr);
  EXPECT_EQ(m_frame->MenuTitles(), kDrawingMenus);
}

// The shipped menus lead to what the program has: File prints, Tools holds the action
// recorder's record, stop and play; the German file offers the same entries.
TEST_F(RealisationTest, TheShippedMenusOfferPrintAndTheActionRecorder)
{
  LoadShipped();
  const auto macrosOf = [](CFxUIMenuItemImpl* menu) {
    QStringList macros;
    std::function<void(CFxUIMenuItemImpl*)> walk = [&](CFxUIMenuItemImpl* item) {
      const CFxUIMenuItemCollectionImpl& items = item->GetItems();
      for (int i = 0; i < items.GetCount(); ++i) {
        CFxUIMenuItemImpl* child = items.ItemAt(i);
        if (CFxUIItemDefinitionImpl* definition = child->GetDefinition())
          macros << definition->GetMacro();
        walk(child);
      }
    };
    walk(menu);
    return macros;
  };
  CFxUIMenuItemImpl* file = m_ui->GetMainGroup()->GetMenus().FindByUID(QStringLiteral("ID_MnFile"));
  CFxUIMenuItemImpl* tools = m_ui->GetMainGroup()->GetMenus().FindByUID(QStringLiteral("ID_MnTools"));
  ASSERT_NE(file, nullptr);
  ASSERT_NE(tools, nullptr);
  EXPECT_TRUE(macrosOf(file).contains(QStringLiteral("^C^C_PRINT"))) << macrosOf(file).join(' ').toStdString();
  const QStringList toolMacros = macrosOf(tools);
  for (const char* macro : {"^C^C_MACRORECORD", "^C^C_MACROSTOP", "^C^C_MACROS"})
    EXPECT_TRUE(toolMacros.contains(QLatin1String(macro))) << macro << ": " << toolMacros.join(' ').toStdString();
  const QByteArray german = ReadAll(Defaults(QStringLiteral("UI/german/main.xml")));
  for (const char* entry : {"definition_ref=\"ID_PRINT\"/>", "definition_ref=\"ID_MACRORECORD\"", "definition_ref=\"ID_MACROSTOP\"",
                            "definition_ref=\"ID_MACROS\"", "command=\"^C^C_MACROS\""})
    EXPECT_TRUE(german.contains(entry)) << entry;
}

TEST_F(RealisationTest, MenuStateCommands)
{
  LoadShipped();
  struct Case
  {
    const char* command;
    int status;
    const char* name;   // the File > Open entry's name afterwards
    const char* result;
  };
  const Case cases[] = {
    { "GVexil.id_open=~", 5100, "~&Open...", "" },
    { "GVexil.ID_OPEN=~", 5100, "~&Open...", "" },   // a grey does not stack
    { "GVexil.ID_OPEN=?", 5100, "~&Open...", "~" },
    { "GVexil.ID_OPEN=", 5100, "&Open...", "" },     // one clear undoes one grey
    { "GVexil.ID_OPEN=!.", 5100, "!.&Open...", "" },
    { "GVexil.ID_OPEN=#?", 5100, "!.&Open...", "GVexil.ID_OPEN=!." },
    { "GVexil.ID_OPEN=", 5100, "&Open...", "" },
    { "GVexil.ID_OPEN", 5000, "&Open...", "" },      // no "=": no entry
    { "GNone.ID_OPEN=~", 5000, "&Open...", "" },
    { "P1.2=~", 5100, "~&Open...", "" },
    { "P1.2=", 5100, "&Open...", "" },
    { "Px.y=~", 5000, "&Open...", "" },
    { "P9.1=~", 5000, "&Open...", "" },
    { "M=$(getvar,clayer)", -5001, "&Open...", "" }, // no DIESEL evaluator: refused, not faked
    { "Mnothing", 5000, "&Open...", "" },
    { "X", 5000, "&Open...", "" },
  };
  CFxUIMenuItemImpl* open = m_ui->GetMainGroup()->GetMenus().FindByUID(QStringLiteral("ID_MnFile"))->GetItems().FindByUID(
      QStringLiteral("ID_MnFile_2"));
  ASSERT_NE(open, nullptr);
  for (const Case& c : cases) {
    CFxString result;
    EXPECT_EQ(m_ui->MenuCommand(CFxString(QString::fromLatin1(c.command)), result), c.status) << c.command;
    EXPECT_EQ(open->GetName(), QString::fromLatin1(c.name)) << c.command;
    EXPECT_EQ(result.toQString(), QString::fromLatin1(c.result)) << c.command;
  }
  // The "P" form with no current workspace names nothing.
  CFxUIImpl empty;
  CFxString result;
  EXPECT_EQ(empty.MenuCommand(CFxString(QStringLiteral("P1.1=~")), result), 5000);
}

TEST_F(RealisationTest, TheMFormEvaluatesDIESELInTheActiveDrawing)
{
  LoadShipped();
  FakeDIESEL diesel;
  m_documents->Open();
  struct Case
  {
    const char* command;
    const char* layer;
    int status;
    const char* result;
  };
  const Case cases[] = {
    { "M=$(getvar,clayer)", "Walls", 5100, "Walls" },
    { "mx$(getvar,clayer)", "0", 5100, "0" },  // from the first "$", whatever comes before it
    { "M=$(getvar,clayer)", "", -5001, "" },   // an empty value is an error
    { "M", "", 5000, "" },                     // no "$" after the "M": nothing to evaluate
  };
  for (const Case& c : cases) {
    diesel.layer = QString::fromLatin1(c.layer);
    CFxString result;
    EXPECT_EQ(m_ui->MenuCommand(CFxString(QString::fromLatin1(c.command)), result), c.status) << c.command;
    EXPECT_EQ(result.toQString(), QString::fromLatin1(c.result)) << c.command;
  }
  ASSERT_FALSE(diesel.documents.empty());
  EXPECT_EQ(diesel.documents.back(), m_documents->GetActiveDocument());
}

// An older menu file's entry with a key text: its shortcut is named by the label's value in the
// active drawing; with no drawing open, by the label as written.
TEST_F(RealisationTest, AnOlderMenusShortcutIsNamedByItsLabelsValue)
{
  FakeDIESEL diesel;
  diesel.layer = QStringLiteral("Walls");
  const QString text = QStringLiteral("***POP1\nID_P [Pop]\nID_K [$(getvar,clayer)\\tCtrl+K]_LAYER\n");
  for (bool drawing : { false, true }) {
    if (drawing)
      m_documents->Open();
    CFxUIGroupImpl group;
    LegacyMenuImporter importer(&group, nullptr);
    ASSERT_TRUE(importer.ImportText(text, QStringLiteral("k.mnu")));
    ASSERT_EQ(group.GetAccelerators().GetCount(), 1);
    EXPECT_EQ(group.GetAccelerators().GetAt(0)->GetName(),
              drawing ? QStringLiteral("Walls") : QStringLiteral("$(getvar,clayer)"));
  }
}

TEST_F(RealisationTest, LabelsAreDIESELEvaluatedAtEveryShowing)
{
  LoadShipped();
  const QString ortho = QStringLiteral("&Ortho");
  // Without an evaluator a label is shown as written.
  m_documents->Open();
  // (Layer, Set Variable and the action recorder's submenu run commands this test does not
  // register: only the separators and the label are left.)
  EXPECT_EQ(m_frame->Entries(QStringLiteral("&Tools")),
            (QStringList{ QStringLiteral("-"), QStringLiteral("$(if,$(getvar,orthomode),!.)&Ortho"), QStringLiteral("-") }));

  FakeDIESEL diesel;
  QAction* entry = m_frame->Entry(QStringLiteral("&Tools"), ortho);
  ASSERT_NE(entry, nullptr);
  EXPECT_FALSE(entry->isChecked());
  EXPECT_FALSE(diesel.echoes.empty());
  EXPECT_EQ(std::count(diesel.echoes.begin(), diesel.echoes.end(), true), 0) << "labels never echo";
  EXPECT_EQ(diesel.documents.back(), m_documents->GetActiveDocument());
  diesel.ortho = true;
  entry = m_frame->Entry(QStringLiteral("&Tools"), ortho);
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->isCheckable());
  EXPECT_TRUE(entry->isChecked()) << "the value's \"!.\" checks the entry";
  entry->trigger();
  EXPECT_EQ(m_services.sent.last(), QStringLiteral("^O"));

  // Root menu titles are evaluated too, and a value that begins with "~" disables the menu;
  // titles without "$" are not handed to the evaluator.
  CFxUIMenuItemImpl* tools = m_ui->GetMainGroup()->GetMenus().FindByUID(QStringLiteral("ID_MnTools"));
  ASSERT_NE(tools, nullptr);
  tools->SetName(QStringLiteral("$(getvar,clayer)&Tools"));
  diesel.layer = QStringLiteral("~");
  diesel.documents.clear();
  m_ui->RebuildMenuBar();
  EXPECT_EQ(diesel.documents.size(), 1u);
  QAction* title = nullptr;
  for (QAction* action : m_frame->menuBar()->actions())
    if (action->text() == QLatin1String("&Tools"))
      title = action;
  ASSERT_NE(title, nullptr);
  EXPECT_FALSE(title->isEnabled());
}

// A button made at run time names itself in DIESEL like a menu entry: its icon text is the
// evaluated label, a "~" there disables it, and its text stays the name as given.
TEST_F(RealisationTest, ARunTimeButtonsNameIsEvaluatedAsAMenuLabel)
{
  LoadShipped();
  m_documents->Open();
  CFxUIGroupImpl* main = m_ui->GetMainGroup();
  ASSERT_TRUE(main);
  CFxUIToolbarItemImpl* bar = m_ui->AddTransientToolbar(QStringLiteral("Mine"), main->GetName());
  ASSERT_TRUE(bar);
  CFxUIToolbarItemImpl* button = m_ui->CreateTransientToolbarItem(0);
  button->SetDefinition(main->GetDefinitions().FindById(QStringLiteral("ID_LINE")));
  const QString name = QStringLiteral("$(getvar,clayer)Line");
  button->SetName(name);
  ASSERT_TRUE(bar->GetItems().Add(button));
  FakeDIESEL diesel;
  diesel.layer = QStringLiteral("~");
  CFxToolBarImpl* realised = m_ui->CreateToolbar(main, bar);
  ASSERT_TRUE(realised);
  ASSERT_EQ(realised->actions().size(), 1);
  QAction* action = realised->actions().front();
  EXPECT_EQ(action->iconText(), QStringLiteral("Line"));
  EXPECT_FALSE(action->isEnabled());
  EXPECT_EQ(action->text(), name);
  EXPECT_EQ(diesel.documents.back(), m_documents->GetActiveDocument());
}

TEST_F(RealisationTest, PopupAreaZeroHoldsAMenuFoundByAliasWhileItsGroupLives)
{
  LoadShipped();
  CFxUIMenuItemImpl* draw = m_ui->GetMainGroup()->GetMenus().FindByUID(QStringLiteral("ID_MnDraw"));
  ASSERT_NE(draw, nullptr);
  m_ui->AssignPopupArea(0, CFxString(QStringLiteral("VEXIL.DRAW")));
  EXPECT_EQ(m_ui->GetPopupAreaMenu(0), draw);
  EXPECT_EQ(m_ui->GetPopupAreaMenu(3), nullptr);
  // Other areas are ignored; an alias in other letters names nothing and empties the area.
  m_ui->AssignPopupArea(3, CFxString(QStringLiteral("FILE")));
  EXPECT_EQ(m_ui->GetPopupAreaMenu(0), draw);
  m_ui->AssignPopupArea(0, CFxString(QStringLiteral("draw")));
  EXPECT_EQ(m_ui->GetPopupAreaMenu(0), nullptr);
  EXPECT_FALSE(m_ui->ShowPopupArea(0));

  // Shown at the pointer on the main window, filled from the menu; it goes when it closes.
  m_ui->AssignPopupArea(0, CFxString(QStringLiteral("DRAW")));
  m_documents->Open();
  m_frame->show();
  ASSERT_TRUE(m_ui->ShowPopupArea(0));
  auto popups = m_frame->findChildren<CFxMenuImpl*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_EQ(popups.size(), 1);
  CFxMenuImpl* popup = popups.first();
  EXPECT_EQ(popup->GetMenuItem(), draw);
  EXPECT_TRUE(popup->isVisible());
  EXPECT_EQ(popup->actions().size(), 1) << "Line; Circle is not registered";
  popup->hide();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(m_frame->findChildren<CFxMenuImpl*>(QString(), Qt::FindDirectChildrenOnly).isEmpty());

  // The object-snap menu of Shift+right is a context menu with an alias: it is shown too.
  CFxUIMenuItemImpl* snap = m_ui->GetMainGroup()->GetContextMenus().FindByUID(QStringLiteral("ID_MnSnap"));
  ASSERT_NE(snap, nullptr);
  m_ui->AssignPopupArea(0, CFxString(QStringLiteral("SNAP")));
  EXPECT_EQ(m_ui->GetPopupAreaMenu(0), snap);
  ASSERT_TRUE(m_ui->ShowPopupArea(0));
  popups = m_frame->findChildren<CFxMenuImpl*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_EQ(popups.size(), 1);
  EXPECT_EQ(popups.first()->GetMenuItem(), snap);
  popups.first()->hide();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // A menu whose group went is never handed out again.
  std::unique_ptr<CFxUIGroupImpl> gone = m_ui->TakeGroup(m_ui->GetMainGroup());
  EXPECT_EQ(m_ui->GetPopupAreaMenu(0), nullptr);
  EXPECT_FALSE(m_ui->ShowPopupArea(0));
}

TEST_F(RealisationTest, TheRepeatEntryRunsTheLastCommandAndLeavesItsDefinitionAlone)
{
  LoadShipped();
  CFxUIGroupImpl* main = m_ui->GetMainGroup();
  // The shipped group has the definition (the default context menu offers it).
  CFxUIItemDefinitionImpl* definition = main->GetDefinitions().FindById(QStringLiteral("ID_REPEAT"));
  ASSERT_TRUE(definition);
  auto* repeat = new CFxUIMenuItemImpl();
  repeat->SetName(QStringLiteral("Repeat"));
  main->GetMenus().FindByUID(QStringLiteral("ID_MnDraw"))->GetItems().Add(repeat);
  repeat->SetDefinition(definition);
  m_documents->Open();

  FakeHistory history;
  history.last = QStringLiteral("line");
  EXPECT_EQ(m_frame->Entries(QStringLiteral("&Draw")), (QStringList{ QStringLiteral("&Line"), QStringLiteral("Repeat LINE") }));
  EXPECT_EQ(history.asked.back(), m_documents->GetActiveDocument());
  m_frame->Entry(QStringLiteral("&Draw"), QStringLiteral("Repeat LINE"))->trigger();
  EXPECT_EQ(m_services.sent.last(), QStringLiteral("LINE "));
  EXPECT_TRUE(definition->GetMacro().isEmpty()) << "the stored definition is never changed";

  // Before any command the entry offers help, which these tests do not register: no entry.
  history.last.clear();
  EXPECT_EQ(m_frame->Entries(QStringLiteral("&Draw")), QStringList{ QStringLiteral("&Line") });
}

TEST_F(RealisationTest, ReloadingSavesFirstAndShowsWhatWasReadAgain)
{
  LoadShipped();
  m_documents->Open();
  // A user's change of this session is written before the files are read again.
  CFxUIMenuItemImpl* draw = m_ui->GetMainGroup()->GetMenus().FindByUID(QStringLiteral("ID_MnDraw"));
  ASSERT_NE(draw, nullptr);
  draw->SetName(QStringLiteral("&Sketch"));
  m_ui->ApplyCustomization(true);
  EXPECT_TRUE(ReadAll(m_dir.filePath(QStringLiteral("main.xml"))).contains("name=\"&amp;Sketch\""));
  EXPECT_EQ(m_frame->MenuTitles(), (QStringList{ QStringLiteral("&File"), QStringLiteral("&Sketch"), QStringLiteral("&View"),
                                                 QStringLiteral("&Tools"), QStringLiteral("&Window") }));
  EXPECT_EQ(m_frame->findChildren<CFxShortcut*>(QStringLiteral("Ctrl+N")).size(), 1);
  EXPECT_EQ(m_ui->GetState(), CFxUIImpl::DrawingState);
}

TEST_F(RealisationTest, APartialFileNotBesideTheMainFileIsTakenFromTheSupportFolders)
{
  const QString main = m_dir.filePath(QStringLiteral("main.xml"));
  QByteArray text = ReadAll(Defaults(QStringLiteral("UI/english/main.xml")));
  text.replace("<partial_file_list/>", "<partial_file_list><partial_file file_name=\"extra.xml\"/></partial_file_list>");
  WriteAll(main, text);
  m_services.supportFolder = m_dir.filePath(QStringLiteral("support"));
  QDir().mkpath(m_services.supportFolder);
  WriteAll(m_services.supportFolder + QStringLiteral("/extra.xml"), "<ui><group name=\"Extra\" id=\"EXTRA\"/></ui>");
  ASSERT_TRUE(m_ui->LoadMainGroup(main)) << m_ui->GetReport().join(QLatin1Char('\n')).toStdString();
  CFxUIGroupImpl* extra = m_ui->FindGroupById(QStringLiteral("EXTRA"));
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(extra->GetFileName(), m_services.supportFolder + QStringLiteral("/extra.xml"));
}

// A partial file that does not load at start-up is told to the user (through the sink the
// program sets: its command line) on one line, not only in the log the user never sees.
TEST_F(RealisationTest, APartialFileThatDoesNotLoadIsToldOnTheCommandLine)
{
  QStringList told;
  m_ui->SetReportSink([&told](const QString& line) { told << line; });
  const QString main = m_dir.filePath(QStringLiteral("main.xml"));
  QByteArray text = ReadAll(Defaults(QStringLiteral("UI/english/main.xml")));
  text.replace("<partial_file_list/>", "<partial_file_list><partial_file file_name=\"broken.xml\"/></partial_file_list>");
  WriteAll(main, text);
  WriteAll(m_dir.filePath(QStringLiteral("broken.xml")), "<ui><group name=\"Broken\"");
  m_ui->LoadCustomization(Defaults(QStringLiteral("StartupMenu/english/menu.xml")), main, {}, m_profile.workspace);
  ASSERT_EQ(told.filter(QStringLiteral("broken.xml")).size(), 1) << told.join(QLatin1Char('|')).toStdString();
  const QString line = told.filter(QStringLiteral("broken.xml")).front();
  EXPECT_TRUE(line.contains(QStringLiteral("Xml error"))) << line.toStdString();
  EXPECT_FALSE(line.contains(QLatin1Char('\n'))) << line.toStdString();
}

TEST_F(RealisationTest, CleanScreenKeepsTheCommandWindowAndGivesTheDocksBack)
{
  auto* command = new QDockWidget(QStringLiteral("Command"), m_frame.get());
  command->setObjectName(QStringLiteral("CommandWindow"));
  m_frame->addDockWidget(Qt::BottomDockWidgetArea, command);
  LoadShipped();
  ASSERT_TRUE(m_ui->CreateAllToolbars());
  m_frame->show();
  m_documents->Open();
  ASSERT_FALSE(m_frame->properties->isHidden());
  CFxToolBarImpl* draw = m_ui->FindRealisedToolbar(QStringLiteral("VEXIL_ID_TbDraw"));
  ASSERT_TRUE(draw);
  m_ui->ShowToolbar(draw->GetItem(), true);
  ASSERT_FALSE(draw->isHidden());

  // Reached through the interface the rest of the program holds.
  CFxUI* ui = m_ui.get();
  ui->SetCleanScreen(true);
  ui->SetCleanScreen(true); // a second time changes nothing
  EXPECT_TRUE(ui->IsCleanScreen());
  EXPECT_TRUE(m_frame->properties->isHidden());
  EXPECT_TRUE(draw->isHidden()) << "the tool bars are put away too";
  EXPECT_FALSE(command->isHidden());
  EXPECT_TRUE(m_frame->windowState() & Qt::WindowFullScreen);
  const QByteArray taken = m_ui->GetWindowLayout().GetState();
  m_ui->StoreWindowLayout(); // keeps the layout taken before
  EXPECT_EQ(m_ui->GetWindowLayout().GetState(), taken);

  ui->SetCleanScreen(false);
  EXPECT_FALSE(ui->IsCleanScreen());
  EXPECT_FALSE(m_frame->properties->isHidden());
  EXPECT_FALSE(draw->isHidden()) << "the tool bar comes back";
  EXPECT_FALSE(m_frame->windowState() & Qt::WindowFullScreen);
}

namespace {
// Keeps the keys a widget is sent.
struct KeyLog : QObject
{
  QStringList keys;
  bool eventFilter(QObject*, QEvent* e) override
  {
    if (e->type() == QEvent::KeyPress)
      keys << QKeySequence(static_cast<QKeyEvent*>(e)->keyCombination()).toString(QKeySequence::PortableText);
    return false;
  }
};
} // namespace

TEST_F(RealisationTest, WhileANoteIsEditedInPlaceAShortcutsKeyGoesToTheEditor)
{
  LoadShipped();
  m_documents->Open();
  auto* document = static_cast<TestDocument*>(m_documents->GetActiveDocument());
  QWidget view;
  KeyLog log;
  view.installEventFilter(&log);
  document->view = &view;
  CFxShortcut* save = m_frame->findChild<CFxShortcut*>(QStringLiteral("Ctrl+S"));
  ASSERT_NE(save, nullptr);

  CFxNoteEditorTracker editor(OdDbEntityPtr(), 0, OdGePlane::kXYPlane, false, 0);
  NOTE_EDITOR_COMMAND_SETTINGS_CLS::SetEditorTrackerObject(document, &editor);
  EXPECT_FALSE(save->Run());
  NOTE_EDITOR_COMMAND_SETTINGS_CLS::SetEditorTrackerObject(document, nullptr);
  EXPECT_TRUE(m_services.sent.isEmpty()) << m_services.sent.join(QLatin1Char('|')).toStdString();
  EXPECT_EQ(log.keys, QStringList{ QStringLiteral("Ctrl+S") });

  // Without an editor the key runs its command again.
  EXPECT_TRUE(save->Run());
  EXPECT_EQ(m_services.sent, QStringList{ QStringLiteral("^C^C_QSAVE") });
  EXPECT_EQ(log.keys.size(), 1);
  document->view = nullptr;
}

// Every entry of the shipped menus, in each language, with the program's own commands
// registered: with a drawing open every menu of the file shows all its entries, and each one
// runs (it is enabled) or is disabled by its rule (Undo and Redo with nothing to undo).
TEST_F(RealisationTest, EveryShippedMenuEntryRunsOrIsDisabled)
{
  DrawingCommands::addTo(odedRegCmds());
  const auto unregister = qScopeGuard([] { DrawingCommands::removeFrom(odedRegCmds()); });
  for (const QString language : { QStringLiteral("english"), QStringLiteral("german") }) {
    SCOPED_TRACE(language.toStdString());
    const QString uiFile = Defaults(QStringLiteral("UI/%1/main.xml").arg(language));
    // The file's root menus, each with its entries' definitions.
    QStringList titles;
    QList<QStringList> definitions;
    {
      QFile file(uiFile);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      QXmlStreamReader xml(&file);
      int depth = 0;
      bool inMenus = false;  // the menu bar's section, not the context menus
      while (!xml.atEnd()) {
        xml.readNext();
        if (xml.name() == QLatin1String("menus") && (xml.isStartElement() || xml.isEndElement()))
          inMenus = xml.isStartElement();
        if (xml.isEndElement() && xml.name() == QLatin1String("menu") && inMenus)
          --depth;
        if (!inMenus || !xml.isStartElement() || xml.name() != QLatin1String("menu"))
          continue;
        const QString definition = xml.attributes().value(QLatin1String("definition_ref")).toString();
        if (depth == 0) {
          titles << xml.attributes().value(QLatin1String("name")).toString();
          definitions << QStringList();
        } else if (depth == 1 && !definition.isEmpty() && !definition.startsWith(QLatin1String("menu_"))
                   && !definition.startsWith(QLatin1String("ID_WINDOW"))) {
          // A list ("menu_MRU": the recent files) stands for what it holds, nothing here; the
          // window arrangements for the drawing windows' area, which this frame has none of.
          definitions.back() << definition;
        }
        ++depth;
      }
      ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    }
    ASSERT_EQ(titles.size(), 8);

    const QString main = m_dir.filePath(language + QStringLiteral(".xml"));
    ASSERT_TRUE(QFile::copy(uiFile, main));
    const QString workspaces = m_dir.filePath(QStringLiteral("Workspace-") + language);
    QDir().mkpath(workspaces);
    QFile::copy(Defaults(QStringLiteral("Workspace/default.xml")), workspaces + QStringLiteral("/default.xml"));
    m_ui->LoadCustomization(Defaults(QStringLiteral("StartupMenu/%1/menu.xml").arg(language)), main, { workspaces },
                            m_profile.workspace);
    m_ui->FillMenuBar(m_frame->menuBar());
    m_ui->SwitchStartupMode(true);
    m_documents->Open();
    EXPECT_EQ(m_frame->MenuTitles(), titles);
    for (int i = 0; i < titles.size(); ++i) {
      SCOPED_TRACE(titles[i].toStdString());
      QStringList entries = m_frame->Entries(titles[i]);
      entries.removeAll(QStringLiteral("-"));
      ASSERT_EQ(entries.size(), definitions[i].size()) << entries.join(u'|').toStdString();
      for (int j = 0; j < entries.size(); ++j) {
        const QAction* entry = m_frame->Entry(titles[i], entries[j].section(QLatin1Char('\t'), 0, 0));
        ASSERT_NE(entry, nullptr);
        const bool undoRule = definitions[i][j] == QLatin1String("ID_U") || definitions[i][j] == QLatin1String("ID_REDO");
        EXPECT_TRUE(entry->isEnabled() || undoRule) << entries[j].toStdString();
      }
    }
    m_documents->CloseActive();
    m_ui->ClearCustomization();
  }
}

namespace {
// Records the menus about to show and the reloads around a reload; told in the order heard.
class ShowingListener : public CFxUIEventHandler
{
public:
  void OnMenuShowing(CFxUIMenuItem* menu) override
  {
    told << QStringLiteral("showing ") + static_cast<CFxUIMenuItemImpl*>(menu)->GetName();
    menus.push_back(menu);
  }
  void OnCustomizationReloading() override
  {
    told << QStringLiteral("reloading");
    if (atReloading)
      atReloading();
  }
  void OnCustomizationReloaded() override
  {
    told << QStringLiteral("reloaded");
    if (atReloaded)
      atReloaded();
  }
  QStringList told;
  std::vector<CFxUIMenuItem*> menus;
  std::function<void()> atReloading, atReloaded;
};

// A leaf entry of the group running the macro.
CFxUIMenuItemImpl* EntryOf(CFxUIGroupImpl& group, const QString& name, const QString& id, const QString& macro)
{
  CFxUIItemDefinitionImpl* definition = group.GetDefinitions().FindById(id);
  if (!definition) {
    definition = new CFxUIItemDefinitionImpl(id);
    definition->SetMacro(macro);
    group.GetDefinitions().Add(definition);
  }
  auto* entry = new CFxUIMenuItemImpl();
  entry->SetName(name);
  entry->SetDefinition(definition);
  return entry;
}
} // namespace

// Each kind of item adds what it stands for to a showing menu, and says whether it added any.
TEST_F(RealisationTest, EachItemAddsItsOwnEntriesToAShowingMenu)
{
  CFxUIGroupImpl group(QStringLiteral("G"), QString());
  auto* root = new CFxUIMenuItemImpl(CFxUIMenuItemImpl::MainMenu, QString(), QString(), QStringLiteral("ROOT"));
  root->SetName(QStringLiteral("Root"));
  ASSERT_TRUE(group.GetMenus().Add(root));
  CFxUIMenuItemCollectionImpl& items = root->GetItems();
  CFxUIMenuItemImpl* line = EntryOf(group, QStringLiteral("&Line"), QStringLiteral("ID_LINE"), QStringLiteral("^C^C_LINE"));
  CFxUIMenuItemImpl* separator = new CFxUIMenuItemImpl();
  CFxUIMenuItemImpl* obsolete = EntryOf(group, QStringLiteral("Old"), QStringLiteral("ID_LINE"), QString());
  obsolete->SetObsolete(true);
  auto* bare = new CFxUIMenuItemImpl();
  bare->SetName(QStringLiteral("No definition"));
  auto* popup = new CFxUIMenuItemImpl();
  popup->SetName(QStringLiteral("&More"));
  auto* empty = new CFxUIMenuItemImpl();
  empty->SetName(QStringLiteral("&Nothing to offer"));
  for (CFxUIMenuItemImpl* item : { line, separator, obsolete, bare, popup, empty })
    ASSERT_TRUE(items.Add(item));
  ASSERT_TRUE(popup->GetItems().Add(EntryOf(group, QStringLiteral("&Zoom"), QStringLiteral("ID_ZOOM"), QStringLiteral("'_ZOOM"))));
  // CIRCLE is not registered in these tests: the popup has nothing to show.
  ASSERT_TRUE(empty->GetItems().Add(EntryOf(group, QStringLiteral("&Circle"), QStringLiteral("ID_CIRCLE"), QStringLiteral("^C^C_CIRCLE"))));

  CFxMenuImpl menu(m_ui.get(), root, nullptr);
  struct Case { CFxUIMenuItemImpl* item; bool added; QStringList texts; };
  for (const Case& c : { Case{ line, true, { QStringLiteral("&Line") } }, Case{ separator, true, { QStringLiteral("-") } },
                         Case{ obsolete, false, {} }, Case{ bare, false, {} },
                         Case{ popup, true, { QStringLiteral("&More") } }, Case{ empty, false, {} } }) {
    menu.clear();
    SCOPED_TRACE(c.item->GetName().toStdString());
    EXPECT_EQ(c.item->AddToMenu(menu), c.added);
    QStringList texts;
    for (const QAction* action : menu.actions())
      texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(texts, c.texts);
  }
  menu.clear();

  // A showing adds what every sub-item adds, in order.
  menu.Fill();
  QStringList texts;
  for (const QAction* action : menu.actions())
    texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
  EXPECT_EQ(texts, (QStringList{ QStringLiteral("&Line"), QStringLiteral("-"), QStringLiteral("&More") }));
}

// A listener hears of every popup menu about to show, once per showing, with the menu's item
// (a nested popup's own item when it shows), and of a reload once before anything is saved or
// freed and once after the frame shows what was read again; a plain re-realisation is no reload.
TEST_F(RealisationTest, ListenersHearOfMenusAboutToShowAndOfAReloadOnceEach)
{
  LoadShipped();
  m_documents->Open();
  ShowingListener listener;
  m_ui->AddEventHandler(&listener);

  QAction* file = nullptr;
  for (QAction* action : m_frame->menuBar()->actions())
    if (action->text() == QLatin1String("&File"))
      file = action;
  ASSERT_NE(file, nullptr);
  auto* fileMenu = qobject_cast<CFxMenuImpl*>(file->menu());
  ASSERT_NE(fileMenu, nullptr);
  emit fileMenu->aboutToShow();
  ASSERT_EQ(listener.menus.size(), 1u);
  EXPECT_EQ(listener.menus[0], static_cast<CFxUIMenuItem*>(fileMenu->GetMenuItem()));
  EXPECT_EQ(listener.told, QStringList{ QStringLiteral("showing &File") });

  // A nested popup tells of its own item when it shows, not when its parent shows.
  CFxUIMenuItemImpl* draw = m_ui->GetMainGroup()->GetMenus().FindByUID(QStringLiteral("ID_MnDraw"));
  ASSERT_NE(draw, nullptr);
  auto* nested = new CFxUIMenuItemImpl();
  nested->SetName(QStringLiteral("&More"));
  ASSERT_TRUE(draw->GetItems().Add(nested));
  CFxUIMenuItemImpl* line = draw->GetItems().ItemAt(0);
  auto* inner = new CFxUIMenuItemImpl();
  inner->SetName(QStringLiteral("&Line again"));
  inner->SetDefinition(line->GetDefinition());
  ASSERT_TRUE(nested->GetItems().Add(inner));
  listener.told.clear();
  listener.menus.clear();
  EXPECT_TRUE(m_frame->Entries(QStringLiteral("&Draw")).contains(QStringLiteral("&More")));
  EXPECT_EQ(listener.told, QStringList{ QStringLiteral("showing &Draw") });
  CFxMenuImpl* more = nullptr;
  for (QAction* action : m_frame->menuBar()->actions())
    if (action->text() == QLatin1String("&Draw"))
      for (QAction* entry : action->menu()->actions())
        if (entry->menu())
          more = qobject_cast<CFxMenuImpl*>(entry->menu());
  ASSERT_NE(more, nullptr);
  emit more->aboutToShow();
  EXPECT_EQ(listener.told, (QStringList{ QStringLiteral("showing &Draw"), QStringLiteral("showing &More") }));
  EXPECT_EQ(listener.menus.back(), static_cast<CFxUIMenuItem*>(nested));
  ASSERT_TRUE(draw->GetItems().Remove(nested));
  m_frame->Entries(QStringLiteral("&Draw"));   // the popup made for it goes with this showing
  delete nested;

  // Re-realising without a reload tells nothing.
  listener.told.clear();
  m_ui->ApplyCustomization(false);
  EXPECT_TRUE(listener.told.isEmpty());

  // A reload: the model is still the one loaded, unsaved, when the first notice comes; the
  // menu bar shows the file read again when the last one comes.
  draw->SetName(QStringLiteral("&Sketch"));
  const QString mainFile = m_dir.filePath(QStringLiteral("main.xml"));
  bool heldAtReloading = false, savedAtReloading = true;
  listener.atReloading = [&] {
    heldAtReloading = m_ui->GetMainGroup() && m_ui->GetMainGroup()->GetMenus().FindByUID(QStringLiteral("ID_MnDraw")) == draw;
    savedAtReloading = ReadAll(mainFile).contains("name=\"&amp;Sketch\"");
  };
  QStringList titlesAtReloaded;
  listener.atReloaded = [&] { titlesAtReloaded = m_frame->MenuTitles(); };
  m_ui->ApplyCustomization(true);
  EXPECT_EQ(listener.told, (QStringList{ QStringLiteral("reloading"), QStringLiteral("reloaded") }));
  EXPECT_TRUE(heldAtReloading);
  EXPECT_FALSE(savedAtReloading) << "told before the customisation is saved";
  EXPECT_TRUE(titlesAtReloaded.contains(QStringLiteral("&Sketch")));
  m_ui->RemoveEventHandler(&listener);
}

// A listener that another one takes out while a notice goes round hears nothing more, not even
// the rest of that notice: its module may free it at once.
TEST_F(RealisationTest, AListenerTakenOutWhileANoticeGoesRoundHearsNoMore)
{
  LoadShipped();
  m_documents->Open();
  ShowingListener first, taken, last;
  for (ShowingListener* listener : { &first, &taken, &last })
    m_ui->AddEventHandler(listener);
  first.atReloading = [&] { m_ui->RemoveEventHandler(&taken); };
  m_ui->ApplyCustomization(true);
  EXPECT_EQ(first.told, (QStringList{ QStringLiteral("reloading"), QStringLiteral("reloaded") }));
  EXPECT_TRUE(taken.told.isEmpty());
  EXPECT_EQ(last.told, first.told);

  // The same while a menu is about to show: one taken out by its own notice still hears it
  // (it was in when the notice began), one taken out by another does not.
  struct Leaving : ShowingListener
  {
    CFxUIImpl* ui = nullptr;
    ShowingListener* other = nullptr;
    void OnMenuShowing(CFxUIMenuItem* menu) override
    {
      ShowingListener::OnMenuShowing(menu);
      ui->RemoveEventHandler(this);
      ui->RemoveEventHandler(other);
    }
  } leaving;
  ShowingListener after;
  leaving.ui = m_ui.get();
  leaving.other = &after;
  m_ui->RemoveEventHandler(&first);
  m_ui->RemoveEventHandler(&last);
  m_ui->AddEventHandler(&leaving);
  m_ui->AddEventHandler(&after);
  m_frame->Entries(QStringLiteral("&File"));
  m_frame->Entries(QStringLiteral("&File"));
  EXPECT_EQ(leaving.told, QStringList{ QStringLiteral("showing &File") });
  EXPECT_TRUE(after.told.isEmpty());
}

// A module's definition runs through the context it was made with, whichever item fires it:
// a menu entry, a shortcut, the middle button's double click, or the kernel's own call. Its
// macro is the context's business: nothing is sent. Once the definition is gone from its group,
// the entry made for it runs nothing.
TEST_F(RealisationTest, ADefinitionMadeWithAContextOfItsOwnRunsThroughIt)
{
  struct Recording : CFxUIContext
  {
    bool RunDefinition(const CFxUIItemDefinition* definition) override
    {
      ran.push_back(definition);
      return true;
    }
    std::vector<const CFxUIItemDefinition*> ran;
  } context;
  LoadShipped();
  m_documents->Open();
  CFxUIGroupImpl* main = m_ui->GetMainGroup();
  ASSERT_NE(main, nullptr);
  CFxUIItemDefinitionImpl* own = m_ui->CreateDefinition(CFxString(u"ID_OWN"), &context);
  own->SetMacro(QStringLiteral("^C^C_LINE"));
  ASSERT_TRUE(main->GetDefinitions().Add(own));

  CFxUIMenuItemImpl* file = main->GetMenus().FindByName(QStringLiteral("&File"));
  ASSERT_NE(file, nullptr);
  CFxUIMenuItemImpl* entry = file->GetItems().FindByName(QStringLiteral("&New"));
  ASSERT_NE(entry, nullptr);
  entry->SetDefinition(own);
  m_ui->RebuildMenuBar();
  QAction* shown = m_frame->Entry(QStringLiteral("&File"), QStringLiteral("&New"));
  ASSERT_NE(shown, nullptr);
  shown->trigger();

  CFxUIAcceleratorImpl* quit = main->GetAccelerators().FindByUID(QStringLiteral("MA_8"));
  ASSERT_NE(quit, nullptr);
  quit->SetDefinition(own);
  m_frame->findChild<CFxShortcut*>(QStringLiteral("Ctrl+Q"))->Run();

  main->SetMiddleButtonDoubleClickAction(own);
  m_ui->RunMiddleButtonDoubleClick();
  EXPECT_TRUE(static_cast<CFxUI*>(m_ui.get())->RunDefinition(own));

  EXPECT_EQ(context.ran, (std::vector<const CFxUIItemDefinition*>(4, own)));
  EXPECT_TRUE(m_services.sent.isEmpty()) << m_services.sent.join(QLatin1Char('|')).toStdString();

  // Gone from its group, the definition is no longer run by the entry made for it.
  entry->SetDefinition(nullptr);
  quit->SetDefinition(nullptr);
  main->SetMiddleButtonDoubleClickAction(nullptr);
  ASSERT_TRUE(m_ui->RemoveDefinition(own));
  shown->trigger();
  EXPECT_EQ(context.ran.size(), 4u);
  EXPECT_TRUE(m_services.sent.isEmpty());

  // The manager's own definitions still send their macros.
  m_frame->Entry(QStringLiteral("&File"), QStringLiteral("&Open..."))->trigger();
  EXPECT_EQ(m_services.sent, QStringList{ QStringLiteral("^C^C_OPEN") });
  EXPECT_TRUE(m_ui->DeleteDefinition(own));
}

namespace {
// System options that hold every option as it was last set.
#define VX_FAKE_OPTION(Key, Type, Default, Written, Acts)                                                              \
  FX_PREF_GET_##Type m_##Key{};                                                                                        \
  FX_PREF_GET_##Type Get##Key() const override { return m_##Key; }                                                     \
  void Set##Key(const FX_PREF_GET_##Type& value) override { m_##Key = value; }
class FakeSystemOptions : public CFxPreferencesSystem
{
public:
  FX_PREFS_SYSTEM(VX_FAKE_OPTION)
};
#undef VX_FAKE_OPTION

class SystemOnlyPreferences : public CFxPreferences
{
public:
  CFxPreferencesDisplay* GetDisplay() override { return nullptr; }
  CFxPreferencesDrafting* GetDrafting() override { return nullptr; }
  CFxPreferencesOpenSave* GetOpenSave() override { return nullptr; }
  CFxPreferencesOutput* GetOutput() override { return nullptr; }
  CFxPreferencesPlotSettings* GetPlotSettings() override { return nullptr; }
  CFxPreferencesSelection* GetSelection() override { return nullptr; }
  CFxPreferencesSystem* GetSystem() override { return system; }
  CFxPreferencesUser* GetUser() override { return nullptr; }
  CFxPreferencesEnterpoint* GetEnterpoint() override { return nullptr; }
  CFxPreferencesMatrixToolbar* GetMatrixToolbar() override { return nullptr; }
  CFxPreferencesHatch* GetHatch() override { return nullptr; }
  CFxPreferencesPackAndGo* GetPackAndGo() override { return nullptr; }
  CFxPreferencesSystem* system = nullptr;
};
} // namespace

// The 3D mouse's menu is on the menu bar only while the profile says a 3D mouse is plugged in,
// or when no profile options say otherwise.
TEST_F(RealisationTest, TheThreeDMouseMenuFollowsTheProfilesOption)
{
  const QString path = m_dir.filePath(QStringLiteral("mouse.xml"));
  WriteAll(path, "<ui><group name=\"Mouse\" id=\"MOUSE\">"
                 "<definitions><definition id=\"ID_L\" name=\"Line\" command=\"_LINE\"/></definitions><menus>"
                 "<menu UID=\"MN_D\" name=\"&amp;Draw\" type=\"1\"><menu UID=\"MN_L\" name=\"Line\" definition_ref=\"ID_L\"/></menu>"
                 "<menu UID=\"id_Mn3dMouse\" name=\"&amp;3D Mouse\" type=\"1\"><menu UID=\"MN_M\" name=\"Line\" definition_ref=\"ID_L\"/></menu>"
                 "</menus></group></ui>");
  CFxUIGroup* groupHandle = nullptr;
  ASSERT_TRUE(m_ui->LoadGroup(path, &groupHandle)) << m_ui->GetReport().join('\n').toStdString();
  CFxUIGroupImpl* group = GroupImplOf(groupHandle);
  m_ui->FillWorkspace(group, m_ui->AddWorkspace(std::make_unique<CFxUIWorkspaceImpl>(QStringLiteral("W"), QString())));
  m_ui->SetCurrentWorkspace(m_ui->FindWorkspace(QStringLiteral("W")));

  FakeSystemOptions system;
  SystemOnlyPreferences preferences;
  const QStringList both = { QStringLiteral("&Draw"), QStringLiteral("&3D Mouse") };
  const QStringList drawOnly = { QStringLiteral("&Draw") };
  const struct
  {
    const char* what;
    CFxPreferences* preferences;
    CFxPreferencesSystem* system;
    bool plugged;
    QStringList titles;
  } cases[] = {
    { "no options", nullptr, nullptr, false, both },
    { "no system options", &preferences, nullptr, false, both },
    { "not plugged", &preferences, &system, false, drawOnly },
    { "plugged", &preferences, &system, true, both },
  };
  for (const auto& c : cases) {
    m_profile.preferences = c.preferences;
    preferences.system = c.system;
    system.Set3DMousePlugged(c.plugged);
    m_ui->RebuildMenuBar();
    EXPECT_EQ(m_frame->MenuTitles(), c.titles) << c.what;
  }
  m_profile.preferences = nullptr;
}

namespace {
class ListedRecentFiles : public CFxRecentFiles
{
public:
  void Clear() override { files.clear(); }
  void AddFile(const CFxString& path) override { files.insert(files.begin(), path); }
  std::vector<CFxString> GetFiles() const override { return files; }
  std::vector<CFxString> files;
};
} // namespace

// The recent-files entry lists the fixed profile's files between two separators, numbered, and
// a chosen one is opened as the user's own open is, with the path as stored.
// The open drawings entry: a separator, each drawing numbered with its path (a read-only one
// says so, the active one is checked), a separator; choosing another drawing makes it active,
// choosing the active one does nothing; a document still without its drawing ends the list.
TEST_F(RealisationTest, TheOpenDrawingsEntryListsThemAndActivatesAnother)
{
  if (!CFxDatabaseImpl::desc())
    CFxDatabaseImpl::rxInit();
  CFxUIGroupImpl group(QStringLiteral("G"), QString());
  auto* root = new CFxUIMenuItemImpl(CFxUIMenuItemImpl::MainMenu, QString(), QString(), QStringLiteral("ROOT"));
  ASSERT_TRUE(group.GetMenus().Add(root));
  ASSERT_TRUE(root->GetItems().Add(EntryOf(group, QStringLiteral("Windows"), QStringLiteral("menu_MOD"), QString())));
  CFxMenuImpl menu(m_ui.get(), root, nullptr);
  auto texts = [&menu] {
    QStringList out;
    for (const QAction* action : menu.actions())
      out << (action->isSeparator() ? QStringLiteral("-") : action->text() + (action->isChecked() ? QStringLiteral(" [x]") : QString()));
    return out;
  };

  menu.Fill();
  EXPECT_EQ(texts(), (QStringList{ "-", "-" })) << "no drawing open";

  m_documents->Open();
  m_documents->Open();
  auto* first = static_cast<TestDocument*>(m_documents->GetDocument(0));
  auto* second = static_cast<TestDocument*>(m_documents->GetDocument(1));
  CFxDatabaseImplPtr one = CFxDatabaseImpl::createObject(), two = CFxDatabaseImpl::createObject();
  one->GetFileData()->SetPath(CFxString("/d/one.dxf"));
  two->GetFileData()->SetPath(CFxString("/d/two.dxf"));
  two->GetFileData()->SetReadOnly(true);
  second->database = two.get();
  menu.Fill();
  EXPECT_EQ(texts(), (QStringList{ "-" })) << "the first document has no drawing yet: the list ends there";

  first->database = one.get();
  menu.Fill();
  EXPECT_EQ(texts(), (QStringList{ "-", "&1 " + QDir::toNativeSeparators("/d/one.dxf"),
                                   "&2 " + QDir::toNativeSeparators("/d/two.dxf") + " - Read Only [x]", "-" }));
  m_services.sent.clear();
  menu.actions()[2]->trigger();
  EXPECT_TRUE(m_services.sent.isEmpty()) << "the active drawing stays";
  menu.actions()[1]->trigger();
  ASSERT_EQ(m_services.sent.size(), 1);
  EXPECT_EQ(m_services.sent.front(), QStringLiteral("^C^C_SETACTIVEDOCUMENT _NU %1 ").arg(first->GetFxNumber()));
  first->database = second->database = nullptr;
}

// The shipped menus copy and paste with the keys of every desktop program, and a Window menu
// lists the open drawings and cascades or tiles their windows in the area.
TEST_F(RealisationTest, TheShippedMenusCopyPasteAndArrangeTheDrawingWindows)
{
  DrawingCommands::addTo(odedRegCmds());
  const auto unregister = qScopeGuard([] { DrawingCommands::removeFrom(odedRegCmds()); });
  for (const char* language : { "english", "german" }) {
    const QByteArray text = ReadAll(Defaults(QStringLiteral("UI/%1/main.xml").arg(QLatin1String(language))));
    for (const char* entry : { "definition_ref=\"ID_COPYCLIP\" name=\"Copy\" accelerator=\"Ctrl+C\"",
                               "definition_ref=\"ID_PASTECLIP\" name=\"Paste\" accelerator=\"Ctrl+V\"",
                               "command=\"^C^C_COPYCLIP\"", "command=\"^C^C_PASTECLIP\"",
                               "definition_ref=\"ID_WINDOWCASCADE\"", "definition_ref=\"ID_WINDOWTILE\"",
                               "definition_ref=\"menu_MOD\"", "definition_ref=\"ID_WINDOWNEXT\"",
                               "definition_ref=\"ID_WINDOWPREVIOUS\"",
                               "definition_ref=\"ID_PROPERTIES\" name=\"Properties\" accelerator=\"Ctrl+1\"" })
      EXPECT_TRUE(text.contains(entry)) << language << ": " << entry;
  }
  LoadShipped();
  m_ui->FillMenuBar(m_frame->menuBar());
  m_ui->SwitchStartupMode(true);
  m_documents->Open();
  QStringList edit = m_frame->Entries(QStringLiteral("&Edit"));
  EXPECT_TRUE(edit.contains(QStringLiteral("&Copy\t") + QKeySequence(QStringLiteral("Ctrl+C")).toString(QKeySequence::NativeText)))
      << edit.join('|').toStdString();
  EXPECT_TRUE(edit.contains(QStringLiteral("&Paste\t") + QKeySequence(QStringLiteral("Ctrl+V")).toString(QKeySequence::NativeText)))
      << edit.join('|').toStdString();
  // Without an area (each drawing in a frame of its own) there is nothing to arrange.
  EXPECT_FALSE(m_frame->Entries(QStringLiteral("&Window")).contains(QStringLiteral("&Cascade")));

  QMdiArea area;
  area.resize(600, 400);
  area.show();
  m_frame->area = &area;
  QWidget* a = area.addSubWindow(new QWidget);
  QWidget* b = area.addSubWindow(new QWidget);
  a->setGeometry(0, 0, 100, 100);
  b->setGeometry(0, 0, 100, 100);
  a->show();
  b->show();
  const QStringList window = m_frame->Entries(QStringLiteral("&Window"));
  EXPECT_TRUE(window.contains(QStringLiteral("&Cascade"))) << window.join('|').toStdString();
  EXPECT_TRUE(window.contains(QStringLiteral("&Tile"))) << window.join('|').toStdString();
  m_frame->Entry(QStringLiteral("&Window"), QStringLiteral("&Tile"))->trigger();
  EXPECT_EQ(a->geometry().intersected(b->geometry()).width() * a->geometry().intersected(b->geometry()).height(), 0)
      << "tiled windows do not overlap";
  EXPECT_GT(a->width() + b->width(), 400) << "tiled windows fill the area";
  m_frame->Entries(QStringLiteral("&Window"));
  m_frame->Entry(QStringLiteral("&Window"), QStringLiteral("&Cascade"))->trigger();
  EXPECT_NE(a->pos(), b->pos()) << "cascaded windows are stepped";
  EXPECT_TRUE(a->geometry().intersects(b->geometry())) << "cascaded windows overlap";
  m_frame->area = nullptr;

  // Next and Previous cycle the drawings through the document window manager, with the keys
  // that do the same beside them; with one drawing there is nothing to cycle.
  struct Windows : CFxDocumentWindowManager
  {
    bool IsTopLevelMode() const override { return false; }
    QWidget* AddDocumentWindow(CFxDocumentWindow*) override { return nullptr; }
    void RemoveDocumentWindow(CFxDocumentWindow*) override {}
    void ActivateDocumentWindow(CFxDocumentWindow*) override {}
    QWidget* GetActiveFrame() override { return nullptr; }
    void ResetCascade() override {}
    QObject* GetObject() override { return nullptr; }
    void RestoreGeometry() override {}
    void SaveGeometry() override {}
    bool ActivateNextDocument(bool forward) override
    {
      asked.push_back(forward);
      return true;
    }
    std::vector<bool> asked;
  } windows;
  m_frame->windows = &windows;
  const QString next = QStringLiteral("&Next\t") + QKeySequence(QStringLiteral("Ctrl+F6")).toString(QKeySequence::NativeText);
  const QString previous =
    QStringLiteral("&Previous\t") + QKeySequence(QStringLiteral("Ctrl+Shift+F6")).toString(QKeySequence::NativeText);
  ASSERT_TRUE(m_frame->Entries(QStringLiteral("&Window")).contains(next))
      << m_frame->Entries(QStringLiteral("&Window")).join('|').toStdString();
  ASSERT_TRUE(m_frame->Entries(QStringLiteral("&Window")).contains(previous));
  EXPECT_FALSE(m_frame->Entry(QStringLiteral("&Window"), QStringLiteral("&Next"))->isEnabled()) << "one drawing";
  m_documents->Open();
  ASSERT_TRUE(m_frame->Entry(QStringLiteral("&Window"), QStringLiteral("&Next"))->isEnabled());
  m_frame->Entry(QStringLiteral("&Window"), QStringLiteral("&Next"))->trigger();
  m_frame->Entry(QStringLiteral("&Window"), QStringLiteral("&Previous"))->trigger();
  EXPECT_EQ(windows.asked, (std::vector<bool>{ true, false }));
  EXPECT_TRUE(m_frame->Entries(QStringLiteral("&Modify")).contains(QStringLiteral("P&roperties\t")
                                                                   + QKeySequence(QStringLiteral("Ctrl+1")).toString(QKeySequence::NativeText)))
      << m_frame->Entries(QStringLiteral("&Modify")).join('|').toStdString();
  m_frame->windows = nullptr;
  m_documents->CloseActive();
  m_documents->CloseActive();
}

TEST_F(RealisationTest, TheRecentFilesEntryListsAndOpensTheFixedProfilesFiles)
{
  CFxUIGroupImpl group(QStringLiteral("G"), QString());
  auto* root = new CFxUIMenuItemImpl(CFxUIMenuItemImpl::MainMenu, QString(), QString(), QStringLiteral("ROOT"));
  ASSERT_TRUE(group.GetMenus().Add(root));
  ASSERT_TRUE(root->GetItems().Add(EntryOf(group, QStringLiteral("Recent"), QStringLiteral("menu_MRU"), QString())));
  ListedRecentFiles recent;
  TestProfile fixed;
  fixed.recent = &recent;
  m_profiles.fixed = &fixed;
  const auto restore = qScopeGuard([this] { m_profiles.fixed = nullptr; });
  CFxMenuImpl menu(m_ui.get(), root, nullptr);
  auto texts = [&menu] {
    QStringList out;
    for (const QAction* action : menu.actions())
      out << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return out;
  };

  menu.Fill();
  EXPECT_EQ(texts(), (QStringList{ QStringLiteral("-"), QStringLiteral("-") })) << "an empty list";

  recent.files = { CFxString("/d/one.dxf"), CFxString("/d/two.dxf") };
  menu.Fill();
  EXPECT_EQ(texts(), (QStringList{ QStringLiteral("-"), QStringLiteral("&1 ") + QDir::toNativeSeparators("/d/one.dxf"),
                                   QStringLiteral("&2 ") + QDir::toNativeSeparators("/d/two.dxf"), QStringLiteral("-") }));
  menu.actions()[2]->trigger();
  ASSERT_EQ(m_documents->opened.size(), 1u);
  EXPECT_EQ(m_documents->opened[0].first, QStringLiteral("/d/two.dxf"));
  const CFxDocumentRequest& request = m_documents->opened[0].second;
  EXPECT_EQ(request.kind, CFxDocumentRequest::kOpenInteractive);
  EXPECT_EQ(request.flags, 0);
  EXPECT_EQ(request.document, nullptr);
  EXPECT_EQ(request.previousNumber, -1);
  EXPECT_EQ(request.extra, 0);
}

// A partial file is found as named, by the support-file search or beside the main file; the
// main file itself is refused with the reason, loaded as a partial file or listed as one.
TEST_F(RealisationTest, APartialFileIsFoundBesideTheMainFileAndTheMainFileIsNoPartialFile)
{
  LoadShipped();
  const QString main = m_dir.filePath(QStringLiteral("main.xml"));
  const QString sameAsMain = QStringLiteral("Partial customization file cannot be the same as the main customization file");
  const qsizetype before = m_ui->GetReport().size();
  EXPECT_FALSE(m_ui->LoadGroup(main));
  EXPECT_EQ(m_ui->GetReport().mid(before).filter(sameAsMain).size(), 1) << m_ui->GetReport().join('|').toStdString();

  // A copy of the main group under another file name is the main group all the same.
  const QString copy = m_dir.filePath(QStringLiteral("copy.xml"));
  ASSERT_TRUE(QFile::copy(main, copy));
  EXPECT_FALSE(m_ui->LoadGroup(copy));
  EXPECT_EQ(m_ui->GetReport().mid(before).filter(sameAsMain).size(), 2);

  // Named relative to the main file's folder, which is not the working folder.
  WriteAll(m_dir.filePath(QStringLiteral("extra.xml")),
           "<ui><group name=\"Extra\" id=\"EXTRA\"><definitions/><menus/></group></ui>");
  ASSERT_NE(QDir::currentPath(), QDir(m_dir.path()).absolutePath());
  CFxUIGroup* extraHandle = nullptr;
  EXPECT_TRUE(m_ui->LoadGroup(QStringLiteral("extra.xml"), &extraHandle)) << m_ui->GetReport().join('|').toStdString();
  CFxUIGroupImpl* extra = GroupImplOf(extraHandle);
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(QFileInfo(extra->GetFileName()), QFileInfo(m_dir.filePath(QStringLiteral("extra.xml"))))
      << "written back where it was read";

  // The support folders come before the main file's folder.
  QTemporaryDir support;
  m_services.supportFolder = support.path();
  WriteAll(support.filePath(QStringLiteral("more.xml")),
           "<ui><group name=\"More\" id=\"MORE\"><definitions/><menus/></group></ui>");
  WriteAll(m_dir.filePath(QStringLiteral("more.xml")),
           "<ui><group name=\"Beside\" id=\"BESIDE\"><definitions/><menus/></group></ui>");
  CFxUIGroup* moreHandle = nullptr;
  EXPECT_TRUE(m_ui->LoadGroup(QStringLiteral("more.xml"), &moreHandle));
  CFxUIGroupImpl* more = GroupImplOf(moreHandle);
  ASSERT_NE(more, nullptr);
  EXPECT_EQ(more->GetName(), QStringLiteral("More"));
  m_services.supportFolder.clear();
}

namespace {
// LANGUAGE in the engine's variable dictionary for a test's life, read as the value given.
struct LanguageVariable
{
  LanguageVariable()
  {
    m_info = odFindOrCreateSysVarInfo(OdString(u"LANGUAGE"));
    m_previous = m_info->getFunc();
    m_info->setGetFunc([](const OdDbDatabase*) { return OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(value)); });
  }
  ~LanguageVariable()
  {
    if (m_previous)
      m_info->setGetFunc(m_previous);
    else
      odSysVarDictionary()->remove(OdString(u"LANGUAGE"));
  }
  static inline short value = 0;
  OdSysVarInfoPtr m_info;
  OdSysVarInfo::GetFunc m_previous = nullptr;
};
} // namespace

// The start-up menu is the one of the language LANGUAGE names, whatever the system's language;
// a language without a start-up menu of its own gets the English one.
TEST_F(RealisationTest, TheStartupMenuFollowsTheLanguageVariable)
{
  LanguageVariable variable;
  const struct
  {
    short language;
    const char* folder;
  } cases[] = { { 1, "german" }, { 2, "english" }, { 7, "english" }, { 21, "english" } };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    LanguageVariable::value = c.language;
    m_ui->ClearCustomization();
    m_ui->LoadStartupMenu();
    ASSERT_NE(m_ui->GetStartupGroup(), nullptr) << m_ui->GetReport().join('|').toStdString();
    EXPECT_EQ(QFileInfo(m_ui->GetStartupGroup()->GetFileName()).dir().dirName(), QString::fromLatin1(c.folder));
  }
}

// An older menu file as the main or a partial customisation file is converted into a group file
// beside it, which the profile (or the main group's list) names from then on: the next start reads
// the converted group with its changes instead of converting the older file again.
TEST_F(RealisationTest, OlderMenuFilesAsMainOrPartialFileAreConvertedOnceAndReadFromTheirGroupFiles)
{
  VxFakeSystemFiles files;
  m_profile.files = &files;
  const QString mnu = m_dir.filePath(QStringLiteral("custom.mnu"));
  WriteAll(mnu, "***MENUGROUP=CUSTOM\n***POP1\n**FILE\nID_File [&File]\nID_New [New]^C^C_new\n");
  WriteAll(m_dir.filePath(QStringLiteral("extra.mns")), "***MENUGROUP=EXTRA\n***POP1\nID_Extra [E&xtra]\n");
  WriteAll(m_dir.filePath(QStringLiteral("main.xml")),
           "<ui><group name=\"Main\" id=\"MAIN\"><partial_file_list><partial_file file_name=\"extra.mns\"/>"
           "</partial_file_list><definitions/><menus/></group></ui>");
  const QString startup = Defaults(QStringLiteral("StartupMenu/english/menu.xml"));
  const struct
  {
    const char* main;
    const char* converted; // the group file the profile names afterwards
    const char* partial;   // a group loaded from the main group's list, and how the list names it
    const char* listed;
  } cases[] = {
    { "custom.mnu", "custom.xml", nullptr, nullptr },
    { "main.xml", "main.xml", "EXTRA", "extra.xml" },
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.main);
    files.SetMenuFile(CFxString(m_dir.filePath(QString::fromLatin1(c.main))));
    for (int start = 0; start < 2; ++start) {
      SCOPED_TRACE(start);
      m_ui->ClearCustomization();
      m_ui->LoadCustomization(startup, files.GetMenuFile().toQString(), {}, QString());
      CFxUIGroupImpl* main = m_ui->GetMainGroup();
      ASSERT_NE(main, nullptr);
      EXPECT_EQ(QFileInfo(main->GetFileName()), QFileInfo(m_dir.filePath(QString::fromLatin1(c.converted))));
      EXPECT_EQ(QFileInfo(files.GetMenuFile().toQString()), QFileInfo(main->GetFileName()));
      if (c.partial) {
        CFxUIGroupImpl* partial = m_ui->FindGroupByName(QString::fromLatin1(c.partial));
        ASSERT_NE(partial, nullptr) << m_ui->GetReport().join('|').toStdString();
        EXPECT_EQ(partial->GetMenus().GetCount(), 1);
        EXPECT_EQ(main->GetPartialFiles(), QStringList{ QString::fromLatin1(c.listed) });
        m_ui->SaveCustomization();
      } else {
        EXPECT_EQ(main->GetName(), QStringLiteral("CUSTOM"));
        ASSERT_EQ(main->GetMenus().GetCount(), 1);
        if (start == 0)
          main->GetMenus().ItemAt(0)->SetName(QStringLiteral("Changed"));
        else
          EXPECT_EQ(main->GetMenus().ItemAt(0)->GetName(), QStringLiteral("Changed")) << "the change is kept";
        m_ui->SaveCustomization();
      }
    }
  }
  const QStringList made = QDir(m_dir.path()).entryList({ QStringLiteral("*-2.xml") });
  EXPECT_TRUE(made.isEmpty()) << made.join(' ').toStdString();
  m_profile.files = nullptr;
}

// A definition's icon packed in a Qt resource file shows once its file is named: the manager
// registers it. Applying the customisation again reads every icon afresh from its file.
TEST_F(RealisationTest, IconsComeFromTheirResourceFilesAndAreReadAgainWhenTheCustomisationIsApplied)
{
  QTemporaryDir dir;
  QImage picture(16, 16, QImage::Format_ARGB32);
  picture.fill(Qt::blue);
  ASSERT_TRUE(picture.save(dir.filePath(QStringLiteral("line.png"))));
  const QString qrc = dir.filePath(QStringLiteral("icons.qrc"));
  const QString rcc = dir.filePath(QStringLiteral("icons.rcc"));
  WriteAll(qrc, "<RCC><qresource prefix=\"/vxdefinitions\"><file>line.png</file></qresource></RCC>");
  QProcess make;
  make.start(QStringLiteral("/usr/lib/qt6/libexec/rcc"), { QStringLiteral("-binary"), qrc, QStringLiteral("-o"), rcc });
  ASSERT_TRUE(make.waitForFinished(30000) && make.exitCode() == 0) << make.readAllStandardError().toStdString();

  LoadShipped();
  CFxUIGroupImpl* main = m_ui->GetMainGroup();
  ASSERT_NE(main, nullptr);
  auto* packed = new CFxUIItemDefinitionImpl(QStringLiteral("ID_PACKED"));
  packed->SetLargeImage(QStringLiteral(":/vxdefinitions/line.png"), rcc);
  ASSERT_TRUE(main->GetDefinitions().Add(packed));
  EXPECT_FALSE(packed->GetLargeIcon().isNull());
  EXPECT_EQ(m_ui->GetResourceFiles().size(), 1u);

  auto* loose = new CFxUIItemDefinitionImpl(QStringLiteral("ID_LOOSE"));
  loose->SetSmallImage(dir.filePath(QStringLiteral("line.png")), QString());
  ASSERT_TRUE(main->GetDefinitions().Add(loose));
  const qint64 before = loose->GetSmallIcon().cacheKey();
  EXPECT_EQ(loose->GetSmallIcon().cacheKey(), before) << "kept between uses";
  m_ui->ApplyCustomization(false);
  EXPECT_NE(loose->GetSmallIcon().cacheKey(), before);
  EXPECT_FALSE(loose->GetSmallIcon().isNull());

  // A nested popup whose item has a definition shows the definition's small icon.
  auto* root = new CFxUIMenuItemImpl(CFxUIMenuItemImpl::MainMenu, QString(), QString(), QStringLiteral("ICONS"));
  ASSERT_TRUE(main->GetMenus().Add(root));
  auto* popup = new CFxUIMenuItemImpl();
  popup->SetName(QStringLiteral("&Lines"));
  popup->SetDefinition(loose);
  ASSERT_TRUE(root->GetItems().Add(popup));
  ASSERT_TRUE(popup->GetItems().Add(EntryOf(*main, QStringLiteral("&Line"), QStringLiteral("ID_LINE"), QStringLiteral("^C^C_LINE"))));
  CFxMenuImpl menu(m_ui.get(), root, nullptr);
  menu.Fill();
  ASSERT_EQ(menu.actions().size(), 1);
  ASSERT_TRUE(menu.actions()[0]->menu());
  EXPECT_FALSE(menu.actions()[0]->menu()->icon().isNull());
}
