/*
 * Exposes one open drawing as an object on the bus. Define registers closures for named members,
 * and those that need the drawing take it through Attached or Database, which throw Failed once it
 * is gone. Members of the database are passed to the engine library's object through
 * m_drawingObjects, and drawing objects travel as paths that are turned back into ids or handle
 * texts. SetDocument gives the object its drawing or takes it away, and passes the change on to
 * the events and to the helpers made so far. Running SendCommand calls are kept in a list outside
 * the object, so they can be answered or cancelled whatever becomes of it.
 */
#include "CFxAcadDocument.h"
#include "CFxCommandFiber.h"

#include "CFxAcadApplication.h"
#include "CFxAcadDocuments.h"
#include "CFxAcadPlot.h"
#include "CFxAcadSelectionSets.h"
#include "CFxAcadUtility.h"
#include "CFxAcadDrawingObjects.h"
#include "CFxAutomationHooks.h"
#include "CFxAutomationModule.h"
#include "CFxAutomationValues.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxDrawingView.h"
#include "CFxFileData.h"
#include "CFxSystemServices.h"
#include "OdDbHandle.h"
#include "OdDbObjectId.h"
#include "OdSysVarInfo.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include <algorithm>
#include <list>

namespace {

// Uses the same context that kNoLibrary is marked with, so the free functions here find their
// texts in one place of the translation catalogue.
QString tr(const char* text)
{
  return QCoreApplication::translate("CFxAcadDocument", text);
}

// Command text longer than this is refused rather than cut.
constexpr qsizetype kMaxCommandText = 256 * 1024;

// A SendCommand whose commands have not ended: its call's answer and whether the program's end
// cancelled them.
struct SentCommand
{
  // Not owned. EndSentCommands compares it by address to find commands that share a document.
  CFxDocument* document = nullptr;
  // Empty when the call offered no Later; the command's end then only takes the entry out of the
  // list.
  CFxAutomationCall::Answer answer;
  // Read when the command ends: true turns the answer into Failed, false leaves it without an
  // error.
  bool ending = false;
};

// One list for the whole program, made on first use. Entries are shared because the closure that
// runs at a command's end holds its own reference, which keeps the entry alive after it has left
// the list.
std::list<std::shared_ptr<SentCommand>>& sentCommands()
{
  static std::list<std::shared_ptr<SentCommand>> sent;
  return sent;
}

} // namespace

// Flags every pending entry but sends one cancel per document: entries for documents A, A and B
// lead to two cancels. Nothing is waited for here. An entry leaves the list only when its
// command's end closure runs, so SentCommandsRunning can still be true on return.
void CFxAcadDocument::EndSentCommands()
{
  // Copied: a cancel can end a command (and so take its entry out) right away.
  const std::list<std::shared_ptr<SentCommand>> sent = sentCommands();
  std::vector<CFxDocument*> cancelled;
  for (const std::shared_ptr<SentCommand>& command : sent) {
    // Set ahead of the send below, because the command may end inside that send and its answer is
    // chosen from this flag.
    command->ending = true;
    if (std::find(cancelled.begin(), cancelled.end(), command->document) != cancelled.end())
      continue;
    cancelled.push_back(command->document);
    // Answers the prompt the command waits at with a cancel, as Esc does.
    if (const CFxCommandFiber::Sender& send = CFxCommandFiber::GetSender())
      send(command->document, CFxSystemServices::CFxExpressionParserData(), OdResBuf::newRb(-5002));
  }
}

// An entry is listed before its command starts and removed when it ends, so an empty list means
// nothing is left to wait for.
bool CFxAcadDocument::SentCommandsRunning()
{
  return !sentCommands().empty();
}

QString CFxAcadDocument::HandleText(const OdDbObjectId& id)
{
  return id.isNull() ? QString() : id.getHandle().ascii().qstr();
}

