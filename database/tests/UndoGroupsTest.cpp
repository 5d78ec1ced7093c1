// Undo groups of the drawing database, the replay of its records, and its undo controller
// with a small memory budget that spills to the temporary file.
#include "DatabaseTestEnvironment.h"

#include "CFxDbExtensionImpl.h"
#include "AnsweringCommandContext.h"
#include "CFxUndoControllerImpl.h"
#include "CFxGsModel.h"
#include "CFxDisplayDeviceImpl.h"
#include "CFxSelectionSetImplPrivate.h"
#include "CFxRefEditHistory.h"
#include "CFxWorkingSetHolder.h"
#include "CFxRefEditSettings.h"
#include "CFxRefEditUndo.h"
#include "CFxDatabaseHistory.h"
#include "DrawingCommands.h"
#include "OdDbDwgFiler.h"
#include "CFxDocument.h"
#include "PickfirstInput.h"
#include "CFxDocumentManager.h"
#include "CFxDrawingView.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbLine.h"
#include "OdResBuf.h"
#include "OdStaticRxObject.h"

#include <QDir>
#include <QTemporaryDir>

#include <map>

namespace {

class UndoGroups : public ::testing::Test
{
protected:
  void SetUp() override
  {
    ASSERT_TRUE(dir.isValid());
    db = newDatabase();
    controller = CFxUndoControllerImpl::createObject(limit(), dir.path());
    db->setUndoController(controller.get());
    db->disableUndoRecording(false);
    fakeServices().printed.clear();
  }
  virtual quint32 limit() const { return CFxUndoRecordStore::kDefaultByteLimit; }
  const CFxUndoRecordStore& store() const
  {
    return static_cast<CFxUndoControllerImpl*>(controller.get())->store();
  }
  QStringList takePrinted()
  {
    QStringList p = fakeServices().printed;
    fakeServices().printed.clear();
    return p;
  }

  QTemporaryDir dir;
  CFxDatabaseImplPtr db;
  OdDbUndoControllerPtr controller;
};

class SmallUndoBudget : public UndoGroups
{
protected:
  quint32 limit() const override { return 400; }
};

} // namespace

TEST_F(UndoGroups, GroupOfVariableChangesUndoneAndRedoneWithLabels)
{
  db->BeginUndoGroup(CFxString("CIRCLE"));
  EXPECT_EQ(db->currentUndoLabel().toQString(), QStringLiteral("CIRCLE"));
  ASSERT_TRUE(db->setCIRCLERAD(3.0));
  ASSERT_TRUE(db->setHPNAME(OdString("NET")));
  db->BeginUndoGroup(CFxString("LINE"));
  ASSERT_TRUE(db->setCIRCLERAD(4.0));

  db->undo();
  EXPECT_EQ(db->getCIRCLERAD(), 3.0);
  EXPECT_EQ(db->getHPNAME(), OdString("NET"));
  EXPECT_EQ(takePrinted(), QStringList{"\nUndo LINE"});
  EXPECT_TRUE(db->currentUndoLabel().isEmpty());

  db->undo();
  EXPECT_EQ(db->getCIRCLERAD(), 0.0);
  EXPECT_EQ(db->getHPNAME(), OdString("ANSI31"));
  EXPECT_EQ(takePrinted(), QStringList{"\nUndo CIRCLE"});

  db->redo();
  EXPECT_EQ(db->getCIRCLERAD(), 3.0);
  EXPECT_EQ(db->getHPNAME(), OdString("NET"));
  EXPECT_EQ(takePrinted(), QStringList{"\nRedo CIRCLE"});

  db->redo();
  EXPECT_EQ(db->getCIRCLERAD(), 4.0);
  EXPECT_EQ(takePrinted(), QStringList{"\nRedo LINE"});

  db->undo();
  EXPECT_EQ(db->getCIRCLERAD(), 3.0);
  EXPECT_EQ(takePrinted(), QStringList{"\nUndo LINE"});
}

