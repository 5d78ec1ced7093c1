#pragma once
// CFxSystemServices: the interface of the one application-wide service object. The program
// implements it (CFxSystemServicesImpl) and registers the object with SetFxSystemServices;
// command modules, add-ons and the program's own code reach it through GetFxSystemServices().
#include "CFxString.h"
#include "OdCodePage.h"

#include <vector>

// Engine types.
class OdRxObject;
class OdResBuf;
class OdDbDatabase;
class OdDbObjectId;
class OdDbHostAppServices;
class OdRxSystemServices;
class OdString;
template <class T> class OdSmartPtr;
typedef OdSmartPtr<OdResBuf> OdResBufPtr;
typedef OdSmartPtr<OdRxObject> OdRxObjectPtr;
typedef OdSmartPtr<OdDbDatabase> OdDbDatabasePtr;

// Kernel and program types handed out by the service object.
class CFxDocument;
class CFxDocumentManager;
class CFxMainFrame;
class CFxProfileManager;
class CFxIO;
class CFxApplications;
class CFxVSTA;
class CFxUI;
class CFxNetworkAccessManager;
class CFxVectorizeDevice;
class CFxGeometryClipper;
class CFxObjectManager;
class CFxBagFiler;
class CFxGeomUtils;
class CFxActionMacroManager;
class CFxFileData;
class CFxInferencePointManager;
class CFxMFCUIImpl;
class CFxLISPModule;
class QObject;
class QMimeData;
struct IDispatch;

class CFxSystemServices
{
public:
  // The option flags passed with every command string, one byte each, in this order. A
  // default-constructed record has every flag false.
  struct CFxExpressionParserData
  {
    bool m_bSuppressSystemOutput = false;            // 0
    bool m_bSuppressCommandOutput = false;           // 1
    bool m_bSuppressCommandNames = false;            // 2
    bool m_bIgnoreLISP = false;                      // 3
    bool m_bReserved = false;                        // 4: not read by command processing
    bool m_bDisableHistory = false;                  // 5
    bool m_bProhibitSelectionSetModifications = false; // 6
    bool m_bIgnoreDoubleQuotes = false;              // 7
    bool m_bUserInput = false;                       // 8
    bool m_bUCS = false;                             // 9
    bool m_bLispResultWanted = false;                // 10
    bool m_bIgnoreWhiteSpace = false;                // 11
    bool m_bSmartViewModification = false;           // 12
    bool m_bContinuousCommand = false;               // 13
  };

  CFxSystemServices();
  virtual ~CFxSystemServices();
  CFxSystemServices(const CFxSystemServices&) = delete;
  CFxSystemServices& operator=(const CFxSystemServices&) = delete;