namespace {

// Only marked for extraction here. It is translated where it is thrown, so the language in force
// at that moment applies.
const char* kNoLibrary = QT_TRANSLATE_NOOP("CFxAcadDocument",
                                           "The engine's drawing-object automation library has no object for this "
                                           "drawing; the drawing's objects cannot be handed out.");

// The object a path stands for, of this drawing; null when the value is no path.
OdOxObjectPtr objectOfPath(CFxDatabase* db, const QVariant& value, const char* member)
{
  // Two forms count as a path: a bus object path, and a text that begins with a slash. A text such
  // as "2F" gives null, which lets IdOfHandle go on to read it as a handle.
  QString path;
  if (value.metaType() == QMetaType::fromType<QDBusObjectPath>())
    path = value.value<QDBusObjectPath>().path();
  else if (value.metaType() == QMetaType::fromType<QString>() && value.toString().startsWith(QLatin1Char('/')))
    path = value.toString();
  else
    return nullptr;
  // ObjectAt reports the path "/" through this flag, which has to be tested before the object is
  // dereferenced below.
  bool none = false;
  OdOxObjectPtr object = CFxAcadDrawingObjects::ObjectAt(CFxAutomationModule::Server(), path, QString::fromLatin1(member), &none);
  if (none)
    CFxAutomationError::Throw(CFxAutomationError::kInvalidArgs, tr("%1 takes an object, not \"/\".").arg(QString::fromLatin1(member)));
  // Handles are unique only within one drawing. Without this test, the handle of an object from
  // another drawing could match an unrelated object of this one.
  if (object->database() != db)
    CFxAutomationError::Throw(CFxAutomationError::kInvalidArgs,
                              tr("%1: the object at %2 is an object of another drawing.").arg(QString::fromLatin1(member), path));
  return object;
}

} // namespace

// A single path becomes one handle text and an array of paths becomes a list in the same order,
// duplicates kept. One path that is refused throws out of the whole conversion, so a partly
// converted list is never returned.
QVariant CFxAcadDocument::PathsAsHandles(CFxDatabase* db, const QVariant& value, const char* member)
{
  if (OdOxObjectPtr object = objectOfPath(db, value, member))
    return HandleText(object->id());
  if (value.metaType() == QMetaType::fromType<QDBusArgument>()) {
    const QDBusArgument arg = value.value<QDBusArgument>();
    // The signature of an array of object paths. It is checked before anything is extracted, so an
    // argument of another type is returned unread.
    if (arg.currentSignature() == QLatin1String("ao")) {
      QList<QDBusObjectPath> paths;
      arg >> paths;
      QStringList handles;
      // Each element is an object path by type, so the null that objectOfPath gives for values
      // that are no path cannot occur here.
      for (const QDBusObjectPath& path : paths)
        handles << HandleText(objectOfPath(db, QVariant::fromValue(path), member)->id());
      return handles;
    }
  }
  return value;
}

// Tries the value as an object path first and as hexadecimal text second. The id returned is never
// null or erased, so callers can use it without a test of their own.
OdDbObjectId CFxAcadDocument::IdOfHandle(CFxDatabase* db, const QVariant& handle, const char* member)
{
  if (OdOxObjectPtr object = objectOfPath(db, handle, member))
    return object->id();
  const QString text = handle.toString().trimmed();
  bool ok = false;
  // The number is dropped; this only checks that the text is hexadecimal and fits 64 bits. "1F"
  // passes and the handle is then built from the text, while "XYZ" leaves ok false and ends as a
  // null id.
  text.toULongLong(&ok, 16);
  const OdDbObjectId id = ok ? db->getOdDbObjectId(OdDbHandle(OdString(text))) : OdDbObjectId();
  // An erased object can still be found by its handle, so a null test alone would let a deleted
  // layer or style through.
  if (id.isNull() || id.isErased())
    CFxAutomationError::Throw(CFxAutomationError::kInvalidArgs, tr("%1 is not the handle of an object of this drawing (%2).")
                                                                    .arg(text, QString::fromLatin1(member)));
  return id;
}

