#include "CFxAcadDocument.h"

#include "CFxAcadApplication.h"
#include "CFxAcadDocuments.h"
#include "CFxAcadPlot.h"
#include "CFxAcadSelectionSets.h"
#include "CFxAcadUtility.h"
#include "CFxAutomationHooks.h"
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
#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace {

QString tr(const char* text)
{
  return QCoreApplication::translate("CFxAcadDocument", text);
}

// Command text longer than this is refused rather than cut.
constexpr qsizetype kMaxCommandText = 256 * 1024;

} // namespace

QString CFxAcadDocument::HandleText(const OdDbObjectId& id)
{
  return id.isNull() ? QString() : id.getHandle().ascii().qstr();
}

OdDbObjectId CFxAcadDocument::IdOfHandle(CFxDatabase* db, const QVariant& handle, const char* member)
{
  const QString text = handle.toString().trimmed();
  bool ok = false;
  text.toULongLong(&ok, 16);
  const OdDbObjectId id = ok ? db->getOdDbObjectId(OdDbHandle(OdString(text))) : OdDbObjectId();
  if (id.isNull() || id.isErased())
    CFxAutomationError::Throw(CFxAutomationError::kInvalidArgs, tr("%1 is not the handle of an object of this drawing (%2).")
                                                                    .arg(text, QString::fromLatin1(member)));
  return id;
}

CFxAcadDocument::CFxAcadDocument(CFxDBusServer* server, CFxAcadDocuments* collection)
    : CFxAutomationObject(server, QString::fromLatin1(kInterface), QStringLiteral("Document"))
    , m_collection(collection)
    , m_events(*this, [this] { return m_document; })
{
  Define();
  DefineVariables();
  DefineFiles();
  DefineExchange();
  DefineDrawing();
}

CFxAcadDocument::~CFxAcadDocument()
{
  SetDocument(nullptr);
}

void CFxAcadDocument::SetDocument(CFxDocument* document)
{
  if (document)
    m_events.Attach();
  else
    m_events.Detach();
  m_document = document;
  if (m_plot)
    m_plot->SetDocument(document);
  if (m_utility)
    m_utility->SetDocument(document);
  if (m_selectionSets)
    m_selectionSets->SetDocument(document);
  for (auto& pickfirst : m_pickfirstSets)
    pickfirst->SetDocument(document);
}

CFxAcadSelectionSets* CFxAcadDocument::SelectionSets()
{
  if (!m_selectionSets) {
    m_selectionSets = std::make_unique<CFxAcadSelectionSets>(Server());
    m_selectionSets->SetDocument(m_document);
  }
  return m_selectionSets.get();
}

CFxDocument* CFxAcadDocument::Attached() const
{
  if (!m_document)
    CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("The drawing of this document object is closed."));
  return m_document;
}

CFxDatabase* CFxAcadDocument::Database() const
{
  CFxDatabase* db = Attached()->GetFxDatabase();
  if (!db)
    CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("The document has no drawing."));
  return db;
}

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
  // The folder the drawing is in, without the file's name.
  return QDir::toNativeSeparators(info.absolutePath());
}

qint32 CFxAcadDocument::GetDocumentWindowHandle() const
{
  QWidget* window = m_document ? m_document->GetDocumentWindow() : nullptr;
  return window ? qint32(window->winId()) : 0;
}

