// The stages of opening a drawing inside one process, each beside the engine's bare read of the
// same file in the same run:
//   bench_open_stages FILE [RUNS]
// reads FILE RUNS times (the floor), then RUNS times reads it and lays out its view at
// 1600 x 1000 pixels offscreen and paints the first picture (what it shows built first), then
// builds the rest of the graphics as the slices between events do. Prints the best time of each
// stage and their ratios to the read, in wall time and in the process's CPU time (steadier on a
// loaded machine); then the peak memory of a process that only reads the file beside one that
// reads it, shows it and builds all its graphics.
#include "CFxDisplayDeviceImpl.h"
#include "CFxOverallWindow.h"
#include "BenchmarkViewEnvironment.h"
#include "OdDbDatabase.h"
#include "OdError.h"

#include <QImage>
#include <QPainter>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>

namespace {
const QSize kSize(1600, 1000);

double msSince(std::chrono::steady_clock::time_point start)
{
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Peak resident memory of the process in megabytes (VmHWM).
double peakMegabytes()
{
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f)
    return 0;
  char line[256];
  double kb = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "VmHWM: %lf", &kb) == 1)
      break;
  std::fclose(f);
  return kb / 1024.0;
}

// The peak memory of a child process that runs work, or a negative number when it failed.
template <typename F> double peakOfChild(F work)
{
  int fds[2];
  if (pipe(fds) != 0)
    return -1;
  const pid_t pid = fork();
  if (pid == 0)
  {
    close(fds[0]);
    double peak = -1;
    try
    {
      work();
      peak = peakMegabytes();
    }
    catch (...)
    {
    }
    if (write(fds[1], &peak, sizeof peak) != sizeof peak)
      _exit(1);
    _exit(0);
  }
  close(fds[1]);
  double peak = -1;
  if (pid < 0 || read(fds[0], &peak, sizeof peak) != sizeof peak)
    peak = -1;
  close(fds[0]);
  if (pid > 0)
    waitpid(pid, nullptr, 0);
  return peak;
}

double cpuMs()
{
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}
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
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  // Peak memory first, in children of a process that has done nothing else yet.
  const double readPeak = peakOfChild([&] {
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->readFile(path);
  });
  const double viewPeak = peakOfChild([&] {
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->readFile(path);
    CFxOverallWindow widget(nullptr, nullptr, false);
    widget.resize(kSize);
    CFxDisplayDeviceImpl device(db.get());
    device.BindWidget(&widget);
    device.onSize(QPoint(0, kSize.height()), QPoint(kSize.width(), 0));
    device.InitializeLayout(OdDbObjectId());
    QImage image(kSize, QImage::Format_RGB32);
    {
      QPainter p(&image);
      device.Paint(p, QRect(QPoint(0, 0), kSize));
    }
    while (device.GetScene()->BuildPending(8.0))
    {
    }
    device.GetScene()->SpaceOf(device.GetSpaceBlock());
  });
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
  return 0;
}
