// The stages of opening a drawing inside one process, each beside the engine's bare read of the
// same file in the same run:
//   bench_open_stages FILE [RUNS]
// (RUNS 0: only the view's stages, once, in this process, for a heap profiler)
// reads FILE RUNS times (the floor), then RUNS times reads it and lays out its view at
// 1600 x 1000 pixels offscreen and paints the first picture (what it shows built first), then
// builds the rest of the graphics as the slices between events do. Prints the best time of each
// stage and their ratios to the read, in wall time and in the process's CPU time (steadier on a
// loaded machine); then the peak memory of a process that only reads the file beside one that
// reads it, shows it and builds all its graphics, the memory after each of its stages, and what
// the same view costs on an empty drawing.
// Then one line a stage of the open, in order: the read (the reader with its repairs), the
// fonts placed at open, the space laid out (every entity's box and pen), the extents and the
// view set from the drawing's record, the records filed by entity and the spatial index packed
// (done on worker threads beside the first picture; timed here on this thread), the first
// picture painted (what showing the window costs), and the rest of the graphics built: the
// wall and CPU time of each (best of the runs) and the fresh pages it touched (the process's
// minor page faults, every thread's; the fewest of the runs).
#include "CFxDisplayDeviceImpl.h"
#include "CFxOverallWindow.h"
#include "BenchmarkViewEnvironment.h"
#include "ProcessStatus.h"
#include "OdDbDatabase.h"
#include "OdDbHostAppServices.h"
#include "OdDbTextStyleFonts.h"
#include "OdError.h"

#include <QImage>
#include <QPainter>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <type_traits>

