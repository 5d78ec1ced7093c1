// A status-bar expression of the kind MODEMACRO holds: variables read by name, arithmetic,
// conditions and text functions, evaluated against a drawing.
#include "CFxDIESELEvaluator.h"
#include "EngineTestServices.h"
#include "OdDbDatabase.h"
#include "OdRxInit.h"
#include "OdRxObjectImpl.h"
#include "OdStaticRxObject.h"

#include <QString>
#include <benchmark/benchmark.h>

namespace {

// The adjacent literals join into one string, and calls nest as arguments: with LTSCALE at 1 the
// S: part divides 1 by 2.
const char* const kModeMacro =
  "LW:$(substr,$(getvar,celtscale),1,4) "
  "$(if,$(getvar,snapmode),SNAP )$(if,$(getvar,gridmode),GRID )"
  "S:$(/,$(getvar,ltscale),2) T:$(*,$(getvar,textsize),$(getvar,ltscale)) "
  "$(if,$(and,$(getvar,orthomode),1),ORTHO,free)";

void BM_DieselModeMacro(benchmark::State& state)
{
  // Static because the library may call this function several times while it settles the iteration
  // count.
  static OdStaticRxObject<EngineTestServices> services;
  odInitialize(&services);
  {
    // The inner block releases the database before odUninitialize runs.
    OdSmartPtr<OdDbDatabase> db = OdRxObjectImpl<OdDbDatabase>::createObject();
    const QString text = QString::fromLatin1(kModeMacro);
    QString out;
    for (auto _ : state) {
      out.clear();
      // A new evaluator each pass, so its construction is timed too.
      CFxDIESELEvaluator(db.get()).Evaluate(text, out);
      benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations());
    // The label shows the last pass's text.
    state.SetLabel(out.toStdString());
  }
  odUninitialize();
}
BENCHMARK(BM_DieselModeMacro);

} // namespace
