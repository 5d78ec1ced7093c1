// The document manager: numbering, lookups, reactors, activation, closing, and the two phases of
// new and open with the chains "_.DOCINIT" receives and the withdrawal of a failed document.
#include "CFxCommandLanguages.h"
#include "CommandInputHistory.h"
#include "CFxDatabase.h"
#include "CFxDocumentImpl.h"
#include "CFxDocumentLoader.h"
#include "CFxFileData.h"
#include "DocumentsTestEnvironment.h"
#include "TestSupport.h"

#include <QDir>
#include <QTextDocument>
#include <QTemporaryDir>

namespace {

// The items of a chain as "code:value" texts, without the end item.
QStringList itemsOf(const OdResBufPtr& chain)
{
  QStringList items;
  // A chain may end with an item of type kRtNone or simply have no next item, and the loop accepts
  // both.
  for (OdResBuf* rb = chain.get(); rb && rb->restype() != OdResBuf::kRtNone; rb = rb->next()) {
    // The types kRtString and 1000 carry text, and the rest are read as whole numbers. A command
    // name followed by the number 41 becomes "5005:_.DOCINIT" and "5003:41".
    const bool text = rb->restype() == OdResBuf::kRtString || rb->restype() == 1000;
    const QString value = text ? rb->getString().qstr()
                                                                : QString::number(rb->getInt32());
    items << QStringLiteral("%1:%2").arg(rb->restype()).arg(value);
  }
  return items;
}

} // namespace

class DocumentManagerTest : public DocumentsTest
{
protected:
  // Runs "_.DOCINIT" as the loading stand-in does, keeping every chain it receives.
  void RecordChains()
  {
    // The chain is noted before the initialisation runs, so a run that fails leaves its entry too.
    m_manager.SetCommandRunner([this](CFxDocument* document, const OdResBufPtr& chain) {
      chains << itemsOf(chain).join(QLatin1Char(' '));
      return CFxDocumentLoader::RunInitialisation(m_manager, document, chain);
    });
  }
  // One entry for each run, with the items joined by spaces, in the order in which the runs came.
  QStringList chains;
};

TEST_F(DocumentManagerTest, NewDocumentsTakeTheSmallestFreeNumber)
{
  // In a fresh manager the numbers are handed out from 0, so the index in this vector is also the
  // document's number.
  std::vector<CFxDocument*> docs;
  for (int i = 0; i < 4; ++i)
    docs.push_back(NewDrawing());
  ASSERT_EQ(m_manager.GetDocumentCount(), 4);
  // Numbers open after closing: {0,1,3} gives 2; closing 0 as well leaves {1,3}, which gives 0.
  m_manager.CloseDocument(docs[2]);
  EXPECT_EQ(m_manager.NextDocumentNumber(), 2);
  m_manager.CloseDocument(docs[0]);
  EXPECT_EQ(m_manager.NextDocumentNumber(), 0);
  CFxDocument* again = NewDrawing();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetFxNumber(), 0);
  // The lookup goes by number and not by place in the list: three documents are open, yet number 3
  // is found. Number 2 is still free and gives null, as does a place just past the end of the
  // list.
  EXPECT_EQ(m_manager.FindDocumentByNumber(3), docs[3]);
  EXPECT_EQ(m_manager.FindDocumentByNumber(2), nullptr);
  EXPECT_EQ(m_manager.GetDocument(m_manager.GetDocumentCount()), nullptr);
}

TEST_F(DocumentManagerTest, ANewDrawingIsAttachedAndActivatedInOrder)
{
  CFxDocument* first = NewDrawing();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(m_manager.GetActiveDocument(), first);
  // Nothing was active before, so the first drawing has no "ToBeDeactivated". The document is
  // attached and announced as created before its activation begins.
  EXPECT_EQ(m_reactor.events, (QStringList{ "CreateStarted", "Attached 0", "Created 0", "ToBeActivated 0",
                                            "Activated 0", "BecameCurrent 0" }));
  m_reactor.events.clear();
  CFxDocument* second = NewDrawing();
  // The old document is left only after the new one is complete. A creation that fails therefore
  // does not disturb the active document.
  EXPECT_EQ(m_reactor.events, (QStringList{ "CreateStarted", "Attached 1", "Created 1", "ToBeDeactivated 0",
                                            "ToBeActivated 1", "Activated 1", "BecameCurrent 1" }));
  EXPECT_EQ(m_manager.GetActiveDocument(), second);
}

