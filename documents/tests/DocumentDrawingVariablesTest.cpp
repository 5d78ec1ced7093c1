// The variables whose setters and getters reach the open documents: DIASTAT clearing the
// repeat flag of its document, ACTDB activating a document by number, and DWGPREFIX falling
// back on the profile's drawings folder.
#include "CFxCommandContext.h"
#include "CFxDatabaseImpl.h"
#include "CFxDocument.h"
#include "CFxFileData.h"
#include "DocumentsTestEnvironment.h"
#include "OdError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// The result is null when the document's database is of another class; the variables' setters and
// getters below are called through CFxDatabaseImpl.
CFxDatabaseImpl* drawingOf(CFxDocument* document)
{
  return dynamic_cast<CFxDatabaseImpl*>(document->GetFxDatabase());
}

// Canonical, because a temporary folder's path may run through a link. canonicalFilePath answers
// an empty text for a path that does not exist, so the folder must be there; a missing one would
// come out as a lone separator.
QString withSeparator(const QString& folder)
{
  return QDir::toNativeSeparators(QFileInfo(folder).canonicalFilePath()) + QDir::separator();
}

} // namespace

class DocumentDrawingVariables : public DocumentsTest
{
};

TEST_F(DocumentDrawingVariables, DiastatZeroClearsTheRepeatFlagOfTheDrawingsDocumentOnly)
{
  CFxDocument* first = NewDrawing();
  CFxDocument* second = NewDrawing();
  ASSERT_TRUE(first && second);
  CFxCommandContext* firstContext = CFxCommandContext::Of(first);
  CFxCommandContext* secondContext = CFxCommandContext::Of(second);
  ASSERT_TRUE(firstContext && secondContext);

  struct Case
  {
    short before, value;
    bool cleared;
  };
  // 0 clears the flag whether or not DIASTAT changes; 1 leaves it.
  for (const Case& c : {Case{1, 0, true}, Case{0, 0, true}, Case{0, 1, false}, Case{1, 1, false}}) {
    SCOPED_TRACE(testing::Message() << c.before << " -> " << c.value);
    ASSERT_TRUE(drawingOf(first)->setDIASTAT(c.before));
    // Raised only after the starting value is set, since setting DIASTAT to 0 clears the flag by
    // itself: in the case 0 -> 1 a flag raised earlier would already be 0 where 1 is expected.
    firstContext->SetRepeatFlag(1);
    secondContext->SetRepeatFlag(1);
    EXPECT_TRUE(drawingOf(first)->setDIASTAT(c.value));
    EXPECT_EQ(drawingOf(first)->getDIASTAT(), c.value);
    EXPECT_EQ(firstContext->GetRepeatFlag(), c.cleared ? 0 : 1);
    EXPECT_EQ(secondContext->GetRepeatFlag(), 1);   // another document's flag is never touched
  }
}

TEST_F(DocumentDrawingVariables, DiastatOfADrawingNoDocumentHoldsChangesOnlyTheVariable)
{
  CFxDocument* document = NewDrawing();
  ASSERT_NE(document, nullptr);
  CFxCommandContext::Of(document)->SetRepeatFlag(1);
  // Created straight from the host services and not handed to the manager, so no document holds
  // it. Another document is open meanwhile, and its flag must stay at 1 although DIASTAT goes from
  // 1 to 0 here.
  OdDbDatabasePtr loose = host().createDatabase(true);
  CFxDatabaseImpl* drawing = dynamic_cast<CFxDatabaseImpl*>(loose.get());
  ASSERT_NE(drawing, nullptr);
  ASSERT_TRUE(drawing->setDIASTAT(1));
  EXPECT_TRUE(drawing->setDIASTAT(0));
  EXPECT_EQ(drawing->getDIASTAT(), 0);
  EXPECT_EQ(CFxCommandContext::Of(document)->GetRepeatFlag(), 1);
}

