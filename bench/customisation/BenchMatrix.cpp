// The tool matrix's small view reflowing 200 tool bars of ten buttons while its dock is resized
// through 100 heights (pushing blocks into further columns and pulling them back), beside a
// plain vertical box layout of the same 200 blocks resized through the same heights (its floor).
// Each step ends with the layouts it asked for applied (the columns' and the box's), as the
// window would show them, without painting.
#include "CFxUIImpl.h"
#include "model/CFxUIGroupImpl.h"
#include "model/CFxUIItemDefinitionImpl.h"
#include "model/CFxUIToolbarItemImpl.h"
#include "realisation/matrix/CFxMatrixToolbar.h"
#include "realisation/matrix/CFxMatrixToolbarWidget.h"
#include "realisation/matrix/CFxToolMatrixColumn.h"

#include "CFxMainFrame.h"
#include "CFxSystemServicesFake.h"

#include <QApplication>
#include <QMainWindow>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kToolbars = 200;
constexpr int kButtons = 10;
constexpr int kHeights = 100;

class BenchFrame : public QMainWindow, public CFxMainFrame
{
public:
  QWidget* GetMainWindow() override { return this; }
  QMenuBar* GetMenuBar() override { return nullptr; }
  QWidget* GetMatrixToolbar() override { return matrix; }
  QWidget* matrix = nullptr;
};

// 200 tool bars of ten buttons (a separator after every third), over one group's definitions.
struct Toolbars
{
  Toolbars()
  {
    group.SetId(QStringLiteral("BENCH"));
    for (int b = 0; b < kButtons; ++b) {
      auto* d = new CFxUIItemDefinitionImpl(QStringLiteral("ID_B%1").arg(b));
      d->SetName(QStringLiteral("Button %1").arg(b));
      group.GetDefinitions().Add(d);
    }
    for (int t = 0; t < kToolbars; ++t) {
      auto item = std::make_unique<CFxUIToolbarItemImpl>(0, QStringLiteral("T%1").arg(t));
      item->SetGroup(&group);
      item->SetName(QStringLiteral("Tool bar %1").arg(t));
      item->SetVisibleInMatrix(true);
      for (int b = 0; b < kButtons; ++b) {
        auto* button = new CFxUIToolbarItemImpl(0, QStringLiteral("T%1_%2").arg(t).arg(b));
        button->SetName(QStringLiteral("Button %1").arg(b));
        item->GetItems().Add(button);
        button->SetDefinition(group.GetDefinitions().FindById(QStringLiteral("ID_B%1").arg(b)));
        if (b % 3 == 2 && b + 1 < kButtons)
          item->GetItems().Add(new CFxUIToolbarItemImpl(0));
      }
      items.push_back(std::move(item));
    }
  }
  CFxUIGroupImpl group;
  std::vector<std::unique_ptr<CFxUIToolbarItemImpl>> items;
};

int HeightAt(int step) { return 300 + 20 * (step % kHeights); }

void BM_MatrixSmallViewRelayout(benchmark::State& state)
{
  CFxSystemServicesFake services;
  BenchFrame frame;
  services.frame = &frame;
  SetFxSystemServices(&services);
  {
    Toolbars toolbars;
    auto* matrix = new CFxMatrixToolbar(&frame);
    frame.matrix = matrix;
    matrix->setWindowFlag(Qt::Window);
    for (auto& item : toolbars.items)
      matrix->AddToolbar(item.get(), -1);
    matrix->resize(300, HeightAt(0));
    matrix->show();
    matrix->toggleSmallView();
    matrix->Populate();
    QApplication::processEvents();
    int step = 1;
    for (auto _ : state) {
      matrix->resize(matrix->width(), HeightAt(step++));
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      benchmark::DoNotOptimize(matrix->GetColumns().size());
    }
    state.counters["columns"] = double(matrix->GetColumns().size());
    frame.matrix = nullptr;
    delete matrix;
  }
  SetFxSystemServices(nullptr);
}
BENCHMARK(BM_MatrixSmallViewRelayout)->Iterations(kHeights * 3)->Unit(benchmark::kMillisecond);

// The floor: the same blocks in one plain box layout, resized and laid out at each height.
void BM_PlainBoxOfTheSameBlocks(benchmark::State& state)
{
  CFxSystemServicesFake services;
  BenchFrame frame;
  services.frame = &frame;
  SetFxSystemServices(&services);
  {
    Toolbars toolbars;
    QWidget host;
    auto* box = new QVBoxLayout(&host);
    for (auto& item : toolbars.items) {
      auto* block = new CFxMatrixToolbarWidget;
      block->SetToolbar(item.get());
      block->setSmallView(true);
      box->addWidget(block);
    }
    host.resize(80, HeightAt(0));
    host.show();
    QApplication::processEvents();
    int step = 1;
    for (auto _ : state) {
      host.resize(host.width(), HeightAt(step++));
      box->activate();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
      benchmark::DoNotOptimize(box->geometry());
    }
  }
  SetFxSystemServices(nullptr);
}
BENCHMARK(BM_PlainBoxOfTheSameBlocks)->Iterations(kHeights * 3)->Unit(benchmark::kMillisecond);
} // namespace