TEST_F(DocumentManagerTest, ActivatingTheActiveOrAClosedDocumentSendsNothing)
{
  CFxDocument* a = NewDrawing();
  CFxDocument* b = NewDrawing();
  m_reactor.events.clear();
  // SetActiveDocument returns the document that was active before the call. That is b here, b
  // again for the refused stranger, and b once more when a takes over.
  EXPECT_EQ(m_manager.SetActiveDocument(b), b);
  // This document was made without the manager, which does not list it and so must not activate
  // it.
  CFxDocumentImplPtr stranger = CFxDocumentImpl::Create();
  EXPECT_EQ(m_manager.SetActiveDocument(stranger.get()), b);
  EXPECT_TRUE(m_reactor.events.isEmpty());
  EXPECT_EQ(m_manager.SetActiveDocument(a), b);
  EXPECT_EQ(m_reactor.events, (QStringList{ "ToBeDeactivated 1", "ToBeActivated 0", "Activated 0", "BecameCurrent 0" }));
}

TEST_F(DocumentManagerTest, ClosingTheActiveOfThreeActivatesTheLastOfTheList)
{
  CFxDocument* a = NewDrawing();
  CFxDocument* b = NewDrawing();
  CFxDocument* c = NewDrawing();
  // Puts the middle document in front, so that the one closed is neither the first nor the last of
  // the list.
  m_manager.SetActiveDocument(b);
  m_reactor.events.clear();
  m_manager.CloseDocument(b);
  EXPECT_EQ(m_manager.GetActiveDocument(), c);
  // The closing runs to its end before a successor is activated. Between "Destroyed 1" and
  // "ToBeActivated 2", reactors must reckon with having no active document.
  EXPECT_EQ(m_reactor.events, (QStringList{ "ToBeDeactivated 1", "ToBeDestroyed 1", "Detached 1", "Destroyed 1",
                                            "ToBeActivated 2", "Activated 2", "BecameCurrent 2" }));
  // Closing a document that is not active changes no activation.
  m_reactor.events.clear();
  m_manager.CloseDocument(a);
  EXPECT_EQ(m_manager.GetActiveDocument(), c);
  EXPECT_EQ(m_reactor.events, (QStringList{ "ToBeDestroyed 0", "Detached 0", "Destroyed 0" }));
  // Closing it again does nothing.
  m_reactor.events.clear();
  m_manager.CloseDocument(a);
  EXPECT_TRUE(m_reactor.events.isEmpty());
}

TEST_F(DocumentManagerTest, CloseAllClosesTheNewestFirst)
{
  for (int i = 0; i < 3; ++i)
    NewDrawing();
  m_reactor.events.clear();
  m_manager.CloseAllDocuments();
  EXPECT_EQ(m_manager.GetDocumentCount(), 0);
  EXPECT_EQ(m_manager.GetActiveDocument(), nullptr);
  // The filter looks for the text anywhere in an event, so "Destroyed " finds the "ToBeDestroyed"
  // events as well. The pairs show that each document is gone completely before the next one is
  // begun.
  EXPECT_EQ(m_reactor.events.filter(QStringLiteral("Destroyed ")),
            (QStringList{ "ToBeDestroyed 2", "Destroyed 2", "ToBeDestroyed 1", "Destroyed 1", "ToBeDestroyed 0",
                          "Destroyed 0" }));
}

TEST_F(DocumentManagerTest, ADocumentOutlivesItsClosingWhileReferenced)
{
  // This reference keeps the object in memory after the manager lets go of it. Whoever holds one
  // must ask IsAlive, because the drawing is already gone by then.
  CFxDocumentImplPtr held(static_cast<CFxDocumentImpl*>(NewDrawing()));
  m_manager.CloseDocument(held.get());
  EXPECT_FALSE(held->IsAlive());
  EXPECT_EQ(held->GetFxDatabase(), nullptr);
  EXPECT_EQ(m_manager.GetDocumentCount(), 0);
}

