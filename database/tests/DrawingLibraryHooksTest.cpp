// The program's hooks in the engine's libraries: installation and removal, the database hook's
// answers (file path, marked objects, flags, saving path, fonts folder, block names, external
// reference cycles), the root hook's editor-reactor flags and exception log, and the
// database-root hook's TrueType lookups.
#include "DatabaseTestEnvironment.h"

#include "CFxDbExtensionImpl.h"
#include "CFxDbRootExtensionImpl.h"
#include "CFxDisplayDeviceImpl.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxEditorReactor.h"
#include "CFxExceptionLog.h"
#include "CFxFileData.h"
#include "CFxLayoutManagerReactor.h"
#include "CFxGeExtension.h"
#include "CFxRootExtensionImpl.h"
#include "CFxTTFDatabase.h"
#include "CFxTTFStyleCollector.h"
#include "OdDbTextStyleTableRecord.h"
#include "OdMemoryStream.h"
#include "CFxUtils.h"
#include "CFxXrefCycleCheck.h"
#include "DrawingLibraryExtensions.h"
#include "FontCollection.h"
#include "OdDbBlockReference.h"
#include "OdDbCircle.h"
#include "OdGiRasterImage.h"
#include "OdDbBlockTable.h"
#include "OdDbBlockTableRecord.h"
#include "OdError.h"
#include "OdDbHostAppServices.h"
#include "OdDbLayout.h"
#include "OdDbLayoutManager.h"
#include "OdDbPlotSettingsValidator.h"
#include "OdDbViewport.h"
#include "OdRxObjectImpl.h"
#include "OdStaticRxObject.h"

#include <QDir>
#include <QLockFile>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

// Adds an empty block definition and returns the id the block table gives it. The table stays open
// for write until its smart pointer goes at the end of the call.
OdDbObjectId addBlock(OdDbDatabase* db, const char* name)
{
  OdDbBlockTablePtr blocks = OdDbBlockTable::cast(db->getBlockTableId().openObject(OdDb::kForWrite));
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::createObject();
  block->setName(OdString(name));
  return blocks->add(block.get());
}

// Puts a reference to target into the definition of owner. The target is set before the append,
// because the append is where owner and target first meet. An OdError raised here passes to the
// caller, which the self-reference test relies on.
void addReference(const OdDbObjectId& owner, const OdDbObjectId& target)
{
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(owner.openObject(OdDb::kForWrite));
  OdSmartPtr<OdDbBlockReference> ref = OdDbBlockReference::createObject();
  ref->setBlockTableRecord(target);
  block->appendOdDbEntity(ref.get());
}

} // namespace

TEST(DrawingLibraryHooks, InstallThenUninstallLeavesAllFourNull)
{
  InstallDrawingLibraryExtensions();
  EXPECT_NE(GetFxDbExtension(), nullptr);
  EXPECT_NE(GetFxGeExtension(), nullptr);
  EXPECT_NE(GetFxDbRootExtension(), nullptr);
  EXPECT_NE(GetFxRootExtension(), nullptr);
  // The accessor and the engine's global pointer have to name the same object.
  EXPECT_EQ(GetFxDbExtension(), InstalledDbExtension());
  UninstallDrawingLibraryExtensions();
  EXPECT_EQ(GetFxDbExtension(), nullptr);
  EXPECT_EQ(GetFxGeExtension(), nullptr);
  EXPECT_EQ(GetFxDbRootExtension(), nullptr);
  EXPECT_EQ(GetFxRootExtension(), nullptr);
  EXPECT_FALSE(AreDrawingLibraryExtensionsInstalled());
}

TEST(DatabaseHook, FilePathOnlyForTheProgramsDatabases)
{
  CFxDbExtensionImpl hook;
  CFxDatabaseImplPtr db = newDatabase();
  // The text is a sentinel: an object that is no database must get false and leave the argument as
  // it was.
  OdString path(u"untouched");
  OdSmartPtr<OdRxObject> other = OdRxObjectImpl<OdRxObject>::createObject();
  EXPECT_FALSE(hook.getDatabaseFilePath(other.get(), path));
  EXPECT_EQ(path, OdString(u"untouched"));
  db->GetFileData()->SetPath(CFxString("/drawings/plan.dxf"));
  EXPECT_TRUE(hook.getDatabaseFilePath(db.get(), path));
  EXPECT_EQ(path.qstr(), QStringLiteral("/drawings/plan.dxf"));
  // A database of the program whose path is empty answers false as well, so true means that there
  // is a path to use.
  db->GetFileData()->SetPath(CFxString());
  EXPECT_FALSE(hook.getDatabaseFilePath(db.get(), path));
}

TEST(DatabaseHook, MarkedObjectsRemovedAndCountedAtTheirFirstOccurrence)
{
  CFxDbExtensionImpl hook;
  CFxDatabaseImplPtr db = newDatabase();
  // Marks go by object id, so a layer can be marked just like a block.
  const OdDbObjectId a = db->getModelSpaceId(), b = db->getPaperSpaceId(), c = db->getLayerZeroId();
  db->SetObjectMarked(a, true);
  db->SetObjectMarked(c, true);

  OdArray<OdDbObjectId> ids;
  for (const OdDbObjectId& id : { a, b, a, c, b })
    ids.push_back(id);
  OdInt32 counts[5] = { 0, 0, 0, 0, 0 };
  EXPECT_FALSE(hook.countMarkedObjects(db.get(), ids, counts));
  // The ids are a, b, a, c, b with a and c marked. Index 0 counts a, index 3 counts c; the second
  // a at index 2 stays 0, as do both b.
  EXPECT_EQ(std::vector<OdInt32>(counts, counts + 5), (std::vector<OdInt32> { 1, 0, 0, 1, 0 }));
  // The count array is optional; without it the answer is the same.
  EXPECT_FALSE(hook.countMarkedObjects(db.get(), ids, nullptr));

  // Each marked id loses one entry, its first. From a, b, a, c, b the first a and the c go, so b,
  // a, b remain in their old order, with the repeated a still there.
  EXPECT_FALSE(hook.removeMarkedObjects(db.get(), ids));
  ASSERT_EQ(ids.size(), 3u);
  EXPECT_EQ(ids[0], b);
  EXPECT_EQ(ids[1], a);
  EXPECT_EQ(ids[2], b);
}

