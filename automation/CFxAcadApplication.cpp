#include "CFxAcadApplication.h"
#include "CFxAutomationFactory.h"

#include "CFxAcadDocument.h"
#include "CFxAcadDocuments.h"
#include "CFxAcadMenuGroups.h"
#include "CFxAcadMenus.h"
#include "preferences/CFxAcadPreferences.h"
#include "CFxAppInfo.h"
#include "CFxAutomationValues.h"
#include "CFxApplications.h"
#include "CFxDBusServer.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxDrawingView.h"
#include "CFxMainFrame.h"
#include "CFxSystemServices.h"
#include "OdDbObjectId.h"
#include "OdRxDynamicLinker.h"
#include "OdSysVarInfo.h"

#include <QCoreApplication>
#include <QRect>
#include <QDBusObjectPath>
#include <QTimer>
#include <QWidget>

namespace {

CFxAcadApplication* g_default = nullptr;

QString tr(const char* text)
{
  return QCoreApplication::translate("CFxAcadApplication", text);
}

QWidget* mainWindow()
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
  QWidget* window = frame ? frame->GetMainWindow() : nullptr;
  if (!window)
    CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("The main window does not exist."));
  return window;
}

CFxDocumentManager* documentManager()
{
  CFxSystemServices* services = GetFxSystemServices();
  return services ? services->GetDocumentManager() : nullptr;
}

} // namespace

QVariant CFxAcadApplication::PathOf(const CFxAutomationObject* object)
{
  return QVariant::fromValue(QDBusObjectPath(object ? object->Path() : QStringLiteral("/")));
}

CFxAcadApplication* CFxAcadApplication::GetAcadApplicationObject()
{
  return g_default;
}

CFxAcadApplication::CFxAcadApplication(CFxDBusServer* server, bool isDefault)
    : CFxAutomationObject(server, QString::fromLatin1(kInterface), QStringLiteral("Application"))
    , m_isDefault(isDefault)
    , m_events(*this)
{
  if (isDefault) {
    SetFixedPath(QString::fromLatin1(kDefaultPath));
    g_default = this;
  }
  m_documents = std::make_unique<CFxAcadDocuments>(server, this);
  if (GetFxSystemServices())
    m_events.Attach();
  Define();
}

CFxAcadApplication::~CFxAcadApplication()
{
  m_events.Detach();
  // The collections take their wrappers down with them; only this object's own fields are
  // cleared.
  m_menuBar.reset();
  m_menuGroups.reset();
  m_documents.reset();
  if (g_default == this)
    g_default = nullptr;
}

CFxDocument* CFxAcadApplication::ActiveDocument() const
{
  CFxDocumentManager* manager = documentManager();
  return manager ? manager->GetActiveDocument() : nullptr;
}

QVariant CFxAcadApplication::ActiveDocumentText(const char* property) const
{
  // Without a drawing the names are empty (a text, never an unwritten one).
  CFxAcadDocument* document = m_documents->WrapperOf(ActiveDocument());
  if (!document)
    return QString();
  return document->FileNameProperty(property);
}

