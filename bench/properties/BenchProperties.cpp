// The properties palette over 1,000 to 10,000 selected entities of five classes (lines,
// circles, arcs, polylines and texts in turn): the milliseconds from the end of the selection
// to rows built and painted, beside the floor of reading the same values through the protocol
// in a plain loop; then a colour and a radius applied to every entity (and one undo), beside
// the engine setting the same property in a plain loop.
#include <QApplication>
#include <QLineEdit>
#include <QWindow>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "CFxDocumentInput.h"
#include "CFxEditorReactorImpl.h"
#include "CFxPropertyBase.h"
#include "CFxPropertyRows.h"
#include "properties/CFxPropertiesWindowLineEdit.h"
#include "CFxQtPropertyComboBoxes.h"
#include "CFxUndoControllerImpl.h"
#include "EngineDatabaseScope.h"
#include "MainWindowTestServices.h"
#include "PaletteTestDocument.h"
#include "OdDbArc.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbCircle.h"
#include "OdDbLine.h"
#include "OdDbPolyline.h"
#include "OdDbText.h"
#include "OdEditor.h"
#include "OdEditorImpl.h"
#include "OdStaticRxObject.h"
#include "properties/CFxPropertiesWindow.h"

namespace {

// The program's drawing with n entities of the five classes, the palette showing all of them.
struct Bench
{
  // allCircles: every entity a circle (for the radius), else the five classes in turn.
  explicit Bench(int n, bool allCircles = false)
  {
    CFxPropertyBase::rxInit();
    CFxEditorReactor::rxInit();
    CFxPropertyRows::Attach();
    db = EngineDatabaseScope::newDatabase();
    controller = CFxUndoControllerImpl::createObject(CFxUndoRecordStore::kDefaultByteLimit, dir.path());
    db->setUndoController(controller.get());
    db->disableUndoRecording(false);
    OdDbBlockTableRecordPtr ms = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    for (int i = 0; i < n; ++i) {
      const double x = i % 100, y = i / 100;
      OdDbEntityPtr e;
      switch (allCircles ? 1 : i % 5) {
        case 0: {
          OdSmartPtr<OdDbLine> l = OdDbLine::createObject();
          l->setStartPoint(OdGePoint3d(x, y, 0));
          l->setEndPoint(OdGePoint3d(x + 0.7, y + 0.3, 0));
          e = l;
          break;
        }
        case 1: {
          OdSmartPtr<OdDbCircle> c = OdDbCircle::createObject();
          c->setCenter(OdGePoint3d(x, y, 0));
          c->setRadius(0.25 + (i % 7) * 0.01);
          e = c;
          circles.push_back(OdDbObjectId());
          break;
        }
        case 2: {
          OdSmartPtr<OdDbArc> a = OdDbArc::createObject();
          a->setCenter(OdGePoint3d(x, y, 0));
          a->setRadius(0.4);
          a->setEndAngle(2.0);
          e = a;
          break;
        }
        case 3: {
          OdSmartPtr<OdDbPolyline> p = OdDbPolyline::createObject();
          p->addVertexAt(0, OdGePoint2d(x, y));
          p->addVertexAt(1, OdGePoint2d(x + 0.5, y), 0.3);
          p->addVertexAt(2, OdGePoint2d(x + 0.5, y + 0.5));
          e = p;
          break;
        }
        default: {
          OdSmartPtr<OdDbText> t = OdDbText::createObject();
          t->setPosition(OdGePoint3d(x, y, 0));
          t->setTextString(OdString(u"Item"));
          e = t;
          break;
        }
      }
      const OdDbObjectId id = ms->appendOdDbEntity(e.get());
      ids.push_back(id);
      if (allCircles || i % 5 == 1)
        circles.back() = id;
    }
    ms.release();
    document.db = db.get();
    services.documents.documents = { &document };
    services.documents.active = &document;
    odedEditor()->addReactor(&reactor);
    palette = std::make_unique<CFxPropertiesWindow>();
    palette->resize(400, 800);
    palette->show();
  }
  ~Bench()
  {
    palette.reset();
    odedEditor()->removeReactor(&reactor);
    db.release();
    controller.release();
    CFxPropertyRows::Detach();
    CFxEditorReactor::rxUninit();
    CFxPropertyBase::rxUninit();
  }