// A kernel reactor hears, through the hook, the layout about to become current while the old
// one is still current, between the engine's own two notifications; an engine reactor hears
// only those two.
TEST(DatabaseHook, LayoutToBeActivatedReachesTheKernelsLayoutReactorsOnly)
{
  struct Heard
  {
    QStringList events;
  };
  // Takes the kernel's form of the notifications: OnLayoutLeaving stands where an engine reactor
  // has layoutToBeSwitched, and layoutToBeActivated is the additional one.
  struct KernelReactor : CFxLayoutManagerReactor
  {
    Heard* heard = nullptr;
    OdDbDatabase* db = nullptr;
    void layoutToBeActivated(const OdString& name, const OdDbObjectId& id) override
    {
      // Compares with the current layout at the moment of the call. "current no" in the expected
      // events therefore proves that the notice comes before the switch, not after it.
      heard->events << QStringLiteral("activate %1 (current %2)").arg(name.qstr(), db->currentLayoutId() == id ? "yes" : "no");
    }
    void OnLayoutLeaving(const OdString& name, const OdDbObjectId&) override { heard->events << "leave " + name.qstr(); }
    void layoutSwitched(const OdString& name, const OdDbObjectId&) override { heard->events << "switched " + name.qstr(); }
  };
  struct EngineReactor : OdDbLayoutManagerReactor
  {
    QStringList events;
    void layoutToBeSwitched(const OdString& name, const OdDbObjectId&) override { events << "leave " + name.qstr(); }
    void layoutSwitched(const OdString& name, const OdDbObjectId&) override { events << "switched " + name.qstr(); }
  };
  CFxDatabaseImplPtr db = newDatabase();
  Heard heard;
  KernelReactor kernel;
  kernel.heard = &heard;
  kernel.db = db.get();
  EngineReactor engine;
  CFxDbExtensionImpl hook;
  // The hook is a local object, so the global pointer has to be put back before it goes out of
  // scope.
  CFxDbExtension* previous = GetFxDbExtension();
  SetFxDbExtension(&hook);
  OdDbLayoutManager& manager = OdDbLayoutManager::instance();
  manager.addReactor(&kernel);
  manager.addReactor(&engine);
  // This switch fixes the starting layout and leaves no event: the expected lists begin with
  // leaving Model for Layout1.
  db->setCurrentLayout(OdString(u"Model"));
  db->setCurrentLayout(OdString(u"Layout1"));
  SetFxDbExtension(nullptr);  // without the hook the engine's own two remain
  db->setCurrentLayout(OdString(u"Model"));
  // The layout manager is shared and holds the reactors by pointer, while both live on this stack,
  // so they are taken out before the test ends.
  manager.removeReactor(&kernel);
  manager.removeReactor(&engine);
  SetFxDbExtension(previous);
  EXPECT_EQ(heard.events, QStringList({"leave Model", "activate Layout1 (current no)", "switched Layout1", "leave Layout1",
                                       "switched Model"}));
  EXPECT_EQ(engine.events, QStringList({"leave Model", "switched Layout1", "leave Layout1", "switched Model"}));

  // The other notification names the layout about to be left; nothing for an engine reactor or none.
  heard.events.clear();
  // Called directly, the hook turns this notification into OnLayoutLeaving on the kernel reactor.
  // The three calls after it must pass quietly.
  hook.notifyLayoutReactor(&kernel, OdString(u"Layout1"), OdDbObjectId());
  hook.notifyLayoutReactor(&engine, OdString(u"Layout1"), OdDbObjectId());
  hook.notifyLayoutReactor(nullptr, OdString(u"Layout1"), OdDbObjectId());
  hook.notifyLayoutToBeActivated(nullptr, OdString(u"Layout1"), OdDbObjectId());
  EXPECT_EQ(heard.events, QStringList{"leave Layout1"});
  // Still the four events of the two switches above; the direct call added none.
  EXPECT_EQ(engine.events.size(), 4);
}