void CFxAcadApplication::Define()
{
  Property("Visible", [] { return QVariant(mainWindow()->isVisible()); },
           [](const QVariant& v) { mainWindow()->setVisible(v.toBool()); });
  Property("Name", [this] { return ActiveDocumentText("Name"); });
  Property("FullName", [this] { return ActiveDocumentText("FullName"); });
  Property("Path", [this] { return ActiveDocumentText("Path"); });
  Property("Caption", [] { return QVariant(mainWindow()->windowTitle().left(1022)); });
  Property("Application", [] { return PathOf(g_default); });
  Property(
      "ActiveDocument", [this] { return PathOf(m_documents->WrapperOf(ActiveDocument())); },
      [this](const QVariant& v) {
        CFxDocument* document = m_documents->DocumentOf(v.toString());
        if (!document)
          CFxAutomationError::Throw(CFxAutomationError::kFailed,
                                    tr("%1 is not a document of this application.").arg(v.toString()));
        documentManager()->SetActiveDocument(document);
      });
  auto geometry = [this](const char* name, int field, int (QRect::*read)() const) {
    Property(
        name, [read] { return QVariant((mainWindow()->frameGeometry().*read)()); },
        [field](const QVariant& v) { CFxAutomationValues::SetFrameGeometry(mainWindow(), field, v.toLongLong()); });
  };
  geometry("WindowLeft", 0, &QRect::left);
  geometry("WindowTop", 1, &QRect::top);
  geometry("Width", 2, &QRect::width);
  geometry("Height", 3, &QRect::height);
  // The user's default locale: the program has no other locale number.
  Property("LocaleId", [] { return QVariant(0x400); });
  Property("Version", [] {
    OdSysVarInfoPtr info = odSysVarInfo(OdString(u"ACADVER"));
    if (info.isNull())
      CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("The variable ACADVER is not registered."));
    OdResBufPtr value = info->getValue(nullptr);
    return QVariant(value.isNull() ? QString() : value->getString().qstr());
  });
  Property("Documents", [this] { return PathOf(m_documents.get()); });
  Property(
      "WindowState", [] { return QVariant(CFxAutomationValues::WindowState(mainWindow())); },
      [](const QVariant& v) { CFxAutomationValues::ShowWindow(mainWindow(), v.toInt()); });
  Property("HWND", [] { return QVariant(int(qint32(mainWindow()->winId()))); });

  On("Quit", [](CFxAutomationCall&) {
    QWidget* w = mainWindow();
    // After the answer has gone: closing ends the event loop.
    QTimer::singleShot(0, w, [w] { w->close(); });
  });
  On("ListArx", [](CFxAutomationCall& call) {
    // The loader's list of loaded modules: the file of each, as LoadArx and UnloadArx take it.
    QStringList names;
    if (CFxApplications* apps = GetFxSystemServices() ? GetFxSystemServices()->GetApplications() : nullptr) {
      std::vector<CFxAppInfo*> modules;
      apps->GetModuleApplications(modules);
      for (const CFxAppInfo* app : modules)
        names << app->GetFile().toQString();
    }
    call.out << names;
  });
  On("ListDrx", [](CFxAutomationCall& call) {
    // The engine's loaded modules whose file has the extension ".tx", in the linker's order.
    QStringList names;
    if (OdRxDynamicLinker* linker = odrxDynamicLinker()) {
      const OdStringArray loaded = linker->loadedModuleNames();
      for (unsigned i = 0; i < loaded.size(); ++i) {
        if (loaded[i].qstr().endsWith(QLatin1String(".tx"), Qt::CaseInsensitive))
          names << loaded[i].qstr();
      }
    }
    call.out << names;
  });
  On("LoadArx", [this](CFxAutomationCall& call) {
    CFxApplications* apps = GetFxSystemServices() ? GetFxSystemServices()->GetApplications() : nullptr;
    // A record is made even for a file that is not there: only one that loaded is a success.
    const CFxAppInfo* record = apps ? apps->LoadApplication(ActiveDocument(), CFxString(call.in.value(0).toString())) : nullptr;
    if (!record || record->GetState() != CFxAppInfo::kLoaded)
      CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("%1 could not be loaded.").arg(call.in.value(0).toString()));
  });
  On("UnloadArx", [this](CFxAutomationCall& call) {
    CFxApplications* apps = GetFxSystemServices() ? GetFxSystemServices()->GetApplications() : nullptr;
    const QString name = call.in.value(0).toString();
    // Only a file that is loaded can be unloaded (a record of one that never loaded says so).
    const CFxAppInfo* record = apps ? apps->FindApplication(CFxString(name)) : nullptr;
    if (!record || record->GetState() != CFxAppInfo::kLoaded || !apps->UnloadApplication(ActiveDocument(), CFxString(name)))
      CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("%1 is not loaded.").arg(name));
  });
  On("Update", [](CFxAutomationCall&) {
    CFxDocumentManager* manager = documentManager();
    for (unsigned short i = 0; manager && i < manager->GetDocumentCount(); ++i) {
      if (CFxDocument* d = manager->GetDocument(i))
        if (CFxDrawingView* view = d->GetDrawingView())
          view->Regenerate();
    }
  });

  const QString notOffered = tr("This member is not offered by Vexil.");
  for (const char* name : { "Zoom", "LoadDVB", "UnloadDVB", "Eval", "RunMacro", "GetAcadState", "Get.VBE" })
    Unsupported(name, notOffered);
  // The program's own creatable classes by their ProgIDs; no other program's objects are made.
  On("GetInterfaceObject", [this](CFxAutomationCall& call) {
    const QString progId = call.in.value(0).toString();
    const QString className = CFxAutomationFactory::ClassOfProgID(progId);
    if (className.isEmpty())
      CFxAutomationError::Throw(CFxAutomationError::kFailed,
                                tr("No class is registered as %1: only Vexil's own classes (TMAK_AC_X.AcadApplication, "
                                   "AcadSecurityParams and AcadLayerStateManager) are made on the bus.")
                                    .arg(progId));
    call.out << CFxAutomationFactory::Create(Server(), className, call.sender);
  });
  Property("Preferences", [this] {
    if (!m_preferences)
      m_preferences = std::make_unique<CFxAcadPreferences>(Server());
    return PathOf(m_preferences.get());
  });
  // Made on first request, kept while this object lives.
  Property("MenuGroups", [this] {
    if (!m_menuGroups)
      m_menuGroups = std::make_unique<CFxAcadMenuGroups>(Server(), this);
    return PathOf(m_menuGroups.get());
  });
  Property("MenuBar", [this] {
    if (!m_menuBar)
      m_menuBar = std::make_unique<CFxAcadMenuBar>(Server());
    return PathOf(m_menuBar.get());
  });
  // Whether the viewport (its handle) is the current one of the active drawing's current space.
  On("StatusId", [this](CFxAutomationCall& call) {
    CFxAcadDocument* document = m_documents->WrapperOf(ActiveDocument());
    CFxDatabase* db = ActiveDocument() ? ActiveDocument()->GetFxDatabase() : nullptr;
    if (!document || !db)
      CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("There is no active drawing of this application."));
    const OdDbObjectId viewport = CFxAcadDocument::IdOfHandle(db, call.in.value(0), "StatusId");
    call.out << (viewport == CFxAcadDocument::ActiveViewportId(db));
  });
  DefineZooms();
}
