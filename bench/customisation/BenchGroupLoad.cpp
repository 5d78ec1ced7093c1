// Reading the main customisation group from its file into the model, and going from the files
// to a shown menu bar: the shipped files, and a group generated ten times their size to show
// that the cost grows in proportion to the files.
#include "CFxUIImpl.h"
#include "model/CFxUIAcceleratorImpl.h"
#include "model/CFxUIGroupImpl.h"
#include "realisation/CFxUIShortcutTable.h"
#include "model/CFxUIMenuItemImpl.h"

#include "CFxMainFrame.h"
#include "CFxSystemServicesFake.h"
#include "EngineTestServices.h"
#include "OdEdCommand.h"
#include "OdEdCommandStack.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"
#include "OdStaticRxObject.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
const QString kDefaultGroup = QStringLiteral(VX_DEFAULT_UI);
const QString kDefaults = QStringLiteral(VX_DEFAULT_FILES);

// The shipped group repeated `times` times under new identifiers, written as a group file.
QString Generate(const QTemporaryDir& dir, int times)
{
  CFxUIGroupImpl source;
  source.Load(kDefaultGroup);
  CFxUIGroupImpl big(QStringLiteral("Big"));
  big.SetId(QStringLiteral("BIG"));
  for (int copy = 0; copy < times; ++copy) {
    const QString suffix = QStringLiteral("_%1").arg(copy);
    for (CFxUIItemDefinitionImpl* d : source.GetDefinitions().Items()) {
      auto* n = new CFxUIItemDefinitionImpl(d->GetId() + suffix);
      n->SetName(d->GetName());
      n->SetMacro(d->GetMacro());
      n->SetDescription(d->GetDescription());
      big.GetDefinitions().Add(n);
    }
    for (int m = 0; m < source.GetMenus().GetCount(); ++m) {
      CFxUIMenuItemImpl* menu = source.GetMenus().ItemAt(m);
      auto* root = new CFxUIMenuItemImpl(menu->GetType(), QString(), QString(), menu->GetUID() + suffix);
      root->SetName(menu->GetName());
      big.GetMenus().Add(root);
      for (int i = 0; i < menu->GetItems().GetCount(); ++i) {
        CFxUIMenuItemImpl* e = menu->GetItems().ItemAt(i);
        auto* n = new CFxUIMenuItemImpl();
        n->SetName(e->GetName());
        root->GetItems().Add(n);
        if (e->GetDefinition())
          n->SetDefinition(big.GetDefinitions().FindById(e->GetDefinition()->GetId() + suffix));
      }
    }
  }
  const QString path = dir.filePath(QStringLiteral("big%1.xml").arg(times));
  QString error;
  big.Save(path, error);
  return path;
}

void Load(benchmark::State& state, const QString& path)
{
  state.counters["bytes"] = double(QFile(path).size());
  for (auto _ : state) {
    CFxUIGroupImpl g;
    if (!g.Load(path))
      state.SkipWithError("the group did not load");
    benchmark::DoNotOptimize(g.GetMenus().GetCount());
  }
}

void BM_LoadDefaultGroup(benchmark::State& state) { Load(state, kDefaultGroup); }
BENCHMARK(BM_LoadDefaultGroup)->Unit(benchmark::kMillisecond);

void BM_LoadGeneratedGroup(benchmark::State& state)
{
  QTemporaryDir dir;
  const QString path = Generate(dir, int(state.range(0)));
  Load(state, path);
}
BENCHMARK(BM_LoadGeneratedGroup)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// The same with the process's customisation manager, which makes and deletes every item the
// readers and the group's collections make and drop, and tells its listeners of each.
void LoadThroughManager(benchmark::State& state, const QString& path)
{
  CFxSystemServicesFake services;
  CFxUIImpl ui;
  services.ui = &ui;
  SetFxSystemServices(&services);
  Load(state, path);
  SetFxSystemServices(nullptr);
}
void BM_LoadDefaultGroupThroughManager(benchmark::State& state) { LoadThroughManager(state, kDefaultGroup); }
BENCHMARK(BM_LoadDefaultGroupThroughManager)->Unit(benchmark::kMillisecond);

