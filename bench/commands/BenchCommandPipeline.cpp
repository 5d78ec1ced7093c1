// A script of N commands (a variable set by name and a two-point line, alternating) run as a
// document's pending input, as a script file runs: the time per command for N = 1,000,
// 10,000 and 100,000.
//
// BM_ScriptCommands: the commands only take their answers, so the figure is the pipeline's own
// cost; it must stay flat as N grows (histories are bounded, tokens are read in place).
// BM_ScriptCommandsDrawing: the program's own LINE and SETVAR on a drawing of the program's
// database class, the script the whole-program benchmarks run (bench/common/script_runs.sh):
// each LINE appends a line to the drawing in an undo step of its own, each SETVAR sets LTSCALE
// with its notices; the prompts are answered from the script's lines, without the command
// window. The two side by side tell the shell around a command from the work it does.
#include "CFxCommandStringEntry.h"
#include "CFxScriptEngineImpl.h"
#include "CFxTokenUserIO.h"
#include "CommandInputHistory.h"
#include "CommandTestSupport.h"
#include "DrawingCommandDocument.h"
#include "DrawingCommands.h"
#include "EngineDatabaseScope.h"
#include "OdDbBlockTableRecord.h"
#include "OdSysVarInfo.h"
#include "QuietServices.h"
#include "SysVarRegistration.h"

#include <QByteArray>
#include <QString>
#include <benchmark/benchmark.h>

namespace {
OdResBufPtr scriptOf(int commands)
{
  OdResBufPtr first;
  OdResBuf* last = nullptr;
  for (int i = 0; i < commands; ++i) {
    const QString line = i % 2 ? QStringLiteral("LINE %1,0 %1,1\n").arg(i) : QStringLiteral("BENCHVAR %1\n").arg(i % 7);
    OdResBufPtr item = OdResBuf::newRb(OdResBuf::kDxfXdAsciiString, OdString(line));
    if (last)
      last->setNext(item.get());
    else
      first = item;
    last = item.get();
  }
  return first;
}

void BM_ScriptCommands(benchmark::State& state)
{
  CommandEngine engine;
  QuietServices services;
  PipelineDocument document;
  services.documents.active = &document;
  long answers = 0;
  engine.Add(u"_LINE", u"LINE", 0, [&](OdEdCommandContext* c) { answers += readAnswers(c, 2).size(); });
  engine.Add(u"_SETVAR", u"SETVAR", 0, [&](OdEdCommandContext* c) { answers += readAnswers(c, 2).size(); });
  engine.Add(u"_MARK", u"MARK");
  odFindOrCreateSysVarInfo(OdString(u"BENCHVAR"));
  const int n = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    document.SetPendingInput(scriptOf(n));
    state.ResumeTiming();
    CFxCommandStringEntry::SendCommandString(true, &document, nullptr, {{5005, u"_MARK"}});
  }
  if (answers != long(n) * 2 * long(state.iterations()))
    state.SkipWithError("the script did not run whole");
  state.counters["us_per_command"] =
      benchmark::Counter(double(n) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["commands_per_second"] = benchmark::Counter(double(n) * double(state.iterations()), benchmark::Counter::kIsRate);
  ClearCommandInputHistory();
}
BENCHMARK(BM_ScriptCommands)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A document with a drawing of the program's database class whose prompts are answered from
// its queued input, as the program's document answers a script's prompts before its input
// engine is made.
class DrawingScriptDocument : public DrawingCommandDocument
{
public:
  CFxTokenUserIOPtr input = CFxTokenUserIO::createForContext(this);

  OdEdUserIO* userIO() override { return input.get(); }
};

// The script of bench/common/script_runs.sh (write_command_script) without its QUIT, read as a
// script file is read.
OdResBufPtr programScriptOf(int commands)
{
  QByteArray text;
  for (int i = 0; i < commands; ++i) {
    if (i % 2 == 0)
      text += QByteArray("SETVAR LTSCALE ") + QByteArray::number(1 + i % 7) + '\n';
    else
      text += QByteArray("LINE ") + QByteArray::number(i % 1000) + ',' + QByteArray::number(i / 1000) + " @1,1\n\n";
  }
  OdResBufPtr chain;
  QString error;
  if (!CFxScriptEngineImpl::ParseScriptText(text, QStringLiteral("bench.scr"), chain, &error))
    return OdResBufPtr();
  return chain;
}

int lineCount(OdDbDatabase* db)
{
  int count = 0;
  OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject());
  for (OdDbBlockTableRecordIteratorPtr it = space->newIterator(); !it->done(); it->step())
    ++count;
  return count;
}

void BM_ScriptCommandsDrawing(benchmark::State& state)
{
  EngineDatabaseScope engine;
  QuietServices services;
  // The program's variables, LASTPOINT among them, as its start-up registers them.
  RegisterSysVars();
  DrawingScriptDocument document;
  services.documents.active = &document;
  DrawingCommands::addTo(odedRegCmds());
  TestCommandPtr mark = OdRxObjectImpl<TestCommand>::createObject();
  mark->global = OdString(u"_MARK");
  mark->local = OdString(u"MARK");
  odedRegCmds()->addCommand(mark.get());
  const int n = int(state.range(0));
  const OdResBufPtr script = programScriptOf(n);
  bool whole = !script.isNull();
  for (auto _ : state) {
    state.PauseTiming();
    // A fresh drawing for each run, as each run of the program starts one.
    document.database = EngineDatabaseScope::newDatabase();
    document.input->setDatabase(document.database.get());
    document.SetPendingInput(script);
    document.script.SetRunning(true);
    state.ResumeTiming();
    CFxCommandStringEntry::SendCommandString(true, &document, nullptr, {{5005, u"_MARK"}});
    state.PauseTiming();
    document.script.SetRunning(false);
    whole = whole && lineCount(document.database.get()) == n / 2 &&
            document.database->getLTSCALE() == double(1 + (n - 2) % 7);
    document.database.release();
    state.ResumeTiming();
  }
  if (!whole)
    state.SkipWithError("the script did not run whole");
  state.counters["us_per_command"] =
      benchmark::Counter(double(n) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["commands_per_second"] = benchmark::Counter(double(n) * double(state.iterations()), benchmark::Counter::kIsRate);
  odedRegCmds()->removeCmd(mark->group, mark->global);
  DrawingCommands::removeFrom(odedRegCmds());
  UnregisterSysVars();
  ClearCommandInputHistory();
}
BENCHMARK(BM_ScriptCommandsDrawing)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
} // namespace