// The view of the document's display device is the active viewport's view while it shows that
// viewport: model space's active record, or the sheet's active viewport.
TEST(DatabaseHook, ActiveViewportViewIsTheDevicesViewWhileItShowsThatViewport)
{
  // The smallest document that serves the lookup: it has a database and a display device, and no
  // windows or input.
  struct Document : CFxDocument
  {
    CFxDatabase* db = nullptr;
    CFxDisplayDeviceImpl* device = nullptr;
    CFxDatabase* GetFxDatabase() override { return db; }
    CFxInputPointManager* GetInputPointManager() override { return nullptr; }
    QWidget* GetDocumentWindow() override { return nullptr; }
    QWidget* GetViewWidget() override { return nullptr; }
    CFxDisplayDeviceImpl* GetFxDisplayDevice() override { return device; }
  };
  struct Documents : CFxDocumentManager
  {
    CFxDocument* document = nullptr;
    CFxDocument* GetActiveDocument() override { return document; }
    CFxDocument* FindDocumentByDatabase(const OdDbDatabase* database) override
    {
      // Answers for the one document's own database and for no other, so the second database below
      // is one without a document.
      return document && document->GetFxDatabase() == database ? document : nullptr;
    }
  };
  CFxDatabaseImplPtr db = newDatabase();
  CFxDatabaseImplPtr other = newDatabase();
  CFxDisplayDeviceImpl device(db.get());
  // The static wrapper gives the class its reference counting without deletion, so smart pointers
  // may refer to an object on the stack.
  OdStaticRxObject<Document> document;
  document.db = db.get();
  document.device = &device;
  Documents documents;
  documents.document = &document;
  fakeServices().documents = &documents;
  CFxDbExtensionImpl hook;

  // The flag picks the space: true asks for model space's active view, false for the sheet's. The
  // device has no layout yet, so there is no view to give.
  EXPECT_TRUE(hook.getActiveViewportView(db.get(), true).isNull());  // nothing shown yet
  device.InitializeLayout(db->findLayoutNamed(OdString(u"Model")));
  // With Model shown, only the question about model space has an answer; the sheet's is null
  // although the device does have an active view.
  EXPECT_EQ(hook.getActiveViewportView(db.get(), true).get(), device.GetActiveView());
  EXPECT_TRUE(hook.getActiveViewportView(db.get(), false).isNull());
  EXPECT_TRUE(hook.getActiveViewportView(other.get(), true).isNull());  // no document

  // The sheet: its own viewport, once the layout names it as its active one.
  const OdDbObjectId sheet = db->findLayoutNamed(OdString(u"Layout1"));
  db->setCurrentLayout(sheet);
  {
    // The braces limit the write access: the paper space and the viewport are released before the
    // device sets up the sheet from them.
    OdDbBlockTableRecordPtr paper = OdDbBlockTableRecord::cast(db->getPaperSpaceId().openObject(OdDb::kForWrite));
    OdDbViewportPtr own = OdDbViewport::createObject();  // number 1: the sheet's own
    own->setWidth(297);
    own->setHeight(210);
    // The centre is half the sheet size, 297 / 2 = 148.5 and 210 / 2 = 105. The view height equals
    // the viewport height, so the sheet is seen one to one.
    own->setViewCenter(OdGePoint2d(148.5, 105));
    own->setViewHeight(210);
    paper->appendOdDbEntity(own.get());
  }
  device.InitializeLayout(sheet);
  const OdDbObjectId shown = device.GetShownViewport();
  ASSERT_FALSE(shown.isNull());
  {
    OdDbLayoutPtr layout = OdDbLayout::cast(sheet.openObject(OdDb::kForWrite));
    // That the device shows the viewport is not enough. The layout must also name it as active
    // before the view counts as the active viewport's.
    layout->setActiveViewportId(shown);
  }
  EXPECT_EQ(hook.getActiveViewportView(db.get(), false).get(), device.GetActiveView());
  EXPECT_TRUE(hook.getActiveViewportView(db.get(), true).isNull());
  // Without a layout the device has no view, though the sheet still names its active viewport.
  device.DestroyLayout();
  EXPECT_TRUE(hook.getActiveViewportView(db.get(), false).isNull());

  // An engine database that is not of the program's class raises an error, unlike a database
  // without a document, which gets a null view.
  OdDbDatabasePtr plain = OdDbDatabase::createObject();
  EXPECT_THROW(hook.getActiveViewportView(plain.get(), true), OdError);
  // The services object outlives this test and the document manager does not, so the pointer is
  // cleared.
  fakeServices().documents = nullptr;
}

// Shaded plotting needs a plot library this build does not have: refused, with the reason.
TEST(DatabaseHook, ShadePlotIsRefused)
{
  CFxDbExtensionImpl hook;
  try {
    // The refusal is an exception, caught here so that both its code and its text can be checked.
    // Null arguments do, because nothing gets as far as using them.
    hook.setupShadePlot(nullptr, nullptr);
    ADD_FAILURE() << "shade plot set up";
  } catch (const OdError& e) {
    EXPECT_EQ(e.code(), eNotImplementedYet);
    EXPECT_TRUE(e.description().qstr().contains("plot")) << e.description().qstr().toStdString();
  }
}

namespace {
// An extended validator that hears which of its own operations is asked, with what.
class HearingValidator : public OdDbPlotSettingsValidatorEx
{
public:
  QString heard;
  OdResult applyPlotType(OdDbPlotSettings*, OdInt32 type) override { return Heard(QStringLiteral("type %1").arg(type)); }
  OdResult applyPlotOrigin(OdDbPlotSettings*, double x, double y) override
  {
    return Heard(QStringLiteral("origin %1 %2").arg(x).arg(y));
  }
  OdResult applyPlotWindowArea(OdDbPlotSettings*, double a, double b, double c, double d) override
  {
    return Heard(QStringLiteral("window %1 %2 %3 %4").arg(a).arg(b).arg(c).arg(d));
  }
  OdResult applyPlotRotation(OdDbPlotSettings*, OdInt32 rotation) override
  {
    return Heard(QStringLiteral("rotation %1").arg(rotation));
  }

private:
  // Keeps the call as text and answers eInvalidInput. That value is neither success nor the hook's
  // own eNotImplementedYet, so a caller that sees it knows the answer came from the validator.
  OdResult Heard(const QString& what)
  {
    heard = what;
    return eInvalidInput;
  }
};
} // namespace