TEST_F(UndoGroups, ZoomAndPanMerging)
{
  struct Case
  {
    short undoctl;
    QStringList labels;
    QStringList printedByOneUndo;
  };
  const Case cases[] = {
    {21, {"INTELLIZOOM", "INTELLIZOOM"}, {"\nUndo INTELLIZOOM"}},
    {21, {"INTELLIZOOM", "PAN"}, {"\nUndo PAN", "\nUndo INTELLIZOOM"}},
    {21, {"PAN", "PAN"}, {"\nUndo PAN", "\nUndo PAN"}},
    {21, {"INTELLIZOOM", "LINE"}, {"\nUndo LINE"}},
    // Whole labels only: a command whose name merely contains PAN is a step of its own.
    {21, {"PAN", "EXPAN"}, {"\nUndo EXPAN"}},
    {21, {"PAN", "PANEL"}, {"\nUndo PANEL"}},
    {5, {"INTELLIZOOM", "INTELLIZOOM"}, {"\nUndo INTELLIZOOM"}},
  };
  for (const Case& c : cases) {
    CFxDatabaseImplPtr d = newDatabase();
    d->setUndoController(CFxUndoControllerImpl::createObject(CFxUndoRecordStore::kDefaultByteLimit, dir.path()).get());
    d->disableUndoRecording(false);
    ASSERT_TRUE(d->setUNDOCTL(c.undoctl));
    d->BeginUndoGroup(CFxString("FIRST"));
    for (const QString& l : c.labels)
      d->BeginUndoGroup(CFxString(l));
    takePrinted();
    d->undo();
    EXPECT_EQ(takePrinted(), c.printedByOneUndo) << c.undoctl << " " << qPrintable(c.labels.join(','));
  }
}

TEST_F(UndoGroups, ZoomAfterAnUndoStartsItsOwnStep)
{
  db->BeginUndoGroup(CFxString("INTELLIZOOM"));
  db->BeginUndoGroup(CFxString("INTELLIZOOM"));
  db->undo();
  takePrinted();
  db->BeginUndoGroup(CFxString("LINE"));
  db->BeginUndoGroup(CFxString("INTELLIZOOM"));
  db->undo();
  EXPECT_EQ(takePrinted(), QStringList{"\nUndo INTELLIZOOM"});
  db->undo();
  EXPECT_EQ(takePrinted(), QStringList{"\nUndo LINE"});
}

// Groups begun while undo recording is blocked join the open step: one U takes the step back
// and names it once, by the label it began with (a playing macro's commands under the macro's
// name); a blocked step that began without a label takes its first group's.
TEST_F(UndoGroups, GroupsJoiningABlockedStepKeepItsLabel)
{
  struct Case
  {
    const char* opened;  // the group the step began with, or none (an undo mark)
    const char* printed;
  } cases[] = {{"BOXY", "\nUndo BOXY"}, {nullptr, "\nUndo LINE"}};
  for (const Case& c : cases) {
    CFxDatabaseImplPtr d = newDatabase();
    d->setUndoController(CFxUndoControllerImpl::createObject(CFxUndoRecordStore::kDefaultByteLimit, dir.path()).get());
    d->disableUndoRecording(false);
    d->BeginUndoGroup(CFxString("BEFORE"));
    ASSERT_TRUE(d->setCIRCLERAD(1.0));
    if (c.opened)
      d->BeginUndoGroup(CFxString(c.opened));
    else
      d->startUndoRecord();
    d->blockUndoRecording(true);
    if (c.opened)
      d->BeginUndoGroup(CFxString(c.opened));
    d->BeginUndoGroup(CFxString("LINE"));
    ASSERT_TRUE(d->setCIRCLERAD(2.0));
    d->BeginUndoGroup(CFxString("CIRCLE"));
    ASSERT_TRUE(d->setCIRCLERAD(3.0));
    d->startUndoRecord();
    d->blockUndoRecording(false);
    d->BeginUndoGroup(CFxString("AFTER"));
    ASSERT_TRUE(d->setCIRCLERAD(4.0));
    takePrinted();

    d->undo();
    EXPECT_EQ(takePrinted(), QStringList{"\nUndo AFTER"});
    d->undo();
    EXPECT_EQ(d->getCIRCLERAD(), 1.0);
    EXPECT_EQ(takePrinted(), QStringList{c.printed});
    d->redo();
    EXPECT_EQ(d->getCIRCLERAD(), 3.0);
    EXPECT_EQ(takePrinted(), QStringList{QString(c.printed).replace("Undo", "Redo")});
  }
}

