// Opening, creating and recovering drawings through the engine itself: recovery on open with
// its audit file, the fix-ups of a fresh drawing (table style, active layout, DXF text
// alignment), the recovery entry point (file type, read-only state, plot-style mode), the
// drawing's defaults at creation, and what the host services take from the service object.
#include "CFxAuditInfoOnlyToFile.h"
#include "CFxDatabaseImpl.h"
#include "CFxDrawingFixUps.h"
#include "CFxDrawingOpener.h"
#include "CFxIOImpl.h"
#include "CFxLayoutControl.h"
#include "CFxPreferencesImpl.h"
#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxSystemServicesFake.h"
#include "CFxUndoControllerImpl.h"
#include "HostServicesFixture.h"
#include "OdDbAttribute.h"
#include "OdDbAuditInfo.h"
#include "OdDbBlockReference.h"
#include "OdDbBlockTable.h"
#include "OdDbBlockTableRecord.h"
#include "OdDbDictionary.h"
#include "OdDbLayout.h"
#include "OdDbLine.h"
#include "OdDbTableStyle.h"
#include "OdDbText.h"
#include "OdDbViewport.h"
#include "OdDbViewportTable.h"
#include "OdDbViewportTableRecord.h"
#include "OdFileBuf.h"
#include "OdMemoryStream.h"
#include "TestSupport.h"
#include "VxFakeDisplayOptions.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>

namespace
{
// The returned pointer owns the stream. Where a test writes fileStream(path).get() inside a call,
// the temporary lives until that call's full statement ends, so the raw pointer stays valid for
// the whole read.
OdStreamBufPtr fileStream(const QString& path) { return OdRdFileBuf::createObject(OdString(path)); }

// Gives each test a copy of its own, because opening locks the drawing and recovery writes an
// audit file beside it. An empty name keeps the fixture's name.
QString copyFixture(const QTemporaryDir& dir, const QString& fixture, const QString& name = QString())
{
  const QString target = dir.filePath(name.isEmpty() ? fixture : name);
  // QFile::copy refuses to overwrite, so a copy left by an earlier round of the same test has to
  // go first.
  QFile::remove(target);
  EXPECT_TRUE(QFile::copy(vxtest::dataPath(fixture), target)) << fixture.toStdString();
  // The copy takes over the fixture's permissions; a read-only fixture would otherwise give a
  // drawing that can't be written.
  QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
  return target;
}

// Collects the block's entities in iteration order. The vector holds smart pointers, so the
// entities stay usable after the block and its iterator are released.
std::vector<OdDbEntityPtr> entitiesOf(const OdDbObjectId& blockId)
{
  std::vector<OdDbEntityPtr> out;
  OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(blockId.openObject().get());
  for (OdDbBlockTableRecordIteratorPtr it = block->newIterator(); !it->done(); it->step())
    out.push_back(it->entity());
  return out;
}

// A service object that answers message boxes with a chosen button.
class AnsweringServices : public CFxSystemServicesFake
{
public:
  int MessageBox(const CFxString& text, const CFxString& caption, unsigned flags) override
  {
    // Each box is kept as text, caption and flags in hexadecimal, joined by bars, so one string
    // comparison covers all three: flags 0x34 end the entry with "|34".
    boxes << QStringLiteral("%1|%2|%3").arg(text.toQString(), caption.toQString()).arg(flags, 0, 16);
    return answer;
  }
  // The host services' audit print and the end of an audit's output (an empty line).
  void PrintMessage(int, const CFxString& text) override
  {
    // An empty line is recorded as a marker of its own, which lets a test tell the end of an audit
    // from a printed line.
    printed << (text.isEmpty() ? QStringLiteral("<end of audit>") : QStringLiteral("audit: ") + text.toQString());
  }
  // 7 declines a recovery question; tests that want the repair set 6 for Yes.
  int answer = 7;
};
} // namespace

class DrawingOpenRecoverTest : public HostServicesTest
{
protected:
  // The fakes are linked from the inside out, preferences to profile to manager to service object,
  // and only the complete chain is made the global service object.
  void SetUp() override
  {
    HostServicesTest::SetUp();
    m_classes.emplace();
    m_profile.preferences = &m_preferences;
    m_preferences.GetOpenSave()->SetTryRecovery(true);
    m_manager.current = &m_profile;
    m_services.profiles = &m_manager;
    m_services.hostServices = &hs();
    SetFxSystemServices(&m_services);
  }
  // The global pointer is cleared first, since the object it names dies with the fixture. The host
  // services then go before the class registrations, so that they are destroyed while the classes
  // still exist.
  void TearDown() override
  {
    SetFxSystemServices(nullptr);
    m_hs.reset();
    m_classes.reset();
  }