TEST_F(DocumentDrawingVariables, ActdbIsTheActiveDocumentsNumberAndActivatesByNumber)
{
  // With no document open the number is -1, and even 0 is refused.
  EXPECT_EQ(host().getACTDB(), -1);
  EXPECT_THROW(host().setACTDB(0), OdError_InvalidSysvarValue);

  CFxDocument* first = NewDrawing();
  CFxDocument* second = NewDrawing();
  ASSERT_TRUE(first && second);
  EXPECT_EQ(m_manager.GetActiveDocument(), second);
  EXPECT_EQ(host().getACTDB(), short(second->GetFxNumber()));

  // Creating the two documents recorded activations as well; they are dropped so that the one
  // looked for below can only come from setACTDB.
  m_reactor.events.clear();
  host().setACTDB(short(first->GetFxNumber()));
  EXPECT_EQ(m_manager.GetActiveDocument(), first);
  EXPECT_EQ(host().getACTDB(), short(first->GetFxNumber()));
  EXPECT_TRUE(m_reactor.events.contains(QStringLiteral("Activated %1").arg(first->GetFxNumber())));

  // The current number again activates nothing new; a number no open document has is refused.
  m_reactor.events.clear();
  host().setACTDB(short(first->GetFxNumber()));
  EXPECT_TRUE(m_reactor.events.isEmpty());
  // With two documents open, 7 is the number of neither; -1 is what getACTDB answers without a
  // document, yet it is not accepted as a value, and a refusal leaves the active document as it
  // was.
  for (short refused : {short(7), short(-1)}) {
    EXPECT_THROW(host().setACTDB(refused), OdError_InvalidSysvarValue);
    EXPECT_EQ(m_manager.GetActiveDocument(), first);
  }
}

TEST_F(DocumentDrawingVariables, DwgprefixFallsBackOnTheFirstDrawingsFolderOfTheProfile)
{
  CFxDocument* document = NewDrawing();
  ASSERT_NE(document, nullptr);
  CFxDatabaseImpl* drawing = drawingOf(document);
  QTemporaryDir drawings, elsewhere;
  const QString missing = drawings.filePath(QStringLiteral("gone"));

  struct Case
  {
    const char* what;
    std::vector<QString> paths;
    QString expected;
  };
  // Only the first folder counts: in the second case the other folder exists, and the answer is
  // still empty.
  const std::vector<Case> cases = {
    {"first folder exists", {drawings.path() + QLatin1Char('/'), elsewhere.path() + QLatin1Char('/')}, withSeparator(drawings.path())},
    {"first folder is missing", {missing + QLatin1Char('/'), elsewhere.path() + QLatin1Char('/')}, QString()},
    {"no drawings folder", {}, QString()},
  };
  drawing->SetTitled(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<CFxString> paths;
    for (const QString& p : c.paths)
      paths.emplace_back(p);
    m_files.SetDrawingsPaths(paths);
    EXPECT_EQ(drawing->getDWGPREFIX().qstr(), c.expected);
  }

  // A titled drawing answers its own folder while the file is there, the profile's after that.
  m_files.SetDrawingsPaths({CFxString(drawings.path() + QLatin1Char('/'))});
  const QString file = elsewhere.filePath(QStringLiteral("plan.dxf"));
  {
    // An empty file is enough, as only its presence matters here; the inner scope closes it before
    // the drawing is asked and the file removed.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  std::unique_ptr<CFxFileData> data(CFxFileData::Create(CFxString(file)));
  drawing->GetFileData()->CopyFrom(*data);
  drawing->SetTitled(true);
  EXPECT_EQ(drawing->getDWGPREFIX().qstr(), withSeparator(elsewhere.path()));
  // The drawing stays titled and keeps its file data, so the changed answer comes from the missing
  // file alone.
  QFile::remove(file);
  EXPECT_EQ(drawing->getDWGPREFIX().qstr(), withSeparator(drawings.path()));
}
