#include <gtest/gtest.h>

#include "CFxCommandStringEntry.h"
#include "CFxHostAppServicesImpl.h"
#include "CFxMacroParser.h"
#include "CFxMainFrame.h"
#include "CFxPromptInput.h"
#include "CFxUI.h"
#include "DrawingTestDocument.h"
#include "OdDbViewportTable.h"
#include "OdDbViewportTableRecord.h"
#include "OdSysVarInfo.h"

#include <QWidget>

namespace {

OdInt64 drawingVar(OdDbDatabase* db, const char* name)
{
  return odSysVarInfo(OdString(name))->getFunc()(db)->getInt64();
}

void setDrawingVar(OdDbDatabase* db, const char* name, OdInt64 value)
{
  const OdSysVarInfoPtr info = odSysVarInfo(OdString(name));
  OdResBufPtr rb = info->getFunc()(db);
  rb->setInt64(value);
  info->setValue(db, rb.get());
}

class MacroParserTest : public ::testing::Test
{
protected:
  CommandEngine engine;
  TestServices services;
  OdStaticRxObject<CFxHostAppServicesImpl> host;
  DrawingTestDocument document;
  QStringList log;

  void SetUp() override
  {
    services.hostServices = &host;
    services.documents.active = &document;
    engine.Add(u"_MARK", u"MARK", 0, [this](OdEdCommandContext*) { log << QStringLiteral("mark"); });
    // Takes points as a line does, until an empty answer (Enter) ends it.
    engine.Add(u"_POINTS", u"POINTS", 0, [this](OdEdCommandContext* c) {
      CFxPromptInput prompt(dynamic_cast<CFxCommandContext*>(c));
      OdResBufPtr answer;
      while (prompt.Next(answer)) {
        const QString text = answer->restype() == OdResBuf::kRtString ? answer->getString().qstr()
                                                                       : QStringLiteral("#%1").arg(answer->restype());
        log << (text.isEmpty() ? QStringLiteral("Enter") : text);
        if (text.isEmpty())
          break;
      }
    });
    CFxCommandStringEntry::SetMacroParserFactory(
        [](CFxDocument* d, OdResBufPtr input) { return new CFxMacroParser(d, std::move(input)); });
  }
  void TearDown() override { CFxCommandStringEntry::SetMacroParserFactory({}); }

  // The result of one control token given to a macro parser of the document.
  OdResBufPtr Token(const QString& text)
  {
    CFxMacroParser parser(&document, OdResBufPtr());
    OdResBufPtr result = OdResBuf::newRb(OdResBuf::kRtNone);
    parser.ProcessToken(OdResBuf::newRb(OdResBuf::kRtString, OdString(text)), result);
    return result;
  }
  int RunMacro(const char16_t* text)
  {
    const OdResBufPtr r = CFxCommandStringEntry::StartCommandParser(false, &document, nullptr, textChain(text));
    return r.isNull() ? 0 : r->restype();
  }
};

struct ControlCase
{
  const char* token;
  int result;             // result type
  const char* text;       // the text of a 5005 result, or null
};

TEST_F(MacroParserTest, ControlTokenTable)
{
  const ControlCase cases[] = {
    {";", 5005, " "},     {"\\", 5000, nullptr}, {"^M", 5000, nullptr}, {"^I", 5005, "\t"},
    {"^H", 5005, "\b"},   {"^C", -5002, nullptr}, {"^^", -5002, nullptr}, {"\x1b", -5002, nullptr},
    {"^Q", 5000, nullptr}, {"^Z", 5000, nullptr}, {"^V", 5000, nullptr},
    {"$P0=*", 5000, nullptr},  // no menu assigned to popup 0: nothing is shown
  };
  for (const ControlCase& c : cases) {
    const OdResBufPtr r = Token(QString::fromLatin1(c.token));
    ASSERT_FALSE(r.isNull()) << c.token;
    EXPECT_EQ(r->restype(), c.result) << c.token;
    if (c.text)
      EXPECT_EQ(r->getString().qstr(), QString::fromLatin1(c.text)) << c.token;
  }
  // "$M" tokens leave the result as it was.
  CFxMacroParser parser(&document, OdResBufPtr());
  OdResBufPtr kept = OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(7));
  parser.ProcessToken(OdResBuf::newRb(OdResBuf::kRtString, OdString(u"$M=x")), kept);
  EXPECT_EQ(kept->restype(), OdResBuf::kRtInt16);
  // A token that is not text is the result unchanged.
  OdResBufPtr point = OdResBuf::newRb(OdResBuf::kRtPoint3d, OdGePoint3d(1, 2, 3));
  OdResBufPtr result;
  parser.ProcessToken(point, result);
  EXPECT_EQ(result.get(), point.get());
}

struct ToggleCase
{
  const char* token;
  const char* variable;
  OdInt64 before;
  OdInt64 after;
};

