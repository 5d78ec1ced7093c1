// The status bar and the layout tabs of a drawing, on a shown window offscreen:
//   BM_SetCoordinates  the cursor's point shown in the coordinate label (changing points)
//   BM_FormatterFloor  the units formatter formatting the same points alone (the floor)
//   BM_SyncTabs        the tabs rebuilt for a drawing of 255 sheets
//   BM_PlainTabBar     a plain QTabBar emptied and filled with the same texts (the peer)
// A summary prints each beside its floor or peer, with the number of times the coordinate
// label grew (the only relayouts it causes).
#include <benchmark/benchmark.h>

#include "CFxStatusBarImpl.h"
#include "CFxTabBar.h"
#include "CFxUnitsFormatter.h"
#include "DrawingWindowFixture.h"

#include "OdDbLayoutManager.h"

#include <QApplication>
#include <QLabel>
#include <QTabBar>

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

// Times the coordinate label and the layout tabs on one shared fixture, used by both the
// registered benchmarks and the summary. The summary times the same work again with its own clock
// and fixed counts, so its ratios compare equal amounts of work. The fixture holds widgets, so it
// must be made after the QApplication and destroyed before it.
const int kPoints = 100000;

struct Setup
{
  std::unique_ptr<EngineDatabaseScope> engine;
  std::unique_ptr<MainWindowTestServices> services;
  DrawingDocument document;
  std::unique_ptr<CFxStatusBarImpl> bar;
  std::unique_ptr<CFxTabBar> tabs;
  QTabBar plain;
  QStringList texts;
  long grown = 0;

  Setup()
  {
    engine = std::make_unique<EngineDatabaseScope>();
    services = std::make_unique<MainWindowTestServices>();
    RegisterSysVars();
    document.database = EngineDatabaseScope::newDatabase();
    services->documents.documents = { &document };
    services->documents.active = &document;
    bar = std::make_unique<CFxStatusBarImpl>(nullptr);
    bar->resize(1600, 30);
    bar->show();
    // Makes 254 layouts, Sheet 2 to Sheet 255, before the tab bar exists, so one SyncTabs picks
    // them all up and the texts copied below match its tabs.
    for (int i = 2; i <= 255; ++i)
      OdDbLayoutManager::instance().createLayout(document.database.get(), OdString(QStringLiteral("Sheet %1").arg(i)));
    tabs = std::make_unique<CFxTabBar>(&document, nullptr);
    tabs->show();
    tabs->SyncTabs();
    for (int i = 0; i < tabs->count(); ++i)
      texts << tabs->tabText(i);
    plain.show();
  }
  // Undoes the constructor in reverse: the widgets go while their document is still whole, the
  // services forget the document before it lets go of its database, and the engine goes last. The
  // order the members are declared in would not do all of this.
  ~Setup()
  {
    tabs.reset();
    bar.reset();
    services->documents.documents.clear();
    services->documents.active = nullptr;
    document.database.release();
    UnregisterSysVars();
    services.reset();
    engine.reset();
  }
};

// Held by pointer so that main can destroy it early; a static object would outlive main's
// QApplication.
std::unique_ptr<Setup> g_setup;

Setup& setup()
{
  if (!g_setup)
    g_setup = std::make_unique<Setup>();
  return *g_setup;
}

// Gives the same point for the same index in every run, and neighbouring indexes give different
// points. Index 5001 gives x = 1 * 1.37 and y = 339 * -2.11 = -715.29.
OdGePoint3d pointAt(long i)
{
  return OdGePoint3d(double(i % 5000) * 1.37, double(i % 777) * -2.11, 0.0);
}

void showPoints(long count)
{
  Setup& s = setup();
  QLabel* label = s.bar->GetCoordinateLabel();
  for (long i = 0; i < count; ++i) {
    const int before = label->minimumWidth();
    s.bar->SetCoordinates(pointAt(i), false, nullptr);
    // A changed minimum width is what counts as growth; the count only adds up, so the caller
    // zeroes it first.
    if (label->minimumWidth() != before)
      ++s.grown;
  }
}

void formatPoints(long count)
{
  CFxUnitsFormatter* formatter = setup().document.database->GetUnitsFormatter();
  QString text;
  for (long i = 0; i < count; ++i)
    formatter->PointToString(text, pointAt(i), QLatin1Char(','));
}

void fillPlain()
{
  Setup& s = setup();
  // Keeps the bar from emitting currentChanged as its tabs go and come.
  const QSignalBlocker blocker(&s.plain);
  while (s.plain.count() > 0)
    s.plain.removeTab(0);
  for (const QString& t : s.texts)
    s.plain.addTab(t);
}

void BM_SetCoordinates(benchmark::State& state)
{
  long i = 0;
  for (auto _ : state)
    setup().bar->SetCoordinates(pointAt(i++), false, nullptr);
}
BENCHMARK(BM_SetCoordinates)->Unit(benchmark::kMicrosecond);

void BM_FormatterFloor(benchmark::State& state)
{
  // Fetched outside the loop, so that only the formatting is timed.
  CFxUnitsFormatter* formatter = setup().document.database->GetUnitsFormatter();
  QString text;
  long i = 0;
  for (auto _ : state)
    formatter->PointToString(text, pointAt(i++), QLatin1Char(','));
}
BENCHMARK(BM_FormatterFloor)->Unit(benchmark::kMicrosecond);

void BM_SyncTabs(benchmark::State& state)
{
  for (auto _ : state)
    setup().tabs->SyncTabs();
}
BENCHMARK(BM_SyncTabs)->Unit(benchmark::kMillisecond);

void BM_PlainTabBar(benchmark::State& state)
{
  for (auto _ : state)
    fillPlain();
}
BENCHMARK(BM_PlainTabBar)->Unit(benchmark::kMillisecond);

template <typename F>
double millisecondsFor(F f)
{
  const auto start = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
  // Qt reads the platform when the application is constructed, so this must come first; a value
  // already set is kept.
  if (qgetenv("QT_QPA_PLATFORM").isEmpty())
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Made here so that no benchmark's time includes building the fixture.
  setup();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  Setup& s = setup();
  s.grown = 0;
  const double shown = millisecondsFor([] { showPoints(kPoints); });
  const double floor = millisecondsFor([] { formatPoints(kPoints); });
  // Milliseconds for the whole run become microseconds per call: 250 ms over 100,000 points is
  // 2.50 us.
  std::printf("\nSetCoordinates: %.2f us per call beside the formatter alone %.2f us: %.2f x the floor; the label "
              "grew %ld times in %d calls\n",
              shown * 1000.0 / kPoints, floor * 1000.0 / kPoints, shown / floor, s.grown, kPoints);
  const int runs = 20;
  const double sync = millisecondsFor([&] {
    for (int i = 0; i < runs; ++i)
      s.tabs->SyncTabs();
  }) / runs;
  const double peer = millisecondsFor([&] {
    for (int i = 0; i < runs; ++i)
      fillPlain();
  }) / runs;
  std::printf("SyncTabs on %d tabs: %.2f ms beside a plain QTabBar filled with the same texts %.2f ms: %.2f x\n",
              s.tabs->count(), sync, peer, sync / peer);
  g_setup.reset();   // the widgets go before the application
  return 0;
}
