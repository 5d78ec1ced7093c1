// Documents in the started service object: the first document made at start-up, the save
// notifications of the program's editor in their order, and the recent-files list that hears
// of opened and saved drawings.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include "BlockEntityCount.h"
#include "CFxActiveDatabaseProvider.h"
#include "CFxApplication.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxEditor.h"
#include "CFxEditorReactor.h"
#include "CFxFileData.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxPreferencesImpl.h"
#include "CFxStartupDrawingRead.h"
#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "CFxRecentFiles.h"
#include "CFxSystemServicesImpl.h"
#include "OdDbLayerTable.h"
#include "OdStaticRxObject.h"
#include "OpenStartupDocument.h"
#include "ServiceStartupEnvironment.h"
#include "TestSupport.h"

namespace {

class SaveRecorder : public CFxEditorReactor
{
public:
  QStringList events;
  bool veto = false;
  CFxEditor* editor = nullptr;
  void beginSave(OdDbDatabase*, const OdString& name) override
  {
    events << QStringLiteral("beginSave ") + QFileInfo(name.qstr()).fileName();
  }
  void beginSaveEx(OdDbDatabase*, const OdString& name, int type, int) override
  {
    events << QStringLiteral("beginSaveEx %1 %2").arg(QFileInfo(name.qstr()).fileName()).arg(type);
    if (veto && editor)
      editor->Veto();
  }
  void saveComplete(OdDbDatabase*, const OdString& name) override
  {
    events << QStringLiteral("saveComplete ") + QFileInfo(name.qstr()).fileName();
  }
  void abortSave(OdDbDatabase*) override { events << QStringLiteral("abortSave"); }
};

class DocumentsInServices : public ::testing::Test
{
protected:
  void SetUp() override
  {
    m_services.Initialize(nullptr, nullptr, nullptr);
    ASSERT_EQ(m_services.InitializationCount(), 1) << m_services.GetStartupError().toStdString();
  }
  void TearDown() override
  {
    if (CFxDocumentManager* documents = m_services.GetDocumentManager()) {
      while (documents->GetDocumentCount())
        documents->CloseDocument(documents->GetDocument(documents->GetDocumentCount() - 1));
    }
    m_services.Uninitialize();
  }

  ServiceStartupEnvironment m_environment;
  CFxSystemServicesImpl m_services;
};

int modelEntityCountOf(CFxDatabase* db) { return db ? BlockEntityCount(db->getModelSpaceId()) : -1; }

} // namespace

TEST_F(DocumentsInServices, TheStartUpMakesTheFirstDocument)
{
  CFxDocumentManager* documents = m_services.GetDocumentManager();
  OpenStartupDocument(CFxString());
  ASSERT_EQ(documents->GetDocumentCount(), 1);
  CFxDocument* first = documents->GetActiveDocument();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->GetFxDatabase(), nullptr);
  EXPECT_FALSE(first->GetFxDatabase()->IsTitled());
  EXPECT_TRUE(first->GetFxDatabase()->GetFileData()->IsNewDrawing());

  // A named drawing opens in a second document, which becomes the active one.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("plan.dxf"));
  ASSERT_TRUE(QFile::copy(vxtest::dataPath(QStringLiteral("plan.dxf")), path));
  OpenStartupDocument(CFxString(path));
  ASSERT_EQ(documents->GetDocumentCount(), 2);
  EXPECT_EQ(documents->GetActiveDocument()->GetFxDatabase()->GetFileData()->GetPath().toQString(), path);
  EXPECT_FALSE(documents->GetActiveDocument()->GetFxDatabase()->GetFileData()->IsNewDrawing());
  // The recent-files list heard of the opened drawing, not of the new one.
  CFxProfile* fixed = m_services.GetProfileManager()->GetFixedProfile();
  ASSERT_TRUE(fixed && fixed->GetRecentFiles());
  const std::vector<CFxString> recent = fixed->GetRecentFiles()->GetFiles();
  ASSERT_FALSE(recent.empty());
  EXPECT_EQ(recent.front().toQString(), QDir::toNativeSeparators(path));
}