TEST_F(UndoGroups, RecordsWithoutAnEntryAreSkippedWhole)
{
  db->BeginUndoGroup(CFxString("TEST"));
  ASSERT_TRUE(db->setCIRCLERAD(2.0));
  for (short id : {short(4096), short(4503), short(4567), short(32767), short(4453)}) {
    OdDbDwgFiler* filer = db->undoFiler();
    ASSERT_NE(filer, nullptr);
    filer->wrAddress(OdDbDatabase::desc());
    filer->wrInt16(id);
    filer->wrInt32(0x12345678);
    filer->wrString(OdString("payload nobody reads"));
  }
  ASSERT_TRUE(db->setCIRCLERAD(5.0));
  db->undo();
  EXPECT_EQ(db->getCIRCLERAD(), 0.0);
  db->redo();
  EXPECT_EQ(db->getCIRCLERAD(), 5.0);
}

TEST_F(UndoGroups, HeaderValuesWithUndoAlwaysRecord)
{
  db->BeginUndoGroup(CFxString("UCS"));
  const OdGePoint3d before = db->getUCSORG();
  EXPECT_TRUE(db->SetUCSORGWithUndo(OdGePoint3d(10, 20, 0)));
  const bool pstyle = db->getPSTYLEMODE();
  EXPECT_TRUE(db->SetPSTYLEMODEWithUndo(pstyle));   // same value: recorded all the same
  const OdDbDate timer(2451545.5);
  EXPECT_TRUE(db->SetTDUSRTIMERWithUndo(timer));
  EXPECT_EQ(db->OdDbDatabase::getTDUSRTIMER(), timer);
  db->undo();
  EXPECT_EQ(db->getUCSORG(), before);
  EXPECT_EQ(db->getPSTYLEMODE(), pstyle);
  EXPECT_NE(db->OdDbDatabase::getTDUSRTIMER(), timer);
  db->redo();
  EXPECT_EQ(db->getUCSORG(), OdGePoint3d(10, 20, 0));
  EXPECT_EQ(db->OdDbDatabase::getTDUSRTIMER(), timer);
}

TEST_F(UndoGroups, NoFilerStoresAndNotifiesWithoutARecord)
{
  db->disableUndoRecording(true);
  db->BeginUndoGroup(CFxString("OFFSET"));
  EXPECT_EQ(db->currentUndoLabel().toQString(), QStringLiteral("OFFSET"));
  EXPECT_TRUE(db->setOFFSETDIST(4.5));
  EXPECT_EQ(db->getOFFSETDIST(), 4.5);
}

TEST_F(SmallUndoBudget, StepsSpillToTheProfileFolderAndComeBackInOrder)
{
  for (int i = 1; i <= 30; ++i) {
    db->BeginUndoGroup(CFxString(QStringLiteral("STEP%1").arg(i)));
    ASSERT_TRUE(db->setCIRCLERAD(double(i)));
    ASSERT_TRUE(db->setINSNAME(OdString(QStringLiteral("block %1").arg(i))));
  }
  db->BeginUndoGroup(CFxString("LAST"));
  EXPECT_GT(store().recordsInFile(), 0u);
  const QString spill = store().spillFilePath();
  EXPECT_EQ(QFileInfo(spill).absolutePath(), QFileInfo(dir.path()).absoluteFilePath());
  EXPECT_LE(store().accountedBytes(), 400u + 400u);
  takePrinted();
  db->undo();   // LAST
  for (int i = 30; i >= 1; --i) {
    db->undo();
    ASSERT_EQ(db->getCIRCLERAD(), double(i - 1)) << i;
    ASSERT_EQ(takePrinted().last(), QStringLiteral("\nUndo STEP%1").arg(i));
  }
  EXPECT_EQ(db->getINSNAME(), OdString());
  for (int i = 1; i <= 30; ++i) {
    db->redo();
    ASSERT_EQ(db->getCIRCLERAD(), double(i));
  }
  EXPECT_EQ(db->getINSNAME(), OdString("block 30"));
}


