#include "CFxSystemServicesImpl.h"

#include "CFxApplication.h"
#include "CFxExtendedApiModule.h"
#include "CFxMainFrame.h"
#include "CFxMainWindowImpl.h"
#include "CFxProductVersion.h"
#include "CFxCustomEventType.h"

#include "OdError.h"
#include "OdResBuf.h"
#include "OdString.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include "CFxMessageBox.h"
#include "CFxFileDialog.h"
#include "CFxSupportFileRules.h"
#include "CFxEscapePoll.h"
#include "CFxMessageBoxMapping.h"
#include "OdRxInit.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxSystemFiles.h"

#include <QDesktopServices>
#include <QInputDialog>
#include <QPointer>
#include <QUrl>

#include <QApplication>

#include <cstdarg>
#include <cstdio>

CFxSystemServicesImpl::CFxSystemServicesImpl() = default;

CFxSystemServicesImpl::~CFxSystemServicesImpl()
{
    if (GetFxSystemServices() == this)
        SetFxSystemServices(nullptr);
}

void CFxSystemServicesImpl::Initialize(CFxExtendedApiModule* extendedApi, CFxMFCUIImpl* mfcBridge,
                                       CFxLISPModule* lisp)
{
    m_extendedApi = extendedApi;
    m_mfcBridge = mfcBridge;
    m_lisp = lisp;
    if (m_initCount++ == 0)
        InitServices();
}

void CFxSystemServicesImpl::Uninitialize()
{
    if (m_initCount <= 0)
        return;
    if (--m_initCount == 0)
        UninitServices();
}

void CFxSystemServicesImpl::InitServices()
{
    SetFxSystemServices(this);
    // The command modules load through the engine's linker; while the engine is not started
    // there is nothing to load them into.
    const bool engineRunning = odIsInitialized();
    if (engineRunning) {
        m_modules.Load(CFxStartupModules::kBaseCommands);
        m_modules.Load(CFxStartupModules::kConstraints);
        m_modules.Load(CFxStartupModules::kFurtherCommands);
        m_modules.Load(CFxStartupModules::kDrawingCommands);
    }
    CFxFileDialog::Create();
    if (engineRunning && m_modules.Failed()) {
        CFxMessageBox::critical(QApplication::activeWindow(), QCoreApplication::applicationName(),
                                QCoreApplication::translate("CFxSystemServicesImpl",
                                                            "Failed to load modules. The application will close.")
                                    + QStringLiteral("\n")
                                    + QCoreApplication::translate("CFxSystemServicesImpl",
                                                                  "Please reinstall the application."));
        Exit(0);
    }
}

void CFxSystemServicesImpl::UninitServices()
{
    m_modules.UnloadAll();
    CFxFileDialog::Destroy();
    if (GetFxSystemServices() == this)
        SetFxSystemServices(nullptr);
}

bool CFxSystemServicesImpl::GetPassword(const CFxString& drawingName, bool, OdString& password)
{
    // The drawing-password dialog of the main window's panels is not built: a plain password
    // prompt stands in for it, answering the typed text in upper case like that dialog.
    QInputDialog dialog;
    dialog.setWindowTitle(QCoreApplication::translate("CFxSystemServicesImpl", "Password"));
    dialog.setLabelText(QCoreApplication::translate("CFxSystemServicesImpl", "Password for %1:")
                            .arg(drawingName.toQString()));
    dialog.setTextEchoMode(QLineEdit::Password);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    password = OdString(dialog.textValue().toUpper());
    return true;
}

void CFxSystemServicesImpl::PrintMessage(int, const CFxString& text)
{
    PrintLine(text, nullptr);
}

CFxString CFxSystemServicesImpl::FindSupportFile(const CFxString& fileName, bool reportMissing,
                                                 OdRxObject* database, int fileKind)
{
    return m_supportFiles.FindSupportFile(fileName, reportMissing, database, fileKind);
}

bool CFxSystemServicesImpl::CanCreateFile(const CFxString& path)
{
    return CFxSupportFileRules::CheckFileAccess(path) == 0;
}

