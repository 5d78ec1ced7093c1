#pragma once
// CFxAcadPlot: the plot object of one open drawing on the bus (interface org.vexil.Vexil.Plot),
// handed out by its document object's Plot property. It previews the current layout and plots
// a list of layouts to a file or to their devices through the export library's engines, with a
// few options kept for the object's life (never saved). The members answer as their results
// say: InvalidArgs for E_INVALIDARG, Failed for E_FAIL.
#include "CFxAutomationObject.h"
#include "CFxString.h"
#include "OleAuto.h"

#include <vector>

class CFxDocument;
class CFxPlPlotEngine;
class OdDbLayout;

class CFxAcadPlot : public CFxAutomationObject
{
public:
  static constexpr const char* kInterface = "org.vexil.Vexil.Plot";

  explicit CFxAcadPlot(CFxDBusServer* server);

  // The drawing plotted; the document object sets it when it is bound and clears it (null)
  // when it is detached. Without one every plot fails.
  void SetDocument(CFxDocument* document) { m_document = document; }
  CFxDocument* Document() const { return m_document; }

  bool QuietErrorMode() const { return m_quiet; }
  void SetQuietErrorMode(VARIANT_BOOL value) { m_quiet = value == VARIANT_TRUE; }
  int NumberOfCopies() const { return m_copies; }
  // E_INVALIDARG below 1 (the number is kept).
  HRESULT SetNumberOfCopies(int copies);
  bool BatchPlotProgress() const { return m_batchProgress; }
  void SetBatchPlotProgress(VARIANT_BOOL value) { m_batchProgress = value == VARIANT_TRUE; }

  // The layouts the next plot takes: a one-dimensional array of texts exactly, else
  // E_INVALIDARG with the list empty.
  HRESULT SetLayoutsToPlot(const VARIANT& list);
  const std::vector<CFxString>& LayoutsToPlot() const { return m_layouts; }
  // The current layout shown in the export library's preview; the drawing is made active.
  HRESULT DisplayPlotPreview();
  // The listed layouts (or the one plotConfig names, or the current one) plotted; the list is
  // emptied only when every one was plotted.
  HRESULT PlotToFile(const QString& file, const VARIANT& plotConfig, VARIANT_BOOL* success);
  HRESULT PlotToDevice(const VARIANT& plotConfig, VARIANT_BOOL* success);
  // Why the last preview or plot failed, for the client ("" after a success).
  const QString& FailureReason() const { return m_reason; }

private:
  HRESULT Plot(bool toFile, const QString& file, const VARIANT& plotConfig, VARIANT_BOOL* success);
  // Validator and device of a layout's page setup; false when either is missing.
  bool CanPlot(const OdDbLayout& layout);
  // One plot on a fresh engine (ended whatever happens); true when every step gave 0.
  bool Run(CFxPlPlotEngine* engine, const OdDbLayout& layout, int copies, bool toFile, const QString& file);
  // Keeps the reason and gives the result.
  HRESULT Fail(HRESULT hr, const QString& reason);
  // The busy message, unless quiet.
  void ReportBusy();

  CFxDocument* m_document = nullptr;
  bool m_quiet = true;
  int m_copies = 1;
  bool m_batchProgress = false;
  std::vector<CFxString> m_layouts;
  QString m_reason;
};
