#include "CFxAcadApplication.h"
#include "CFxAutomationFactory.h"
#include "CFxCommandContext.h"
#include "CFxCommandFiber.h"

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
#include "CFxUserIO.h"
#include "OdDbObjectId.h"
#include "OdRxDynamicLinker.h"
#include "OdSysVarInfo.h"

#include <QCoreApplication>
#include <QLocale>
#include <QRect>
#include <QDBusObjectPath>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <unicode/uloc.h>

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

// How long Quit lets cancelled commands unwind at most, and how often it looks.
constexpr int kUnwindMs = 10000;
constexpr int kPollMs = 20;
// Looks between the cancels Quit sends to commands that clients started and that go on.
constexpr int kRecancelLooks = 10;

// Runs then once the condition holds, or when the deadline is past; looks again every kPollMs
// meanwhile.
void afterCondition(QDeadlineTimer deadline, std::function<bool()> condition, std::function<void()> then)
{
  if (!condition() && !deadline.hasExpired()) {
    QTimer::singleShot(kPollMs, QCoreApplication::instance(),
                       [deadline, condition = std::move(condition), then = std::move(then)]() mutable {
                         afterCondition(deadline, std::move(condition), std::move(then));
                       });
    return;
  }
  then();
}

CFxDocument* activeDocument()
{
  CFxDocumentManager* manager = documentManager();
  return manager ? manager->GetActiveDocument() : nullptr;
}

// Whether a prompt asked outside any command (a client's pick) waits in the document.
bool waitsOutsideCommands(CFxDocument* document)
{
  const CFxUserIO* io = document ? document->GetFxUserIO() : nullptr;
  return io && io->IsPending();
}

// Whether the document waits for nothing: no command runs and no prompt waits.
bool idle(CFxDocument* document)
{
  CFxCommandContext* context = document ? CFxCommandContext::Of(document) : nullptr;
  return !context || (context->IsAtCommandLevel() && !waitsOutsideCommands(document));
}

// Command input as the window sends it: two cancels, then the commands given, then the end.
OdResBufPtr chainOf(std::initializer_list<const char16_t*> commands)
{
  OdResBufPtr first = OdResBuf::newRb(-5002);
  OdResBufPtr last = OdResBuf::newRb(-5002);
  first->setNext(last.get());
  for (const char16_t* command : commands) {
    OdResBufPtr item = OdResBuf::newRb(OdResBuf::kRtString, OdString(command));
    last->setNext(item.get());
    last = item;
  }
  OdResBufPtr end = OdResBuf::newRb(OdResBuf::kRtNone);
  last->setNext(end.get());
  return first;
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
  return activeDocument();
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
  Property("Caption", [] { return QVariant(CFxAutomationValues::ShownTitle(mainWindow()).left(1022)); });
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
  // The Windows locale number of the user's locale (ICU knows the numbers); the user's default
  // (0x400) for a locale that has none, such as "C".
  Property("LocaleId", [] {
    const uint32_t id = uloc_getLCID(QLocale::system().name().toLatin1().constData());
    return QVariant(id ? int(id) : 0x400);
  });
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

  // Closes the program as the user's close does, once the commands that clients started and
  // left waiting have been cancelled (each of their calls told that the program is ending): the
  // user's command and a prompt that waits outside any command are cancelled, and QUIT offers
  // every drawing with unsaved changes for saving. The call is answered once QUIT has run,
  // whether the user let the program end or kept it running, and at the latest as the program
  // ends.
  On("Quit", [](CFxAutomationCall& call) {
    auto answer = std::make_shared<CFxAutomationCall::Answer>(call.Later ? call.Later() : CFxAutomationCall::Answer());
    auto ending = std::make_shared<QMetaObject::Connection>();
    auto handled = [answer, ending] {
      QObject::disconnect(*ending);
      if (!*answer)
        return;
      const CFxAutomationCall::Answer give = std::move(*answer);
      *answer = {};
      give({}, QString(), QString());
    };
    *ending = QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, handled);
    QPointer<QWidget> window(mainWindow());
    CFxAcadDocument::EndSentCommands();
    // After the call has returned: the cancelled commands unwind first.
    const QDeadlineTimer unwound(kUnwindMs);
    auto quit = [window, handled] {
      CFxDocument* active = activeDocument();
      const CFxCommandFiber::Sender& send = CFxCommandFiber::GetSender();
      if (!active || !send) {
        handled();
        if (window)
          window->close();
        return;
      }
      // Nothing waits in the active drawing now: QUIT runs right on the run's fiber, which
      // ends when QUIT has ended, the program then ending or going on.
      CFxCommandFiber::Detach([send, active] { return send(active, CFxSystemServices::CFxExpressionParserData(), chainOf({ u"_QUIT" })); },
                              [handled](const OdResBufPtr&) { handled(); });
    };
    QTimer::singleShot(0, QCoreApplication::instance(), [unwound, quit] {
      // A client's input may hold more commands after the one cancelled: they are cancelled too
      // as they start.
      auto unwinding = [looks = 0]() mutable {
        if (!CFxAcadDocument::SentCommandsRunning())
          return true;
        if (++looks % kRecancelLooks == 0)
          CFxAcadDocument::EndSentCommands();
        return false;
      };
      // Then what the user was doing in the active drawing is cancelled as the window's close
      // does, and so is a prompt that waits outside any command (a client's pick), so that
      // neither takes QUIT's input nor keeps its question waiting.
      auto settling = [looks = 0]() mutable {
        CFxDocument* active = activeDocument();
        if (idle(active))
          return true;
        if (looks++ % kRecancelLooks == 0)
          if (const CFxCommandFiber::Sender& send = CFxCommandFiber::GetSender())
            send(active, CFxSystemServices::CFxExpressionParserData(),
                 waitsOutsideCommands(active) ? OdResBuf::newRb(-5002) : chainOf({}));
        return false;
      };
      afterCondition(unwound, unwinding,
                     [unwound, settling, quit] { afterCondition(unwound, settling, quit); });
    });
  });
  On("ListArx", [](CFxAutomationCall& call) {
    // One text per application the loader lists, at its own place: the file of a loaded module,
    // as LoadArx and UnloadArx take it, and an empty text for every other record.
    QStringList names;
    if (CFxApplications* apps = GetFxSystemServices() ? GetFxSystemServices()->GetApplications() : nullptr) {
      std::vector<CFxAppInfo*> modules;
      apps->GetModuleApplications(modules);
      for (int i = 0, count = apps->GetCount(); i < count; ++i) {
        CFxAppInfo* app = apps->GetAt(i);
        const bool module = std::find(modules.begin(), modules.end(), app) != modules.end();
        names << (module ? app->GetFile().toQString() : QString());
      }
    }
    call.out << names;
  });
  On("ListDrx", [](CFxAutomationCall& call) {
    // The file of every module the engine's linker has loaded, in its order: the program's own
    // command modules and the extension modules loaded since.
    QStringList names;
    if (OdRxDynamicLinker* linker = odrxDynamicLinker()) {
      const OdStringArray requested = linker->loadedModuleNames();
      for (OdUInt32 i = 0, count = linker->getModuleCount(); i < count; ++i) {
        const OdRxModulePtr module = linker->getModule(i);
        const QString file = module.isNull() ? QString() : module->modulePath().qstr();
        names << (file.isEmpty() && i < requested.size() ? requested[i].qstr() : file);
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
