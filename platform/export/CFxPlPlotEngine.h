#pragma once
// The library's plot engines: a plot of one layout's sheet, as a job with one document and one
// sheet, made by the plot factory. A publish engine writes the sheet to a PDF file or prints it
// on the device its settings name; a preview engine shows it through the program's preview
// dialog (CFxPlPreviewEngine). One engine is in use at a time: the factory refuses a second
// until the first is destroyed. Every step gives eOk, or an error code when it is out of order
// or its work failed (the reason is kept, LastError).
#include "CFxPlotterPreview.h"
#include "CFxString.h"
#include "OdDbObjectId.h"
#include "OdDbPlotSettingsValidator.h"
#include "OdResult.h"

#include <QPageSize>

#include <vector>

class OdDbPlotSettings;

// A plot request: the layout plotted and the page setup it is plotted with.
class CFxPlPlotInfo
{
public:
  void setLayout(const OdDbObjectId& layout) { m_layout = layout; m_validated = false; }
  OdDbObjectId layout() const { return m_layout; }
  // The page setup used in place of the layout's own (copied: the settings need not stay open).
  void setOverrideSettings(const OdDbPlotSettings* settings);
  bool hasOverrideSettings() const { return m_hasSettings; }
  const CFxPlotterPreview::Settings& settings() const { return m_settings; }
  // Set by the validator when the request can be plotted.
  bool isValidated() const { return m_validated; }

private:
  friend class CFxPlPlotInfoValidator;
  OdDbObjectId m_layout;
  CFxPlotterPreview::Settings m_settings;
  bool m_hasSettings = false;
  bool m_validated = false;
};

// What a sheet is printed on; this library lays every sheet out from its plot request.
class CFxPlPlotPageInfo
{
public:
  CFxPlPlotPageInfo() = default;
};

// Checks a plot request: the layout opens as a layout of a drawing, a page setup is given
// (or the layout's own is taken), and the device exists.
class CFxPlPlotInfoValidator
{
public:
  // 0 takes the paper as given, 1 and 2 match it to the device's (this library prints on the
  // settings' paper in every case; the device fits it).
  void setMediaMatchingPolicy(int policy) { m_policy = policy; }
  int mediaMatchingPolicy() const { return m_policy; }
  OdResult validate(CFxPlPlotInfo& info) const;

private:
  int m_policy = 0;
};

// A device configuration the library knows: the PDF writer or a printer of the system.
struct CFxPlPlotConfig
{
  QString deviceName;
  bool pdfWriter = false;
};

class CFxPlPlotConfigManager
{
public:
  // Devices are looked up when they are named (the system's printer list is read then); what
  // is prepared is the engine's page-setup validator, which is given this manager as the
  // source of its device and paper lists (Devices) when forced or when it has none. Always
  // true.
  bool Prepare(bool force);
  // The devices a page setup can name: the PDF writer, then the system's printers, each with
  // the standard papers.
  std::vector<OdDbPlotDevice> Devices();
  // The papers a page is set up on, in the order they are offered.
  static const std::vector<QPageSize::PageSizeId>& StandardPapers();
  // The configuration of a device name: "PDF" (any case), a configuration file of a PDF writer
  // (a ".pc3" name with "PDF" in it, as other programs file them) and a page setup that names
  // no device ("" or "none_device", printed on the PDF writer as the program's plot does) are
  // the PDF writer; else a printer the system lists; null for any other name.
  const CFxPlPlotConfig* FindConfig(const CFxString& name);

private:
  CFxPlPlotConfig m_pdf{ QStringLiteral("PDF"), true };
  CFxPlPlotConfig m_found;
};

CFxPlPlotConfigManager* GetPlotConfigManager();

class CFxPlPlotEngine
{
public:
  CFxPlPlotEngine(const CFxPlPlotEngine&) = delete;
  CFxPlPlotEngine& operator=(const CFxPlPlotEngine&) = delete;

  virtual OdResult StartJob(void* reserved1, void* reserved2);
  virtual OdResult FinishJob(void* reserved);
  // The request must be validated; copies below 1 are refused; plotting to a file needs its
  // name.
  virtual OdResult StartDocument(CFxPlPlotInfo& info, const CFxString& documentName, void* reserved, int copies,
                                 bool plotToFile, const CFxString& fileName, int flags);
  virtual OdResult FinishDocument(void* reserved);
  virtual OdResult StartSheet(CFxPlPlotPageInfo& page, CFxPlPlotInfo& info, bool lastSheet, void* reserved);
  // The sheet's output: written, printed or shown.
  virtual OdResult FinishSheet(void* reserved);
  virtual OdResult StartGraphics(void* reserved);
  virtual OdResult FinishGraphics(void* reserved);
  // Ends the engine; the factory may then make another.
  virtual void Destroy();

  // Why the last step failed ("" after a success).
  const QString& LastError() const { return m_error; }
  bool IsPreview() const { return m_preview; }

protected:
  explicit CFxPlPlotEngine(bool preview) : m_preview(preview) {}
  virtual ~CFxPlPlotEngine() = default;

private:
  friend class CFxPlPlotFactory;
  enum Stage { Idle, Job, Document, Sheet, Graphics, GraphicsDone, SheetDone, DocumentDone };
  OdResult Step(Stage from, Stage to, const QString& outOfOrder);
  OdResult Output();

  bool m_preview;
  Stage m_stage = Idle;
  QString m_error;
  CFxPlPlotInfo m_info;
  CFxString m_documentName;
  int m_copies = 1;
  bool m_toFile = false;
  CFxString m_fileName;
};

class CFxPlPlotFactory
{
public:
  // A preview engine; flags, the Boolean and the text are the program's hints to the library
  // (kept for its own use). eNotApplicable while another engine is in use.
  static OdResult createPreviewEngine(CFxPlPlotEngine*& engine, int flags, bool reserved, const CFxString& hint);
  static OdResult createPublishEngine(CFxPlPlotEngine*& engine);
  // Whether an engine is in use (the next create is refused).
  static bool IsEngineInUse();

private:
  static OdResult create(CFxPlPlotEngine*& engine, bool preview);
};