  // The program's own services, with files that are always writable.
  CFxDrawingOpener::Services services()
  {
    // Only the writability test is replaced; engine calls, message boxes and the recovery setting
    // stay those the program would use.
    CFxDrawingOpener::Services s = CFxDrawingOpener::ServicesFor(&hs());
    s.isWritable = [](const QString&) { return true; };
    return s;
  }

  QTemporaryDir m_dir;
  VxFakeProfile m_profile;
  CFxPreferencesImpl m_preferences;
  VxFakeProfileManager m_manager;
  AnsweringServices m_services;
  std::optional<ProgramDrawingClasses> m_classes;
};

TEST_F(DrawingOpenRecoverTest, RecoveryOnOpenRepairsTheDrawingAndWritesItsAuditBesideIt)
{
  struct Case { short auditctl; bool adtWritten; };
  // The first round expects the old audit file replaced, the second, with AUDITCTL 0, expects it
  // untouched while the drawing is recovered all the same.
  for (const Case c : {Case{1, true}, Case{0, false}})
  {
    const QString path = copyFixture(m_dir, QStringLiteral("plan.v2.dxf"));
    const QString adt = m_dir.filePath(QStringLiteral("plan.v2.adt"));
    // An audit file of an earlier recovery is replaced whole.
    {
      // The block closes the file, so the old text is on disk before recovery starts. Three lines
      // of it make a leftover tail visible if the file were overwritten without being emptied.
      QFile old(adt);
      ASSERT_TRUE(old.open(QIODevice::WriteOnly));
      old.write("old audit\nold audit\nold audit\n");
    }
    hs().setAUDITCTL(c.auditctl);
    m_services.answer = 6;
    m_services.boxes.clear();
    m_services.printed.clear();
    OdDbDatabasePtr db = hs().readFile(fileStream(path).get());
    ASSERT_FALSE(db.isNull()) << m_services.boxes.join(QLatin1Char('\n')).toStdString();
    // Comparing the whole list also proves that the question was the only box shown.
    EXPECT_EQ(m_services.boxes,
              QStringList{QStringLiteral("plan.v2.dxf requires recovery.\nDo you want to proceed?|Open Drawing|34")});
    // The recovered drawing is answered by the audit's summary, not by the failed read.
    const QString printed = m_services.printed.join(QLatin1Char('|'));
    EXPECT_FALSE(printed.contains(QStringLiteral("Unable to open file"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("The drawing was recovered: "))) << printed.toStdString();
    EXPECT_TRUE(m_services.printed.contains(QStringLiteral("<end of audit>")));
    // Three entities remain in model space after the damaged circle is removed.
    EXPECT_EQ(entitiesOf(db->getModelSpaceId()).size(), 3u);
    auto* drawing = dynamic_cast<CFxDatabase*>(db.get());
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(drawing->GetFileData()->GetFileType(), CFxFileData::kDxf);
    EXPECT_TRUE(drawing->GetFileData()->IsLocked()) << "a recovered writable drawing is locked as a read one is";
    // The next round copies the fixture to the same path, so the lock is given up before that.
    drawing->SetFileLocked(false);

    QFile file(adt);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString written = QString::fromUtf8(file.readAll());
    if (c.adtWritten)
    {
      EXPECT_FALSE(written.contains(QStringLiteral("old audit")));
      // Only the beginning and the end are compared, as the line number and what follows it lie
      // between them.
      EXPECT_TRUE(written.startsWith(QStringLiteral("CIRCLE  damaged at line "))) << written.toStdString();
      EXPECT_TRUE(written.endsWith(QStringLiteral("  readable group codes  removed\n"))) << written.toStdString();
    }
    else
      EXPECT_EQ(written, QStringLiteral("old audit\nold audit\nold audit\n"));
    // Nothing of the audit goes to the command line.
    EXPECT_FALSE(m_services.printed.join(QString()).contains(QStringLiteral("damaged")));
  }
}

TEST_F(DrawingOpenRecoverTest, TheProfileDecidesWhetherRecoveryIsOffered)
{
  const QString path = copyFixture(m_dir, QStringLiteral("plan.v2.dxf"));
  // With recovery offered there are two boxes, the question and, after it is declined, the error.
  // Without it the error comes at once. In both rounds the error is therefore the last box, and no
  // drawing is returned.
  for (bool tryRecovery : {true, false})
  {
    m_preferences.GetOpenSave()->SetTryRecovery(tryRecovery);
    m_services.answer = 7;
    m_services.boxes.clear();
    EXPECT_TRUE(hs().readFile(fileStream(path).get()).isNull());
    EXPECT_EQ(m_services.boxes.size(), tryRecovery ? 2 : 1) << tryRecovery;
    EXPECT_TRUE(m_services.boxes.last().startsWith(QStringLiteral("Unable to open file. Error ")))
        << m_services.boxes.last().toStdString();
    EXPECT_TRUE(m_services.boxes.last().endsWith(QStringLiteral("|Open Drawing|10")));
  }
}

TEST_F(DrawingOpenRecoverTest, ReadDrawingsGetTheStandardTableStyleUnlessTheyHaveOne)
{
  // A drawing without a current table style, and one whose current style is its own.
  OdDbDatabasePtr bare = OdDbDatabase::createObject();
  bare->initialize();
  OdDbDatabasePtr styled = OdDbDatabase::createObject();
  styled->initialize();
  OdDbTableStylePtr own = OdDbTableStyle::createObject();
  own->setDatabaseDefaults(styled);
  // The current style is stored as an object id, so the style has to be posted to the drawing
  // first; posting returns that id.
  styled->setCTABLESTYLE(own->postTableStyleToDb(styled, OdString(u"Schedules")));
  struct Case { OdDbDatabase* db; const char* name; const char* expected; };
  // The cases hold plain pointers; bare and styled keep the drawings alive through the loop.
  for (const Case& c : {Case{bare.get(), "bare.dxf", "Standard"}, Case{styled.get(), "styled.dxf", "Schedules"}})
  {
    const QString path = m_dir.filePath(QString::fromLatin1(c.name));
    {
      // The drawing is written to memory and then to disk in one go. Leaving the block closes the
      // file, so the read below finds all of it.
      OdMemoryStreamPtr out = OdMemoryStream::createNew();
      c.db->writeFile(out, OdDb::kDxf, OdDb::vAC24);
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write(out->data());
    }
    OdDbDatabasePtr db = hs().readFile(fileStream(path).get());
    ASSERT_FALSE(db.isNull());
    // A null id would fail on opening, so the test stops here if the fix-up gave no style.
    ASSERT_FALSE(db->getCTABLESTYLE().isNull()) << c.name;
    OdDbTableStylePtr style = OdDbTableStyle::cast(db->getCTABLESTYLE().openObject().get());
    EXPECT_EQ(style->getName().qstr(), QString::fromLatin1(c.expected)) << c.name;
    // No undo step was left behind by the fix-up.
    EXPECT_FALSE(db->hasUndo()) << c.name;
    dynamic_cast<CFxDatabase*>(db.get())->SetFileLocked(false);
  }
}

TEST_F(DrawingOpenRecoverTest, ReadOnlyStateIsTheEngineSystemServicesAnswer)
{
  // The file itself is writable; only the engine's access test decides.
  const QString path = m_dir.filePath(QStringLiteral("plan.dxf"));
  {
    OdDbDatabasePtr source = OdDbDatabase::createObject();
    source->initialize();
    OdMemoryStreamPtr out = OdMemoryStream::createNew();
    source->writeFile(out, OdDb::kDxf, OdDb::vAC24);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(out->data());
  }
  // The same file is read twice, so a difference in the result can come only from the access
  // answer.
  for (const bool refused : {false, true})
  {
    vxTestSystemServices().refuseWriting = refused;
    OdDbDatabasePtr db = hs().readFile(fileStream(path).get());
    // The switch is shared with other tests and is reset right after the read. A failing ASSERT
    // below leaves the test at once and would otherwise keep writing refused for those that
    // follow.
    vxTestSystemServices().refuseWriting = false;
    ASSERT_FALSE(db.isNull());
    CFxDatabase* drawing = dynamic_cast<CFxDatabase*>(db.get());
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(drawing->GetFileData()->IsReadOnly(), refused);
    // A drawing that may not be written takes no lock; a writable one does.
    EXPECT_EQ(drawing->GetFileData()->IsLocked(), !refused);
    drawing->SetFileLocked(false);
  }
}

TEST_F(DrawingOpenRecoverTest, TheTableStyleFixUpLeavesUndoRecordingAsItFoundIt)
{
  // Both starting states are needed: a fix-up that simply turned recording on at its end would
  // pass the first round and fail the second.
  for (bool disabled : {false, true})
  {
    OdDbDatabasePtr db = OdDbDatabase::createObject();
    db->initialize();
    db->disableUndoRecording(disabled);
    CFxDrawingFixUps::EnsureTableStyle(db);
    EXPECT_FALSE(db->getCTABLESTYLE().isNull());
    EXPECT_EQ(db->isUndoRecordingDisabled(), disabled);
  }
}

TEST_F(DrawingOpenRecoverTest, DxfTextsAreAlignedFromTheirAlignmentPoints)
{
  const QString path = copyFixture(m_dir, QStringLiteral("aligned.dxf"));
  OdDbDatabasePtr db = hs().readFile(fileStream(path).get());
  ASSERT_FALSE(db.isNull());
  dynamic_cast<CFxDatabase*>(db.get())->SetFileLocked(false);
  int texts = 0, attributes = 0;
  for (const OdDbEntityPtr& entity : entitiesOf(db->getModelSpaceId()))
  {
    if (OdDbText* text = dynamic_cast<OdDbText*>(entity.get()))
    {
      // The width of 6.4 is four characters at 0.8 of the height 2 each, so the text starts at x =
      // 3.6. Right alignment moves only x; y stays that of the alignment point.
      ++texts;
      // "ABCD" at height 2, right-aligned to (10,20): 6.4 wide.
      EXPECT_NEAR(text->position().x, 10 - 6.4, 1e-9);
      EXPECT_NEAR(text->position().y, 20, 1e-9);
    }
    // Attributes belong to the block reference and don't appear among the entities of model space,
    // so they are reached through it.
    if (OdDbBlockReference* reference = dynamic_cast<OdDbBlockReference*>(entity.get()))
      for (const OdDbObjectId& id : reference->attributeIds())
      {
        ++attributes;
        // Two characters at 0.8 of height 1 give 1.6; centring takes off half of that, so the
        // attribute starts at x = 59.2.
        OdDbAttributePtr attribute = OdDbAttribute::cast(id.openObject().get());
        // "XY" at height 1, centred on (60,70): 1.6 wide.
        EXPECT_NEAR(attribute->position().x, 60 - 0.8, 1e-9);
        EXPECT_NEAR(attribute->position().y, 70, 1e-9);
      }
  }
  // The counts keep the test from passing when no text or attribute was found and the position
  // checks never ran.
  EXPECT_EQ(texts, 1);
  EXPECT_EQ(attributes, 1);
  // The text of the anonymous block keeps the position its file gave.
  OdDbBlockTablePtr blocks = OdDbBlockTable::cast(db->getBlockTableId().openObject().get());
  int anonymousTexts = 0;
  for (OdDbSymbolTableIteratorPtr it = blocks->newIterator(); !it->done(); it->step())
  {
    OdDbBlockTableRecordPtr block = OdDbBlockTableRecord::cast(it->getRecord().get());
    // Anonymous blocks are picked by their flag, not by name.
    if (!block->isAnonymous())
      continue;
    for (const OdDbEntityPtr& entity : entitiesOf(block->objectId()))
      if (OdDbText* text = dynamic_cast<OdDbText*>(entity.get()))
      {
        ++anonymousTexts;
        EXPECT_NEAR(text->position().x, 0.0, 1e-12);
      }
  }
  // Exactly one such text must turn up, or the position check above would prove nothing.
  EXPECT_EQ(anonymousTexts, 1);
}

TEST_F(DrawingOpenRecoverTest, TheActiveViewportRecordIsMadeToFillTheWindowWhenItIsTheOnlyOne)
{
  // The second file holds "*Active" and "*ACTIVE": a split window, which is left as it is.
  struct Case { const char* fixture; int records; bool fixed; };
  for (const Case& c : {Case{"active_one.dxf", 1, true}, Case{"active_two.dxf", 2, false}})
  {
    const QString path = copyFixture(m_dir, QString::fromLatin1(c.fixture));
    OdDbDatabasePtr db = hs().readFile(fileStream(path).get());
    ASSERT_FALSE(db.isNull()) << c.fixture;
    dynamic_cast<CFxDatabase*>(db.get())->SetFileLocked(false);
    OdDbViewportTablePtr table = OdDbViewportTable::cast(db->getViewportTableId().openObject().get());
    int records = 0;
    for (OdDbSymbolTableIteratorPtr it = table->newIterator(); !it->done(); it->step())
    {
      OdDbViewportTableRecordPtr record = OdDbViewportTableRecord::cast(it->getRecord().get());
      // The comparison ignores case, so "*Active" and "*ACTIVE" both count as active records,
      // which is what makes the second file a split window.
      if (record->getName().qstr().compare(QStringLiteral("*ACTIVE"), Qt::CaseInsensitive) != 0)
        continue;
      ++records;
      // For the split window the comparison with false asks that neither record has these corners.
      // A fix-up that stretched even one of the two to the full window would fail.
      EXPECT_EQ(record->lowerLeftCorner().isEqualTo(OdGePoint2d(0, 0)), c.fixed) << c.fixture;
      EXPECT_EQ(record->upperRightCorner().isEqualTo(OdGePoint2d(1, 1)), c.fixed) << c.fixture;
      // The single record is also set to render mode 0, while those of the split window keep the 3
      // from their file.
      EXPECT_EQ(record->renderMode(), c.fixed ? 0 : 3) << c.fixture;
    }
    EXPECT_EQ(records, c.records) << c.fixture;
  }
}

TEST_F(DrawingOpenRecoverTest, AnEmptyActiveSheetGetsItsViewportsZoomedToTheDrawing)
{
  OdDbDatabasePtr db = hs().createDatabase();
  ASSERT_NE(dynamic_cast<CFxDatabase*>(db.get()), nullptr);
  {
    // Opened for writing in a block of its own, so that model space is released before the layout
    // is switched. The line gives the drawing extents of 100 by 50.
    OdDbBlockTableRecordPtr model = OdDbBlockTableRecord::cast(db->getModelSpaceId().openObject(OdDb::kForWrite).get());
    OdDbLinePtr line = OdDbLine::createObject();
    line->setStartPoint(OdGePoint3d(0, 0, 0));
    line->setEndPoint(OdGePoint3d(100, 50, 0));
    model->appendOdDbEntity(line);
  }
  // A sheet without viewports is made current.
  const OdDbObjectId sheetId = db->currentLayoutId();
  OdDbObjectId paperLayout;
  {
    OdDbDictionaryPtr layouts = OdDbDictionary::cast(db->getLayoutDictionaryId().openObject().get());
    // Any layout other than the current one will do; with several, the last one met is kept.
    for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done(); it->next())
      if (it->objectId() != sheetId)
        paperLayout = it->objectId();
  }
  ASSERT_FALSE(paperLayout.isNull());
  db->setCurrentLayout(paperLayout);
  // Confirms that the switch left model space, as the rest of the test is about a sheet.
  ASSERT_NE(db->getActiveLayoutBTRId(), db->getModelSpaceId());
  const OdDbObjectId paperBlock = db->getActiveLayoutBTRId();
  // The sheet must start without viewports, or those counted later could be old ones.
  for (const OdDbEntityPtr& e : entitiesOf(paperBlock))
    ASSERT_FALSE(e->isKindOf(OdDbViewport::desc())) << "the new sheet already had a viewport";

  CFxDrawingFixUps::FixActiveLayout(db, &CFxDrawingFixUps::FixEmptyLayout);
  std::vector<OdDbViewportPtr> viewports;
  for (const OdDbEntityPtr& e : entitiesOf(paperBlock))
    if (OdDbViewport* v = dynamic_cast<OdDbViewport*>(e.get()))
      viewports.push_back(OdDbViewportPtr(v));
  // Viewport 1 is the sheet's own; viewport 2 looks onto the drawing and is the one that gets
  // zoomed.
  ASSERT_EQ(viewports.size(), 2u);
  EXPECT_EQ(viewports[0]->number(), 1);
  const OdDbViewportPtr& view = viewports[1];
  EXPECT_EQ(view->number(), 2);
  // The drawing is 100 × 50; the viewport's shape decides which side fills it, enlarged 1.02 times.
  const double aspect = view->width() / view->height();
  // The view height must take in 50 units of height and, through the aspect, 100 of width. At
  // aspect 1 that is max(50, 100) × 1.02 = 102; at aspect 4 it is max(50, 25) × 1.02 = 51.
  EXPECT_NEAR(view->viewHeight(), std::max(50.0, 100.0 / aspect) * 1.02, 1e-9);
  // The view is centred on the middle of the extents: half of 100 and half of 50.
  EXPECT_NEAR(view->viewCenter().x, 50.0, 1e-9);
  EXPECT_NEAR(view->viewCenter().y, 25.0, 1e-9);

  // A sheet that has viewports is left alone.
  const OdString name = OdDbLayout::cast(db->currentLayoutId().openObject().get())->getLayoutName();
  // The null id says that no viewport onto the drawing was made, since the sheet now has its two.
  EXPECT_TRUE(CFxLayoutControl::FixEmptyLayout(CFxString(name.qstr()), dynamic_cast<CFxDatabase*>(db.get()), false,
                                               nullptr)
                .isNull());
  // A fixer that makes nothing leaves nothing to zoom.
  bool asked = false;
  // The fixer is handed the active layout's name and answers a null id, which FixActiveLayout has
  // to accept without trying to zoom.
  CFxDrawingFixUps::FixActiveLayout(db, [&](const QString& layoutName, OdDbDatabase*) {
    asked = layoutName == name.qstr();
    return OdDbObjectId();
  });
  EXPECT_TRUE(asked);
}