TEST_F(DocumentManagerTest, ReactorsRemovedOrAddedDuringANotification)
{
  // Changes the list of reactors from within a notification. The count also goes up in
  // DocumentBecameCurrent, which follows DocumentActivated, so a call after the removal would show
  // as a 2.
  struct SelfRemoving : CFxDocumentManagerReactor {
    CFxDocumentManagerImpl* manager = nullptr;
    CFxDocumentManagerReactor* toAdd = nullptr;
    int calls = 0;
    void DocumentActivated(CFxDocument*) override
    {
      ++calls;
      manager->RemoveReactor(this);
      if (toAdd)
        manager->AddReactor(toAdd);
    }
    void DocumentBecameCurrent(CFxDocument*) override { ++calls; }
  };
  struct Counting : CFxDocumentManagerReactor {
    int activated = 0;
    void DocumentActivated(CFxDocument*) override { ++activated; }
  };
  Counting late;
  SelfRemoving leaving;
  leaving.manager = &m_manager;
  leaving.toAdd = &late;
  m_manager.AddReactor(&leaving);
  m_manager.AddReactor(&leaving); // registered twice: called once
  NewDrawing();
  // It heard DocumentActivated once and nothing after removing itself; the reactor it added
  // heard nothing of the notification in progress.
  EXPECT_EQ(leaving.calls, 1);
  // The second reactor was added while "activated" was being sent and must wait for the next
  // notification of that kind.
  EXPECT_EQ(late.activated, 0);
  // The empty entry goes at the next outermost notification.
  NewDrawing();
  EXPECT_EQ(late.activated, 1);
  // A reactor removed during a notification leaves a null entry behind, which keeps the places of
  // the others while the list is being walked. After the next drawing no such entry may be left.
  EXPECT_EQ(std::count(m_manager.GetReactors().begin(), m_manager.GetReactors().end(), nullptr), 0);
  // The reactor is a local of this test and the manager outlives it, so it must be taken off the
  // list here. The other one has already removed itself.
  m_manager.RemoveReactor(&late);
}

TEST_F(DocumentManagerTest, LookupsByFileNameDatabaseAndContext)
{
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("Plan.dxf"));
  QFile::copy(vxtest::dataPath(QStringLiteral("plan.dxf")), path);
  CFxDocument* opened = m_manager.OpenDocument(CFxString(path), nullptr, 0, OdString());
  ASSERT_NE(opened, nullptr);
  // The path is looked up in upper case to show that the comparison of file names ignores case.
  EXPECT_EQ(m_manager.FindDocumentByFileName(CFxString(path.toUpper())), opened);
  EXPECT_EQ(m_manager.FindDocumentByDatabase(opened->GetFxDatabase()), opened);
  EXPECT_EQ(m_manager.GetDocumentOfDatabase(opened->GetFxDatabase()), opened);
  EXPECT_EQ(m_manager.FindDocumentByCommandContext(opened->GetCommandContext()), opened);
  EXPECT_EQ(m_manager.FindDocumentByFileName(CFxString(dir.filePath(QStringLiteral("other.dxf")))), nullptr);
}

TEST_F(DocumentManagerTest, IteratorWalksSeeksAndStartsAgain)
{
  CFxDocument* a = NewDrawing();
  CFxDocument* b = NewDrawing();
  CFxDocumentIteratorPtr it = m_manager.NewIterator();
  std::vector<CFxDocument*> seen;
  for (; !it->Done(); it->Next())
    seen.push_back(it->GetDocument());
  // The iterator goes through the documents in the order in which they were made.
  EXPECT_EQ(seen, (std::vector<CFxDocument*>{ a, b }));
  it->Seek(b);
  EXPECT_EQ(it->GetDocument(), b);
  CFxDocumentImplPtr stranger = CFxDocumentImpl::Create();
  // Seeking a document that is not in the list ends the walk instead of leaving the iterator on b.
  // Start makes it usable again from the first document.
  it->Seek(stranger.get());
  EXPECT_TRUE(it->Done());
  it->Start();
  EXPECT_EQ(it->GetDocument(), a);
}