  EngineDatabaseScope engine;
  MainWindowTestServices services;
  QTemporaryDir dir;
  CFxDatabaseImplPtr db;
  OdDbUndoControllerPtr controller;
  PaletteDocument document;
  OdStaticRxObject<CFxEditorReactorImpl> reactor;
  std::unique_ptr<CFxPropertiesWindow> palette;
  std::vector<OdDbObjectId> ids;
  std::vector<OdDbObjectId> circles;
};

// From the end of the selection to rows built and painted, the way the real window goes: the
// editor tells its reactors that the pickfirst set changed, the palette marks itself out of
// date and asks for a paint, the paint posts the rebuild, and the rebuilt rows are painted.
void BM_PaletteRows(benchmark::State& state)
{
  Bench bench(int(state.range(0)));
  // A window is painted only once it is exposed (offscreen too).
  for (int i = 0; i < 1000 && !(bench.palette->windowHandle() && bench.palette->windowHandle()->isExposed()); ++i)
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  QApplication::processEvents();
  OdEditorImpl* editor = dynamic_cast<OdEditorImpl*>(odedEditor());
  if (!editor) {
    state.SkipWithError("no editor to tell of the selection");
    return;
  }
  int rebuilt = 0;
  for (auto _ : state) {
    const int before = bench.palette->BuildCount();
    bench.document.input.ids = bench.ids;
    editor->fire_pickfirstModified();
    // The paint that posts the rebuild, the rebuild, and the paint of the new rows; bounded.
    for (int i = 0; i < 100 && bench.palette->BuildCount() == before; ++i)
      QApplication::processEvents();
    QApplication::processEvents();
    rebuilt += bench.palette->BuildCount() - before;
  }
  // Every round must have rebuilt the rows once, or the figure measures nothing.
  if (rebuilt != int(state.iterations()))
    state.SkipWithError("the palette did not rebuild its rows once per selection");
  state.counters["rebuilds"] = rebuilt;
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PaletteRows)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The floor: the values of the rows shown (the common properties) read through the protocol.
void BM_ProtocolReadLoop(benchmark::State& state)
{
  Bench bench(int(state.range(0)));
  for (auto _ : state) {
    OdDbObjectPtr first = bench.ids.front().openObject();
    PropertyCollection* collection = nullptr;
    CFxPropertyBase::GetPropertyPE(first.get())->CreateProperties(first.get(), collection, OdDbEntity::desc());
    std::unique_ptr<PropertyCollection> owned(collection);
    int differing = 0;
    for (int i = 0; i < owned->GetCount(); ++i) {
      const CFxPropertyDescription* d = owned->GetAt(i);
      const CFxVariant reference = d->GetValue(first.get(), CFxVariant());
      for (const OdDbObjectId& id : bench.ids) {
        OdDbObjectPtr o = id.openObject();
        if (d->GetValue(o.get(), CFxVariant()) != reference) {
          ++differing;
          break;
        }
      }
    }
    benchmark::DoNotOptimize(differing);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ProtocolReadLoop)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// A colour from the palette's combo box to every entity, then U.
void BM_PaletteColour(benchmark::State& state)
{
  Bench bench(int(state.range(0)));
  bench.document.input.ids = bench.ids;
  bench.palette->Refresh();
  auto* colour = qobject_cast<CFxQtPropertyColorComboBox*>(bench.palette->FindEditor("Color"));
  int index = 2;
  for (auto _ : state) {
    colour->Choose(index);  // red, yellow, ... in turn
    index = index == 8 ? 2 : index + 1;
    state.PauseTiming();
    bench.palette->Refresh();
    colour = qobject_cast<CFxQtPropertyColorComboBox*>(bench.palette->FindEditor("Color"));
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PaletteColour)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_EngineColourLoop(benchmark::State& state)
{
  Bench bench(int(state.range(0)));
  OdInt16 index = 1;
  for (auto _ : state) {
    bench.db->BeginUndoGroup(CFxString("COLOR"));
    for (const OdDbObjectId& id : bench.ids)
      OdDbEntity::cast(id.openObject(OdDb::kForWrite).get())->setColorIndex(index);
    index = index == 7 ? 1 : index + 1;
  }
}
BENCHMARK(BM_EngineColourLoop)->Arg(10000)->Unit(benchmark::kMillisecond);

// A radius typed into the palette for 10,000 circles, then U.
void BM_PaletteRadiusAndUndo(benchmark::State& state)
{
  Bench bench(int(state.range(0)), true);
  bench.document.input.ids = bench.circles;
  bench.palette->Refresh();
  double r = 1.0;
  for (auto _ : state) {
    auto* edit = qobject_cast<CFxPropertiesWindowLineEdit*>(bench.palette->FindEditor("Radius"));
    edit->setText(QString::number(r));
    emit edit->editingFinished();
    bench.db->undo();
    r += 0.5;
    state.PauseTiming();
    bench.palette->Refresh();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PaletteRadiusAndUndo)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_EngineRadiusLoopAndUndo(benchmark::State& state)
{
  Bench bench(int(state.range(0)), true);
  double r = 1.0;
  for (auto _ : state) {
    bench.db->BeginUndoGroup(CFxString("RADIUS"));
    for (const OdDbObjectId& id : bench.circles)
      OdDbCircle::cast(id.openObject(OdDb::kForWrite).get())->setRadius(r);
    bench.db->undo();
    r += 0.5;
  }
}
BENCHMARK(BM_EngineRadiusLoopAndUndo)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