TEST_F(UndoGroups, UndoingABlockOfStepsPrintsNoLabelsButKeepsThemForRedo)
{
  CFxDbExtensionImpl hook;
  CFxDbExtension* previous = GetFxDbExtension();
  SetFxDbExtension(&hook);
  db->BeginUndoGroup(CFxString("CIRCLE"));
  ASSERT_TRUE(db->setCIRCLERAD(3.0));
  db->BeginUndoGroup(CFxString("LINE"));
  ASSERT_TRUE(db->setCIRCLERAD(4.0));

  CFxDbExtension::setUndoingBlock(db.get(), true);
  db->undo();
  db->undo();
  CFxDbExtension::setUndoingBlock(db.get(), false);
  EXPECT_EQ(db->getCIRCLERAD(), 0.0);
  EXPECT_TRUE(takePrinted().isEmpty());

  // The label records were written all the same: redo names its steps.
  db->redo();
  EXPECT_EQ(takePrinted(), QStringList{"\nRedo CIRCLE"});
  SetFxDbExtension(previous);
}

TEST_F(UndoGroups, TheUndoCommandUndoesSeveralStepsAsABlockWithoutLabelsAndKeepsThemForRedo)
{
  CFxDbExtensionImpl hook;
  CFxDbExtension* previous = GetFxDbExtension();
  SetFxDbExtension(&hook);
  for (int i = 1; i <= 3; ++i) {
    db->BeginUndoGroup(CFxString(QStringLiteral("STEP%1").arg(i)));
    ASSERT_TRUE(db->setCIRCLERAD(double(i)));
  }
  QStringList answers;
  OdSmartPtr<AnsweringCommandContext> context = AnsweringCommandContext::create(db.get(), &answers, nullptr);
  OdEdCommandPtr undo;
  for (const OdEdCommandPtr& c : DrawingCommands::create())
    if (c->localName() == OdString(u"UNDO"))
      undo = c;
  ASSERT_FALSE(undo.isNull());

  answers = {"2"};
  undo->execute(context.get());
  EXPECT_EQ(db->getCIRCLERAD(), 1.0);
  EXPECT_TRUE(takePrinted().isEmpty());
  EXPECT_FALSE(hook.IsUndoingBlock(db.get()));

  // A single step still names itself, undone or redone.
  answers = {"1"};
  undo->execute(context.get());
  EXPECT_EQ(takePrinted(), QStringList{"\nUndo STEP1"});
  db->redo();
  db->redo();
  db->redo();
  EXPECT_EQ(db->getCIRCLERAD(), 3.0);
  EXPECT_EQ(takePrinted(), (QStringList{"\nRedo STEP1", "\nRedo STEP2", "\nRedo STEP3"}));

  // More steps asked than there are: the block still prints none, and the mark goes with it.
  answers = {"7"};
  undo->execute(context.get());
  EXPECT_EQ(db->getCIRCLERAD(), 0.0);
  EXPECT_TRUE(takePrinted().isEmpty());
  EXPECT_FALSE(hook.IsUndoingBlock(db.get()));
  SetFxDbExtension(previous);
}