// Each validator call goes to the extended validator's own operation of its rank, with the
// other arguments, and its answer comes back; no validator answers eNotImplementedYet, a
// validator without the extension is the engine's error.
TEST(DatabaseHook, ValidatorCallsPassToTheExtendedValidator)
{
  CFxDbExtensionImpl hook;
  // Static wrappers again: the hook receives these stack objects through reference-counted
  // interfaces and must not delete them.
  OdStaticRxObject<HearingValidator> validator;
  OdStaticRxObject<OdDbPlotSettings> settings;
  struct Case
  {
    // The validator is left open as the argument, so each hook call can be tried with an extended
    // validator, with none, with an object of another kind and with a plain one.
    std::function<OdResult(OdRxObject*)> call;
    const char* heard;
  };
  const Case cases[] = {
    {[&](OdRxObject* v) { return hook.plotValidatorCall1(v, &settings, 4); }, "type 4"},
    {[&](OdRxObject* v) { return hook.plotValidatorCall2(v, &settings, 1.5, 2); }, "origin 1.5 2"},
    {[&](OdRxObject* v) { return hook.plotValidatorCall3(v, &settings, 0, 1, 2, 3); }, "window 0 1 2 3"},
    {[&](OdRxObject* v) { return hook.plotValidatorCall4(v, &settings, 3); }, "rotation 3"},
  };
  OdStaticRxObject<OdDbPlotSettingsValidator> plain;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.heard);
    // Cleared for each case, so that text left by the previous one cannot pass for this one's.
    validator.heard.clear();
    EXPECT_EQ(c.call(&validator), eInvalidInput);
    EXPECT_EQ(validator.heard, QString::fromLatin1(c.heard));
    EXPECT_EQ(c.call(nullptr), eNotImplementedYet);
    // An object that is no validator at all is treated like a missing one.
    EXPECT_EQ(c.call(&settings), eNotImplementedYet);
    try {
      // This one is a validator but lacks the extended operations, which is reported as an
      // exception and not as a result code.
      c.call(&plain);
      ADD_FAILURE() << "a validator without the extension was taken";
    } catch (const OdError& e) {
      EXPECT_EQ(e.code(), eNotThatKindOfClass);
    }
  }
}

TEST(DatabaseHook, FlagsCounterAndFontsFolder)
{
  CFxDbExtensionImpl hook;
  // The flags are independent: raising the first leaves the second down. The counter must start at
  // zero, since two increments have to give exactly 2.
  hook.setFlag1(true);
  EXPECT_TRUE(hook.flag1());
  EXPECT_FALSE(hook.flag2());
  hook.incrementCounter();
  hook.incrementCounter();
  EXPECT_EQ(hook.counter(), 2);
  hook.resetCounter();
  EXPECT_EQ(hook.counter(), 0);
  const QString program = CFxUtils::applicationDirPath().toQString();
  // The fonts folder lies beside the program's own folder, with forward slashes on every platform.
  // For a program in /opt/app/bin the expected text is /opt/app/Fonts, because cleanPath resolves
  // the step up.
  EXPECT_EQ(hook.getFontsFolder().qstr(), QDir::cleanPath(QDir::fromNativeSeparators(program) + "/../Fonts"));
  EXPECT_FALSE(hook.getFontsFolder().qstr().contains('\\'));
}

TEST(DatabaseHook, SavingPathIsSetOnlyWhileTheDrawingIsWritten)
{
  CFxDbExtensionImpl hook;
  CFxDbExtension* previous = GetFxDbExtension();
  SetFxDbExtension(&hook);
  // A value planted beforehand tells restoring from clearing: after the save the path must read
  // "before" again, not empty.
  hook.savingPath() = OdString(u"before");
  QTemporaryDir dir;
  CFxDatabaseImplPtr db = newDatabase();
  std::unique_ptr<CFxFileData> target(CFxFileData::Create(CFxString(dir.filePath("saved.dxf"))));
  const bool saved = db->Save(target.get(), true);
  // The previous hook goes back first; the checks below ask the local object directly and need no
  // global one.
  SetFxDbExtension(previous);
  EXPECT_TRUE(saved);
  EXPECT_FALSE(hook.savingFlag());
  EXPECT_EQ(hook.savingPath(), OdString(u"before"));
}

TEST(DatabaseHook, BlockNamesAnyCaseAndDepthWithoutLooping)
{
  CFxDbExtensionImpl hook;
  CFxDatabaseImplPtr db = newDatabase();
  const OdDbObjectId door = addBlock(db.get(), "Door");
  const OdDbObjectId frame = addBlock(db.get(), "Frame");
  const OdDbObjectId hinge = addBlock(db.get(), "Hinge");
  const OdDbObjectId b = addBlock(db.get(), "B");
  const OdDbObjectId c = addBlock(db.get(), "C");
  addReference(door, frame);
  addReference(frame, hinge);
  // A cycle that passes neither the searched name nor the first block.
  addReference(hinge, b);
  addReference(b, c);
  addReference(c, b);

  // Door holds Frame, Frame holds Hinge, Hinge holds B, and B and C hold each other. The first
  // block's own name counts, so DOOR matches at once; hinge is found two levels down. Neither
  // match depends on case.
  EXPECT_TRUE(hook.blockReferencesName(door, OdString(u"DOOR")));
  EXPECT_TRUE(hook.blockReferencesName(door, OdString(u"hinge")));
  // No block has this name, so the search goes through the whole graph, including the B and C
  // cycle, and still has to end.
  EXPECT_FALSE(hook.blockReferencesName(door, OdString(u"Window")));
  // A null id simply has no references, whereas the id of an object that is not a block is an
  // error.
  EXPECT_FALSE(hook.blockReferencesName(OdDbObjectId(), OdString(u"Door")));
  EXPECT_THROW(hook.blockReferencesName(db->getLayerZeroId(), OdString(u"0")), OdError);
}

