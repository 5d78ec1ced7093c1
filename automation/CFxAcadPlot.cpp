/*
 * Serves a drawing's plot object on the bus: the constructor ties properties and members to
 * methods, and answer turns a failed HRESULT into the bus error. A preview and a plot share one
 * path: fetch the layout, let CanPlot check its validator and device, get a fresh engine from the
 * factory, then hand both to Run, which takes the engine through its steps. The layout list and
 * the copy number are set by earlier calls and read by the next plot. A failing step leaves its
 * reason in m_reason before E_FAIL goes back.
 */
#include "CFxAcadPlot.h"

#include "CFxAcadApplication.h"
#include "CFxAutomationValues.h"
#include "CFxDBusValue.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxFileData.h"
#include "CFxPlPlotEngine.h"
#include "CFxSystemServices.h"
#include "OdDbHostAppServices.h"
#include "OdDbLayout.h"
#include "OdDbPlotSettingsValidator.h"
#include "OdError.h"

#include <QCoreApplication>

namespace {
QString tr(const char* text)
{
  return QCoreApplication::translate("CFxAcadPlot", text);
}

OdDbLayoutPtr openLayout(const OdDbObjectId& id)
{
  return id.isNull() ? OdDbLayoutPtr() : OdDbLayout::cast(id.openObject());
}

// The result's error on the bus; nothing for a success.
void answer(HRESULT hr, const QString& text)
{
  CFxAutomationError::ThrowIfFailed(hr, text);
}

// Ends an engine however its run ends.
struct EngineEnd {
  CFxPlPlotEngine* engine;
  ~EngineEnd()
  {
    if (engine)
      engine->Destroy();
  }
};
} // namespace

CFxAcadPlot::CFxAcadPlot(CFxDBusServer* server) : CFxAutomationObject(server, kInterface, QStringLiteral("Plot"))
{
  Property("Application", [] { return CFxAcadApplication::PathOf(CFxAcadApplication::GetAcadApplicationObject()); });
  Property("QuietErrorMode", [this] { return QVariant(m_quiet); },
           [this](const QVariant& v) { SetQuietErrorMode(v.toBool() ? VARIANT_TRUE : VARIANT_FALSE); });
  Property("NumberOfCopies", [this] { return QVariant(m_copies); },
           [this](const QVariant& v) {
             answer(SetNumberOfCopies(v.toInt()), tr("The number of copies must be at least 1."));
           });
  Property("BatchPlotProgress", [this] { return QVariant(m_batchProgress); },
           [this](const QVariant& v) { SetBatchPlotProgress(v.toBool() ? VARIANT_TRUE : VARIANT_FALSE); });
  On("SetLayoutsToPlot", [this](CFxAutomationCall& call) {
    CFxAutomationValues::Holder list;
    // A value without an automation form is no array of texts either.
    const bool converted = SUCCEEDED(CFxDBusValue::FromDBus(call.in.value(0), list));
    answer(converted ? SetLayoutsToPlot(list) : E_INVALIDARG,
           tr("The layouts to plot must be given as an array of texts."));
  });
  On("DisplayPlotPreview", [this](CFxAutomationCall&) {
    // answer takes m_reason by reference, so it reads the text the call has just written,
    // whichever argument is evaluated first. A copy made here could be the reason of an earlier
    // call.
    answer(DisplayPlotPreview(), m_reason);
  });
  // plotConfig: not given stands for an omitted argument; an empty value for none.
  auto plotConfig = [](const CFxAutomationCall& call, CFxAutomationValues::Holder& config) {
    CFxAutomationValues::AllowOptions(call, { "plotConfig" });
    const QVariant given = call.Option("plotConfig");
    if (!given.isValid()) {
      // The automation sign for an omitted argument. Plot looks at plotConfig only while the
      // layout list is empty, and then refuses this value with E_INVALIDARG; with a list set it
      // goes unread.
      config.vt = VT_ERROR;
      config.scode = DISP_E_PARAMNOTFOUND;
      return;
    }
    CFxAutomationValues::FromBus(given, config, "plotConfig");
  };
  On("PlotToFile", [this, plotConfig](CFxAutomationCall& call) {
    CFxAutomationValues::Holder config;
    plotConfig(call, config);
    VARIANT_BOOL success = VARIANT_FALSE;
    answer(PlotToFile(call.in.value(0).toString(), config, &success), m_reason);
    call.out << bool(success == VARIANT_TRUE);
  });
  On("PlotToDevice", [this, plotConfig](CFxAutomationCall& call) {
    CFxAutomationValues::Holder config;
    plotConfig(call, config);
    VARIANT_BOOL success = VARIANT_FALSE;
    answer(PlotToDevice(config, &success), m_reason);
    call.out << bool(success == VARIANT_TRUE);
  });
  On("StartBatchMode", [](CFxAutomationCall&) {});
}

HRESULT CFxAcadPlot::SetNumberOfCopies(int copies)
{
  if (copies < 1)
    return E_INVALIDARG;
  m_copies = copies;
  return S_OK;
}

