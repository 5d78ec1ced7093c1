// A script of N commands (a variable set by name and a two-point line, alternating) run as a
// document's pending input, as a script file runs: the time per command for N = 1,000,
// 10,000 and 100,000. The commands only take their answers, so the figure is the pipeline's
// own cost; it must stay flat as N grows (histories are bounded, tokens are read in place).
#include "CFxCommandStringEntry.h"
#include "CommandInputHistory.h"
#include "CommandTestSupport.h"
#include "OdSysVarInfo.h"
#include "QuietServices.h"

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
} // namespace