void BM_LoadGeneratedGroupThroughManager(benchmark::State& state)
{
  QTemporaryDir dir;
  const QString path = Generate(dir, int(state.range(0)));
  LoadThroughManager(state, path);
}
BENCHMARK(BM_LoadGeneratedGroupThroughManager)->Arg(10)->Unit(benchmark::kMillisecond);
// A group of n shortcuts, each with its own key of four chords, all running one definition of
// a registered command (so that the file stays under the customisation files' size bound).
QString GenerateShortcuts(const QTemporaryDir& dir, int n)
{
  CFxUIGroupImpl big(QStringLiteral("Keys"));
  big.SetId(QStringLiteral("KEYS"));
  const auto letter = [](int v) { return QChar(QLatin1Char(char('A' + v % 26))); };
  auto* d = new CFxUIItemDefinitionImpl(QStringLiteral("ID_K"));
  d->SetMacro(QStringLiteral("^C^C_LINE"));
  big.GetDefinitions().Add(d);
  for (int i = 0; i < n; ++i) {
    auto* a = new CFxUIAcceleratorImpl();
    a->SetKeySequence(QKeySequence(QStringLiteral("Ctrl+%1, %2, %3, %4")
                                       .arg(letter(i), letter(i / 26), letter(i / 676), letter(i / 17576))));
    big.GetAccelerators().Add(a);
    a->SetDefinition(d);
  }
  const QString path = dir.filePath(QStringLiteral("keys%1.xml").arg(n));
  QString error;
  big.Save(path, error);
  return path;
}

// Reading n shortcuts and realising them as keyboard shortcuts of a window: the cost grows in
// proportion to n (items per second stay level from 20,000 to 200,000; a window takes the first
// CFxUIShortcutTable::kMaxKeys keys, the rest are read and reported).
void BM_LoadAndRealiseShortcuts(benchmark::State& state)
{
  QTemporaryDir dir;
  const int n = int(state.range(0));
  const QString path = GenerateShortcuts(dir, n);
  state.counters["bytes"] = double(QFile(path).size());
  QWidget host;
  for (auto _ : state) {
    CFxUIGroupImpl g;
    if (!g.Load(path) || g.GetAccelerators().GetCount() != n) {
      state.SkipWithError("the shortcuts did not load");
      break;
    }
    std::vector<CFxUIAcceleratorImpl*> all;
    for (int i = 0; i < g.GetAccelerators().GetCount(); ++i)
      all.push_back(g.GetAccelerators().GetAt(i));
    CFxUIShortcutTable table;
    table.AddHost(&host);
    table.Rebuild(all);
    benchmark::DoNotOptimize(table.GetShortcuts(all.back()).size());
    state.counters["made"] = double(host.findChildren<QObject*>(Qt::FindDirectChildrenOnly).size());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_LoadAndRealiseShortcuts)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1);

class Frame : public QMainWindow, public CFxMainFrame
{
public:
  QWidget* GetMainWindow() override { return this; }
  QMenuBar* GetMenuBar() override { return menuBar(); }
};

class BenchCommand : public OdEdCommand
{
public:
  QString name;
  const OdString groupName() const override { return OdString(QStringLiteral("BENCH")); }
  const OdString globalName() const override { return OdString(name); }
  void execute(OdEdCommandContext*) override {}
};

// Every command of the shipped group is registered, so every entry is offered.
void RegisterCommands()
{
  static OdStaticRxObject<EngineTestServices> services;
  odInitialize(&services);
  CFxUIGroupImpl group;
  group.Load(kDefaultGroup);
  for (CFxUIItemDefinitionImpl* d : group.GetDefinitions().Items()) {
    OdSmartPtr<BenchCommand> command = OdRxObjectImpl<BenchCommand>::createObject();
    command->name = d->GetMacro().section(QLatin1Char('_'), -1).section(QLatin1Char(' '), 0, 0);
    // Definitions that start no command (Enter, Cancel, Repeat) register nothing.
    if (command->name.isEmpty() || !command->name.front().isLetter())
      continue;
    if (odedRegCmds()->lookupCmd(OdString(command->name)).isNull())
      odedRegCmds()->addCommand(command.get());
  }
}

// A workspace showing every root menu of the group file.
QString WorkspaceFor(const QTemporaryDir& dir, const QString& groupFile)
{
  CFxUIGroupImpl group;
  group.Load(groupFile);
  CFxUIWorkspaceImpl ws(QStringLiteral("All"));
  for (int i = 0; i < group.GetMenus().GetCount(); ++i)
    ws.GetRootMenuReferences().emplace_back(group.GetId(), group.GetMenus().GetAt(i)->GetUID());
  const QString folder = dir.filePath(QStringLiteral("ws_") + QFileInfo(groupFile).baseName());
  QDir().mkpath(folder);
  QString error;
  ws.Save(folder + QStringLiteral("/all.xml"), error);
  return folder;
}

// From the files to the menu bar shown in the drawing state, with every menu filled once.
void ShowMenuBar(benchmark::State& state, const QString& groupFile, const QString& folder)
{
  CFxSystemServicesFake services;
  SetFxSystemServices(&services);
  state.counters["bytes"] = double(QFile(groupFile).size());
  for (auto _ : state) {
    Frame frame;
    services.frame = &frame;
    CFxUIImpl ui;
    ui.LoadCustomization(kDefaults + QStringLiteral("/StartupMenu/english/menu.xml"), groupFile, { folder }, QString());
    ui.SwitchStartupMode(false);
    frame.show();
    QCoreApplication::processEvents();
    for (QAction* action : frame.menuBar()->actions())
      if (QMenu* menu = action->menu())
        emit menu->aboutToShow();
    if (frame.menuBar()->actions().isEmpty())
      state.SkipWithError("no menu on the bar");
    ui.ClearCustomization();
    services.frame = nullptr;
  }
  SetFxSystemServices(nullptr);
}