HRESULT CFxAcadPlot::SetLayoutsToPlot(const VARIANT& list)
{
  // Emptied before the check, so a refused value also drops the former list and the next plot
  // falls back to plotConfig.
  m_layouts.clear();
  if (list.vt != (VT_ARRAY | VT_BSTR) || !list.parray || SafeArrayGetDim(list.parray) != 1)
    return E_INVALIDARG;
  // As many empty names as the array holds; a failed read keeps the names read before it.
  m_layouts.resize(std::size_t(SafeArrayElementCount(list.parray)));
  std::size_t next = 0;
  return CFxAutomationValues::ForEachIndex(list.parray, [&](std::int32_t i) {
    QString name;
    const HRESULT hr = CFxAutomationValues::TextAt(list.parray, i, name);
    if (SUCCEEDED(hr))
      m_layouts[next++] = CFxString(name);
    return hr;
  });
}

HRESULT CFxAcadPlot::Fail(HRESULT hr, const QString& reason)
{
  m_reason = reason;
  return hr;
}

// Looks up the layout's device by name in the plot configurations, after both callers have run
// Prepare on their manager. A false comes with its reason already set; the callers return a bare
// E_FAIL so as not to overwrite it.
bool CFxAcadPlot::CanPlot(const OdDbLayout& layout)
{
  CFxSystemServices* services = GetFxSystemServices();
  OdDbHostAppServices* host = services ? services->GetHostAppServices() : nullptr;
  OdDbPlotSettingsValidator* validator = host ? host->plotSettingsValidator() : nullptr;
  if (!validator) {
    Fail(E_FAIL, tr("There is no plot settings validator."));
    return false;
  }
  validator->refreshLists(&layout);
  if (!GetPlotConfigManager()->FindConfig(CFxString(layout.getPlotCfgName()))) {
    Fail(E_FAIL, tr("The device \"%1\" of layout \"%2\" is not known.")
                     .arg(layout.getPlotCfgName().qstr(), layout.getLayoutName().qstr()));
    return false;
  }
  return true;
}

// Called when the factory gives an error or no engine at all. The reason is kept in quiet mode
// too, so the client learns of the failure either way; only the message box depends on m_quiet,
// which starts true.
void CFxAcadPlot::ReportBusy()
{
  Fail(E_FAIL, tr("The print engine is busy with another plot."));
  if (m_quiet)
    return;
  if (CFxSystemServices* services = GetFxSystemServices())
    services->MessageBox(
        QCoreApplication::translate("QCoreApplication", "Print engine is busy. Only one print can be processed at time."),
        QCoreApplication::translate("QCoreApplication", "Job Already In Progress"), 64);
}

// Takes the engine over: it is destroyed before this returns, so the caller must not touch it
// afterwards. The steps nest as job, document, sheet and graphics, begun from the outside in and
// finished from the inside out.
bool CFxAcadPlot::Run(CFxPlPlotEngine* engine, const OdDbLayout& layout, int copies, bool toFile, const QString& file)
{
  // Declared first and so destroyed last, after page, info and validator. failed() can still read
  // engine->LastError(), because a return value is worked out before the locals are destroyed.
  EngineEnd end{ engine };
  const QString layoutName = layout.getLayoutName().qstr();
  auto failed = [&] {
    Fail(E_FAIL, tr("Layout \"%1\" was not plotted: %2").arg(layoutName, engine->LastError()));
    return false;
  };
  if (engine->StartJob(nullptr, nullptr) != eOk)
    return failed();
  CFxPlPlotPageInfo page;
  CFxPlPlotInfo info;
  info.setLayout(layout.objectId());
  info.setOverrideSettings(&layout);
  CFxPlPlotInfoValidator validator;
  validator.setMediaMatchingPolicy(2);
  if (validator.validate(info) != eOk) {
    Fail(E_FAIL, tr("Layout \"%1\" cannot be plotted as it is set up.").arg(layoutName));
    return false;
  }
  CFxFileData* data = m_document->GetFxDatabase() ? m_document->GetFxDatabase()->GetFileData() : nullptr;
  const CFxString name = data ? data->GetPath() : CFxString();
  // The && chain stops at the first step that does not give eOk: if StartSheet fails, no graphics
  // are begun, no Finish step is called and only EngineEnd follows. failed() then asks for the
  // error straight after the step that gave it.
  const bool done = engine->StartDocument(info, name, nullptr, copies, toFile, CFxString(file), 1) == eOk &&
                    engine->StartSheet(page, info, true, nullptr) == eOk && engine->StartGraphics(nullptr) == eOk &&
                    engine->FinishGraphics(nullptr) == eOk && engine->FinishSheet(nullptr) == eOk &&
                    engine->FinishDocument(nullptr) == eOk && engine->FinishJob(nullptr) == eOk;
  return done || failed();
}