void CFxSystemServicesImpl::Print(const CFxString& text, CFxDocument* document)
{
    m_commandOutput.Print(text, document);
}

void CFxSystemServicesImpl::PrintLine(const CFxString& text, CFxDocument* document)
{
    m_commandOutput.PrintLine(text, document);
}

void CFxSystemServicesImpl::WriteToCommandWindow(const CFxString& text, CFxDocument* document)
{
    m_commandOutput.Write(text, document);
}

void CFxSystemServicesImpl::WriteLineToCommandWindow(const CFxString& text, CFxDocument* document)
{
    m_commandOutput.WriteLine(text, document);
}

CFxMainFrame* CFxSystemServicesImpl::GetMainFrame()
{
    CFxApplication* app = GetFxApplication();
    return app ? app->GetMainFrame() : nullptr;
}

int CFxSystemServicesImpl::MessageBox(const CFxString& text, const CFxString& title, unsigned type)
{
    const QString caption = title.isEmpty()
        ? QCoreApplication::translate("CFxSystemServicesImpl", "Alert") : title.toQString();
    CFxDocumentManager* documents = GetDocumentManager();
    CFxDocument* active = documents ? documents->GetActiveDocument() : nullptr;
    CFxMainFrame* frame = GetMainFrame();
    QWidget* parent = active ? active->GetDocumentWindow() : (frame ? frame->GetMainWindow() : nullptr);
    const CFxMessageBoxMapping::Layout layout = CFxMessageBoxMapping::FromType(type);
    CFxMessageBox box(layout.icon, caption, text.toQString(), QMessageBox::NoButton, parent);
    box.setStandardButtons(layout.buttons);
    if (layout.defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(layout.defaultButton);
    // The drawing's cursor (a cross-hair, say) would be wrong over the box: the arrow while it
    // runs, the drawing's own cursor afterwards.
    QPointer<QWidget> view = active ? active->GetViewWidget() : nullptr;
    const QCursor saved = view ? view->cursor() : QCursor();
    if (view)
        view->setCursor(Qt::ArrowCursor);
    const int pressed = box.exec();
    documents = GetDocumentManager();
    if (view && documents && documents->GetActiveDocument())
        view->setCursor(saved);
    return CFxMessageBoxMapping::ResultOf(pressed);
}

CFxDocumentManager* CFxSystemServicesImpl::GetDocumentManager() { return nullptr; }
OdDbHostAppServices* CFxSystemServicesImpl::GetHostAppServices() { return nullptr; }
OdRxSystemServices* CFxSystemServicesImpl::GetOdSystemServices() { return nullptr; }
OdRxObject* CFxSystemServicesImpl::GetReservedObject() { return nullptr; }

OdResBufPtr CFxSystemServicesImpl::SendCommand(const CFxExpressionParserData* options, const OdResBufPtr& chain)
{
    return m_commandSubmission.Send(options, chain);
}

OdResBufPtr CFxSystemServicesImpl::SendCommandV(const CFxExpressionParserData* options, ...)
{
    va_list args;
    va_start(args, options);
    OdResBufPtr chain;
    try {
        chain = CFxCommandSubmission::BuildChain(va_arg(args, int), args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
    return SendCommand(options, chain);
}

OdResBufPtr CFxSystemServicesImpl::SendCommandString(const CFxString& text, const CFxExpressionParserData* options)
{
    return m_commandSubmission.SendString(text, options);
}

void CFxSystemServicesImpl::PostCommandV(int firstType, ...)
{
    va_list args;
    va_start(args, firstType);
    OdResBufPtr chain;
    try {
        chain = CFxCommandSubmission::BuildChain(firstType, args);
    } catch (...) {
        va_end(args);
        throw;
    }
    va_end(args);
    PostCommand(chain);
}

void CFxSystemServicesImpl::PostCommand(OdResBufPtr& chain)
{
    CFxApplication* app = GetFxApplication();
    CFxMainFrame* frame = GetMainFrame();
    CFxCommandSubmission::Post(chain, app ? &app->GetPostedCommands() : nullptr,
                               frame ? frame->GetMainWindow() : nullptr);
}

// The render library's devices, clippers and filers are made by the service start-up; until
// then asking for one is an error.
OdSmartPtr<CFxVectorizeDevice> CFxSystemServicesImpl::CreateBitmapDevice()
{
    throw OdError(eNotImplementedYet);
}
OdRxObjectPtr CFxSystemServicesImpl::GetRasterServices() { return {}; }

std::vector<CFxString>& CFxSystemServicesImpl::GetShxFontFiles(std::vector<CFxString>& result, int listKind)
{
    return m_supportFiles.GetShxFontFiles(result, listKind);
}

void CFxSystemServicesImpl::SetFindFileCacheEnabled(bool enabled) { m_supportFiles.SetFindFileCacheEnabled(enabled); }
bool CFxSystemServicesImpl::IsFindFileCacheEnabled() const { return m_supportFiles.IsFindFileCacheEnabled(); }
void CFxSystemServicesImpl::HoldTempFile(const CFxString& folder) { m_supportFiles.HoldTempFile(folder); }

CFxProfileManager* CFxSystemServicesImpl::GetProfileManager() { return nullptr; }
CFxIO* CFxSystemServicesImpl::GetIO() { return nullptr; }
CFxApplications* CFxSystemServicesImpl::GetApplications() { return nullptr; }
CFxVSTA* CFxSystemServicesImpl::GetVSTA() { return nullptr; }
IDispatch* CFxSystemServicesImpl::GetApplicationDispatch() { return nullptr; }

int CFxSystemServicesImpl::GetFileNames(int* retVal, std::vector<CFxString>& files, void* parent,
                                        int type, const CFxString& caption,
                                        const CFxString& defaultExtension, const CFxString& filter,
                                        const CFxString& text4, int* filterIndex, CFxString* extra,
                                        int flags, OdCodePageId** codePage)
{
    return CFxFileDialog::GetFileNames(retVal, files, parent, type, caption, defaultExtension, filter,
                                       text4, filterIndex, extra, flags, codePage);
}

int CFxSystemServicesImpl::GetFileName(int* retVal, CFxString* file, void* parent, int type,
                                       const CFxString& caption, const CFxString& defaultExtension,
                                       const CFxString& filter, const CFxString& text4,
                                       int* filterIndex, CFxString* extra, int flags,
                                       OdCodePageId** codePage)
{
    if (!file)
        return -5001;
    *file = CFxString();
    return CFxFileDialog::GetFileName(retVal, file, parent, type, caption, defaultExtension, filter,
                                      text4, filterIndex, extra, flags, codePage);
}

CFxUI* CFxSystemServicesImpl::GetUI() { return nullptr; }
void CFxSystemServicesImpl::OpenHelp(int)
{
    // The kernel's help command is not built: the current profile's help file opens with the
    // desktop's viewer for its kind.
    CFxProfileManager* profiles = GetProfileManager();
    CFxProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
    CFxSystemFiles* files = profile ? profile->GetSystemFiles() : nullptr;
    const QString help = files ? files->GetHelpFile().toQString() : QString();
    if (!help.isEmpty() && QFileInfo(help).isFile())
        QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(help).absoluteFilePath()));
}

void CFxSystemServicesImpl::Exit(int exitCode)
{
    m_exiting = true;
    if (QCoreApplication::instance())
        QCoreApplication::exit(exitCode);
}

bool CFxSystemServicesImpl::IsExiting() { return m_exiting; }
QObject* CFxSystemServicesImpl::GetHttp() { return nullptr; }
CFxNetworkAccessManager* CFxSystemServicesImpl::GetNetworkAccessManager() { return nullptr; }
OdSmartPtr<CFxGeometryClipper> CFxSystemServicesImpl::CreateGeometryClipper()
{
    throw OdError(eNotImplementedYet);
}

void CFxSystemServicesImpl::GetDialogFolder(int kind, CFxString& folder, const CFxFileData* fileData)
{
    m_dialogFolders.GetDialogFolder(kind, folder, fileData);
}

void CFxSystemServicesImpl::SetDialogFolder(int kind, const CFxString& chosenPath)
{
    m_dialogFolders.SetDialogFolder(kind, chosenPath);
}
CFxObjectManager* CFxSystemServicesImpl::GetObjectManager() { return nullptr; }

OdSmartPtr<CFxBagFiler> CFxSystemServicesImpl::CreateBagFiler(OdDbDatabase*, int, OdResBuf*, bool)
{
    throw OdError(eNotImplementedYet);
}

bool CFxSystemServicesImpl::UserBreak()
{
    if (m_userBreak) {
        m_userBreak = false;
        return true;
    }
    return CFxEscapePoll::Poll();
}

void CFxSystemServicesImpl::SetUserBreak(bool set) { m_userBreak = set; }
CFxInferencePointManager* CFxSystemServicesImpl::GetInferencePointManager() { return nullptr; }
OdCodePageId CFxSystemServicesImpl::GetSystemCodePage() { return m_systemCodePage; }
void CFxSystemServicesImpl::SetSystemCodePage(OdCodePageId codePage) { m_systemCodePage = codePage; }
bool CFxSystemServicesImpl::LoadOleObject(const OdDbObjectId&) { return false; }
bool CFxSystemServicesImpl::CopyToClipboard(QMimeData*, const OdDbDatabasePtr&, int, int) { return false; }
CFxGeomUtils* CFxSystemServicesImpl::GetGeomUtils() { return nullptr; }
int CFxSystemServicesImpl::GetModelerGeometryCreator() { return 0; }

CFxString CFxSystemServicesImpl::GetVersionString()
{
    const CFxString text = CFxProductVersion::DisplayText(CFxProductVersion::BuildVersion());
    std::fprintf(stderr, "version = %s\n", text.toUtf8().constData());
    return text;
}

bool CFxSystemServicesImpl::GetVersion(int* major, int* minor, int* build)
{
    return CFxProductVersion::Parse(CFxProductVersion::BuildVersion(), major, minor, build);
}

CFxString CFxSystemServicesImpl::DefaultSaveExtensionFor(int openFilterIndex, bool displayLegacyFormat,
                                                         const CFxString& legacyExtension)
{
    switch (openFilterIndex) {
    case 1: return CFxString(u".dxf");
    case 2: return CFxString(u".dwf");
    case 3: return CFxString(u".dwt");
    case 4: return CFxString(u".shp");
    case 5: return displayLegacyFormat ? legacyExtension : CFxString(u".dwg");
    default: return CFxString(u".dwg");
    }
}

CFxString CFxSystemServicesImpl::GetDefaultSaveExtension()
{
    // OPENFILTERINDEX is kept by the host services, which do not exist yet: its default 0.
    return DefaultSaveExtensionFor(0, false, CFxString());
}

void CFxSystemServicesImpl::SetUserInterfaceDisabled(bool, bool) {}
void CFxSystemServicesImpl::SetUserFlag(bool flag) { m_userFlag = flag; }
bool CFxSystemServicesImpl::GetUserFlag() { return m_userFlag; }
CFxActionMacroManager* CFxSystemServicesImpl::GetActionMacroManager() { return nullptr; }
CFxActionMacroManager* CFxSystemServicesImpl::GetMacroManager() { return nullptr; }
void CFxSystemServicesImpl::ShowPropertiesWindow(bool) {}

int CFxSystemServicesImpl::LoadExtendedApi()
{
    if (m_extendedApi)
        m_extendedApi->GetInterface();
    return 0;
}

CFxMFCUIImpl* CFxSystemServicesImpl::GetMFCBridge() { return m_mfcBridge; }
CFxLISPModule* CFxSystemServicesImpl::GetLISPModule() { return m_lisp; }
CFxApplications* CFxSystemServicesImpl::GetBuiltInApplications() { return nullptr; }
void CFxSystemServicesImpl::OnMainWindowCreated() {}
void CFxSystemServicesImpl::OnMainWindowDestroyed() {}
void CFxSystemServicesImpl::OnStartupComplete() {}
void CFxSystemServicesImpl::OnShutdownStarting() {}