// The object starts without a drawing. The events get a function instead of a pointer, because
// m_document changes with each SetDocument. The Define calls only register closures, so they need
// no drawing yet.
CFxAcadDocument::CFxAcadDocument(CFxDBusServer* server, CFxAcadDocuments* collection)
    : CFxAutomationObject(server, QString::fromLatin1(kInterface), QStringLiteral("Document"))
    , m_collection(collection)
    , m_events(*this, [this] { return m_document; })
    , m_drawingObjects(std::make_unique<CFxAcadDrawingObjects>(server, this))
{
  Define();
  DefineVariables();
  DefineFiles();
  DefineExchange();
  DefineDrawing();
}

// Detaches while the members still exist. This ends the events and takes this object out of the
// link manager, which would otherwise go on naming a destroyed object.
CFxAcadDocument::~CFxAcadDocument()
{
  SetDocument(nullptr);
}

// Changes the link manager on each successful call in spite of being const; ObjectPath calls it
// for that effect alone. It returns null instead of throwing, so the caller chooses the error.
OdOxObjectPtr CFxAcadDocument::GetEngineDatabase() const
{
  CFxDatabase* db = m_document ? m_document->GetFxDatabase() : nullptr;
  OdOxDatabaseObject* object = OdOxDatabaseObjectOf(db);
  if (!object)
    return nullptr;
  // The library's objects find their document through the link manager; the last call counts.
  OdOxGetOleLinkManager()->setDocument(db, const_cast<CFxAcadDocument*>(this));
  return object->shared_from_this();
}

CFxAcadDocument* CFxAcadDocument::WrapperOf(CFxDocument* document)
{
  CFxDatabase* db = document ? document->GetFxDatabase() : nullptr;
  // The cast relies on links being set with CFxAcadDocument objects, as GetEngineDatabase does.
  // Comparing the documents then passes over a link whose object now serves another drawing.
  if (auto* linked = static_cast<CFxAcadDocument*>(db ? OdOxGetOleLinkManager()->getDocument(db) : nullptr))
    if (linked->Document() == document)
      return linked;
  // Reached when no fitting link exists, for example before GetEngineDatabase was first called for
  // the drawing. A missing application or collection gives null.
  CFxAcadApplication* application = CFxAcadApplication::GetAcadApplicationObject();
  CFxAcadDocuments* documents = application ? application->Documents() : nullptr;
  return documents ? documents->WrapperOf(document) : nullptr;
}

QVariant CFxAcadDocument::ObjectPath(const OdDbObjectId& id) const
{
  if (id.isNull())
    return QVariant::fromValue(QDBusObjectPath(QStringLiteral("/")));
  // Called for its side effect: the link to this document must be in place before the library is
  // asked for the object. The result is not needed.
  GetEngineDatabase();
  OdOxObjectPtr object = OdOxGetIUnknownOfObject(id, CFxAcadApplication::GetAcadApplicationObject());
  if (!object)
    CFxAutomationError::Throw(CFxAutomationError::kFailed, QCoreApplication::translate("CFxAcadDocument", kNoLibrary));
  return QVariant::fromValue(QDBusObjectPath(m_drawingObjects->PathOf(object)));
}

// The old drawing's paths and link are dropped first, while m_document still names it. Passing the
// same document again keeps the paths, but still attaches the events and hands the document to the
// helpers.
void CFxAcadDocument::SetDocument(CFxDocument* document)
{
  // The paths of the drawing's objects go with the drawing.
  if (document != m_document && m_drawingObjects) {
    m_drawingObjects->Clear();
    CFxDatabase* db = m_document ? m_document->GetFxDatabase() : nullptr;
    // Removes only a link to this object; one that another document object has since set for the
    // same database stays.
    if (db && OdOxGetOleLinkManager()->getDocument(db) == this)
      OdOxGetOleLinkManager()->setDocument(db, nullptr);
  }
  if (document)
    m_events.Attach();
  else
    m_events.Detach();
  m_document = document;
  // Helpers exist only once a client has asked for them. Those made later are given m_document
  // when they are created, so both ways they follow the same drawing.
  if (m_plot)
    m_plot->SetDocument(document);
  if (m_utility)
    m_utility->SetDocument(document);
  if (m_selectionSets)
    m_selectionSets->SetDocument(document);
  for (auto& pickfirst : m_pickfirstSets)
    pickfirst->SetDocument(document);
}