// UNDO's options: BEgin ... End holds the commands between together (groups nest, UNDOCTL bit 8
// shows one open), Mark and Back, Control One and None, Auto, All.
TEST_F(UndoGroups, TheUndoCommandsOptionsGroupMarkAndControlTheSteps)
{
  CFxDbExtensionImpl hook;
  CFxDbExtension* previous = GetFxDbExtension();
  SetFxDbExtension(&hook);
  QStringList answers;
  OdSmartPtr<AnsweringCommandContext> context = AnsweringCommandContext::create(db.get(), &answers, nullptr);
  OdEdCommandPtr undoCommand;
  for (const OdEdCommandPtr& c : DrawingCommands::create())
    if (c->localName() == OdString(u"UNDO"))
      undoCommand = c;
  ASSERT_FALSE(undoCommand.isNull());
  const auto undo = [&](const QStringList& given) {
    answers = given;
    undoCommand->execute(context.get());
    EXPECT_TRUE(answers.isEmpty()) << qPrintable(answers.join('|'));
  };
  const auto step = [&](double radius) {
    db->BeginUndoGroup(CFxString("CIRCLE"));
    ASSERT_TRUE(db->setCIRCLERAD(radius));
  };

  step(1);
  EXPECT_EQ(db->getUNDOCTL() & 8, 0);
  undo({"BE"});
  EXPECT_EQ(db->getUNDOCTL() & 8, 8);
  step(2);
  undo({"BEgin"});  // nested: the inner End leaves the group open
  step(3);
  undo({"E"});
  EXPECT_EQ(db->getUNDOCTL() & 8, 8);
  step(4);
  undo({"End"});
  EXPECT_EQ(db->getUNDOCTL() & 8, 0);
  undo({"E"});  // End without a group does nothing
  takePrinted();
  undo({"1"});
  EXPECT_EQ(db->getCIRCLERAD(), 1.0);
  EXPECT_EQ(takePrinted(), QStringList{"\nUndo GROUP"});

  // Back stops at the newest mark, taking the mark's step with it; without a mark it asks first.
  step(5);
  undo({"M"});
  step(6);
  step(7);
  undo({"Back"});
  EXPECT_EQ(db->getCIRCLERAD(), 5.0);
  undo({"Back", "N"});
  EXPECT_EQ(db->getCIRCLERAD(), 5.0);
  undo({"Back", "Y"});
  EXPECT_EQ(db->getCIRCLERAD(), 0.0);
  // The mark comes back with redo; Back finds it again.
  // (The group undone before step 5 began is gone from redo: the history is 1, 5, the mark, 6, 7.)
  for (int i = 0; i < 3; ++i)
    db->redo();  // the first step, 5 and the mark
  EXPECT_EQ(db->getCIRCLERAD(), 5.0);
  step(8);
  undo({"Back"});
  EXPECT_EQ(db->getCIRCLERAD(), 5.0);

  // All closes an open group first and undoes every step without asking.
  step(9);
  undo({"BE"});
  step(10);
  undo({"All"});
  EXPECT_EQ(db->getCIRCLERAD(), 0.0);
  EXPECT_EQ(db->getUNDOCTL() & 8, 0);

  // Control One keeps only the newest step; All keeps every one again.
  undo({"C", "O"});
  EXPECT_EQ(db->getUNDOCTL() & 3, 3);
  step(11);
  step(12);
  undo({"1"});
  EXPECT_EQ(db->getCIRCLERAD(), 11.0);
  EXPECT_FALSE(db->hasUndo());
  undo({"C", ""});
  EXPECT_EQ(db->getUNDOCTL() & 3, 1);

  // Control None: nothing is kept; Auto and Combine set their bits.
  step(13);
  undo({"C", "N"});
  EXPECT_EQ(db->getUNDOCTL() & 1, 0);
  EXPECT_FALSE(db->hasUndo());
  undo({"C", "A"});
  EXPECT_EQ(db->getUNDOCTL() & 1, 1);
  EXPECT_EQ(db->getUNDOCTL() & 4, 4);
  undo({"Auto", "OFF"});
  EXPECT_EQ(db->getUNDOCTL() & 4, 0);
  undo({"C", "C", "N"});
  EXPECT_EQ(db->getUNDOCTL() & 0x10, 0);
  SetFxDbExtension(previous);
}