TEST(XrefCycleCheck, CyclesBackToTheReferenceAreFoundAndOthersEnd)
{
  // A reference graph by file name; names resolve to themselves, "?" to nothing.
  QMap<QString, QStringList> graph;
  // Builds a check from two callbacks: one resolves a name to a file path, the other lists the
  // names a file refers to. mid(3) cuts "/x/" off again, so "/x/b" looks up graph["b"]. The graph
  // is read by reference, so each edit below applies to the next check.
  auto check = [&graph](const QString& file) {
    const CFxXrefCycleCheck c([](const QString& name, const QString&) { return name == "?" ? QString() : "/x/" + name; },
                              [&graph](const QString& f) { return graph.value(f.mid(3)); });
    return c.refersBackTo("/x/" + file);
  };
  graph["b"] = { "b" };
  EXPECT_TRUE(check("b"));                 // direct
  graph["b"] = { "c" };
  graph["c"] = { "d" };
  graph["d"] = { "b" };
  EXPECT_TRUE(check("b"));                 // nested back to b
  graph["d"] = { "e" };
  EXPECT_FALSE(check("b"));                // a chain
  graph["d"] = { "c" };
  EXPECT_FALSE(check("b"));                // a cycle avoiding b ends
  graph["b"] = { "?" };
  graph["?"] = { "?" };
  EXPECT_FALSE(check("b"));                // unresolved names are never the same file
  // An empty path must not count as equal to a name that resolves to nothing.
  EXPECT_FALSE(CFxXrefCycleCheck([](const QString&, const QString&) { return QString(); },
                                 [](const QString&) { return QStringList(); })
                 .refersBackTo(QString()));
}

TEST(DatabaseHook, CircularXrefIsReportedOnce)
{
  // Two drawings on disk that refer to each other, written and read by the engine.
  QTemporaryDir dir;
  // The services object is shared by the tests, so its host services are kept here and put back at
  // the end.
  OdDbHostAppServices* previousHost = fakeServices().hostServices;
  CFxDatabaseImplPtr host = newDatabase();
  OdStaticRxObject<OdDbHostAppServices> reader;
  fakeServices().hostServices = &reader;
  // Each pass writes one drawing whose added block names the other file: a.dxf refers to b.dxf and
  // b.dxf to a.dxf. The stored names carry no folder.
  for (const auto& [file, other] : { std::pair { "a.dxf", "b.dxf" }, std::pair { "b.dxf", "a.dxf" } }) {
    CFxDatabaseImplPtr db = newDatabase();
    const OdDbObjectId x = addBlock(db.get(), "Other");
    OdDbBlockTableRecordPtr xref = OdDbBlockTableRecord::cast(x.openObject(OdDb::kForWrite));
    xref->setPathName(OdString(other));
    xref->setBlockFlags(4);
    // The block record is released before Save, so that the change is complete and the record is
    // no longer open for write while the drawing is written.
    xref.release();
    std::unique_ptr<CFxFileData> target(CFxFileData::Create(CFxString(dir.filePath(file))));
    ASSERT_TRUE(db->Save(target.get(), true)) << file;
  }
  CFxDbExtensionImpl hook;
  // The host drawing is not part of the cycle and needs no file. Its block B leads to b.dxf, that
  // one to a.dxf, and a.dxf back to b.dxf, which is the file the check began with.
  const OdDbObjectId x = addBlock(host.get(), "B");
  OdDbBlockTableRecordPtr xref = OdDbBlockTableRecord::cast(x.openObject(OdDb::kForWrite));
  xref->setPathName(OdString(dir.filePath("b.dxf")));
  fakeServices().printed.clear();
  EXPECT_TRUE(hook.hasCircularXref(host.get(), xref.get()));
  // The whole list is compared, so a second message about the same cycle would fail here. The name
  // in the text is the block's, not the file's.
  EXPECT_EQ(fakeServices().printed, QStringList { "\nError: Xref \"B\" contains circular reference" });
  // A file that is not there has no references to follow, so it cannot lead back to itself.
  xref->setPathName(OdString(dir.filePath("missing.dxf")));
  EXPECT_FALSE(hook.hasCircularXref(host.get(), xref.get()));
  fakeServices().hostServices = previousHost;
}

TEST(RootHook, EditorReactorFlags)
{
  struct Reactor : CFxEditorReactor
  {
  };
  // The class is registered here only if it was not before, and unregistered at the end only in
  // that case. The registration is left as it was found.
  const bool registered = CFxEditorReactor::desc() != nullptr;
  if (!registered)
    CFxEditorReactor::rxInit();
  OdSmartPtr<Reactor> first = OdRxObjectImpl<Reactor>::createObject();
  OdSmartPtr<Reactor> second = OdRxObjectImpl<Reactor>::createObject();
  OdArray<OdSmartPtr<OdRxObject>> reactors;
  reactors.push_back(OdSmartPtr<OdRxObject>(first->rxObject()));
  // A plain object between the two reactors: both operations have to pass over it and still reach
  // the second reactor.
  reactors.push_back(OdSmartPtr<OdRxObject>(OdRxObjectImpl<OdRxObject>::createObject()));
  reactors.push_back(OdSmartPtr<OdRxObject>(second->rxObject()));
  CFxRootExtensionImpl hook([] { return 0; });
  EXPECT_TRUE(hook.markEditorReactors(reactors));
  EXPECT_EQ(first->flags(), 0x2);
  // With only the 0x2 set by marking, the answer is false.
  EXPECT_FALSE(hook.collectEditorReactorFlags(reactors));
  // 0x3 adds the bit 0x1 to the mark. One reactor with that bit is enough for a true answer, even
  // when the one before it lacks it, and afterwards both read 0.
  second->setFlags(0x3);
  EXPECT_TRUE(hook.collectEditorReactorFlags(reactors));
  EXPECT_EQ(first->flags(), 0);
  EXPECT_EQ(second->flags(), 0);
  // The array and both pointers let go of the reactors before the class is unregistered, so no
  // object outlives its class description.
  reactors.clear();
  first.release();
  second.release();
  if (!registered)
    CFxEditorReactor::rxUninit();
}