// The new collection is given the drawing at once, because SetDocument reaches only a collection
// that already exists.
CFxAcadSelectionSets* CFxAcadDocument::SelectionSets()
{
  if (!m_selectionSets) {
    m_selectionSets = std::make_unique<CFxAcadSelectionSets>(Server());
    m_selectionSets->SetDocument(m_document);
  }
  return m_selectionSets.get();
}

// The object can be without a drawing, so members call this at the time of use instead of keeping
// the pointer. It throws and never returns null.
CFxDocument* CFxAcadDocument::Attached() const
{
  if (!m_document)
    CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("The drawing of this document object is closed."));
  return m_document;
}

// Tells a closed drawing from a document without a database by two different messages. Callers may
// use the result without a null test.
CFxDatabase* CFxAcadDocument::Database() const
{
  CFxDatabase* db = Attached()->GetFxDatabase();
  if (!db)
    CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("The document has no drawing."));
  return db;
}

// For a stored path /work/plan.dwg, "FullName" gives the path as stored, "Name" gives plan.dwg,
// and any other property text gives the folder /work. A drawing without file data or a stored path
// gives an empty text in each case.
QVariant CFxAcadDocument::FileNameProperty(const char* property) const
{
  CFxFileData* data = Database()->GetFileData();
  const QString stored = data ? data->GetPath().toQString() : QString();
  const QByteArray which(property);
  if (which == "FullName")
    return stored;
  if (stored.isEmpty())
    return QString();
  const QFileInfo info(stored);
  if (which == "Name")
    return info.fileName();
  // The folder the drawing is in, absolute, without the file's name.
  return QDir::toNativeSeparators(info.absolutePath());
}

// Gives 0 without a drawing or window instead of throwing. winId makes Qt create the native window
// if the widget has none yet, so asking is not free of effects.
qint32 CFxAcadDocument::GetDocumentWindowHandle() const
{
  QWidget* window = m_document ? m_document->GetDocumentWindow() : nullptr;
  return window ? qint32(window->winId()) : 0;
}