// With the display option LayoutCreateViewport off an empty sheet gets its own viewport only,
// none onto the drawing (nothing to zoom).
TEST_F(DrawingOpenRecoverTest, AnEmptySheetGetsNoViewportOntoTheDrawingWhenTheOptionSaysSo)
{
  VxFakeDisplayOptions options;
  // Set before the drawing is created, so the option holds for everything that follows.
  options.display.SetLayoutCreateViewport(false);
  OdDbDatabasePtr db = hs().createDatabase();
  ASSERT_NE(dynamic_cast<CFxDatabase*>(db.get()), nullptr);
  OdDbObjectId sheet;
  OdDbDictionaryPtr layouts = OdDbDictionary::cast(db->getLayoutDictionaryId().openObject().get());
  // The model layout is told apart by its block, which is model space; what remains is a paper
  // sheet.
  for (OdDbDictionaryIteratorPtr it = layouts->newIterator(); !it->done(); it->next())
    if (OdDbLayoutPtr l = OdDbLayout::cast(it->objectId().openObject().get());
        !l.isNull() && l->getBlockTableRecordId() != db->getModelSpaceId())
      sheet = it->objectId();
  ASSERT_FALSE(sheet.isNull());
  OdDbLayoutPtr layout = OdDbLayout::cast(sheet.openObject().get());
  // The name and the block id are copied before the layout is released below, because the pointer
  // is empty from then on. Releasing it keeps this test from holding the layout during the fix-up.
  const OdString name = layout->getLayoutName();
  const OdDbObjectId block = layout->getBlockTableRecordId();
  layout.release();
  // The result is null although viewport 1 gets made: the id stands for the viewport onto the
  // drawing, and with the option off there is none.
  EXPECT_TRUE(CFxLayoutControl::FixEmptyLayout(CFxString(name.qstr()), dynamic_cast<CFxDatabase*>(db.get()), false,
                                               nullptr)
                .isNull());
  std::vector<int> numbers;
  for (const OdDbEntityPtr& e : entitiesOf(block))
    if (const OdDbViewport* v = dynamic_cast<const OdDbViewport*>(e.get()))
      numbers.push_back(v->number());
  // Comparing the list of numbers shows both that viewport 1 exists and that nothing else was
  // added.
  EXPECT_EQ(numbers, std::vector<int>{ 1 });
}