TEST_F(MacroParserTest, DraftingTogglesSwitchTheDrawingsVariables)
{
  OdDbDatabase* db = document.database.get();
  const ToggleCase cases[] = {
    {"^B", "SNAPMODE", 0, 1}, {"^B", "SNAPMODE", 1, 0}, {"^G", "GRIDMODE", 1, 0},
    {"^E", "SNAPISOPAIR", 0, 1}, {"^E", "SNAPISOPAIR", 2, 0},
  };
  for (const ToggleCase& c : cases) {
    setDrawingVar(db, c.variable, c.before);
    EXPECT_EQ(Token(QString::fromLatin1(c.token))->restype(), 5000) << c.token;
    EXPECT_EQ(drawingVar(db, c.variable), c.after) << c.token << " " << c.variable << " from " << c.before;
  }
  host.setUCSDETECT(1);
  host.setTABMODE(0);
  Token(QStringLiteral("^D"));
  Token(QStringLiteral("^T"));
  EXPECT_EQ(host.getUCSDETECT(), 0);
  EXPECT_EQ(host.getTABMODE(), 1);
}

// A main frame that has a main window and nothing else.
class TestMainFrame : public CFxMainFrame
{
public:
  QWidget* GetMainWindow() override { return &window; }
  QMenuBar* GetMenuBar() override { return nullptr; }
  QWidget window;
};

// "^O" is the status bar's Ortho button: it needs a main window, sets the active drawing's
// ORTHOMODE to the opposite of the macro's drawing's and prints the new state.
TEST_F(MacroParserTest, CtrlOTogglesOrthoLikeTheStatusBarButton)
{
  OdDbDatabase* db = document.database.get();
  setDrawingVar(db, "ORTHOMODE", 0);
  EXPECT_EQ(Token(QStringLiteral("^O"))->restype(), 5000);
  EXPECT_EQ(drawingVar(db, "ORTHOMODE"), 0) << "no main window: nothing changes";
  EXPECT_TRUE(services.printed.isEmpty());

  TestMainFrame frame;
  services.frame = &frame;
  EXPECT_EQ(Token(QStringLiteral("^O"))->restype(), 5000);
  EXPECT_EQ(drawingVar(db, "ORTHOMODE"), 1);
  EXPECT_EQ(Token(QStringLiteral("^O"))->restype(), 5000);
  EXPECT_EQ(drawingVar(db, "ORTHOMODE"), 0);
  EXPECT_EQ(services.printed, (QStringList{ QStringLiteral("\n<Ortho On>"), QStringLiteral("\n<Ortho Off>") }));
  services.frame = nullptr;
}

// A customisation that records what the macros ask of popup areas.
class PopupRecorder : public CFxUI
{
public:
  bool IsWindowGeometryEmpty() const override { return true; }
  void AssignPopupArea(int area, const CFxString& alias) override
  {
    calls << QStringLiteral("assign %1 %2").arg(area).arg(alias.toQString());
  }
  bool ShowPopupArea(int area) override
  {
    calls << QStringLiteral("show %1").arg(area);
    return true;
  }
  QStringList calls;
};

class PopupServices : public TestServices
{
public:
  CFxUI* GetUI() override { return &ui; }
  PopupRecorder ui;
};

TEST(MacroParserPopupTest, DollarPAssignsAndShowsPopupAreas)
{
  PopupServices services;
  DrawingTestDocument document;
  services.documents.active = &document;
  CFxMacroParser parser(&document, OdResBufPtr());
  OdResBufPtr result;
  // The whole rest of a macro that holds "$P" is one token; its items are split at blanks. A
  // "$P" name is no number and names area 0; "*" (any case) shows; items without "=" are left.
  parser.ProcessToken(OdResBuf::newRb(OdResBuf::kRtString, OdString(u"$P0=VEXIL.FILE  $p0=* 1=DRAW  junk 2= $P0=*")),
                      result);
  EXPECT_EQ(result->restype(), 5000);
  EXPECT_EQ(services.ui.calls, (QStringList{ QStringLiteral("assign 0 VEXIL.FILE"), QStringLiteral("show 0"),
                                             QStringLiteral("assign 1 DRAW"), QStringLiteral("assign 2 "),
                                             QStringLiteral("show 0") }));
  int consumed = 0;
  OdResBufPtr token;
  EXPECT_EQ(parser.NextToken(u"_LINE $P0=* x", token, consumed).toQString(), QStringLiteral("_LINE $P0=* x"));
  EXPECT_EQ(consumed, 13);
}

TEST_F(MacroParserTest, TogglesWithoutADocumentDoNothing)
{
  CFxMacroParser parser(nullptr, OdResBufPtr());
  OdResBufPtr result;
  for (const char* token : {"^B", "^E", "^G", "^O", "^V"}) {
    parser.ProcessToken(OdResBuf::newRb(OdResBuf::kRtString, OdString(token)), result);
    EXPECT_EQ(result->restype(), 5000) << token;
  }
}

TEST_F(MacroParserTest, StarSetsTheRepeatFlag)
{
  EXPECT_EQ(Token(QStringLiteral("*"))->restype(), 5000);
  EXPECT_EQ(document.GetRepeatFlag(), 1);
}