// The drawing of the command line, read while the program started, is the start-up
// document's: its open reads no file of its own.
TEST_F(DocumentsInServices, TheStartUpDocumentTakesTheDrawingReadWhileTheProgramStarted)
{
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("plan.dxf"));
  ASSERT_TRUE(QFile::copy(vxtest::dataPath(QStringLiteral("plan.dxf")), path));
  auto* host = dynamic_cast<CFxHostAppServicesImpl*>(m_services.GetHostAppServices());
  ASSERT_NE(host, nullptr);
  const CFxStartupDrawingRead::Counts before = CFxStartupDrawingRead::GetCounts();
  ASSERT_TRUE(CFxStartupDrawingRead::Start(host, path));
  OpenStartupDocument(CFxString(path));
  EXPECT_EQ(CFxStartupDrawingRead::GetCounts().taken, before.taken + 1);
  CFxDocumentManager* documents = m_services.GetDocumentManager();
  ASSERT_EQ(documents->GetDocumentCount(), 1);
  CFxDatabase* taken = documents->GetActiveDocument()->GetFxDatabase();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(taken->GetFileData()->GetPath().toQString(), path);
  EXPECT_FALSE(taken->GetFileData()->IsReadOnly());
  EXPECT_TRUE(taken->GetFileData()->IsLocked());

  // The same file opened again, as any later open, is read by the open itself.
  OpenStartupDocument(CFxString(path));
  ASSERT_EQ(documents->GetDocumentCount(), 2);
  CFxDatabase* read = documents->GetActiveDocument()->GetFxDatabase();
  EXPECT_EQ(CFxStartupDrawingRead::GetCounts().taken, before.taken + 1);
  EXPECT_EQ(modelEntityCountOf(taken), modelEntityCountOf(read));
  EXPECT_GT(modelEntityCountOf(taken), 0);
  EXPECT_EQ(taken->handseed().value(), read->handseed().value());
}

TEST_F(DocumentsInServices, SavingTellsTheEditorsReactorsInOrder)
{
  OdSmartPtr<CFxEditor> editor = m_services.GetEditor();
  OdStaticRxObject<SaveRecorder> recorder;
  recorder.editor = editor.get();
  editor->addReactor(&recorder);
  OpenStartupDocument(CFxString());
  CFxDatabase* db = m_services.GetDocumentManager()->GetActiveDocument()->GetFxDatabase();
  QTemporaryDir dir;

  struct Case { const char* name; bool veto; QString folder; QStringList events; bool written; };
  const Case cases[] = {
    { "saved", false, dir.path(), { "beginSave a.dxf", "beginSaveEx a.dxf 1", "saveComplete a.dxf" }, true },
    { "vetoed", true, dir.path(), { "beginSave a.dxf", "beginSaveEx a.dxf 1", "abortSave" }, false },
    { "unwritable", false, dir.filePath(QStringLiteral("missing/folder")),
      { "beginSave a.dxf", "beginSaveEx a.dxf 1", "abortSave" }, false },
  };
  for (const Case& c : cases) {
    recorder.events.clear();
    recorder.veto = c.veto;
    const QString path = QDir(c.folder).filePath(QStringLiteral("a.dxf"));
    QFile::remove(path);
    std::unique_ptr<CFxFileData> target(CFxFileData::Create(CFxString(path)));
    EXPECT_EQ(db->Save(target.get(), true), c.written) << c.name;
    EXPECT_EQ(recorder.events, c.events) << c.name << ": " << recorder.events.join('|').toStdString();
    EXPECT_EQ(QFileInfo::exists(path), c.written) << c.name;
  }
  editor->removeReactor(&recorder);
}

namespace {
int modelEntityCount(CFxDocument* document)
{
  CFxDatabase* db = document ? document->GetFxDatabase() : nullptr;
  return db ? BlockEntityCount(db->getModelSpaceId()) : -1;
}
} // namespace