TEST(RootHook, ExceptionLogFollowsDebugModeAndKeepsUnicode)
{
  QTemporaryDir dir;
  const CFxExceptionLog log(dir.path());
  // The hook gets the mode through a function that reads this variable, so a later change takes
  // effect without a new hook. 63 has all the bits below 64 set and must still write nothing.
  OdInt32 mode = 63;
  CFxRootExtensionImpl hook([&mode] { return mode; }, log);
  const OdString message(u"Zeichnung \u00fcberpr\u00fcft \u56fe");
  hook.logException(&message, nullptr, nullptr);
  // Logging that is off does not even create the file.
  EXPECT_FALSE(QFile::exists(log.path()));

  mode = 64;
  hook.logException(&message, nullptr, nullptr);
  const OdString file(u"reader.cpp"), line(u"12");
  hook.logException(&message, &file, &line);
  const OdError ok(eOk, OdString(u"fine"));
  // None of the last three calls adds a line: an error whose code is eOk, a null error and a null
  // message. Of the five calls made in mode 64, two are written.
  hook.logError(&ok, nullptr, nullptr);
  hook.logError(nullptr, nullptr, nullptr);
  hook.logException(nullptr, &file, &line);

  QFile in(log.path());
  ASSERT_TRUE(in.open(QIODevice::ReadOnly | QIODevice::Text));
  // Read back as UTF-8, so the umlauts and the Chinese character in the message must survive the
  // round trip.
  const QStringList lines = QString::fromUtf8(in.readAll()).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2);
  // Only the ends of the lines are compared, which leaves open what stands before the first tab.
  // Without file and line there is one tab, right before the message; with them, each gets a field
  // of its own.
  EXPECT_TRUE(lines[0].endsWith(QStringLiteral("\t") + message.qstr())) << lines[0].toStdString();
  EXPECT_EQ(lines[0].count('\t'), 1);
  EXPECT_TRUE(lines[1].endsWith(QStringLiteral("\tFile reader.cpp\tLine 12\t") + message.qstr())) << lines[1].toStdString();
}

TEST(DatabaseRootHook, CollectionFaceIndex)
{
  CFxTTFDatabase table;
  // The last argument is the face index, here the third face of the collection. It differs from 0,
  // which is also the answer when nothing is found.
  table.addStyle(CFxTTFStyle("fonts.ttc", "Serif Bold", "/f/fonts.ttc", 2));
  table.addStyle(CFxTTFStyle("arial.ttf", "Arial", "/f/arial.ttf", 0));
  CFxDbRootExtensionImpl hook;
  const OdTtfDescriptor bold(OdString(u"Serif Bold"), OdString());
  // The table has been filled but is not yet the one in use, so the lookup falls back to 0.
  EXPECT_EQ(hook.getTtcFaceIndex(OdString(u"/f/fonts.ttc"), bold), 0);  // no table yet
  CFxTTFDatabase::setInstance(&table);
  EXPECT_EQ(hook.getTtcFaceIndex(OdString(u"/f/fonts.ttc"), bold), 2);
  // The collection is found by its path whatever the case of the letters.
  EXPECT_EQ(hook.getTtcFaceIndex(OdString(u"/f/FONTS.TTC"), bold), 2);
  // These three give 0 despite the known typeface: a path that ends in ttf, a collection the table
  // does not hold, and a name that has the letters ttc but no dot before them.
  EXPECT_EQ(hook.getTtcFaceIndex(OdString(u"/f/fonts.ttf"), bold), 0);
  EXPECT_EQ(hook.getTtcFaceIndex(OdString(u"/f/other.ttc"), bold), 0);
  EXPECT_EQ(hook.getTtcFaceIndex(OdString(u"ttc"), bold), 0);
  // The table is local to the test, so the global pointer must not keep it.
  CFxTTFDatabase::setInstance(nullptr);
}

TEST(DatabaseRootHook, ResolvingRetriesWithTheTypefaceOfTheFileName)
{
  CFxTTFDatabase table;
  // The file name and the typeface differ on purpose. A search for ARIAL.TTF as a file finds
  // nothing, so only the second try, with ARIAL as the typeface, can lead to arialmt.ttf.
  table.addStyle(CFxTTFStyle("arialmt.ttf", "ARIAL", "/f/arialmt.ttf", 0));
  CFxTTFDatabase::setInstance(&table);
  CFxDbRootExtensionImpl hook;
  struct Case
  {
    const char16_t* typeface;
    const char16_t* file;
    bool found;
  } cases[] = {
    { u"", u"ARIAL.TTF", true },    // retried as ARIAL
    { u"", u"arial", true },        // no extension: the whole name
    { u"", u"arial.otf", false },   // not retried
    { u"Helvetica", u"ARIAL.TTF", false },  // a typeface is never retried
    { u"", u"", false },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.file).toStdString());
    const OdTtfDescriptor in { OdString(c.typeface), OdString(c.file) };
    // Sentinels: a lookup that fails has to leave the descriptor and the path as they were given.
    OdTtfDescriptor out { OdString(u"keep"), OdString(u"keep.ttf") };
    OdString path(u"keep");
    EXPECT_EQ(hook.resolveTtfDescriptor(in, out, path), c.found);
    if (c.found) {
      EXPECT_EQ(out.fileName(), OdString(u"arialmt.ttf"));
      EXPECT_EQ(out.typeface(), OdString(u"ARIAL"));
      EXPECT_EQ(path, OdString(u"/f/arialmt.ttf"));
    } else {
      EXPECT_EQ(out.typeface(), OdString(u"keep"));
      EXPECT_EQ(path, OdString(u"keep"));
    }
  }
  CFxTTFDatabase::setInstance(nullptr);
}

