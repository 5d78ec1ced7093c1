#pragma once

#include "CFxSystemServices.h"
#include "CFxStartupModules.h"
#include "CFxCommandOutput.h"
#include "CFxCommandSubmission.h"
#include "CFxDialogFolders.h"
#include "CFxSupportFileSearch.h"
#include "OdCharMapper.h"

#include <QStringList>
#include <memory>

class CFxExtendedApiModule;
class CFxEditor;
class CFxOleServer;
class CFxUIImpl;
class CFxDocumentManagerImpl;
class CFxApplicationsImpl;
class CFxActionMacroManagerImpl;
class CFxEditorReactorImpl;
struct CFxSystemServicesMembers;
class OdError;
template <class T> class OdSmartPtr;

// The application-wide service object. It owns every application-wide service (host services,
// profiles, document manager, customisation, application loader, action macros, the program's
// editor, ...). Initialize brings up the drawing engine and everything that needs it in one
// fixed order, Uninitialize takes it down in the reverse one; both are reference counted.
class CFxSystemServicesImpl : public CFxSystemServices
{
public:
    CFxSystemServicesImpl();
    ~CFxSystemServicesImpl() override;

    // Reference-counted start and stop; only the first start and the last stop do work.
    void Initialize(CFxExtendedApiModule* extendedApi, CFxMFCUIImpl* mfcBridge, CFxLISPModule* lisp);
    void Uninitialize();
    int InitializationCount() const { return m_initCount; }

    // The exit code asked for by the last Exit (0 until then); main returns it when the
    // program ends without running its event loop.
    int GetExitCode() const { return m_exitCode; }
    // The reason the last service start-up failed (empty when it did not).
    QString GetStartupError() const { return m_startupError; }

    // Accessors of the services the object owns.
    CFxUIImpl* GetUIImpl();
    // The program's editor with one reference for the caller; null while not running.
    OdSmartPtr<CFxEditor> GetEditor() const;
    void SetOleServer(CFxOleServer* server) { m_oleServer = server; }
    CFxOleServer* GetOleServer() const { return m_oleServer; }
    CFxDocumentManagerImpl* GetDocumentManagerImpl();
    CFxApplicationsImpl* GetBuiltInApplicationsImpl();
    CFxActionMacroManagerImpl* GetActionMacroManagerImpl();
    CFxEditorReactorImpl* GetEditorReactor();

    // The engine's assertion reports, handed to the kernel's.
    static void AssertHandler(const char* condition, const char* file, int line);