  // Asks the user for a drawing's password; true when the dialog was accepted.
  virtual bool GetPassword(const CFxString& drawingName, bool isXref, OdString& password) = 0;
  // A line of text on the command line of the active document (the first value is not read).
  virtual void PrintMessage(int unused, const CFxString& text) = 0;
  // Full path of a support file (native separators), or empty.
  virtual CFxString FindSupportFile(const CFxString& fileName, bool reportMissing,
                                    OdRxObject* database, int fileKind) = 0;
  virtual bool CanCreateFile(const CFxString& path) = 0;
  virtual void Print(const CFxString& text, CFxDocument* document = nullptr) = 0;
  virtual void PrintLine(const CFxString& text, CFxDocument* document = nullptr) = 0;
  // Text for a document's command window, without the suppression of command output; the
  // second form puts a line feed before the text.
  virtual void WriteToCommandWindow(const CFxString& text, CFxDocument* document = nullptr) { Print(text, document); }
  virtual void WriteLineToCommandWindow(const CFxString& text, CFxDocument* document = nullptr)
  {
    PrintLine(text, document);
  }
  // Removes and returns the first chain of the posted-command queue; null when it is empty.
  virtual OdResBufPtr TakePostedCommand();
  virtual CFxMainFrame* GetMainFrame() = 0;
  // A modal message box; type holds Windows MB_* flags, the result is the Windows ID* answer.
  virtual int MessageBox(const CFxString& text, const CFxString& title, unsigned type) = 0;
  virtual CFxDocumentManager* GetDocumentManager() = 0;
  virtual OdDbHostAppServices* GetHostAppServices() = 0;
  virtual OdRxSystemServices* GetOdSystemServices() = 0;
  virtual OdRxObject* GetReservedObject() = 0;
  // Runs a chain as input of the active document and returns the result chain.
  virtual OdResBufPtr SendCommand(const CFxExpressionParserData* options, const OdResBufPtr& chain) = 0;
  // The same with (type code, value) pairs closed by 5000.
  virtual OdResBufPtr SendCommandV(const CFxExpressionParserData* options, ...) = 0;
  // The text as the chain (1000, text)(5000) in the active document: with options as typed
  // input and the record unchanged, without as a menu macro with a default record.
  virtual OdResBufPtr SendCommandString(const CFxString& text, const CFxExpressionParserData* options = nullptr) = 0;
  // The same with the parser kind given: typed input, or a menu macro (its symbols
  // interpreted) that carries the options record as it stands; null options is a default record.
  virtual OdResBufPtr SendCommandString(bool typedInput, const CFxString& text,
                                        const CFxExpressionParserData* options) = 0;
  // Queues a command for the event loop: (type code, value) pairs closed by 5000.
  virtual void PostCommandV(int firstType, ...) = 0;
  virtual void PostCommand(OdResBufPtr& chain) = 0;
  virtual OdSmartPtr<CFxVectorizeDevice> CreateBitmapDevice() = 0;
  virtual OdRxObjectPtr GetRasterServices() = 0;
  // Shape fonts and TrueType families; the list kind selects which. Returns result.
  virtual std::vector<CFxString>& GetShxFontFiles(std::vector<CFxString>& result, int listKind) = 0;
  virtual CFxProfileManager* GetProfileManager() = 0;
  virtual CFxIO* GetIO() = 0;
  virtual CFxApplications* GetApplications() = 0;
  virtual CFxVSTA* GetVSTA() = 0;
  virtual IDispatch* GetApplicationDispatch() = 0;
  // File dialogs; the enumerations are those of CFxUserIO, passed here as their values.
  virtual int GetFileNames(int* retVal, std::vector<CFxString>& files, void* parent, int type,
                           const CFxString& caption, const CFxString& defaultExtension,
                           const CFxString& filter, const CFxString& text4, int* filterIndex,
                           CFxString* extra, int flags, OdCodePageId** codePage) = 0;
  virtual int GetFileName(int* retVal, CFxString* file, void* parent, int type,
                          const CFxString& caption, const CFxString& defaultExtension,
                          const CFxString& filter, const CFxString& text4, int* filterIndex,
                          CFxString* extra, int flags, OdCodePageId** codePage) = 0;
  virtual CFxUI* GetUI() = 0;
  virtual void OpenHelp(int unused) = 0;
  virtual void Exit(int exitCode) = 0;
  virtual bool IsExiting() = 0;
  // The HTTP client of older callers; this platform has none to give (null).
  virtual QObject* GetHttp() = 0;
  virtual CFxNetworkAccessManager* GetNetworkAccessManager() = 0;
  virtual OdSmartPtr<CFxGeometryClipper> CreateGeometryClipper() = 0;
  virtual void GetDialogFolder(int kind, CFxString& folder, const CFxFileData* fileData = nullptr) = 0;
  virtual void SetDialogFolder(int kind, const CFxString& chosenPath) = 0;
  virtual CFxObjectManager* GetObjectManager() = 0;
  // A new entity-data filer made through its registered class (OdError eNotInitializedYet
  // when the class is not registered), attached to the drawing, the DWG version
  // (OdDb::DwgVersion) and the chain to read (null for none), including default values when
  // asked.
  virtual OdSmartPtr<CFxBagFiler> CreateBagFiler(OdDbDatabase* database, int version, OdResBuf* chain,
                                                 bool includesDefaultValues) = 0;
  virtual bool UserBreak() = 0;
  virtual void SetUserBreak(bool set) = 0;
  virtual CFxInferencePointManager* GetInferencePointManager() = 0;
  virtual OdCodePageId GetSystemCodePage() = 0;
  virtual void SetSystemCodePage(OdCodePageId codePage) = 0;
  virtual bool LoadOleObject(const OdDbObjectId& oleFrameId) = 0;
  virtual bool CopyToClipboard(QMimeData* mimeData, const OdDbDatabasePtr& database, int value1, int value2) = 0;
  virtual CFxGeomUtils* GetGeomUtils() = 0;
  // 0 none, 1 and 2 the two known modeler creators, 3 another class.
  virtual int GetModelerGeometryCreator() = 0;
  virtual CFxString GetVersionString() = 0;
  virtual bool GetVersion(int* major, int* minor, int* build) = 0;
  virtual CFxString GetDefaultSaveExtension() = 0;
  virtual void SetUserInterfaceDisabled(bool disable, bool includeCommandWindow) = 0;
  virtual void SetUserFlag(bool flag) = 0;
  virtual bool GetUserFlag() = 0;
  virtual CFxActionMacroManager* GetActionMacroManager() = 0;
  virtual CFxActionMacroManager* GetMacroManager() = 0;
  virtual void ShowPropertiesWindow(bool show) = 0;
  virtual int LoadExtendedApi() = 0;
  virtual CFxMFCUIImpl* GetMFCBridge() = 0;
  virtual CFxLISPModule* GetLISPModule() = 0;
  virtual CFxApplications* GetBuiltInApplications() = 0;
  virtual void InitServices() = 0;
  virtual void UninitServices() = 0;
  virtual void OnMainWindowCreated() = 0;
  virtual void OnMainWindowDestroyed() = 0;
  virtual void OnStartupComplete() = 0;
  virtual void OnShutdownStarting() = 0;
};

// The registered service object, or null before it registers and after shutdown.
void SetFxSystemServices(CFxSystemServices* services);
CFxSystemServices* GetFxSystemServices();