// Typed commands run in the active document and nowhere else; "_SETACTIVEDOCUMENT" moves them
// to the document it names; closing the active one of three makes the last of the list active.
TEST_F(DocumentsInServices, CommandsRunInTheActiveDocumentAndClosingItActivatesTheLast)
{
  CFxDocumentManager* documents = m_services.GetDocumentManager();
  for (int i = 0; i < 3; ++i)
    OpenStartupDocument(CFxString());
  ASSERT_EQ(documents->GetDocumentCount(), 3);
  CFxDocument* first = documents->GetDocument(0);
  CFxDocument* second = documents->GetDocument(1);
  CFxDocument* third = documents->GetDocument(2);
  ASSERT_EQ(documents->GetActiveDocument(), third);

  CFxSystemServices::CFxExpressionParserData typed;
  typed.m_bUserInput = true;
  m_services.SendCommandString(CFxString(QStringLiteral("LINE 0,0 5,5\n\n")), &typed);
  EXPECT_EQ(modelEntityCount(third), 1);
  EXPECT_EQ(modelEntityCount(first), 0);
  EXPECT_EQ(modelEntityCount(second), 0);

  m_services.SendCommandString(CFxString(QStringLiteral("_SETACTIVEDOCUMENT _NU 0\n")), &typed);
  ASSERT_EQ(documents->GetActiveDocument(), first);
  m_services.SendCommandString(CFxString(QStringLiteral("CIRCLE 0,0 2\nLINE 1,1 2,2 3,1\n\n")), &typed);
  EXPECT_EQ(modelEntityCount(first), 3);
  EXPECT_EQ(modelEntityCount(second), 0);
  EXPECT_EQ(modelEntityCount(third), 1);

  // The active one of three goes: the last of the list, not the one before it, takes over.
  documents->CloseDocument(first);
  ASSERT_EQ(documents->GetDocumentCount(), 2);
  EXPECT_EQ(documents->GetActiveDocument(), third);
  m_services.SendCommandString(CFxString(QStringLiteral("LINE 0,0 0,9\n\n")), &typed);
  EXPECT_EQ(modelEntityCount(third), 2);
  EXPECT_EQ(modelEntityCount(second), 0);
}

// The application's dispatch holds the active document while an event is handled: a document
// closed from inside its own event lives until the handler returns, and the hold is given back
// on every way out, an exception passing through included.
TEST_F(DocumentsInServices, TheDispatchKeepsADocumentClosedInsideItsEventUntilTheHandlerReturns)
{
  CFxDocumentManager* documents = m_services.GetDocumentManager();
  OpenStartupDocument(CFxString());
  OpenStartupDocument(CFxString());
  ASSERT_EQ(documents->GetDocumentCount(), 2);
  CFxDocument* closing = documents->GetActiveDocument();
  ASSERT_NE(closing, nullptr);
  // The test's own reference: it shows how many others there are without touching a freed one.
  const CFxDocumentPtr probe(closing);
  const long listed = closing->numRefs();

  long insideHandler = 0;
  EXPECT_TRUE(CFxApplication::HoldingActiveDocument([&] {
    documents->CloseDocument(closing);
    insideHandler = closing->numRefs();
    // What the handler goes on doing with its document still works.
    (void)closing->GetFxNumber();
    return true;
  }));
  // Closed: the list let go of it, the dispatch had not.
  EXPECT_EQ(insideHandler, listed);
  EXPECT_EQ(closing->numRefs(), 1) << "the dispatch kept its reference";
  EXPECT_EQ(documents->GetDocumentCount(), 1);

  CFxDocument* active = documents->GetActiveDocument();
  ASSERT_NE(active, nullptr);
  const CFxDocumentPtr second(active);
  const long before = active->numRefs();
  EXPECT_THROW(CFxApplication::HoldingActiveDocument([&]() -> bool {
    EXPECT_EQ(active->numRefs(), before + 1);
    throw OdError(eInvalidInput);
  }),
               OdError);
  EXPECT_EQ(active->numRefs(), before) << "an exception left the reference held";
}