TEST_F(DrawingOpenRecoverTest, RecoverRecordsTheVersionBeforeThePlotStyleModeAndLocksLikeARead)
{
  struct Case { const char* fixture; short policy; int version; bool mode; };
  // The policy decides the mode only for the R12 drawing: 0 gives false and 1 gives true. The
  // R2000 drawing stays false under policy 1, so the policy alone can't be what sets the mode.
  const Case cases[] = {
    {"old_r12.dxf", 0, int(OdDb::vAC12), false},
    {"old_r12.dxf", 1, int(OdDb::vAC12), true},
    // R2000 and later keep their own mode.
    {"named_r2000.dxf", 1, int(OdDb::vAC15), false},
  };
  for (const Case& c : cases)
  {
    // Has to be set before Recover runs, which reads it while fixing up the drawing.
    hs().setPSTYLEPOLICY(c.policy);
    // The upper-case name makes the recovery recognise the file type whatever the case of the
    // suffix.
    const QString path = copyFixture(m_dir, QString::fromLatin1(c.fixture), QStringLiteral("PLAN.DXF"));
    CFxDrawingOpener opener(services());
    OdDbDatabasePtr db = opener.Recover(fileStream(path).get());
    ASSERT_FALSE(db.isNull()) << c.fixture;
    // The version must be that of the file, not the one the drawing is brought to in memory. It is
    // checked in the opener's data here and in the drawing's own below.
    EXPECT_EQ(opener.FileData().GetDwgVersion(), c.version) << c.fixture;
    EXPECT_EQ(db->getPSTYLEMODE(), c.mode) << c.fixture << " policy " << c.policy;
    auto* drawing = dynamic_cast<CFxDatabase*>(db.get());
    ASSERT_NE(drawing, nullptr);
    EXPECT_EQ(drawing->GetFileData()->GetDwgVersion(), c.version);
    EXPECT_FALSE(drawing->GetFileData()->IsReadOnly());
    EXPECT_TRUE(drawing->GetFileData()->IsLocked());
    drawing->SetFileLocked(false);
  }
  // The engine's recovery of a damaged drawing, with the caller's audit report; no message.
  {
    // The caller's report outlives the call, so its error count and last entry can be read after
    // recoverFile returns.
    OdDbAuditInfo audit;
    const QString path = copyFixture(m_dir, QStringLiteral("plan.v2.dxf"));
    m_services.boxes.clear();
    OdDbDatabasePtr db = hs().recoverFile(fileStream(path).get(), &audit);
    ASSERT_FALSE(db.isNull());
    EXPECT_EQ(audit.numErrors(), 1);
    EXPECT_EQ(audit.getLastInfo().strName.qstr(), QStringLiteral("CIRCLE"));
    // The caller asked for recovery, so there is no question to put to the user.
    EXPECT_TRUE(m_services.boxes.isEmpty());
    dynamic_cast<CFxDatabase*>(db.get())->SetFileLocked(false);
  }
}