TEST_F(DocumentManagerTest, ResourceModuleStackSurvivesExtraPops)
{
  // Modules are opaque pointers to the manager, so the addresses of two numbers are enough to tell
  // them apart.
  int one = 0, two = 0;
  m_manager.PushResourceModule(&one);
  m_manager.PushResourceModule(&two);
  EXPECT_EQ(m_manager.CurrentResourceModule(), &two);
  m_manager.PopResourceModule();
  EXPECT_EQ(m_manager.CurrentResourceModule(), &one);
  m_manager.PopResourceModule();
  // One pop more than there were pushes. It must do no harm.
  m_manager.PopResourceModule();
  // The last module handed over stays with the bridge.
  EXPECT_EQ(m_manager.CurrentResourceModule(), &one);
}

TEST_F(DocumentManagerTest, InitialisationChainsByRequest)
{
  RecordChains();
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("plan.dxf"));
  QFile::copy(vxtest::dataPath(QStringLiteral("plan.dxf")), path);
  const OdCodePageId page = CP_ANSI_1252;

  // No document open: previous number -1. Kind 2: flags 2, no code page -1; the password
  // never enters the chain.
  ASSERT_NE(m_manager.OpenDocument(CFxString(path), nullptr, 2, OdString(u"Secret")), nullptr);
  // Kind 0 with a code page, while document 0 is active.
  ASSERT_NE(m_manager.OpenDocument(CFxString(path), &page, 0, OdString()), nullptr);
  // An interactive open with a file name, and one without (which the stand-in cannot ask for).
  EXPECT_NE(m_manager.OpenDocument(CFxString(path), nullptr, CFxDocumentRequest::InteractiveOpen(), OdString()), nullptr);
  EXPECT_EQ(m_manager.OpenDocument(CFxString(), nullptr, CFxDocumentRequest::InteractiveOpen(), OdString()), nullptr);
  // New, imperial, with a text, a name and a template; and an interactive new.
  EXPECT_NE(m_manager.NewDocument(CFxString(), 1, OdString(u"t"), CFxString(QStringLiteral("a.dwg"))), nullptr);
  CFxDocumentRequest interactiveNew;
  // Kind 38 stands in the chain as it is given. Like the interactive open, it carries just the two
  // numbers after the kind, without flags or texts.
  interactiveNew.kind = 38;
  EXPECT_NE(m_manager.NewDocument(CFxString(), interactiveNew, OdString(), CFxString()), nullptr);

  const QString p = QStringLiteral("5005:") + path;
  // The first 5010 is the number of the document active before: -1 for none, then 0, 1 and 2 as
  // documents are added. The open without a name is withdrawn, so the next request still gives 2.
  // In the plain forms the third 5010 is the code page and the fourth the flags. For the new
  // drawing the texts come in the order text, name, template, the last one empty here.
  EXPECT_EQ(chains, (QStringList{
      "5005:_.DOCINIT 5003:41 5010:-1 5010:0 5010:-1 5010:2 5005: 5005: " + p,
      "5005:_.DOCINIT 5003:41 5010:0 5010:0 5010:" + QString::number(int(page)) + " 5010:0 5005: 5005: " + p,
      "5005:_.DOCINIT 5003:32 5010:1 5010:0 " + p,
      "5005:_.DOCINIT 5003:32 5010:2 5010:0",
      "5005:_.DOCINIT 5003:42 5010:2 5010:0 5010:-1 5010:1 5005:t 5005:a.dwg 5005:",
      "5005:_.DOCINIT 5003:38 5010:3 5010:0" }));
  for (const QString& chain : chains)
    EXPECT_FALSE(chain.contains(QLatin1String("Secret")));
}