namespace {
const QSize kSize(1600, 1000);

double msSince(std::chrono::steady_clock::time_point start)
{
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double peakMegabytes() { return statusMegabytes("VmHWM:"); }

// The resident and peak memory after each stage of the view's child, sent to the parent.
struct Stages
{
  static const int kCount = 6;
  double rss[kCount] = {};
  double anon[kCount] = {};   // of which private memory (not pages of files and libraries)
  double peak[kCount] = {};
  void Note(int stage)
  {
    rss[stage] = statusMegabytes("VmRSS:");
    anon[stage] = statusMegabytes("RssAnon:");
    peak[stage] = peakMegabytes();
  }
};

// Runs work(stages) in a child process and gives the stages it noted (plain data); false when it
// failed.
template <typename T, typename F> bool stagesOfChild(F work, T& stages)
{
  static_assert(std::is_trivially_copyable_v<T>, "sent through a pipe");
  int fds[2];
  if (pipe(fds) != 0)
    return false;
  const pid_t pid = fork();
  if (pid == 0)
  {
    close(fds[0]);
    T noted;
    bool ok = false;
    try
    {
      work(noted);
      ok = true;
    }
    catch (...)
    {
    }
    if (!ok || write(fds[1], &noted, sizeof noted) != sizeof noted)
      _exit(1);
    _exit(0);
  }
  close(fds[1]);
  const bool ok = pid >= 0 && read(fds[0], &stages, sizeof stages) == sizeof stages;
  close(fds[0]);
  if (pid > 0)
    waitpid(pid, nullptr, 0);
  return ok;
}

double cpuMs()
{
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Minor page faults of the whole process so far: fresh pages touched, by any thread.
long minorFaults()
{
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt;
}

// A point in the open: wall clock, CPU time and page faults.
struct Mark
{
  std::chrono::steady_clock::time_point at = std::chrono::steady_clock::now();
  double cpu = cpuMs();
  long faults = minorFaults();
};

// The best of a stage over the runs.
struct Stage
{
  double ms = 1e300, cpu = 1e300;
  long faults = -1;
  void Note(const Mark& from, const Mark& to)
  {
    ms = std::min(ms, std::chrono::duration<double, std::milli>(to.at - from.at).count());
    cpu = std::min(cpu, to.cpu - from.cpu);
    faults = faults < 0 ? to.faults - from.faults : std::min(faults, to.faults - from.faults);
  }
};

// The engine's host for the open's reads: its own font answers, and it hears where the fonts
// of the drawing's text styles are placed (inside the read).
class StagesHost : public OdDbHostAppServices, public OdDbTextStyleFonts::PlacementListener
{
public:
  void fontPlacementStarted(OdDbDatabase*) override { m_fontsStart = Mark(); }
  void fontPlacementEnded(OdDbDatabase*) override { m_fontsEnd = Mark(); }
  Mark m_fontsStart, m_fontsEnd;
};
} // namespace

int main(int argc, char** argv)
{
  BenchmarkViewEnvironment environment(argc, argv);
  if (argc < 2)
  {
    std::fprintf(stderr, "usage: bench_open_stages FILE [RUNS]\n");
    return 2;
  }
  const OdString path(QString::fromLocal8Bit(argv[1]));
  const int runs = argc > 2 ? std::max(0, std::atoi(argv[2])) : 3;
  // Peak memory first, in children of a process that has done nothing else yet.
  Stages readStages, viewStages;
  const bool readOk = stagesOfChild(
    [&](Stages& stages) {
      stages.Note(0);
      OdDbDatabasePtr db = OdDbDatabase::createObject();
      db->readFile(path);
      stages.Note(1);
    },
    readStages);
  // What a view adds: read, lay out, paint the first picture, build the rest; without the file,
  // the same stages on an empty drawing (what a view costs whatever it shows).
  const auto viewOf = [&path](bool readTheFile) {
    return [&path, readTheFile](Stages& stages) {
      stages.Note(0);
      OdDbDatabasePtr db = OdDbDatabase::createObject();
      if (readTheFile)
        db->readFile(path);
      stages.Note(1);
      CFxOverallWindow widget(nullptr, nullptr, false);
      widget.resize(kSize);
      CFxDisplayDeviceImpl device(db.get());
      device.BindWidget(&widget);
      device.onSize(QPoint(0, kSize.height()), QPoint(kSize.width(), 0));
      device.InitializeLayout(OdDbObjectId());
      stages.Note(2);
      QImage image(kSize, QImage::Format_RGB32);
      {
        QPainter p(&image);
        device.Paint(p, QRect(QPoint(0, 0), kSize));
      }
      stages.Note(3);
      while (device.GetScene()->BuildPending(8.0))
      {
      }
      stages.Note(4);
      device.GetScene()->SpaceOf(device.GetSpaceBlock());
      stages.Note(5);
    };
  };
  const auto view = viewOf(true);
  if (runs == 0)
  {
    // The view's stages alone in this process, for a heap profiler.
    Stages stages;
    view(stages);
    std::printf("peak memory %.1f MB\n", stages.peak[Stages::kCount - 1]);
    return 0;
  }
  const bool viewOk = stagesOfChild(view, viewStages);
  Stages emptyStages;
  const bool emptyOk = stagesOfChild(viewOf(false), emptyStages);
  // The open's stages, each open in a process of its own that has done nothing else yet (as the
  // program's open: its pages are fresh), beside the bare read in the same way.
  enum { kBare, kRead, kFonts, kLayout, kIndex, kExtents, kPaint, kRest, kStageCount };
  struct StagedOpen
  {
    Stage stage[kStageCount];
    std::size_t entities = 0;
  };
  const auto stagedOpen = [&path](StagedOpen& out) {
    static OdStaticRxObject<StagesHost> host;
    const Mark start;
    OdDbDatabasePtr db = host.readFile(path);
    const Mark read;
    // The fonts are placed inside the read, at its end: the read is what is left.
    out.stage[kFonts].Note(host.m_fontsStart, host.m_fontsEnd);
    out.stage[kRead].ms = std::chrono::duration<double, std::milli>(read.at - start.at).count() - out.stage[kFonts].ms;
    out.stage[kRead].cpu = read.cpu - start.cpu - out.stage[kFonts].cpu;
    out.stage[kRead].faults = read.faults - start.faults - out.stage[kFonts].faults;
    CFxOverallWindow widget(nullptr, nullptr, false);
    widget.resize(kSize);
    CFxDisplayDeviceImpl device(db.get());
    device.BindWidget(&widget);
    device.onSize(QPoint(0, kSize.height()), QPoint(kSize.width(), 0));
    const Mark layoutStart;
    const CFxScene::Space* space = device.GetScene()->LaidOut(db->getActiveLayoutBTRId());
    const Mark laidOut;
    out.stage[kLayout].Note(layoutStart, laidOut);
    // The records by entity and the spatial index, made on worker threads: awaited here, so
    // that their cost is theirs alone (the program paints meanwhile).
    if (space)
    {
      out.entities = space->records.size();
      if (space->indexOfJob.valid())
        space->indexOfJob.wait();
      if (space->indexJob.valid())
        space->indexJob.wait();
    }
    const Mark indexed;
    out.stage[kIndex].Note(laidOut, indexed);
    device.InitializeLayout(OdDbObjectId());
    const Mark viewSet;
    out.stage[kExtents].Note(indexed, viewSet);
    {
      QImage image(kSize, QImage::Format_RGB32);
      QPainter p(&image);
      device.Paint(p, QRect(QPoint(0, 0), kSize));
    }
    const Mark painted;
    out.stage[kPaint].Note(viewSet, painted);
    while (device.GetScene()->BuildPending(8.0))
    {
    }
    device.GetScene()->SpaceOf(device.GetSpaceBlock());
    out.stage[kRest].Note(painted, Mark());
  };
  const auto bareRead = [&path](StagedOpen& out) {
    const Mark start;
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->readFile(path);
    out.stage[kBare].Note(start, Mark());
  };
  StagedOpen best;
  bool stagedOk = runs > 0;
  for (int i = 0; i < runs && stagedOk; ++i)
  {
    StagedOpen bare, staged;
    stagedOk = stagesOfChild(bareRead, bare) && stagesOfChild(stagedOpen, staged);
    if (!stagedOk)
      break;
    best.entities = staged.entities;
    const auto keep = [](Stage& into, const Stage& from) {
      into.ms = std::min(into.ms, from.ms);
      into.cpu = std::min(into.cpu, from.cpu);
      into.faults = into.faults < 0 ? from.faults : std::min(into.faults, from.faults);
    };
    keep(best.stage[kBare], bare.stage[kBare]);
    for (int k = kRead; k < kStageCount; ++k)
      keep(best.stage[k], staged.stage[k]);
  }

  const double readPeak = readOk ? readStages.peak[1] : -1;
  const double viewPeak = viewOk ? viewStages.peak[Stages::kCount - 1] : -1;
  double bestRead = 1e300, bestLayout = 1e300, bestPaint = 1e300, bestAll = 1e300, bestRest = 1e300;
  double cpuRead = 1e300, cpuAll = 1e300, cpuRest = 1e300;
  try
  {
    for (int i = 0; i < runs; ++i)
    {
      const auto start = std::chrono::steady_clock::now();
      const double cpuStart = cpuMs();
      OdDbDatabasePtr db = OdDbDatabase::createObject();
      db->readFile(path);
      bestRead = std::min(bestRead, msSince(start));
      cpuRead = std::min(cpuRead, cpuMs() - cpuStart);
    }
    for (int i = 0; i < runs; ++i)
    {
      const auto start = std::chrono::steady_clock::now();
      const double cpuStart = cpuMs();
      OdDbDatabasePtr db = OdDbDatabase::createObject();
      db->readFile(path);
      const double read = msSince(start);
      CFxOverallWindow widget(nullptr, nullptr, false);
      widget.resize(kSize);
      CFxDisplayDeviceImpl device(db.get());
      device.BindWidget(&widget);
      device.onSize(QPoint(0, kSize.height()), QPoint(kSize.width(), 0));
      const auto layoutStart = std::chrono::steady_clock::now();
      device.InitializeLayout(OdDbObjectId());
      const double layout = msSince(layoutStart);
      const auto paintStart = std::chrono::steady_clock::now();
      {
        QImage image(kSize, QImage::Format_RGB32);
        QPainter p(&image);
        device.Paint(p, QRect(QPoint(0, 0), kSize));
      }
      const double paint = msSince(paintStart);
      cpuAll = std::min(cpuAll, cpuMs() - cpuStart);
      // The rest of the graphics, in the slices the event loop runs, and the index taken in.
      const auto restStart = std::chrono::steady_clock::now();
      const double cpuRestStart = cpuMs();
      while (device.GetScene()->BuildPending(8.0))
      {
      }
      device.GetScene()->SpaceOf(device.GetSpaceBlock());
      bestRest = std::min(bestRest, msSince(restStart));
      cpuRest = std::min(cpuRest, cpuMs() - cpuRestStart);
      bestLayout = std::min(bestLayout, layout);
      bestPaint = std::min(bestPaint, paint);
      bestAll = std::min(bestAll, read + layout + paint);
    }
  }
  catch (const OdError& e)
  {
    std::fprintf(stderr, "bench_open_stages: %s\n", qPrintable(e.description().qstr()));
    return 1;
  }
  std::printf("bare read %.1f ms; read, view laid out and first picture painted %.1f ms (%.2f x the read): "
              "layout %.1f ms, first paint %.1f ms (best of %d)\n",
              bestRead, bestAll, bestAll / bestRead, bestLayout, bestPaint, runs);
  std::printf("CPU time: bare read %.1f ms; read, layout and first paint %.1f ms (%.2f x the read)\n", cpuRead, cpuAll,
              cpuAll / cpuRead);
  std::printf("the rest of the graphics after the first paint: %.1f ms (CPU %.1f ms)\n", bestRest, cpuRest);
  std::printf("peak memory: bare read %.1f MB; read, shown and every graphic built %.1f MB (%.2f x the read)\n",
              readPeak, viewPeak, readPeak > 0 ? viewPeak / readPeak : 0.0);
  if (viewOk)
  {
    static const char* const names[Stages::kCount] = { "start", "read", "laid out", "first paint", "graphics built",
                                                       "index taken in" };
    std::printf("memory after each stage (resident, of which private / peak so far, MB):");
    for (int i = 0; i < Stages::kCount; ++i)
      std::printf("%s %s %.1f, %.1f / %.1f", i ? ";" : "", names[i], viewStages.rss[i], viewStages.anon[i],
                  viewStages.peak[i]);
    std::printf("\n");
  }
  if (viewOk && emptyOk)
  {
    // What the view adds to the read, beside what it adds to an empty drawing: the part that
    // does not grow with the drawing (library pages, fonts, the picture).
    const int last = Stages::kCount - 1;
    std::printf("the view adds %.1f MB to the read (private %.1f MB); to an empty drawing it adds %.1f MB "
                "(private %.1f MB)\n",
                viewStages.peak[last] - viewStages.rss[1], viewStages.anon[last] - viewStages.anon[1],
                emptyStages.peak[last] - emptyStages.rss[1], emptyStages.anon[last] - emptyStages.anon[1]);
  }
  if (stagedOk)
  {
    static const char* const names[kStageCount] = {
      "bare read (engine alone)", "read", "fonts at open", "layout (boxes, pens)", "index (workers)",
      "extents and view", "first paint (show)", "rest of the graphics" };
    const Stage& floor = best.stage[kBare];
    std::printf("stages of the open, %zu entities, each open in a fresh process (best of %d; pages: minor faults, "
                "4 kB each):\n",
                best.entities, runs);
    std::printf("  %-26s %9s %9s %9s %7s\n", "stage", "wall ms", "CPU ms", "pages", "x read");
    double sum = 0, sumCpu = 0;
    long pages = 0;
    for (int k = 0; k < kStageCount; ++k)
    {
      const Stage& st = best.stage[k];
      std::printf("  %-26s %9.1f %9.1f %9ld %7.2f\n", names[k], st.ms, st.cpu, st.faults, st.ms / floor.ms);
      if (k != kBare && k != kRest)
      {
        sum += st.ms;
        sumCpu += st.cpu;
        pages += st.faults;
      }
    }
    std::printf("  %-26s %9.1f %9.1f %9ld %7.2f\n", "open to the first picture", sum, sumCpu, pages, sum / floor.ms);
  }
  return 0;
}
