// Importing an older text menu file beside reading and splitting the same lines (its floor),
// at several sizes to show the cost grows in proportion; loading one as MENULOAD does, its peak
// memory beside its size; and a right click's menu gathered from 20
// loaded groups and filled, beside filling a plain menu with as many actions.
#include "CFxUIImpl.h"
#include "model/CFxUIGroupImpl.h"
#include "model/CFxUIMenuItemImpl.h"
#include "model/CFxUIXmlFile.h"
#include "model/import/LegacyMenuImporter.h"
#include "realisation/CFxMenuImpl.h"

#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// A section-form menu file of about `lines` lines: popup sections of 20 entries each.
QString MenuText(int lines)
{
  QString text = QStringLiteral("***MENUGROUP=BENCH\n");
  int n = 1;
  for (int pop = 1; n < lines; ++pop) {
    text += QStringLiteral("***POP%1\n**P%1\nID_P%1 [Popup %1]\n").arg(pop % 499 + 1);
    n += 3;
    for (int i = 0; i < 20 && n < lines; ++i, ++n)
      text += i % 7 == 6 ? QStringLiteral("[--]\n")
                         : QStringLiteral("ID_E%1_%2 [Entry %2]^C^C_LINE %1,%2\n").arg(pop).arg(i);
  }
  return text;
}

void BM_ImportLegacyMenu(benchmark::State& state)
{
  const QString text = MenuText(int(state.range(0)));
  for (auto _ : state) {
    CFxUIGroupImpl group;
    LegacyMenuImporter importer(&group, nullptr);
    if (!importer.ImportText(text, QStringLiteral("bench.mnu")))
      state.SkipWithError("the generated file did not import");
    benchmark::DoNotOptimize(group.GetMenus().GetCount());
  }
  state.counters["lines"] = double(state.range(0));
}
BENCHMARK(BM_ImportLegacyMenu)->Arg(5000)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

double statusMB(const char* key)
{
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly))
    return 0.0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(key))
      return line.mid(int(qstrlen(key))).trimmed().split(' ').value(0).toDouble() / 1024.0;
  return 0.0;
}

// The kernel's peak reset to what is resident now, after what earlier runs freed was given back
// (else a run reusing it would show no peak): what is resident, the base of peak_extra_MB.
double ResetPeak()
{
#ifdef __GLIBC__
  malloc_trim(0);
#endif
  QFile reset(QStringLiteral("/proc/self/clear_refs"));
  if (reset.open(QIODevice::WriteOnly))
    reset.write("5");
  return statusMB("VmRSS:");
}

// The menu file of state.range(0) entries, written in the folder: its path.
QString WriteMenuFile(const QTemporaryDir& dir, benchmark::State& state)
{
  const QString path = dir.filePath(QStringLiteral("big.mnu"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(MenuText(int(state.range(0))).toUtf8()) < 0)
    state.SkipWithError("the menu file cannot be written");
  return path;
}

// MENULOAD of a menu file: the file read, converted into a group and the group file written
// beside it. Reported beside the input's size: the peak memory it added (the kernel's peak
// reset before, less what was resident then).
void BM_MenuLoadLegacyMenuFile(benchmark::State& state)
{
  QTemporaryDir dir;
  const QString path = WriteMenuFile(dir, state);
  const double base = ResetPeak();
  for (auto _ : state) {
    QFile::remove(dir.filePath(QStringLiteral("big.xml")));
    CFxUIGroupImpl group;
    if (!group.LoadFile(path, nullptr))
      state.SkipWithError("the menu file did not load");
    benchmark::DoNotOptimize(group.GetMenus().GetCount());
  }
  state.counters["lines"] = double(state.range(0));
  state.counters["input_MB"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
  state.counters["group_file_MB"] = double(QFileInfo(dir.filePath(QStringLiteral("big.xml"))).size()) / (1024.0 * 1024.0);
  state.counters["peak_extra_MB"] = statusMB("VmHWM:") - base;
}
BENCHMARK(BM_MenuLoadLegacyMenuFile)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The next start's read of the group file MENULOAD wrote: streamed as Load reads it (arg 1),
// beside the same file read as one document (arg 0). Peak memory added, beside the file's size.
void BM_LoadConvertedGroupFile(benchmark::State& state)
{
  QTemporaryDir dir;
  const QString path = WriteMenuFile(dir, state);
  {
    CFxUIGroupImpl converted;
    if (!converted.LoadFile(path, nullptr))
      state.SkipWithError("the menu file did not load");
  }
  const QString xml = dir.filePath(QStringLiteral("big.xml"));
  const double base = ResetPeak();
  for (auto _ : state) {
    CFxUIGroupImpl group;
    bool ok = false;
    if (state.range(1)) {
      ok = group.Load(xml);
    } else {
      QDomDocument doc;
      QString error;
      ok = CFxUIXmlFile::Read(xml, doc, error) && group.ReadXml(doc.documentElement());
    }
    if (!ok)
      state.SkipWithError("the group file did not load");
    benchmark::DoNotOptimize(group.GetMenus().GetCount());
  }
  state.counters["lines"] = double(state.range(0));
  state.counters["group_file_MB"] = double(QFileInfo(xml).size()) / (1024.0 * 1024.0);
  state.counters["peak_extra_MB"] = statusMB("VmHWM:") - base;
}
BENCHMARK(BM_LoadConvertedGroupFile)->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond)->Iterations(1);

// The floor: the same lines split and each taken apart at its brackets.
void BM_SplitLegacyMenuLines(benchmark::State& state)
{
  const QString text = MenuText(int(state.range(0)));
  for (auto _ : state) {
    qsizetype parts = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
      const QString name = line.section(QLatin1Char('['), 0, 0);
      const QString rest = line.section(QLatin1Char('['), 1);
      parts += name.size() + rest.section(QLatin1Char(']'), 0, 0).size() + rest.section(QLatin1Char(']'), 1).size();
    }
    benchmark::DoNotOptimize(parts);
  }
  state.counters["lines"] = double(state.range(0));
}
BENCHMARK(BM_SplitLegacyMenuLines)->Arg(5000)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond);