namespace {
// A document with a window's view and a pickfirst set, for the steps that keep them.
struct ShownView : CFxDrawingView
{
  bool ShowsModelSpace() const override { return model; }
  void GetShownArea(OdGePoint2d& c, double& w, double& h) const override
  {
    c = center;
    h = height;
    w = height * 1.5;
  }
  bool ShowArea(const OdGePoint2d& c, double h) override
  {
    center = c;
    height = h;
    return true;
  }
  void Redraw() override {}
  void Regenerate() override {}
  bool model = true;
  OdGePoint2d center{ 5, 5 };
  double height = 10;
};

struct ViewDocument : CFxDocument, CFxWorkingSetHolder
{
  CFxDatabase* db = nullptr;
  ShownView view;
  PickfirstInput input;
  CFxDatabase* GetFxDatabase() override { return db; }
  CFxInputPointManager* GetInputPointManager() override { return nullptr; }
  QWidget* GetDocumentWindow() override { return nullptr; }
  QWidget* GetViewWidget() override { return nullptr; }
  CFxDrawingView* GetDrawingView() override { return &view; }
  CFxDocumentInput* GetDocumentInput() override { return &input; }
  CFxSelectionSetImplPrivate* GetWorkingSet() override { return workingSet; }
  CFxDisplayDeviceImpl* GetFxDisplayDevice() override { return device; }
  CFxSelectionSetImplPrivate* workingSet = nullptr;
  CFxDisplayDeviceImpl* device = nullptr;
};

struct OneDocument : CFxDocumentManager
{
  CFxDocument* document = nullptr;
  CFxDocument* GetActiveDocument() override { return document; }
  CFxDocument* FindDocumentByDatabase(const OdDbDatabase* database) override
  {
    return document && document->GetFxDatabase() == database ? document : nullptr;
  }
};

class ViewAndSelectionSteps : public UndoGroups
{
protected:
  void SetUp() override
  {
    UndoGroups::SetUp();
    document.db = db.get();
    documents.document = &document;
    fakeServices().documents = &documents;
  }
  void TearDown() override { fakeServices().documents = nullptr; }
  OdDbObjectId AddLine()
  {
    OdDbBlockTableRecordPtr space = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite));
    return space->appendOdDbEntity(OdDbLine::createObject());
  }
  OdStaticRxObject<ViewDocument> document;
  OneDocument documents;
};
} // namespace

// A run of wheel zooms is one step that keeps the view it started from: undone, the view comes
// back whole, and the step before is left alone; redone, the zoomed view returns.
TEST_F(ViewAndSelectionSteps, AZoomStepBringsTheViewBack)
{
  db->BeginUndoGroup(CFxString("LINE"));
  ASSERT_TRUE(db->setCIRCLERAD(2.0));
  db->BeginUndoGroup(CFxString("INTELLIZOOM"));
  document.view.ShowArea(OdGePoint2d(6, 5), 8);
  db->BeginUndoGroup(CFxString("INTELLIZOOM"));
  document.view.ShowArea(OdGePoint2d(7, 5), 6.4);
  takePrinted();

  db->undo();
  EXPECT_EQ(takePrinted(), QStringList{"\nUndo INTELLIZOOM"});
  EXPECT_EQ(document.view.center, OdGePoint2d(5, 5));
  EXPECT_EQ(document.view.height, 10.0);
  EXPECT_EQ(db->getCIRCLERAD(), 2.0) << "one undo took back the step before too";

  db->redo();
  EXPECT_EQ(document.view.center, OdGePoint2d(7, 5));
  EXPECT_EQ(document.view.height, 6.4);

  // A view kept of the other space (the window shows a sheet now) is passed over.
  document.view.model = false;
  db->undo();
  EXPECT_EQ(document.view.center, OdGePoint2d(7, 5));
  EXPECT_EQ(document.view.height, 6.4);
}

