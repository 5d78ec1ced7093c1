// LISP feeding commands: 10,000 lines drawn by one LINE-like command fed one point per command
// call (each call resumes the command's fiber), beside 10,000 whole (command "_LINE" p q "")
// calls (each starts a command on a fiber of its own and ends it), beside a script of 100,000
// two-point commands run as a document's pending input (no fiber: the pipeline's own cost).
// The figure to compare is us_per_line; the first must stay within twice the second.
#include "CFxCommandLanguages.h"
#include "CFxCommandStringEntry.h"
#include "CFxPromptInput.h"
#include "CommandsTestDoubles.h"
#include "DrawingTestDocument.h"
#include "EngineDatabaseScope.h"
#include "OdEdException.h"
#include "QuietServices.h"

#include <QString>
#include <benchmark/benchmark.h>

// The drawings of the documents: the program's database class (the tests make it the same way).
CFxDatabaseImplPtr newCommandsDatabase()
{
  return EngineDatabaseScope::newDatabase();
}

namespace {
// The LISP engine's command strings run in the active document.
class QuietEntryServices : public QuietServices
{
public:
  OdResBufPtr SendCommand(const CFxExpressionParserData* options, const OdResBufPtr& chain) override
  {
    return CFxCommandStringEntry::StartCommandParser(true, documents.GetActiveDocument(), options, chain);
  }
};

struct Fixture
{
  EngineDatabaseScope drawings;
  CommandEngine engine;
  QuietEntryServices services;
  TestLISPModule module;
  DrawingTestDocument document{&module};
  long lines = 0;
  Fixture()
  {
    services.documents.active = &document;
    // Reads points until an empty answer, as LINE does: a line per point after the first.
    engine.Add(u"_LINE", u"LINE", 0, [this](OdEdCommandContext* c) {
      auto* context = dynamic_cast<CFxCommandContext*>(c);
      OdResBufPtr answer;
      bool first = true;
      while (CFxPromptInput::NextAnswer(context, answer)) {
        if (answer->restype() == -5002)
          throw OdEdCancel();
        if (answer->restype() == OdResBuf::kRtString && answer->getString().isEmpty())
          return;
        if (!first)
          ++lines;
        first = false;
      }
      throw OdEdCancel();
    });
    CFxCommandLanguages::Install();
  }
  ~Fixture() { CFxCommandLanguages::Uninstall(); }
  void Run(const QString& text)
  {
    CFxCommandStringEntry::StartCommandParser(true, &document, nullptr,
                                              OdResBuf::newRb(OdResBuf::kDxfXdAsciiString, OdString(text)));
  }
};

constexpr int kLines = 10000;

void report(benchmark::State& state, long lines, long expected)
{
  if (lines != expected)
    state.SkipWithError("not every line was drawn");
  state.counters["us_per_line"] =
      benchmark::Counter(double(lines), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_LispOneCallPerPoint(benchmark::State& state)
{
  Fixture f;
  for (auto _ : state)
    f.Run(QStringLiteral("(progn (command \"_LINE\" '(0 0)) (setq i 0) (repeat %1 (command (list (setq i (1+ i)) 0)))"
                         " (command \"\"))\n")
              .arg(kLines));
  report(state, f.lines, long(kLines) * long(state.iterations()));
}
BENCHMARK(BM_LispOneCallPerPoint)->Unit(benchmark::kMillisecond);

void BM_LispWholeLineCalls(benchmark::State& state)
{
  Fixture f;
  for (auto _ : state)
    f.Run(QStringLiteral("(progn (setq i 0) (repeat %1 (command \"_LINE\" (list i 0) (list (setq i (1+ i)) 0) \"\")))\n")
              .arg(kLines));
  report(state, f.lines, long(kLines) * long(state.iterations()));
}
BENCHMARK(BM_LispWholeLineCalls)->Unit(benchmark::kMillisecond);

void BM_ScriptOf100kLines(benchmark::State& state)
{
  Fixture f;
  constexpr int kCommands = 100000;
  QString script;
  script.reserve(kCommands * 20);
  for (int i = 0; i < kCommands; ++i)
    script += QStringLiteral("LINE %1,0 %2,0 \n").arg(i).arg(i + 1);
  for (auto _ : state) {
    state.PauseTiming();
    f.document.SetPendingInput(OdResBuf::newRb(OdResBuf::kDxfXdAsciiString, OdString(script)));
    state.ResumeTiming();
    CFxCommandStringEntry::SendCommandString(true, &f.document, nullptr, {{5005, u"_LINE"}, {5005, u"\n"}});
  }
  report(state, f.lines, long(kCommands) * long(state.iterations()));
}
BENCHMARK(BM_ScriptOf100kLines)->Unit(benchmark::kMillisecond);
} // namespace