// The active document's drawing is the active drawing for what knows no document: with two
// drawings open, a frozen layer of the active one cannot become its current layer (the layer
// box on the tool bar sets it so), and the active drawing follows the documents' activation.
TEST_F(DocumentsInServices, TheActiveDocumentsDrawingIsTheActiveDrawing)
{
  CFxDocumentManager* documents = m_services.GetDocumentManager();
  OpenStartupDocument(CFxString());
  OpenStartupDocument(CFxString());
  ASSERT_EQ(documents->GetDocumentCount(), 2);
  CFxDocument* first = documents->GetDocument(0);
  CFxDocument* second = documents->GetDocument(1);
  ASSERT_EQ(documents->GetActiveDocument(), second);
  EXPECT_EQ(GetFxActiveDatabase(), static_cast<OdDbDatabase*>(second->GetFxDatabase()));

  CFxSystemServices::CFxExpressionParserData typed;
  typed.m_bUserInput = true;
  m_services.SendCommandString(CFxString(QStringLiteral("-LAYER _N Cold _F Cold \n")), &typed);
  CFxDatabase* db = second->GetFxDatabase();
  OdDbLayerTablePtr layers = OdDbLayerTable::cast(db->getLayerTableId().openObject());
  const OdDbObjectId cold = layers->getAt(OdString(u"Cold"));
  ASSERT_FALSE(cold.isNull());
  const OdDbObjectId before = db->getCLAYER();
  db->setCLAYER(cold);
  EXPECT_EQ(db->getCLAYER(), before) << "a frozen layer became the current layer";

  m_services.SendCommandString(CFxString(QStringLiteral("_SETACTIVEDOCUMENT _NU 0\n")), &typed);
  ASSERT_EQ(documents->GetActiveDocument(), first);
  EXPECT_EQ(GetFxActiveDatabase(), static_cast<OdDbDatabase*>(first->GetFxDatabase()));
}

// The plot-settings options handed out are those of the active drawing's current layout: the
// model-space group on the model tab and without a drawing, the paper-space group on a sheet.
TEST_F(DocumentsInServices, ThePlotSettingsOptionsAreThoseOfTheActiveDrawingsLayout)
{
  auto* prefs = static_cast<CFxPreferencesImpl*>(m_services.GetProfileManager()->GetCurrentProfile()->GetPreferences());
  CFxPreferencesPlotSettings* model = prefs->GetModelSpacePlotSettings();
  CFxPreferencesPlotSettings* paper = prefs->GetPaperSpacePlotSettings();
  EXPECT_EQ(prefs->GetPlotSettings(), model) << "no drawing";
  CFxDocumentManager* documents = m_services.GetDocumentManager();
  OpenStartupDocument(CFxString());
  OpenStartupDocument(CFxString());
  ASSERT_EQ(documents->GetDocumentCount(), 2);
  CFxDocument* second = documents->GetDocument(1);
  ASSERT_EQ(documents->GetActiveDocument(), second);
  EXPECT_EQ(prefs->GetPlotSettings(), model);
  second->GetFxDatabase()->setCurrentLayout(OdString(u"Layout1"));
  EXPECT_EQ(prefs->GetPlotSettings(), paper);
  // The other drawing, on its model tab, counts once it is the active one.
  CFxSystemServices::CFxExpressionParserData typed;
  typed.m_bUserInput = true;
  m_services.SendCommandString(CFxString(QStringLiteral("_SETACTIVEDOCUMENT _NU 0\n")), &typed);
  ASSERT_EQ(documents->GetActiveDocument(), documents->GetDocument(0));
  EXPECT_EQ(prefs->GetPlotSettings(), model);
  m_services.SendCommandString(CFxString(QStringLiteral("_SETACTIVEDOCUMENT _NU 1\n")), &typed);
  ASSERT_EQ(documents->GetActiveDocument(), second);
  EXPECT_EQ(prefs->GetPlotSettings(), paper);
}