TEST_F(DrawingOpenRecoverTest, PartialLoadFollowsDebugModeAndTheCallersPasswordIsKept)
{
  // Only the bit 4 decides: 8192 alone gives no partial load, 8196 does.
  for (OdInt32 mode : {8192, 8192 | 4})
  {
    hs().setDEBUGMODE(mode);
    EXPECT_EQ(CFxDrawingOpener::ServicesFor(&hs()).partialLoad, (mode & 4) != 0);
  }
  CFxDrawingOpener::Services s = services();
  QList<bool> partial;
  QStringList passwords;
  s.partialLoad = true;
  // Both engine calls are replaced, so nothing is parsed; they note what they were given and
  // answer a new drawing. They capture the lists by reference, which therefore must live as long
  // as the services are used.
  s.engineRead = [&](OdStreamBuf*, bool partialLoad, const OdString& password) {
    partial << partialLoad;
    passwords << password.qstr();
    return hs().createDatabase();
  };
  s.engineRecover = [&](OdStreamBuf*, OdDbAuditInfo*, const OdString& password) {
    passwords << password.qstr();
    return hs().createDatabase();
  };
  const QString path = copyFixture(m_dir, QStringLiteral("old_r12.dxf"), QStringLiteral("secret.dxf"));
  // Reading comes first and recovery second, each with an opener of its own, so the lists fill in
  // a known order.
  for (bool recover : {false, true})
  {
    CFxDrawingOpener opener(s);
    OdDbDatabasePtr db = recover ? opener.Recover(fileStream(path).get(), nullptr, OdString(u"Geheim"))
                                 : opener.Read(fileStream(path).get(), OdString(u"Geheim"));
    ASSERT_FALSE(db.isNull());
    dynamic_cast<CFxDatabase*>(db.get())->SetFileLocked(false);
  }
  // One entry only: the read passed the partial-load flag on, and the recovery did not go through
  // engineRead.
  EXPECT_EQ(partial, QList<bool>{true});
  // The outer parentheses are needed, as the macro would take the comma inside the braces for an
  // argument separator.
  EXPECT_EQ(passwords, (QStringList{QStringLiteral("Geheim"), QStringLiteral("Geheim")}));
}