// Runs once, from the constructor. The closures look up the drawing when they are called, so what
// is registered here stays valid when the drawing changes.
void CFxAcadDocument::Define()
{
  // Members of the database, handed on to the library's database object.
  for (const char* name : { "Get.ModelSpace", "Get.PaperSpace", "Get.Blocks", "CopyObjects", "Get.Groups",
                            "Get.DimStyles", "Get.Layers", "Get.Linetypes", "Get.Dictionaries",
                            "Get.RegisteredApplications", "Get.TextStyles", "Get.UserCoordinateSystems", "Get.Views",
                            "Get.Viewports", "Get.ElevationModelSpace", "Set.ElevationModelSpace",
                            "Get.ElevationPaperSpace", "Set.ElevationPaperSpace", "Get.Limits", "Set.Limits",
                            "HandleToObject", "ObjectIdToObject", "Get.Layouts", "Get.PlotConfigurations",
                            "Get.Preferences", "Get.FileDependencies", "Get.SummaryInfo", "Get.SectionManager",
                            "Get.Materials" }) {
    On(name, [this, handler = QString::fromLatin1(name)](CFxAutomationCall& call) {
      // Comes first so that a closed drawing is reported as closed; GetEngineDatabase would only
      // give null, and the client would read that the library has no object.
      Attached();
      const OdOxObjectPtr database = GetEngineDatabase();
      if (!database)
        CFxAutomationError::Throw(CFxAutomationError::kFailed, QCoreApplication::translate("CFxAcadDocument", kNoLibrary));
      m_drawingObjects->Call(database, { QString::fromLatin1(kInterface) }, handler, call);
    });
  }
  // The plot object, made when first asked for; it follows this object's drawing.
  Property("Plot", [this] {
    // Works without a drawing too: the plot object then starts with null and gets its document
    // from a later SetDocument.
    if (!m_plot) {
      m_plot = std::make_unique<CFxAcadPlot>(Server());
      m_plot->SetDocument(m_document);
    }
    return CFxAcadApplication::PathOf(m_plot.get());
  });
  // The utility object, the same one each time.
  Property("Utility", [this] {
    if (!m_utility) {
      m_utility = std::make_unique<CFxAcadUtility>(Server());
      m_utility->SetDocument(m_document);
    }
    return CFxAcadApplication::PathOf(m_utility.get());
  });
  // The drawing's named selection sets, one collection.
  Property("SelectionSets", [this] { return CFxAcadApplication::PathOf(SelectionSets()); });
  // The pickfirst set's wrapper, when the collection made one (it makes none for it).
  Property("ActiveSelectionSet", [this] {
    CFxDocument* document = Attached();
    CFxAcadSelectionSet* wrapper = SelectionSets()->FindWrapper(document->GetMainSelectionSet());
    if (!wrapper)
      CFxAutomationError::Throw(CFxAutomationError::kFailed,
                                tr("The drawing's selected entities are no set of its SelectionSets; use "
                                   "PickfirstSelectionSet."));
    return CFxAcadApplication::PathOf(wrapper);
  });
  // A new object over the pickfirst set at each call; the oldest go when many were handed out.
  Property("PickfirstSelectionSet", [this] {
    CFxDocument* document = Attached();
    CFxSelectionSet* pickfirst = document->GetMainSelectionSet();
    if (!pickfirst)
      CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("The drawing has no selected entities to hand out."));
    // Makes room before adding, so at most 64 are alive. The 65th request destroys the oldest
    // object, and a client must not count on keeping that one.
    if (m_pickfirstSets.size() >= kMaxPickfirstSets)
      m_pickfirstSets.pop_front();
    m_pickfirstSets.push_back(std::make_unique<CFxAcadSelectionSet>(Server(), document, pickfirst, CFxString(), false));
    return CFxAcadApplication::PathOf(m_pickfirstSets.back().get());
  });

  // The drawing's current objects: objects out; objects or handle texts in, each setting one
  // undo step.
  auto handleProperty = [this](const char* name, std::function<OdDbObjectId(CFxDatabase*)> get,
                               std::function<void(CFxDatabase*, const OdDbObjectId&)> set) {
    // get and set are captured by copy, since the parameters are gone when Define returns. name
    // may stay a pointer because the calls below pass string literals.
    Property(
        name, [this, get] { return ObjectPath(get(Database())); },
        [this, set, name](const QVariant& v) {
          CFxDatabase* db = Database();
          // Resolved before the undo group is begun, so a value that is refused throws without
          // leaving an undo step behind.
          const OdDbObjectId id = IdOfHandle(db, v, name);
          db->BeginUndoGroup(CFxString(QString::fromLatin1(name)));
          set(db, id);
        });
  };
  handleProperty("ActiveLayer", [](CFxDatabase* db) { return db->getCLAYER(); },
                 [](CFxDatabase* db, const OdDbObjectId& id) { db->setCLAYER(id); });
  handleProperty("ActiveLinetype", [](CFxDatabase* db) { return db->getCELTYPE(); },
                 [](CFxDatabase* db, const OdDbObjectId& id) { db->setCELTYPE(id); });
  handleProperty("ActiveDimStyle", [](CFxDatabase* db) { return db->getDIMSTYLE(); },
                 [](CFxDatabase* db, const OdDbObjectId& id) { db->setDIMSTYLE(id); });
  handleProperty(
      "ActiveTextStyle",
      [](CFxDatabase* db) {
        // This getter can change the drawing: with no current text style it first makes the
        // standard one current, so the client gets a style and not the path "/".
        if (db->getTEXTSTYLE().isNull())
          db->setTEXTSTYLE(db->getTextStyleStandardId());
        return db->getTEXTSTYLE();
      },
      [](CFxDatabase* db, const OdDbObjectId& id) { db->setTEXTSTYLE(id); });
  handleProperty("ActiveLayout", [](CFxDatabase* db) { return db->currentLayoutId(); },
                 [](CFxDatabase* db, const OdDbObjectId& id) { db->setCurrentLayout(id); });

  Property(
      "ActiveSpace", [this] { return QVariant(Database()->getTILEMODE() ? 1 : 0); },
      [this](const QVariant& v) {
        // Compared as a number, so 2 is refused; a plain conversion to a boolean would have taken
        // it for model space.
        const int space = v.toInt();
        if (space != 0 && space != 1)
          CFxAutomationError::Throw(CFxAutomationError::kInvalidArgs,
                                    tr("%1 is not a space (0 paper space, 1 model space).").arg(space));
        Database()->setTILEMODE(space == 1);
      });
  Property("FullName", [this] { return FileNameProperty("FullName"); });
  Property("Name", [this] { return FileNameProperty("Name"); });
  Property("Path", [this] { return FileNameProperty("Path"); });
  Property("ReadOnly", [this] {
    CFxFileData* data = Database()->GetFileData();
    return QVariant(data && data->IsReadOnly());
  });
  // DBMOD is zero while the drawing has no unsaved changes.
  Property("Saved", [this] { return QVariant(Database()->GetDBMOD() == 0); });
  // The endpoint snap (OSMODE bit 1); the other running snap modes are kept.
  Property(
      "ObjectSnapMode",
      [this] {
        // Called for its error: a closed drawing is reported before the variable is looked up.
        Attached();
        OdSysVarInfoPtr info = odSysVarInfo(OdString(u"OSMODE"));
        if (info.isNull())
          CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("The variable OSMODE is not registered."));
        return QVariant((info->getValue(Database())->getInt32() & 1) != 0);
      },
      [this](const QVariant& v) {
        CFxDatabase* db = Database();
        OdSysVarInfoPtr info = odSysVarInfo(OdString(u"OSMODE"));
        if (info.isNull())
          CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("The variable OSMODE is not registered."));
        const int mode = info->getValue(db)->getInt32();
        // Touches the lowest bit only: 37 becomes 36 when switched off, and 36 becomes 37 when
        // switched on.
        const int changed = v.toBool() ? (mode | 1) : (mode & ~1);
        // Skips the write when the bit already has the wanted state, so setting the same value
        // again does not touch the variable.
        if (changed != mode)
          info->setValue(db, OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(changed)).get());
      });
  Property("Active", [this] { return QVariant(Attached() == ACTIVE_DOCUMENT()); });
  On("Activate", [this](CFxAutomationCall&) {
    CFxDocument* document = Attached();
    // Without system services or a document manager nothing is activated and the call ends without
    // an error.
    if (CFxSystemServices* services = GetFxSystemServices())
      if (CFxDocumentManager* manager = services->GetDocumentManager())
        manager->SetActiveDocument(document);
  });
  Property("Application", [] { return CFxAcadApplication::PathOf(CFxAcadApplication::GetAcadApplicationObject()); });
  Property("Database", [this] {
    // The document object also stands for its database, since it carries the forwarded database
    // members; it therefore returns its own path, but only while a drawing is attached.
    Attached();
    return CFxAcadApplication::PathOf(this);
  });

  // The document's window.
  auto window = [this]() -> QWidget* {
    // Looked up at each call and never kept, so a closed drawing or a missing window gives an
    // error instead of a stale pointer.
    QWidget* w = Attached()->GetDocumentWindow();
    if (!w)
      CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("The document has no window."));
    return w;
  };
  Property(
      "WindowState", [window] { return QVariant(CFxAutomationValues::WindowState(window())); },
      [window](const QVariant& v) { CFxAutomationValues::SetWindowState(window(), v.toInt()); });
  // Measures the window with its frame. The setter passes 2 for the width, as the one for Height
  // passes 3.
  Property("Width", [window] { return QVariant(window()->frameGeometry().width()); },
           [window](const QVariant& v) { CFxAutomationValues::SetFrameGeometry(window(), 2, v.toLongLong()); });
  Property("Height", [window] { return QVariant(window()->frameGeometry().height()); },
           [window](const QVariant& v) { CFxAutomationValues::SetFrameGeometry(window(), 3, v.toLongLong()); });
  Property("HWND", [this, window] {
    // Called for its errors only; GetDocumentWindowHandle alone would answer 0 for a closed
    // drawing or a missing window.
    window();
    return QVariant(int(GetDocumentWindowHandle()));
  });
  Property("WindowTitle", [window] { return QVariant(CFxAutomationValues::ShownTitle(window()).left(1023)); });

  On("SendCommand", [this](CFxAutomationCall& call) {
    CFxDocument* document = Attached();
    const QString text = call.in.value(0).toString();
    // A text of 262144 characters is taken and one of 262145 is refused. This and the hook test
    // come before the entry is listed, so a refused call leaves nothing in the list.
    if (text.size() > kMaxCommandText)
      CFxAutomationError::Throw(CFxAutomationError::kInvalidArgs,
                                tr("The command text has %1 characters; at most %2 are taken.")
                                    .arg(text.size())
                                    .arg(kMaxCommandText));
    if (!CFxAutomationHooks::sendCommandString)
      CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("Commands cannot be run: there is no command entry."));
    // Chained behind a waiting prompt (answered at once), or run on a fiber of its own: a
    // prompt of the command that waits for the user parks it, and the call is answered when
    // the command ends, whatever commands other calls started meanwhile (each of those answered
    // when its own ends). What the commands print goes to the document's command line. The
    // object may be gone by then; a drawing closed ends its commands with a cancel.
    auto sent = std::make_shared<SentCommand>();
    sent->document = document;
    // Taken before the command starts, since it may end before Detach returns and its end closure
    // needs the answer ready.
    sent->answer = call.Later ? call.Later() : CFxAutomationCall::Answer();
    // Must come before Detach. Listed afterwards, a command that ended at once would have found
    // nothing to remove, and its entry would keep SentCommandsRunning true.
    sentCommands().push_back(sent);
    // A local copy, so the closure needs neither this object nor the hook's later value.
    const auto send = CFxAutomationHooks::sendCommandString;
    CFxCommandFiber::Detach(
        [send, document, text] {
          send(document, text);
          return OdResBufPtr();
        },
        [sent](const OdResBufPtr&) {
          // Done before answering, so that by the time the caller hears back the command no longer
          // counts as running.
          sentCommands().remove(sent);
          if (!sent->answer)
            return;
          if (sent->ending)
            sent->answer({}, QString::fromLatin1(CFxAutomationError::kFailed),
                         tr("The program is ending: the command was cancelled."));
          else
            sent->answer({}, QString(), QString());
        });
  });
  On("Regen", [this](CFxAutomationCall& call) {
    CFxDocument* document = Attached();
    // A missing argument reads as 0, the active viewport.
    const int which = call.in.value(0).toInt();
    if (which != 0 && which != 1)
      CFxAutomationError::Throw(CFxAutomationError::kInvalidArgs,
                                tr("%1 is not a choice of viewports (0 active, 1 all).").arg(which));
    CFxDrawingView* view = document->GetDrawingView();
    if (!view)
      CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("The drawing has no view."));
    view->Regenerate();
    if (which == 0)
      view->Redraw();
  });
}