TEST(DatabaseHook, PreviewKeepsTheAspectOnTheBackgroundAndRefusesEmptySizes)
{
  CFxDbExtensionImpl hook;
  CFxDatabaseImplPtr db = newDatabase();
  {
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    OdSmartPtr<OdDbCircle> circle = OdDbCircle::createObject();
    // A circle of radius 10 has square extents, 20 by 20, which makes any distortion in a picture
    // twice as wide as high easy to see.
    circle->setRadius(10);
    space->appendOdDbEntity(circle.get());
  }
  const int made = fakeServices().rastersMade;
  OdSmartPtr<OdGiRasterImage> wide = hook.createPreviewImage(db.get(), 64, 32);
  ASSERT_FALSE(wide.isNull());
  // The raster is one of the raster services; what they raise reaches the engine.
  EXPECT_EQ(fakeServices().rastersMade, made + 1);
  // The failure is planted in the shared services object and must be taken out again, or later
  // previews would fail with it.
  fakeServices().rasterFailure = eFileNotFound;
  EXPECT_THROW(hook.createPreviewImage(db.get(), 64, 32), OdError);
  fakeServices().rasterFailure = eOk;
  // The picture has the size asked for; the square drawing keeps its aspect inside it, centred.
  EXPECT_EQ(wide->pixelWidth(), 64u);
  EXPECT_EQ(wide->pixelHeight(), 32u);
  EXPECT_EQ(wide->colorDepth(), 32u);
  // QImage only wraps the raster's pixels here and does not copy them, so the raster has to
  // outlive the picture. The row length comes from the raster instead of being worked out from the
  // width.
  const QImage picture(wide->scanLines(), int(wide->pixelWidth()), int(wide->pixelHeight()), int(wide->scanLineSize()),
                       QImage::Format_ARGB32);
  // The limits start outside the picture on opposite sides, so the first drawn pixel replaces
  // both.
  int left = 64, right = -1, drawn = 0;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x)
      if ((picture.pixel(x, y) & 0xFFFFFF) != 0) {
        // Any pixel that is not black counts as drawn. The mask drops the alpha byte, so an opaque
        // black background is not counted.
        ++drawn;
        left = std::min(left, x);
        right = std::max(right, x);
      }
  EXPECT_GT(drawn, 32);
  // The square drawing fills the height of 32 and is centred in the width of 64: it begins at (64
  // - 32) / 2 = 16 and ends at 16 + 32 - 1 = 47. Two pixels either way are allowed.
  EXPECT_NEAR(left, 16, 2);
  EXPECT_NEAR(right, 47, 2);
  EXPECT_EQ(picture.pixel(32, 16) & 0xFFFFFF, 0u);  // the background inside the circle

  // Zero or negative on either side, or far too wide, gives a null image and no exception.
  for (const auto& [w, h] : { std::pair { 0, 32 }, std::pair { 32, 0 }, std::pair { -5, 10 }, std::pair { 100000, 10 } })
    EXPECT_TRUE(hook.createPreviewImage(db.get(), w, h).isNull()) << w << "x" << h;
  EXPECT_TRUE(hook.createPreviewImage(nullptr, 32, 32).isNull());
}

TEST(DatabaseHook, UndoingABlockIsKnownPerDatabaseUntilItGoes)
{
  CFxDbExtensionImpl hook;
  CFxDatabaseImplPtr db = newDatabase();
  CFxDatabaseImplPtr other = newDatabase();
  EXPECT_FALSE(hook.IsUndoingBlock(db.get()));
  // The state is set through a static function and asked for through the hook. It belongs to one
  // database: the other one and null stay false.
  CFxDbExtension::setUndoingBlock(db.get(), true);
  EXPECT_TRUE(hook.IsUndoingBlock(db.get()));
  EXPECT_FALSE(hook.IsUndoingBlock(other.get()));
  EXPECT_FALSE(hook.IsUndoingBlock(nullptr));
  // The address is kept only to ask again once the database is gone. Its entry must go with it,
  // because a later database may get the same address.
  const OdDbDatabase* gone = db.get();
  db.release();
  EXPECT_FALSE(hook.IsUndoingBlock(gone));
}

// A drawing read by the program puts the TrueType fonts of its text styles into the table that
// the root hook looks fonts up in; a font the host cannot find, a shape font and a font already
// there add nothing.
TEST(RootHook, TrueTypeTableIsFilledFromTheTextStylesOfADrawingRead)
{
  const QString font = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  // The test needs a real font file, so it is skipped on machines that lack this one.
  if (!QFileInfo::exists(font))
    GTEST_SKIP() << "no DejaVu Sans font file";
  CFxDatabaseImplPtr written = newDatabase();
  {
    OdDbSymbolTablePtr styles = OdDbSymbolTable::cast(written->getTextStyleTableId().openObject(OdDb::kForWrite));
    // Four styles that must give one table entry: two share a file, one names a file that does not
    // exist, and one uses a shape font.
    const std::pair<const char16_t*, QString> kStyles[] = {
      {u"SANS", font}, {u"SANS2", font}, {u"MISSING", "/nowhere/arial.ttf"}, {u"SHAPES", "txt.shx"}};
    for (const auto& [name, file] : kStyles) {
      OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::createObject();
      style->setName(OdString(name));
      style->setFileName(OdString(file));
      styles->add(style.get());
    }
  }
  OdSmartPtr<OdMemoryStream> stream = OdMemoryStream::createNew();
  written->writeFile(stream.get(), OdDb::kDxf, OdDb::vAC24);

  CFxTTFDatabase table;
  // The table has to be the one in use while the drawing is read, since reading is what fills it.
  // It is taken away afterwards so that the count belongs to this one drawing.
  CFxTTFDatabase::setInstance(&table);
  OdStaticRxObject<OdDbHostAppServices> host;  // finds font files by their path
  CFxDatabaseImplPtr read = newDatabase();
  read->setAppServices(&host);
  // Writing left the stream at its end; reading has to begin at the start.
  stream->rewind();
  read->readFile(stream.get());
  CFxTTFDatabase::setInstance(nullptr);
  ASSERT_EQ(table.size(), 1u);

  CFxDbRootExtensionImpl hook;
  CFxTTFDatabase::setInstance(&table);
  OdTtfDescriptor in;
  // The typeface is asked for in lower case and is the font's own name, not the style's name SANS,
  // so the entry must have been made from the font file itself.
  in.setTypeFace(OdString(u"dejavu sans"));
  OdTtfDescriptor out;
  OdString path;
  EXPECT_TRUE(hook.resolveTtfDescriptor(in, out, path));
  EXPECT_EQ(path.qstr(), font);
  EXPECT_EQ(out.fileName().qstr(), QStringLiteral("DejaVuSans.ttf"));
  // The result is the number of fonts added, and collecting from the same drawing again must not
  // repeat an entry.
  EXPECT_EQ(CFxTTFStyleCollector::AddStylesOf(read.get(), table), 0);  // already there
  CFxTTFDatabase::setInstance(nullptr);
}