TEST_F(MacroParserTest, CancelsThenACommand)
{
  EXPECT_EQ(RunMacro(u"^C^CMARK "), 5000);
  EXPECT_EQ(log, QStringList{"mark"});
}

// ";" is Enter: the one after the command's name starts the command and is no answer of its
// prompts; each answer's own ";" ends it, and a ";" standing alone is an empty answer.
TEST_F(MacroParserTest, SemicolonAfterATokenIsItsEnter)
{
  struct Case
  {
    const char16_t* macro;
    QStringList answers;
  } cases[] = {
    {u"_POINTS;0,0;1,1;;", {"0,0", "1,1", "Enter"}},
    {u"^C^C_POINTS;0,0;;MARK;", {"0,0", "Enter", "mark"}},
    {u"_POINTS 0,0 1,1  ", {"0,0", "1,1", "Enter"}},        // blanks do as ";" does
    {u"_POINTS;;MARK ", {"Enter", "mark"}},
  };
  for (const Case& c : cases) {
    log.clear();
    EXPECT_EQ(RunMacro(c.macro), 5000) << QString::fromUtf16(c.macro).toStdString();
    EXPECT_EQ(log, c.answers) << QString::fromUtf16(c.macro).toStdString();
  }
}

// A backslash reaches the waiting prompt as the pause it is (the input engine then waits for
// the user and holds the rest of the macro): it is neither dropped nor given to the next
// prompt's place, so "\3" never answers a point prompt with 3. At the idle prompt it does
// nothing.
TEST_F(MacroParserTest, BackslashIsThePausePromptsWaitFor)
{
  struct Case
  {
    const char16_t* macro;
    QStringList answers;
  } cases[] = {
    {u"^C^C_POINTS \\3;;", {"\\", "3", "Enter"}},
    {u"_POINTS \\\\;", {"\\", "\\", "Enter"}},     // two pauses, then Enter
    {u"\\MARK;", {"mark"}},
  };
  for (const Case& c : cases) {
    log.clear();
    EXPECT_EQ(RunMacro(c.macro), 5000) << QString::fromUtf16(c.macro).toStdString();
    EXPECT_EQ(log, c.answers) << QString::fromUtf16(c.macro).toStdString();
  }
}

TEST_F(MacroParserTest, SmallCaretLetterReachesTheCommandParserAndDropsTheRest)
{
  EXPECT_EQ(RunMacro(u"^c MARK "), -5002);
  EXPECT_TRUE(log.isEmpty());
}

TEST_F(MacroParserTest, DollarMIsEvaluatedBeforeItIsCut)
{
  EXPECT_EQ(RunMacro(u"$M=$(if,$(=,1,1),MARK )"), 5000);
  EXPECT_EQ(log, QStringList{"mark"});
  log.clear();
  EXPECT_EQ(RunMacro(u"$M=$(if,0,MARK )"), 5000);
  EXPECT_TRUE(log.isEmpty());
}

TEST_F(MacroParserTest, MenuEchoComesBackAfterTheMacro)
{
  host.setMENUECHO(0);
  bool suppressed = false;
  engine.Add(u"_PEEK", u"PEEK", 0, [&](OdEdCommandContext*) { suppressed = host.getMENUECHO() & 1; });
  EXPECT_EQ(RunMacro(u"^P PEEK "), 5000);
  EXPECT_TRUE(suppressed);
  EXPECT_EQ(host.getMENUECHO(), 0);
  // Other bits stay as the macro left them; with bit 4 "^P" has no effect.
  host.setMENUECHO(5);
  EXPECT_EQ(RunMacro(u"^P PEEK "), 5000);
  EXPECT_TRUE(suppressed);
  EXPECT_EQ(host.getMENUECHO(), 5);
}

TEST_F(MacroParserTest, NextViewportCyclesTheActiveViewports)
{
  // Three viewport records named "*ACTIVE" in model space give the numbers 2, 3 and 4.
  OdDbDatabase* db = document.database.get();
  OdDbViewportTablePtr table = OdDbViewportTable::cast(db->getViewportTableId().openObject(OdDb::kForWrite).get());
  ASSERT_FALSE(table.isNull());
  for (int i = 0; i < 2; ++i) {
    // Records of one name, as a drawing with a split window holds them (add refuses them).
    OdDbViewportTableRecordPtr record = OdDbViewportTableRecord::createObject();
    record->setName(OdString(u"*ACTIVE"));
    table->appendRecordId(db->addOdDbObject(record.get(), table->objectId()), record->getName());
  }
  struct Step
  {
    OdInt64 before;
    OdInt64 after;
  };
  for (const Step& s : {Step{4, 2}, Step{2, 3}, Step{3, 4}, Step{1, 1}, Step{9, 9}}) {
    setDrawingVar(db, "CVPORT", s.before);
    EXPECT_EQ(Token(QStringLiteral("^V"))->restype(), 5000);
    EXPECT_EQ(drawingVar(db, "CVPORT"), s.after) << "from " << s.before;
  }
}

} // namespace