TEST_F(DrawingOpenRecoverTest, NewDrawingsAreOfTheProgramsClassWithTheStandardTableStyle)
{
  for (OdDb::MeasurementValue measurement : {OdDb::kEnglish, OdDb::kMetric})
  {
    OdDbDatabasePtr db = hs().createDatabase(true, measurement);
    ASSERT_NE(dynamic_cast<CFxDatabaseImpl*>(db.get()), nullptr);
    EXPECT_EQ(db->appServices(), &hs());
    EXPECT_EQ(db->getMEASUREMENT(), OdInt16(measurement));
    ASSERT_FALSE(db->getCTABLESTYLE().isNull());
    OdDbTableStylePtr style = OdDbTableStyle::cast(db->getCTABLESTYLE().openObject().get());
    EXPECT_EQ(style->getName(), OdDbTableStyle::standardStr());
    // The text height follows the measurement: 4.5 for metric is 25 times the 0.18 for English.
    EXPECT_DOUBLE_EQ(style->textHeight(), measurement == OdDb::kMetric ? 4.5 : 0.18);
  }
  // Without contents there is nothing to give a style to.
  OdDbDatabasePtr empty = hs().createDatabase(false);
  // Even an empty drawing must be of the program's class.
  ASSERT_NE(dynamic_cast<CFxDatabaseImpl*>(empty.get()), nullptr);
  EXPECT_TRUE(empty->getCTABLESTYLE().isNull());
}