// 20 groups, each with a default context menu of 10 entries and a separator.
void BM_RightClickMenuOf20Groups(benchmark::State& state)
{
  CFxUIImpl ui;
  CFxUIItemDefinitionImpl* first = nullptr;
  for (int g = 0; g < 20; ++g) {
    auto group = std::make_unique<CFxUIGroupImpl>(QStringLiteral("G%1").arg(g, 2, 10, QLatin1Char('0')));
    group->SetId(group->GetName());
    auto* definition = new CFxUIItemDefinitionImpl(QStringLiteral("ID_ZOOM"));
    definition->SetMacro(QStringLiteral("'_ZOOM"));
    group->GetDefinitions().Add(definition);
    if (!first)
      first = definition;
    auto* menu = new CFxUIMenuItemImpl(CFxUIMenuItemImpl::DefaultContext);
    menu->SetGroup(group.get());
    for (int i = 0; i < 11; ++i) {
      auto* entry = new CFxUIMenuItemImpl();
      entry->SetGroup(group.get());
      if (i == 5) {
        entry->MakeSeparator();
      } else {
        entry->SetName(QStringLiteral("Entry %1").arg(i));
        entry->SetDefinition(definition);
      }
      menu->GetItems().Add(entry);
    }
    group->GetContextMenus().Add(menu);
    ui.AddGroup(group);
  }
  for (auto _ : state) {
    CFxUIMenuItemImpl* gathered = ui.GatherContextMenu(CFxUIMenuItemImpl::DefaultContext, QString(), QString(), {});
    CFxMenuImpl shown(&ui, gathered, nullptr, true);
    shown.Fill();
    benchmark::DoNotOptimize(shown.actions().size());
  }
  // Memory: every closed menu gives back the copies it made, so a definition is used by its
  // group's own entries only (the floor, 10), however often the menu was shown.
  state.counters["definition_uses"] = first->GetUseCount();
  state.counters["definition_uses_floor"] = 10;
}
BENCHMARK(BM_RightClickMenuOf20Groups)->Unit(benchmark::kMillisecond);

// The peer: a plain menu filled with as many actions.
void BM_PlainMenuOf220Actions(benchmark::State& state)
{
  for (auto _ : state) {
    QMenu menu;
    for (int i = 0; i < 220; ++i)
      i % 11 == 5 ? void(menu.addSeparator()) : void(menu.addAction(QStringLiteral("Entry %1").arg(i)));
    benchmark::DoNotOptimize(menu.actions().size());
  }
}
BENCHMARK(BM_PlainMenuOf220Actions)->Unit(benchmark::kMillisecond);

}  // namespace