TEST_F(DocumentManagerTest, ThePasswordIsTakenOutOfBandOnce)
{
  QString taken;
  m_manager.SetCommandRunner([&](CFxDocument* document, const OdResBufPtr&) {
    taken = m_manager.TakeOpenPassword(document).qstr();
    // The second call shows that taking the password also removes it. The "|" keeps the two
    // answers apart, so "Secret|" means the password first and nothing after it.
    taken += QLatin1Char('|') + m_manager.TakeOpenPassword(document).qstr();
    // A failure result, with no drawing loaded either, so the open ends with null and the document
    // is withdrawn.
    return OdResBuf::newRb(-5001);
  });
  EXPECT_EQ(m_manager.OpenDocument(CFxString(QStringLiteral("x.dxf")), nullptr, 0, OdString(u"Secret")), nullptr);
  EXPECT_EQ(taken, QStringLiteral("Secret|"));
}

TEST_F(DocumentManagerTest, PendingInputFollowsAnInteractiveOpen)
{
  RecordChains();
  int asked = 0;
  // The source must be asked once for an open and be given the document active before it. None is
  // open here, so that is null.
  m_manager.SetPendingInputSource([&](CFxDocument* active) {
    ++asked;
    EXPECT_EQ(active, nullptr);
    OdResBufPtr chain = OdResBuf::newRb(1000, OdString(u"LINE 0,0 1,1"));
    // The end item closes the user's input. The recorded text stops there, as itemsOf does not
    // list it.
    chain->setNext(OdResBuf::newRb(OdResBuf::kRtNone).get());
    return chain;
  });
  // The file does not exist and the result is not looked at. What counts is the chain, which is
  // built before anybody tries to read the file.
  m_manager.OpenDocument(CFxString(QStringLiteral("missing.dxf")), nullptr, CFxDocumentRequest::InteractiveOpen(),
                         OdString());
  EXPECT_EQ(asked, 1);
  ASSERT_EQ(chains.size(), 1);
  // The user's input stands directly behind the file name, so it is run after the drawing has been
  // opened.
  EXPECT_TRUE(chains[0].endsWith(QLatin1String("5005:missing.dxf 1000:LINE 0,0 1,1"))) << chains[0].toStdString();
}

// Whether a document was made is told by its drawing, not by the result of the run: after an
// interactive open the result is that of the user's input that followed the opening.
TEST_F(DocumentManagerTest, ADocumentIsMadeWhenItGotItsDrawingWhateverTheRunAnswers)
{
  CFxDocument* active = NewDrawing();
  struct Case { const char* name; bool loads; int result; bool made; };
  const Case cases[] = {
    { "drawing read, the input after it failed", true, -5001, true },
    { "drawing read, the input after it gave a value", true, 5005, true },
    { "success without a drawing", false, 5100, false },
    { "nothing without a drawing", false, 5000, false },
  };
  for (const Case& c : cases) {
    m_manager.SetCommandRunner([&](CFxDocument* document, const OdResBufPtr& chain) {
      // The result of the initialisation is dropped and the case's own is returned. The drawing
      // and the answer of the run can thus be combined freely, even a loaded drawing with a
      // failure.
      if (c.loads)
        CFxDocumentLoader::RunInitialisation(m_manager, document, chain);
      return OdResBuf::newRb(c.result);
    });
    // Documents from earlier rounds stay open, so the count is compared with the one before this
    // round and not with a fixed number.
    const unsigned short before = m_manager.GetDocumentCount();
    CFxDocument* made = m_manager.NewDocument(CFxString(), 0, OdString(), CFxString());
    EXPECT_EQ(made != nullptr, c.made) << c.name;
    EXPECT_EQ(m_manager.GetDocumentCount(), before + (c.made ? 1 : 0)) << c.name;
    EXPECT_EQ(m_manager.GetActiveDocument(), c.made ? made : active) << c.name;
    // The rounds without a drawing expect this document to have stayed active, so it is put back
    // after each success.
    if (made)
      m_manager.SetActiveDocument(active);
  }
}