// Batch progress and a closed drawing are refused first, before anything changes. After that the
// drawing is made active even if the preview then fails.
HRESULT CFxAcadPlot::DisplayPlotPreview()
{
  m_reason.clear();
  if (m_batchProgress)
    return Fail(E_FAIL, tr("No preview is shown while batch plot progress is set."));
  if (!m_document)
    return Fail(E_FAIL, tr("The drawing of this plot object is closed."));
  try {
    CFxSystemServices* services = GetFxSystemServices();
    CFxDocumentManager* manager = services ? services->GetDocumentManager() : nullptr;
    if (manager)
      manager->SetActiveDocument(m_document);
    GetPlotConfigManager()->Prepare(false);
    CFxDatabase* db = m_document->GetFxDatabase();
    OdDbLayoutPtr layout = db ? openLayout(db->currentLayoutId()) : OdDbLayoutPtr();
    if (layout.isNull())
      return Fail(E_FAIL, tr("The drawing has no current layout."));
    if (!CanPlot(*layout))
      return E_FAIL;
    CFxPlPlotEngine* engine = nullptr;
    if (CFxPlPlotFactory::createPreviewEngine(engine, 1, false, CFxString()) != eOk || !engine) {
      ReportBusy();
      return E_FAIL;
    }
    return Run(engine, *layout, 1, false, QString()) ? S_OK : E_FAIL;
  } catch (const OdError& error) {
    return Fail(E_FAIL, error.description().qstr());
  }
}

HRESULT CFxAcadPlot::PlotToFile(const QString& file, const VARIANT& plotConfig, VARIANT_BOOL* success)
{
  return Plot(true, file, plotConfig, success);
}

HRESULT CFxAcadPlot::PlotToDevice(const VARIANT& plotConfig, VARIANT_BOOL* success)
{
  return Plot(false, QString(), plotConfig, success);
}

// Shared by both plot members. On a failure *success stays false; it turns true only after the
// last layout, and a null pointer is accepted. Unlike the preview, this does not activate the
// drawing but requires it to be active.
HRESULT CFxAcadPlot::Plot(bool toFile, const QString& file, const VARIANT& plotConfig, VARIANT_BOOL* success)
{
  if (success)
    *success = VARIANT_FALSE;
  m_reason.clear();
  if (!m_document)
    return Fail(E_FAIL, tr("The drawing of this plot object is closed."));
  if (ACTIVE_DOCUMENT() != m_document)
    return Fail(E_FAIL, tr("Only the active drawing is plotted; activate it first."));
  try {
    GetPlotConfigManager()->Prepare(false);
    CFxDatabase* db = m_document->GetFxDatabase();
    if (!db)
      return Fail(E_FAIL, tr("The document has no drawing."));
    // A name given by plotConfig serves this call alone; names of the list that went out are
    // taken off it, so that a call after a failure goes on with the layouts not yet plotted
    // rather than plotting the first ones again.
    bool fromArgument = false;
    // A list set earlier wins: plotConfig is then not read at all. With an empty list it decides:
    // empty or null means the current layout, a text names one, and other kinds are refused.
    if (m_layouts.empty()) {
      if (plotConfig.vt == VT_EMPTY || plotConfig.vt == VT_NULL) {
        OdDbLayoutPtr current = openLayout(db->currentLayoutId());
        if (current.isNull())
          return Fail(E_FAIL, tr("The drawing has no current layout."));
        m_layouts.push_back(CFxString(current->getLayoutName()));
      } else if (plotConfig.vt == VT_BSTR) {
        m_layouts.push_back(plotConfig.bstrVal ? CFxString(QString::fromUtf16(plotConfig.bstrVal, SysStringLen(plotConfig.bstrVal)))
                                               : CFxString());
      } else {
        return Fail(E_INVALIDARG, tr("plotConfig must name a layout, or be empty for the current one."));
      }
      fromArgument = true;
    }
    // The destructor runs on every way out of the try block, by return or by exception, so a name
    // that came from plotConfig cannot stay behind and be plotted by a later call. For a list set
    // by the client, given is false and what is left of it stays.
    struct ArgumentName {
      std::vector<CFxString>& layouts;
      bool given;
      ~ArgumentName()
      {
        if (given)
          layouts.clear();
      }
    } argumentName{ m_layouts, fromArgument };
    // With A, B and C listed and B failing, A is plotted and taken off, and the list keeps B and
    // C. A second call then starts at B.
    while (!m_layouts.empty()) {
      const CFxString name = m_layouts.front();
      OdDbLayoutPtr layout = openLayout(db->findLayoutNamed(OdString(name.toQString())));
      if (layout.isNull())
        return Fail(E_FAIL, tr("The drawing has no layout \"%1\".").arg(name.toQString()));
      if (!CanPlot(*layout))
        return E_FAIL;
      CFxPlPlotEngine* engine = nullptr;
      if (CFxPlPlotFactory::createPublishEngine(engine) != eOk || !engine) {
        ReportBusy();
        return E_FAIL;
      }
      if (!Run(engine, *layout, toFile ? m_copies : 1, toFile, file))
        return E_FAIL;
      m_layouts.erase(m_layouts.begin());
    }
  } catch (const OdError& error) {
    return Fail(E_FAIL, error.description().qstr());
  }
  m_layouts.clear();
  if (success)
    *success = VARIANT_TRUE;
  return S_OK;
}