// VIEWCTR and VIEWSIZE tell what the window shows after the wheel moved it; reading them
// changes nothing in the drawing and adds no undo step.
TEST_F(ViewAndSelectionSteps, ViewCentreAndSizeTellTheWindowsView)
{
  document.view.ShowArea(OdGePoint2d(7, -3), 6.4);
  const short modified = db->getDBMOD();
  const bool undoable = db->hasUndo();
  EXPECT_TRUE(db->getVIEWCTR() == OdGePoint3d(7, -3, 0));
  EXPECT_EQ(db->getVIEWSIZE(), 6.4);
  EXPECT_EQ(db->getDBMOD(), modified);
  EXPECT_EQ(db->hasUndo(), undoable);
  // A drawing in no window tells the engine's view.
  documents.document = nullptr;
  EXPECT_FALSE(db->getVIEWCTR() == OdGePoint3d(7, -3, 0));
}

// A selection step keeps the set it started from: undone, the earlier selection comes back,
// without entities erased since; redone, the later one.
TEST_F(ViewAndSelectionSteps, ASelectionStepBringsTheSelectionBack)
{
  const OdDbObjectId a = AddLine(), b = AddLine(), c = AddLine();
  document.input.ids = { a, b };
  db->BeginUndoGroup(CFxString("MAINSELECT"));
  document.input.ids = { a, b, c };
  takePrinted();

  db->undo();
  EXPECT_EQ(takePrinted(), QStringList{"\nUndo MAINSELECT"});
  EXPECT_EQ(document.input.ids, (std::vector<OdDbObjectId>{ a, b }));
  db->redo();
  EXPECT_EQ(document.input.ids, (std::vector<OdDbObjectId>{ a, b, c }));

  {
    OdDbEntityPtr erased = OdDbEntity::cast(b.openObject(OdDb::kForWrite));
    db->disableUndoRecording(true);
    erased->erase();
    db->disableUndoRecording(false);
  }
  db->undo();
  EXPECT_EQ(document.input.ids, (std::vector<OdDbObjectId>{ a })) << "an erased entity is not selected again";
}

namespace {
OdDbObjectId appendLine(CFxDatabaseImpl& db)
{
  OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db.getModelSpaceId().openObject(OdDb::kForWrite));
  OdDbLinePtr line = OdDbLine::createObject();
  return model->appendOdDbEntity(line.get());
}

// Which objects the views were last told to show as the working set of an edit.
struct WorkingSetMarks
{
  std::map<OdDbObjectId, bool> shown;
  int key;
  WorkingSetMarks()
  {
    key = CFxGsModel::get()->AddListener([this](const OdDbObject* object, int set, int clear, int) {
      if (set & CFxGsModel::kWorkingSet)
        shown[object->objectId()] = true;
      if (clear & CFxGsModel::kWorkingSet)
        shown[object->objectId()] = false;
    });
  }
  ~WorkingSetMarks() { CFxGsModel::get()->RemoveListener(key); }
};
} // namespace

