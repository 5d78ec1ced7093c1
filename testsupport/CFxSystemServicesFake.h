/*
 * Stands in for the program's services so that code calling them can run in a test without the
 * application. A test fills the public fields before the call, and the getters hand those values
 * straight back. Calls with an effect worth checking leave a trace in lists or a counter, which
 * the test reads afterwards. The remaining calls do nothing, return null, false, zero or an empty
 * value, or, for three of the factories, throw eNotImplementedYet.
 */
#pragma once
// A service object for tests: it keeps what is printed and the message boxes shown, and hands
// out the profile manager, main frame, host services, format-library reader and code page it
// is given, and new kernel rasters; everything else answers nothing.
#include "CFxRasterImage.h"
#include "CFxSystemServices.h"
#include "OdError.h"
#include "OdResBuf.h"
#include "OdRxObjectImpl.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

class CFxSystemServicesFake : public CFxSystemServices
{
public:
  // Print and PrintLine share this list, one item per call in call order, so their relative order
  // can be checked.
  QStringList printed;
  QStringList boxes;
  // The raw pointers here are borrowed: nothing in this class deletes them, so the test keeps the
  // objects alive while the fake is in use. One left null is handed out as null.
  CFxProfileManager* profiles = nullptr;
  CFxMainFrame* frame = nullptr;
  CFxUI* ui = nullptr;
  CFxDocumentManager* documents = nullptr;
  OdDbHostAppServices* hostServices = nullptr;
  OdCodePageId codePage = CP_ANSI_1252;
  // The format-library reader to hand out (a test sets a real CFxIOImpl where it needs one).
  CFxIO* io = nullptr;

  void Print(const CFxString& text, CFxDocument*) override { printed << text.toQString(); }
  // The newline goes in front of the text, so PrintLine("a") is recorded as "\na", while
  // Print("a") is recorded as plain "a".
  void PrintLine(const CFxString& text, CFxDocument*) override { printed << QStringLiteral("\n") + text.toQString(); }
  int MessageBox(const CFxString& text, const CFxString&, unsigned) override
  {
    // Only the first argument is kept, and the answer is 1 whatever the other two ask for.
    boxes << text.toQString();
    return 1;
  }
  CFxProfileManager* GetProfileManager() override { return profiles; }