// A collection named by a text style goes into the table with each of its faces, and the root
// hook answers the face of a descriptor's typeface and style.
TEST(RootHook, ACollectionGoesIntoTheTrueTypeTableWithEachOfItsFaces)
{
  const QString sans = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
  const QString serif = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf");
  if (!QFileInfo::exists(sans) || !QFileInfo::exists(serif))
    GTEST_SKIP() << "no DejaVu font files";
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("pair.ttc"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // The order fixes the face indexes expected below: the sans font is face 0, the serif font face
  // 1.
  file.write(testsupport::fontCollection({ sans, serif }));
  // Closed at this point, so the collection is completely on disk before the collector reads it.
  file.close();
  CFxDatabaseImplPtr db = newDatabase();
  OdStaticRxObject<OdDbHostAppServices> host;  // finds font files by their path
  db->setAppServices(&host);
  {
    OdDbSymbolTablePtr styles = OdDbSymbolTable::cast(db->getTextStyleTableId().openObject(OdDb::kForWrite));
    OdDbTextStyleTableRecordPtr style = OdDbTextStyleTableRecord::createObject();
    style->setName(OdString(u"PAIR"));
    style->setFileName(OdString(path));
    styles->add(style.get());
  }
  CFxTTFDatabase table;
  // One style and one file, but two entries, as each face is counted.
  ASSERT_EQ(CFxTTFStyleCollector::AddStylesOf(db.get(), table), 2);

  CFxTTFDatabase::setInstance(&table);
  CFxDbRootExtensionImpl hook;
  // The serif face is a bold one, and the descriptor asks for it with true as its third argument;
  // the sans face is asked for without.
  EXPECT_EQ(hook.getTtcFaceIndex(OdString(path), OdTtfDescriptor(OdString(u"DejaVu Serif"), OdString(), true)), 1);
  EXPECT_EQ(hook.getTtcFaceIndex(OdString(path), OdTtfDescriptor(OdString(u"DejaVu Sans"), OdString())), 0);
  OdTtfDescriptor out;
  OdString found;
  // Without a file name, the typeface of the second face alone is enough to lead to the
  // collection's path.
  ASSERT_TRUE(hook.resolveTtfDescriptor(OdTtfDescriptor(OdString(u"dejavu serif"), OdString()), out, found));
  EXPECT_EQ(found.qstr(), QFileInfo(path).absoluteFilePath());
  CFxTTFDatabase::setInstance(nullptr);
}

// The engine asks the hook where it needs the application: a reference that would make a block
// draw itself is refused in the block's definition (directly, or through the blocks it
// references), while references in a layout and between other blocks go in.
TEST(DatabaseHook, TheEngineRefusesAReferenceThatMakesABlockDrawItself)
{
  CFxDbExtensionImpl hook;
  CFxDbExtension* previous = GetFxDbExtension();
  // The engine asks the global hook, so it must be in place before the first reference goes in.
  SetFxDbExtension(&hook);
  CFxDatabaseImplPtr db = newDatabase();
  const OdDbObjectId door = addBlock(db.get(), "Door");
  const OdDbObjectId frame = addBlock(db.get(), "Frame");
  const OdDbObjectId hinge = addBlock(db.get(), "Hinge");
  addReference(door, frame);
  addReference(frame, hinge);
  // Turns the engine's refusal into an answer: true for an OdError with eSelfReference, false when
  // the reference goes in.
  const auto refused = [&](const OdDbObjectId& owner, const OdDbObjectId& target) {
    try {
      addReference(owner, target);
    } catch (const OdError& e) {
      return e.code() == eSelfReference;
    }
    return false;
  };
  // Door already reaches Hinge through Frame, so Door inside Hinge would close the ring. The next
  // line is the direct case, Door inside itself.
  EXPECT_TRUE(refused(hinge, door));
  EXPECT_TRUE(refused(door, door));
  EXPECT_FALSE(refused(db->getModelSpaceId(), door));
  // Window is a new block that Door does not reach, so it may hold Door, just as model space may.
  EXPECT_FALSE(refused(addBlock(db.get(), "Window"), door));
  SetFxDbExtension(previous);
}

// Purging leaves the objects the application has marked.
TEST(DatabaseHook, PurgeKeepsTheMarkedObjects)
{
  CFxDbExtensionImpl hook;
  CFxDbExtension* previous = GetFxDbExtension();
  SetFxDbExtension(&hook);
  CFxDatabaseImplPtr db = newDatabase();
  const OdDbObjectId spare = addBlock(db.get(), "Spare");
  const OdDbObjectId kept = addBlock(db.get(), "Kept");
  // The blocks are equally unused; the mark is their only difference, so it alone must keep the
  // second one.
  db->SetObjectMarked(kept, true);
  OdDbObjectIdArray ids;
  ids.push_back(spare);
  ids.push_back(kept);
  // purge narrows the array in place to the objects that may go. The marked block drops out of the
  // list and the spare one stays in it.
  db->purge(ids);
  ASSERT_EQ(ids.size(), 1u);
  EXPECT_EQ(ids[0], spare);
  SetFxDbExtension(previous);
}