void CFxAcadDocument::Define()
{
  // Members of the drawing-object library.
  const QString noLibrary =
      tr("This engine has no drawing-object automation library; the drawing's objects cannot be handed out.");
  for (const char* name : { "Get.ModelSpace", "Get.PaperSpace", "Get.Blocks", "CopyObjects", "Get.Groups",
                            "Get.DimStyles", "Get.Layers", "Get.Linetypes", "Get.Dictionaries",
                            "Get.RegisteredApplications", "Get.TextStyles", "Get.UserCoordinateSystems", "Get.Views",
                            "Get.Viewports", "Get.ElevationModelSpace", "Set.ElevationModelSpace",
                            "Get.ElevationPaperSpace", "Set.ElevationPaperSpace", "Get.Limits", "Set.Limits",
                            "HandleToObject", "ObjectIdToObject", "Get.Layouts", "Get.PlotConfigurations",
                            "Get.Preferences", "Get.FileDependencies", "Get.SummaryInfo", "Get.SectionManager",
                            "Get.Materials" }) {
    On(name, [this, noLibrary](CFxAutomationCall&) {
      Attached();
      // Nothing to forward to: GetEngineDatabase finds no library object.
      CFxAutomationError::Throw(CFxAutomationError::kFailed, noLibrary);
    });
  }
  // The plot object, made when first asked for; it follows this object's drawing.
  Property("Plot", [this] {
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
    if (m_pickfirstSets.size() >= kMaxPickfirstSets)
      m_pickfirstSets.pop_front();
    m_pickfirstSets.push_back(std::make_unique<CFxAcadSelectionSet>(Server(), document, pickfirst, CFxString(), false));
    return CFxAcadApplication::PathOf(m_pickfirstSets.back().get());
  });

  // The drawing's current objects, as handles.
  auto handleProperty = [this](const char* name, std::function<OdDbObjectId(CFxDatabase*)> get,
                               std::function<void(CFxDatabase*, const OdDbObjectId&)> set) {
    Property(
        name, [this, get] { return QVariant(HandleText(get(Database()))); },
        [this, set, name](const QVariant& v) {
          CFxDatabase* db = Database();
          set(db, IdOfHandle(db, v, name));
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
  Property("Saved", [this] { return QVariant(Database()->GetDBMOD() == 0); });
  // The endpoint snap (OSMODE bit 1); the other running snap modes are kept.
  Property(
      "ObjectSnapMode",
      [this] {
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
        const int changed = v.toBool() ? (mode | 1) : (mode & ~1);
        if (changed != mode)
          info->setValue(db, OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(changed)).get());
      });
  Property("Active", [this] { return QVariant(Attached() == ACTIVE_DOCUMENT()); });
  On("Activate", [this](CFxAutomationCall&) {
    CFxDocument* document = Attached();
    if (CFxSystemServices* services = GetFxSystemServices())
      if (CFxDocumentManager* manager = services->GetDocumentManager())
        manager->SetActiveDocument(document);
  });
  Property("Application", [] { return CFxAcadApplication::PathOf(CFxAcadApplication::GetAcadApplicationObject()); });
  Property("Database", [this] {
    Attached();
    return CFxAcadApplication::PathOf(this);
  });

  // The document's window.
  auto window = [this]() -> QWidget* {
    QWidget* w = Attached()->GetDocumentWindow();
    if (!w)
      CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("The document has no window."));
    return w;
  };
  Property(
      "WindowState", [window] { return QVariant(CFxAutomationValues::WindowState(window())); },
      [window](const QVariant& v) { CFxAutomationValues::SetWindowState(window(), v.toInt()); });
  Property("Width", [window] { return QVariant(window()->frameGeometry().width()); },
           [window](const QVariant& v) { CFxAutomationValues::SetFrameGeometry(window(), 2, v.toLongLong()); });
  Property("Height", [window] { return QVariant(window()->frameGeometry().height()); },
           [window](const QVariant& v) { CFxAutomationValues::SetFrameGeometry(window(), 3, v.toLongLong()); });
  Property("HWND", [this, window] {
    window();
    return QVariant(int(GetDocumentWindowHandle()));
  });
  Property("WindowTitle", [window] { return QVariant(window()->windowTitle().left(1023)); });

  On("SendCommand", [this](CFxAutomationCall& call) {
    CFxDocument* document = Attached();
    const QString text = call.in.value(0).toString();
    if (text.size() > kMaxCommandText)
      CFxAutomationError::Throw(CFxAutomationError::kInvalidArgs,
                                tr("The command text has %1 characters; at most %2 are taken.")
                                    .arg(text.size())
                                    .arg(kMaxCommandText));
    if (!CFxAutomationHooks::sendCommandString)
      CFxAutomationError::Throw(CFxAutomationError::kFailed, tr("Commands cannot be run: there is no command entry."));
    // Chained behind a waiting prompt (returns at once) or run before the answer; what the
    // commands print goes to the document's command line. The object may be gone afterwards.
    CFxAutomationHooks::sendCommandString(document, text);
  });
  On("Regen", [this](CFxAutomationCall& call) {
    CFxDocument* document = Attached();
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