TEST_F(DocumentManagerTest, AFailedInitialisationWithdrawsTheDocument)
{
  CFxDocument* active = NewDrawing();
  m_reactor.events.clear();
  struct Case { const char* name; std::function<OdResBufPtr()> result; };
  // Four ways in which a run can end without a drawing. The throwing one spells out its return
  // type, since a lambda with nothing but a throw would return void and not fit.
  const Case cases[] = {
    { "failure", [] { return OdResBuf::newRb(-5001); } },
    { "cancel", [] { return OdResBuf::newRb(-5002); } },
    { "no result", [] { return OdResBufPtr(); } },
    { "exception", []() -> OdResBufPtr { throw OdError(eInvalidInput); } },
  };
  for (const Case& c : cases) {
    m_reactor.events.clear();
    m_manager.SetCommandRunner([&](CFxDocument*, const OdResBufPtr&) { return c.result(); });
    EXPECT_EQ(m_manager.NewDocument(CFxString(), 0, OdString(), CFxString()), nullptr) << c.name;
    EXPECT_EQ(m_manager.GetDocumentCount(), 1) << c.name;
    EXPECT_EQ(m_manager.GetActiveDocument(), active) << c.name;
    // The document was not attached yet, so there is no "Attached" and no "Detached", but its end
    // is still announced. Its number is 1 in every round because each withdrawal frees it.
    EXPECT_EQ(m_reactor.events, (QStringList{ "CreateStarted", "CreateCanceled 1", "ToBeDestroyed 1", "Destroyed 1" }))
        << c.name;
  }
}

TEST_F(DocumentManagerTest, UnknownKindsDoNothing)
{
  EXPECT_EQ(m_manager.OpenDocument(CFxString(QStringLiteral("a.dxf")), nullptr, 7, OdString()), nullptr);
  EXPECT_EQ(m_manager.NewDocument(CFxString(), 2, OdString(), CFxString()), nullptr);
  CFxDocumentRequest odd;
  // The same refusal by way of a full request: an interactive kind that is not one of those for
  // opening.
  odd.kind = 33;
  EXPECT_EQ(m_manager.OpenDocument(CFxString(QStringLiteral("a.dxf")), nullptr, odd, OdString()), nullptr);
  // A loading request for a document the manager does not list.
  CFxDocumentImplPtr stranger = CFxDocumentImpl::Create();
  CFxDocumentRequest load;
  load.kind = CFxDocumentRequest::kCreateDrawing;
  // A loading request works on a document that already exists. The manager must find it in its own
  // list first and otherwise leave it without a drawing.
  load.document = stranger.get();
  EXPECT_EQ(m_manager.NewDocument(CFxString(), load, OdString(), CFxString()), nullptr);
  EXPECT_EQ(stranger->GetFxDatabase(), nullptr);
  // Not even "CreateStarted" was sent, so these requests are turned away before a document is
  // made.
  EXPECT_TRUE(m_reactor.events.isEmpty());
}

TEST_F(DocumentManagerTest, WithdrawingTheFirstDocumentWritesItsHistory)
{
  QTemporaryDir logs;
  m_files.SetLogFilePath(CFxString(logs.path()));
  // The file holds the program's command history, not what the command line shows.
  CFxCommandLanguages::Install();
  ClearCommandInputHistory();
  // Stands in for an initialisation that ran a command and then failed. The transcript gets a
  // different text from the history, so the file shows which of the two was written.
  m_manager.SetCommandRunner([](CFxDocument* document, const OdResBufPtr&) {
    document->GetTranscript()->setPlainText(QStringLiteral("Command: NEW"));
    RecordHistoryCommandName(CFxString(QStringLiteral("(command \"_NEW\")")));
    RecordHistoryCommandName(CFxString());
    return OdResBuf::newRb(-5001);
  });
  // No other document is open. The failed run withdraws this one, and that withdrawal writes the
  // history file.
  EXPECT_EQ(NewDrawing(), nullptr);
  // The command languages and the input history are shared by the whole program, so they are put
  // back before the checks that could end the test early.
  CFxCommandLanguages::Uninstall();
  ClearCommandInputHistory();
  QFile history(QDir(logs.path()).filePath(QStringLiteral("history.txt")));
  ASSERT_TRUE(history.open(QIODevice::ReadOnly | QIODevice::Text));
  // The file holds the recorded command and its line end and nothing else: neither the
  // transcript's "Command: NEW" nor a line for the empty name.
  EXPECT_EQ(history.readAll(), QByteArray("(command \"_NEW\")\n"));
}