TEST_F(DrawingOpenRecoverTest, AuditLinesGoToTheCommandLineOrOnlyToTheFile)
{
  CFxAuditInfoToFile toCommandLine;
  // The empty third field is left out together with its separator, so the three others are joined
  // by two spaces each and no wider gap appears.
  toCommandLine.printError(OdString(u"OdDbLine(2A)"), OdString(u"invalid layer"), OdString(), OdString(u"set to layer 0"));
  toCommandLine.printInfo(OdString(u"1 error found"));
  // Each line goes through the host services' audit print.
  EXPECT_EQ(m_services.printed, (QStringList{QStringLiteral("audit: OdDbLine(2A)  invalid layer  set to layer 0"),
                                             QStringLiteral("audit: 1 error found")}));
  // The last entry is replaced by printInfo too, so it no longer names the error printed before
  // it.
  EXPECT_EQ(toCommandLine.getLastInfo().strName.qstr(), QStringLiteral("1 error found"));

  m_services.printed.clear();
  CFxAuditInfoOnlyToFile onlyToFile;
  // No device has been set yet, so this line goes nowhere; the buffer below must hold only the
  // later one.
  onlyToFile.printInfo(OdString(u"nowhere"));
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly | QIODevice::Text);
  onlyToFile.SetDevice(&buffer);
  onlyToFile.printError(OdString(u"CIRCLE"), OdString(u"damaged"));
  EXPECT_TRUE(m_services.printed.isEmpty());
  EXPECT_EQ(buffer.data(), QByteArray("CIRCLE  damaged\n"));
}