void BM_ShowDefaultMenuBar(benchmark::State& state)
{
  QTemporaryDir dir;
  ShowMenuBar(state, kDefaultGroup, kDefaults + QStringLiteral("/Workspace"));
}
BENCHMARK(BM_ShowDefaultMenuBar)->Unit(benchmark::kMillisecond);

void BM_ShowGeneratedMenuBar(benchmark::State& state)
{
  QTemporaryDir dir;
  const QString path = Generate(dir, int(state.range(0)));
  ShowMenuBar(state, path, WorkspaceFor(dir, path));
}
BENCHMARK(BM_ShowGeneratedMenuBar)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// A group file of `menus` root menus, each followed by `breaks` line breaks, and one last menu
// whose entry names a missing definition (reported with its line).
QString GenerateLineBreaks(const QTemporaryDir& dir, int menus, int breaks)
{
  const QString path = dir.filePath(QStringLiteral("breaks%1x%2.xml").arg(menus).arg(breaks));
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly))
    return QString();
  const QByteArray gap(breaks, '\n');
  f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui>\n<group name=\"Breaks\" id=\"BREAKS\">\n<menus>\n");
  for (int m = 0; m < menus; ++m) {
    const QByteArray n = QByteArray::number(m);
    f.write("<menu UID=\"M" + n + "\" name=\"Menu " + n + "\" type=\"1\"><menu UID=\"E" + n
            + "\" name=\"Line\" definition_ref=\"ID_LINE\"/></menu>");
    f.write(gap);
  }
  f.write("<menu UID=\"LAST\" name=\"Last\" type=\"1\"><menu UID=\"LOST\" name=\"Lost\" definition_ref=\"ID_NONE\"/></menu>\n"
          "</menus>\n<definitions>\n<definition id=\"ID_LINE\" name=\"Line\" command=\"^C^C_LINE\"/>\n</definitions>\n"
          "</group>\n</ui>\n");
  return f.error() == QFileDevice::NoError ? path : QString();
}

// MENULOAD of a group file of root menus each followed by 65,536 line breaks (480 of them make
// 31.5 MB, near the bound on customisation files): the time grows with the file's size, as it
// does for any other text of that size (the 240 menus take half the time of the 480).
void BM_MenuLoadOfLineBreaks(benchmark::State& state)
{
  QTemporaryDir dir;
  const QString path = GenerateLineBreaks(dir, int(state.range(0)), 65536);
  const qint64 lastLine = 5 + state.range(0) * 65536;
  state.counters["bytes"] = double(QFile(path).size());
  CFxSystemServicesFake services;
  SetFxSystemServices(&services);
  Frame frame;
  services.frame = &frame;
  CFxUIImpl ui;
  ui.LoadCustomization(kDefaults + QStringLiteral("/StartupMenu/english/menu.xml"), kDefaultGroup,
                       { kDefaults + QStringLiteral("/Workspace") }, QString());
  ui.SwitchStartupMode(false);
  for (auto _ : state) {
    QStringList report;
    ui.LoadMenuGroup(CFxString(path), report);
    // The group loads with the one fault at its line.
    if (!ui.FindGroupByName(QStringLiteral("Breaks")) || report.size() != 1 ||
        !report.front().contains(QStringLiteral("line %1:").arg(lastLine))) {
      state.SkipWithError(qPrintable(QStringLiteral("not loaded as it should: ") + report.join(QLatin1Char(' '))));
      break;
    }
    state.PauseTiming();
    ui.RemoveGroup(QStringLiteral("Breaks"));
    state.ResumeTiming();
  }
  ui.ClearCustomization();
  services.frame = nullptr;
  SetFxSystemServices(nullptr);
}
BENCHMARK(BM_MenuLoadOfLineBreaks)->Arg(240)->Arg(480)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace

int main(int argc, char** argv)
{
  // Widgets are made off screen: the figure is the program's work, not the display's.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The offscreen platform says at every shown window that it does not size to hints.
  static const QtMessageHandler previous = qInstallMessageHandler(nullptr);
  qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (!text.contains(QLatin1String("propagateSizeHints")))
      previous(type, context, text);
  });
  RegisterCommands();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  odedRegCmds()->removeGroup(OdString(QStringLiteral("BENCH")));
  odUninitialize();
  return 0;
}