  // The password argument is left as the caller passed it.
  bool GetPassword(const CFxString& drawingName, bool isXref, OdString& password) override { return false; }
  // Text sent this way is dropped and does not show up in printed.
  void PrintMessage(int unused, const CFxString& text) override {}
  CFxString FindSupportFile(const CFxString& fileName, bool reportMissing, OdRxObject* database, int fileKind) override { return CFxString(); }
  // Asked on the disk, as the program does, unless the path is one the test refuses.
  bool CanCreateFile(const CFxString& path) override
  {
    // Recorded before any check, so refused paths are listed too, and a path asked about twice
    // appears twice.
    canCreateAsked << path.toQString();
    // The comparison is on the exact string: another spelling of the same path is not refused.
    if (uncreatable.contains(path.toQString()))
      return false;
    const QString file = path.toQString();
    // Returning here for an existing file also protects it, since the probe below ends by removing
    // the file it opened.
    if (QFileInfo::exists(file))
      return true;
    QFile probe(file);
    // Opening for writing creates the file, which is the actual test; it fails, for example, when
    // the folder does not exist.
    if (!probe.open(QIODevice::ReadWrite))
      return false;
    probe.close();
    // Removes the empty file the probe has just made, so that asking leaves nothing behind on the
    // disk.
    probe.remove();
    return true;
  }
  QStringList uncreatable, canCreateAsked;
  CFxMainFrame* GetMainFrame() override { return frame; }
  CFxDocumentManager* GetDocumentManager() override { return documents; }
  OdDbHostAppServices* GetHostAppServices() override { return hostServices; }
  OdRxSystemServices* GetOdSystemServices() override { return nullptr; }
  OdRxObject* GetReservedObject() override { return nullptr; }
  OdResBufPtr SendCommand(const CFxExpressionParserData* options, const OdResBufPtr& chain) override { return OdResBufPtr(); }
  OdResBufPtr SendCommandV(const CFxExpressionParserData* options, ...) override { return OdResBufPtr(); }
  OdResBufPtr SendCommandString(const CFxString& text, const CFxExpressionParserData* options) override { return OdResBufPtr(); }
  OdResBufPtr SendCommandString(bool typedInput, const CFxString& text, const CFxExpressionParserData* options) override { return OdResBufPtr(); }
  void PostCommandV(int firstType, ...) override {}
  void PostCommand(OdResBufPtr& chain) override {}
  // Throws instead of returning null, so code under test that reaches this call gets an OdError to
  // handle.
  OdSmartPtr<CFxVectorizeDevice> CreateBitmapDevice() override { throw OdError(eNotImplementedYet); }
  // Each a new, empty kernel raster, as the program's raster-services module makes them; the
  // error set in rasterFailure raised instead (as for a missing module).
  int rastersMade = 0;
  // Stays in force for every later call until the test sets it back to eOk.
  OdResult rasterFailure = eOk;
  OdRxObjectPtr GetRasterServices() override
  {
    // Checked before the counter is raised, so only successful calls count: after two rasters and
    // then a failure, rastersMade is still 2.
    if (rasterFailure != eOk)
      throw OdError(rasterFailure);
    ++rastersMade;
    return OdRxObjectPtr(OdRxObjectImpl<CFxRasterImage>::createObject());
  }
  // Hands back the caller's own vector with nothing added, so entries already in it remain.
  std::vector<CFxString>& GetShxFontFiles(std::vector<CFxString>& result, int listKind) override { return result; }
  CFxIO* GetIO() override { return io; }
  CFxApplications* GetApplications() override { return nullptr; }
  CFxVSTA* GetVSTA() override { return nullptr; }
  IDispatch* GetApplicationDispatch() override { return nullptr; }
  int GetFileNames(int* retVal, std::vector<CFxString>& files, void* parent, int type, const CFxString& caption, const CFxString& defaultExtension, const CFxString& filter, const CFxString& text4, int* filterIndex, CFxString* extra, int flags, OdCodePageId** codePage) override { return 0; }
  // Like GetFileNames, returns 0 and writes to none of its output arguments; callers see whatever
  // they initialised them to.
  int GetFileName(int* retVal, CFxString* file, void* parent, int type, const CFxString& caption, const CFxString& defaultExtension, const CFxString& filter, const CFxString& text4, int* filterIndex, CFxString* extra, int flags, OdCodePageId** codePage) override { return 0; }
  CFxUI* GetUI() override { return ui; }
  void OpenHelp(int unused) override {}
  void Exit(int exitCode) override {}
  bool IsExiting() override { return false; }
  QObject* GetHttp() override { return nullptr; }
  CFxNetworkAccessManager* GetNetworkAccessManager() override { return nullptr; }
  OdSmartPtr<CFxGeometryClipper> CreateGeometryClipper() override { throw OdError(eNotImplementedYet); }
  void GetDialogFolder(int kind, CFxString& folder, const CFxFileData* fileData) override {}
  void SetDialogFolder(int kind, const CFxString& chosenPath) override {}
  CFxObjectManager* GetObjectManager() override { return nullptr; }
  OdSmartPtr<CFxBagFiler> CreateBagFiler(OdDbDatabase* database, int mode, OdResBuf* data, bool flag) override { throw OdError(eNotImplementedYet); }
  // Remains false even after SetUserBreak(true), because the setter stores nothing.
  bool UserBreak() override { return false; }
  void SetUserBreak(bool set) override {}
  CFxInferencePointManager* GetInferencePointManager() override { return nullptr; }
  OdCodePageId GetSystemCodePage() override { return codePage; }
  // The parameter hides the field of the same name and is ignored; GetSystemCodePage changes only
  // when a test assigns the field itself.
  void SetSystemCodePage(OdCodePageId codePage) override {}
  bool LoadOleObject(const OdDbObjectId& oleFrameId) override { return false; }
  bool CopyToClipboard(QMimeData* mimeData, const OdDbDatabasePtr& database, int value1, int value2) override { return false; }
  CFxGeomUtils* GetGeomUtils() override { return nullptr; }
  int GetModelerGeometryCreator() override { return 0; }
  CFxString GetVersionString() override { return CFxString(); }
  bool GetVersion(int* major, int* minor, int* build) override { return false; }
  CFxString GetDefaultSaveExtension() override { return CFxString(); }
  void SetUserInterfaceDisabled(bool disable, bool includeCommandWindow) override {}
  void SetUserFlag(bool flag) override {}
  // Also independent of its setter: SetUserFlag(true) has no effect on this answer.
  bool GetUserFlag() override { return false; }
  CFxActionMacroManager* GetActionMacroManager() override { return nullptr; }
  CFxActionMacroManager* GetMacroManager() override { return nullptr; }
  void ShowPropertiesWindow(bool show) override {}
  int LoadExtendedApi() override { return 0; }
  CFxMFCUIImpl* GetMFCBridge() override { return nullptr; }
  CFxLISPModule* GetLISPModule() override { return nullptr; }
  CFxApplications* GetBuiltInApplications() override { return nullptr; }
  // The start and stop notifications from here on are empty, so the fake can be used as soon as it
  // is constructed, with no order of calls to keep.
  void InitServices() override {}
  void UninitServices() override {}
  void OnMainWindowCreated() override {}
  void OnMainWindowDestroyed() override {}
  void OnStartupComplete() override {}
  void OnShutdownStarting() override {}
};