    bool GetPassword(const CFxString& drawingName, bool isXref, OdString& password) override;
    void PrintMessage(int unused, const CFxString& text) override;
    CFxString FindSupportFile(const CFxString& fileName, bool reportMissing, OdRxObject* database,
                              int fileKind) override;
    bool CanCreateFile(const CFxString& path) override;
    void Print(const CFxString& text, CFxDocument* document = nullptr) override;
    void PrintLine(const CFxString& text, CFxDocument* document = nullptr) override;
    CFxMainFrame* GetMainFrame() override;
    int MessageBox(const CFxString& text, const CFxString& title, unsigned type) override;
    // Tells in the command window (before it is there, in the log) what a box or dialog closed
    // unanswered said or asked, under its title.
    void TellUnanswered(const QString& title, const QString& text);
    CFxDocumentManager* GetDocumentManager() override;
    OdDbHostAppServices* GetHostAppServices() override;
    OdRxSystemServices* GetOdSystemServices() override;
    OdRxObject* GetReservedObject() override;
    OdResBufPtr SendCommand(const CFxExpressionParserData* options, const OdResBufPtr& chain) override;
    OdResBufPtr SendCommandV(const CFxExpressionParserData* options, ...) override;
    OdResBufPtr SendCommandString(const CFxString& text, const CFxExpressionParserData* options = nullptr) override;
    OdResBufPtr SendCommandString(bool typedInput, const CFxString& text,
                                  const CFxExpressionParserData* options) override;
    void PostCommandV(int firstType, ...) override;
    void PostCommand(OdResBufPtr& chain) override;
    OdSmartPtr<CFxVectorizeDevice> CreateBitmapDevice() override;
    OdRxObjectPtr GetRasterServices() override;
    std::vector<CFxString>& GetShxFontFiles(std::vector<CFxString>& result, int listKind) override;
    CFxProfileManager* GetProfileManager() override;
    CFxIO* GetIO() override;
    CFxApplications* GetApplications() override;
    CFxVSTA* GetVSTA() override;
    // The automation module's default application object (IDispatch: its bus name, path and
    // the object, one reference added for the caller), or null: no automation module is
    // installed, or it made no application object (started for clients, or no bus).
    IDispatch* GetAutomationApplication();
    IDispatch* GetApplicationDispatch() override { return GetAutomationApplication(); }
    int GetFileNames(int* retVal, std::vector<CFxString>& files, void* parent, int type,
                     const CFxString& caption, const CFxString& defaultExtension, const CFxString& filter,
                     const CFxString& text4, int* filterIndex, CFxString* extra, int flags,
                     OdCodePageId** codePage) override;
    int GetFileName(int* retVal, CFxString* file, void* parent, int type, const CFxString& caption,
                    const CFxString& defaultExtension, const CFxString& filter, const CFxString& text4,
                    int* filterIndex, CFxString* extra, int flags, OdCodePageId** codePage) override;
    CFxUI* GetUI() override;
    void OpenHelp(int unused) override;
    void Exit(int exitCode) override;
    bool IsExiting() override;
    QObject* GetHttp() override;
    CFxNetworkAccessManager* GetNetworkAccessManager() override;
    OdSmartPtr<CFxGeometryClipper> CreateGeometryClipper() override;
    void GetDialogFolder(int kind, CFxString& folder, const CFxFileData* fileData = nullptr) override;
    void SetDialogFolder(int kind, const CFxString& chosenPath) override;
    CFxObjectManager* GetObjectManager() override;
    OdSmartPtr<CFxBagFiler> CreateBagFiler(OdDbDatabase* database, int version, OdResBuf* chain,
                                           bool includesDefaultValues) override;
    bool UserBreak() override;
    void SetUserBreak(bool set) override;
    CFxInferencePointManager* GetInferencePointManager() override;
    OdCodePageId GetSystemCodePage() override;
    void SetSystemCodePage(OdCodePageId codePage) override;
    bool LoadOleObject(const OdDbObjectId& oleFrameId) override;
    bool CopyToClipboard(QMimeData* mimeData, const OdDbDatabasePtr& database, int value1, int value2) override;
    CFxGeomUtils* GetGeomUtils() override;
    int GetModelerGeometryCreator() override;
    CFxString GetVersionString() override;
    bool GetVersion(int* major, int* minor, int* build) override;
    CFxString GetDefaultSaveExtension() override;
    void SetUserInterfaceDisabled(bool disable, bool includeCommandWindow) override;
    void SetUserFlag(bool flag) override;
    bool GetUserFlag() override;
    CFxActionMacroManager* GetActionMacroManager() override;
    CFxActionMacroManager* GetMacroManager() override;
    void ShowPropertiesWindow(bool show) override;
    int LoadExtendedApi() override;
    CFxMFCUIImpl* GetMFCBridge() override;
    CFxLISPModule* GetLISPModule() override;
    CFxApplications* GetBuiltInApplications() override;
    void InitServices() override;
    void UninitServices() override;
    void OnMainWindowCreated() override;
    void OnMainWindowDestroyed() override;
    void OnStartupComplete() override;
    void OnShutdownStarting() override;