TEST_F(DrawingOpenRecoverTest, FormatLibrariesComeFromTheServiceObject)
{
  CFxIOImpl io(vxtest::binDir());
  // The libraries are looked up at each call of ServicesFor, so the pointer is null here and set
  // in the next call, after the service object has been given one.
  EXPECT_EQ(CFxDrawingOpener::ServicesFor(&hs()).io, nullptr);
  m_services.io = &io;
  EXPECT_EQ(CFxDrawingOpener::ServicesFor(&hs()).io, &io);
  // An SHP file goes to the SHP library, which in this build refuses it with its reason; no
  // recovery is offered.
  const QString path = m_dir.filePath(QStringLiteral("plan.shp"));
  // The temporary creates an empty file and closes it at the end of the statement; the suffix
  // alone sends it to the SHP library.
  QFile(path).open(QIODevice::WriteOnly);
  // The services must be taken after the libraries were set, as they hold the pointer found at
  // that moment.
  CFxDrawingOpener opener(services());
  EXPECT_TRUE(opener.Read(fileStream(path).get()).isNull());
  EXPECT_EQ(opener.FileData().GetFileType(), CFxFileData::kShp);
  EXPECT_TRUE(m_services.printed.join(QLatin1Char('\n')).contains(QLatin1String("This build cannot read SHP files.")))
      << m_services.printed.join(QLatin1Char('\n')).toStdString();
  // The list has one box, the error, although the fixture turned the recovery offer on.
  EXPECT_EQ(m_services.boxes, QStringList{QStringLiteral("Unable to open file. Error This build cannot read SHP files.|Open Drawing|10")});
}

TEST(DrawingOpenerNames, AuditFileAndRecoveryTypes)
{
  // Only what follows the last dot is replaced, so "plan.v2" survives; a name without a suffix
  // gets one added.
  EXPECT_EQ(CFxDrawingOpener::AuditFileName(QStringLiteral("/work/a/plan.v2.dwg")), QStringLiteral("/work/a/plan.v2.adt"));
  EXPECT_EQ(CFxDrawingOpener::AuditFileName(QStringLiteral("/work/a/plan")), QStringLiteral("/work/a/plan.adt"));
  struct Case { const char* suffix; bool known; CFxFileData::FileType type; };
  // Several suffixes share a type: DWT counts as kDwg and QCD as kFlx. The mixed case shows that
  // case doesn't matter, and an empty suffix is unknown like any other unlisted one.
  const Case cases[] = {
    {"dwg", true, CFxFileData::kDwg}, {"DWT", true, CFxFileData::kDwg}, {"Dxf", true, CFxFileData::kDxf},
    {"flx", true, CFxFileData::kFlx}, {"QCD", true, CFxFileData::kFlx}, {"shp", true, CFxFileData::kShp},
    {"dwf", false, CFxFileData::kUnknown}, {"", false, CFxFileData::kUnknown},
  };
  for (const Case& c : cases)
  {
    // Set afresh for each row, so that a type left by the row before can't satisfy the check.
    CFxFileData::FileType type = CFxFileData::kUnknown;
    EXPECT_EQ(CFxDrawingOpener::RecoveryFileTypeOf(QString::fromLatin1(c.suffix), type), c.known) << c.suffix;
    EXPECT_EQ(type, c.type) << c.suffix;
  }
}
