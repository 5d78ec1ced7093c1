// A program printing one character at a time onto the command line of a shown window
// (offscreen), as (repeat n (princ "x")) does, letting events through every 1000 pieces as a
// running program does while it polls for Escape. Printed for two lengths, in CPU time per
// piece, beside the floor of the same run: the same pieces passed into a command line state
// alone (no window). A per-piece cost that stays flat as the line grows is linear work; the
// line's rebuilds are counted too. The window's copy of its output for the log (the standard
// error stream) is sent to /dev/null while the pieces are printed.
#include "CFxCommandLine.h"
#include "CFxCommandLineOutput.h"
#include "CFxCommandWindowImpl.h"
#include "MainWindowTestServices.h"

#include <QApplication>

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace {

double cpuMilliseconds()
{
  return 1000.0 * double(std::clock()) / CLOCKS_PER_SEC;
}

struct Run
{
  double window = 0;
  double floor = 0;
  int rebuilds = 0;
};

Run printPieces(FakeDocument& document, int pieces)
{
  Run run;
  CFxCommandWindowImpl window(false);
  window.resize(1000, 200);
  window.SetCurrentDocument(&document);
  document.idle = false;
  window.OutputText(CFxString(QStringLiteral("\nCommand: ")), &document);
  window.show();
  QCoreApplication::processEvents();
  const CFxString piece(QStringLiteral("x"));
  const int before = window.GetCommandLine()->GetRebuildCount();
  double start = cpuMilliseconds();
  for (int i = 0; i < pieces; ++i) {
    window.OutputText(piece, &document);
    if (i % 1000 == 999)
      QCoreApplication::processEvents();
  }
  QCoreApplication::processEvents();
  run.window = cpuMilliseconds() - start;
  run.rebuilds = window.GetCommandLine()->GetRebuildCount() - before;

  CFxCommandLineState state;
  QStringList lines;
  start = cpuMilliseconds();
  for (int i = 0; i < pieces; ++i)
    CFxCommandLineOutput::WriteAsking(state, piece.toQString(), false, [] { return QString(); }, lines);
  run.floor = cpuMilliseconds() - start;
  return run;
}

} // namespace

int main(int argc, char** argv)
{
  if (qgetenv("QT_QPA_PLATFORM").isEmpty())
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  MainWindowTestServices services;
  FakeDocument document{ 0 };
  services.documents.documents = { &document };
  services.documents.active = &document;
  for (const int pieces : { 20000, 200000 }) {
    std::fflush(stderr);
    const int log = dup(2);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 2);
    const Run r = printPieces(document, pieces);
    std::fflush(stderr);
    dup2(log, 2);
    close(null);
    close(log);
    std::printf("%d pieces onto the command line: %.3f us CPU per piece beside the state alone %.3f us "
                "(%.1f x the floor); the line was rebuilt %d times\n",
                pieces, r.window * 1000.0 / pieces, r.floor * 1000.0 / pieces, r.window / qMax(r.floor, 0.001),
                r.rebuilds);
  }
  services.documents.documents.clear();
  services.documents.active = nullptr;
  return 0;
}