    // Command-window output without the suppression test (command processing, input, macros).
    void WriteToCommandWindow(const CFxString& text, CFxDocument* document = nullptr) override;
    void WriteLineToCommandWindow(const CFxString& text, CFxDocument* document = nullptr) override;
    OdResBufPtr TakePostedCommand() override;
    // The find-file cache switch (add-ons turn it off around their own searches) and the marker
    // file held in the temporary folder.
    void SetFindFileCacheEnabled(bool enabled);
    bool IsFindFileCacheEnabled() const;
    void HoldTempFile(const CFxString& folder);
    CFxSupportFileSearch& GetSupportFileSearch() { return m_supportFiles; }
    CFxCommandSubmission& GetCommandSubmission() { return m_commandSubmission; }

    // After a crash: offers to save every open drawing under a recovery name; the first call of
    // the process does it, later calls do nothing.
    void SaveDocumentsOnCrash();
    // The kind of modeler geometry creator a service class is: 0 none, 1 and 2 the two known
    // classes, 3 another class.
    static int ModelerGeometryCreatorKind(const OdRxClass* serviceClass);

    // The extension proposed by save dialogs for an OPENFILTERINDEX value.
    static CFxString DefaultSaveExtensionFor(int openFilterIndex, bool displayLegacyFormat,
                                             const CFxString& legacyExtension);

private:
    // The start-up and shutdown steps that leave something to undo, in start-up order. The
    // shutdown undoes exactly the steps done, so a start-up cut short by an engine error is
    // taken down as far as it came.
    enum StartStep {
        kStepRegistered, kStepEngine, kStepGraphics, kStepRender, kStepVsta, kStepHooks, kStepAssert,
        kStepHostServices, kStepSysVars, kStepOverrule, kStepEditor, kStepLayoutPaper,
        kStepViewExtensions, kStepModules, kStepProfileReactor, kStepProfiles, kStepNetwork,
        kStepEditorReactor, kStepDocumentReactor, kStepValidator, kStepFileDialog, kStepPlot,
        kStepPreviewDialog, kStepAutomation, kStepOleServer, kStepDocumentReactors,
        kStepObjectManager, kStepGeomUtils, kStepCrypt, kStepGripReactor, kStepMouseHook,
        kStepActionMacros, kStepPdfClasses, kStepPdfExtension, kStepCount
    };
    void Done(StartStep step) { m_done |= (1ull << step); }
    bool IsDone(StartStep step) const { return (m_done & (1ull << step)) != 0; }
    bool Undo(StartStep step);
    // Registers a run-time class and notes it; the shutdown removes only noted classes.
    void RegisterClass(const char16_t* name);
    void UnregisterClass(const char16_t* name);
    // Tells the user that the services could not start, on the error stream too.
    void ReportStartupFailure(const OdError& error);
    void ShowStartupMessage(const QString& text);
    // Undoes every step done, in the shutdown's order (also after a failed start-up).
    void TakeDown();

    std::unique_ptr<CFxSystemServicesMembers> m_members;
    unsigned long long m_done = 0;
    QStringList m_registeredClasses;
    QString m_startupError;
    int m_exitCode = 0;
    CFxOleServer* m_oleServer = nullptr;
    QObject* m_http = nullptr;
    short m_initCount = 0;
    CFxStartupModules m_modules;
    CFxExtendedApiModule* m_extendedApi = nullptr;
    CFxMFCUIImpl* m_mfcBridge = nullptr;
    CFxLISPModule* m_lisp = nullptr;
    bool m_exiting = false;
    bool m_userFlag = false;
    bool m_userBreak = false;
    CFxCommandOutput m_commandOutput{*this};
    CFxCommandSubmission m_commandSubmission{*this};
    // Owns the find-file cache, the downloaded files and the held temporary file.
    CFxSupportFileSearch m_supportFiles{*this};
    CFxDialogFolders m_dialogFolders{*this};
    OdCodePageId m_systemCodePage = OdCharMapper::ansiCpToAcadCp(65001);
};