// An edit in place opened by a command: undoing its state record leaves the edit (its record
// goes aside, REFEDITNAME empties, its objects are no longer the working set) and redoing enters
// it again. Changes of the working set and of the base translation swap back and forth the same
// way.
TEST_F(UndoGroups, ReferenceEditingIsLeftOnUndoAndEnteredAgainOnRedo)
{
  CFxRefEditHistory* edits = CFxRefEditHistory::Of(db.get());
  CFxHistoryStack* aside = db->GetHistory()->GetHistoryStack(CFxString("REFEDITUNDO"));
  ASSERT_TRUE(edits && aside);
  const OdDbObjectId picked = appendLine(*db), added = appendLine(*db);
  WorkingSetMarks marks;

  db->BeginUndoGroup(CFxString("REFEDIT"));
  CFxRefEditSettings opened;
  opened.SetBaseTranslation(OdGeVector3d(1, 2, 3));
  edits->Push(opened);
  edits->SetName(OdString(u"DOOR"));
  CFxRefEditUndo::RecordState(db.get(), false, false, OdString(u"DOOR"), {picked});

  db->BeginUndoGroup(CFxString("REFSET"));
  auto* edit = static_cast<CFxRefEditSettings*>(edits->Top());
  edit->AppendObject(added.openObject().get(), false);
  CFxRefEditUndo::RecordWorkingSet(db.get(), true, {added});
  CFxRefEditUndo::RecordWorkingSet(db.get(), true, {});
  CFxRefEditUndo::RecordBaseTranslation(db.get(), edit->GetBaseTranslation());
  edit->SetBaseTranslation(OdGeVector3d(5, 0, 0));

  db->undo();
  EXPECT_FALSE(edit->Contains(added));
  EXPECT_EQ(edit->GetBaseTranslation(), OdGeVector3d(1, 2, 3));
  db->redo();
  EXPECT_TRUE(edit->Contains(added));
  EXPECT_EQ(edit->GetBaseTranslation(), OdGeVector3d(5, 0, 0));
  db->undo();
  EXPECT_FALSE(edit->Contains(added));
  takePrinted();

  db->undo();
  EXPECT_TRUE(edits->IsEmpty());
  EXPECT_EQ(aside->GetStackDepth(), 1);
  EXPECT_TRUE(edits->GetName().isEmpty());
  EXPECT_FALSE(marks.shown[picked]);
  EXPECT_EQ(takePrinted(), QStringList{"\nUndo REFEDIT"});

  db->redo();
  EXPECT_TRUE(aside->IsEmpty());
  ASSERT_EQ(edits->GetStackDepth(), 1);
  EXPECT_EQ(edits->GetName(), OdString(u"DOOR"));
  EXPECT_TRUE(static_cast<CFxRefEditSettings*>(edits->Top())->IsXRefLocked());
  EXPECT_TRUE(marks.shown[picked]);
  EXPECT_EQ(static_cast<CFxRefEditSettings*>(edits->Top())->GetBaseTranslation(), OdGeVector3d(1, 2, 3));

  // Undone once more: left again, so the records alternate without end.
  db->undo();
  EXPECT_TRUE(edits->IsEmpty());
  EXPECT_TRUE(edits->GetName().isEmpty());
}

// Undone, an edit in place takes its objects out of the document's working set and gives the
// view its usual background; redone, the objects are the working set again and the view has
// the edit's background (the display option RefeditBackgrndColor).
TEST_F(ViewAndSelectionSteps, AnEditInPlaceUndoneAndRedoneTakesItsWorkingSetAndBackgroundAlong)
{
  CFxSelectionSetImplPrivate workingSet(nullptr, false);
  CFxDisplayDeviceImpl device(db.get());
  document.workingSet = &workingSet;
  document.device = &device;
  const QColor usual = device.Background();
  const QColor editing(0x5B, 0x5B, 0x5B);
  CFxRefEditHistory* edits = CFxRefEditHistory::Of(db.get());
  ASSERT_TRUE(edits);
  const OdDbObjectId picked = AddLine();

  db->BeginUndoGroup(CFxString("REFEDIT"));
  edits->Push(CFxRefEditSettings());
  edits->SetName(OdString(u"DOOR"));
  workingSet.Append(picked, false);
  device.SetBackground(editing);
  CFxRefEditUndo::RecordState(db.get(), false, false, OdString(u"DOOR"), {picked});

  db->undo();
  EXPECT_EQ(workingSet.GetLength(), 0);
  EXPECT_EQ(device.Background(), usual);
  db->redo();
  EXPECT_EQ(workingSet.GetIdArray(), std::vector<OdDbObjectId>{picked});
  EXPECT_EQ(device.Background(), editing);
  db->undo();
  EXPECT_EQ(workingSet.GetLength(), 0);
  document.workingSet = nullptr;
  document.device = nullptr;
}
