#include <gtest/gtest.h>

#include "CFxCommandHistoryProvider.h"
#include "CFxCommandLanguages.h"
#include "CFxDIESELProvider.h"
#include "CFxFileData.h"
#include "CFxPromptInput.h"
#include "OdEdException.h"
#include "CFxCommandStringEntry.h"
#include "CommandsTestDoubles.h"
#include "DrawingTestDocument.h"
#include "SysVarRegistration.h"

namespace {

// The open documents, each found by its drawing (as CMDACTIVE asks for it).
class OpenDocuments : public TestDocumentManager
{
public:
  std::vector<CFxDocument*> open;
  CFxDocument* FindDocumentByDatabase(const OdDbDatabase* database) override
  {
    for (CFxDocument* d : open)
      if (static_cast<const OdDbDatabase*>(d->GetFxDatabase()) == database)
        return d;
    return nullptr;
  }
};

// Command strings sent by the LISP engine run in the active document, as in the program.
class EntryServices : public TestServices
{
public:
  OpenDocuments drawings;
  CFxDocumentManager* GetDocumentManager() override { return &drawings; }
  OdResBufPtr SendCommand(const CFxExpressionParserData* options, const OdResBufPtr& chain) override
  {
    return CFxCommandStringEntry::StartCommandParser(true, drawings.GetActiveDocument(), options, chain);
  }
};

// The program's variables registered for a test's scope.
struct SysVarsRegistered
{
  QString error;
  bool ok = RegisterSysVars(&error);
  ~SysVarsRegistered()
  {
    if (ok)
      UnregisterSysVars();
  }
};

class CommandLanguagesTest : public ::testing::Test
{
protected:
  CommandEngine engine;
  EntryServices services;
  TestLISPModule module;
  DrawingTestDocument document{&module};
  QStringList log;

  void SetUp() override
  {
    services.drawings.active = &document;
    services.drawings.open = {&document};
    engine.Add(u"_MARK", u"MARK", 0, [this](OdEdCommandContext* c) { log << readAnswers(c, 1); });
    CFxCommandLanguages::Install();
  }
  void TearDown() override { CFxCommandLanguages::Uninstall(); }

  OdResBufPtr Run(CFxDocument* d, const char16_t* text)
  {
    return CFxCommandStringEntry::StartCommandParser(true, d, nullptr, textChain(text));
  }
  QString Output() const { return services.all(); }
};

TEST_F(CommandLanguagesTest, ExpressionsAtTheCommandLineAreEvaluatedInTheDocument)
{
  Run(&document, u"(setq a (* 6 7))\n");
  const OdResBufPtr r = Run(&document, u"(+ a 1)\n");
  ASSERT_FALSE(r.isNull());
  EXPECT_EQ(r->restype(), OdResBuf::kRtInt32) << Output().toStdString();
  EXPECT_EQ(r->getInt64(), 43);
  EXPECT_TRUE(Output().contains(QStringLiteral("43"))) << Output().toStdString();
}

TEST_F(CommandLanguagesTest, CFunctionsBecomeCommandsThatRunCommandStrings)
{
  Run(&document, u"(defun c:mk (/ p) (setq p \"first\") (command \"MARK\" p) (princ))\n");
  EXPECT_EQ(Run(&document, u"MK\n")->restype(), 5000) << Output().toStdString();
  EXPECT_EQ(log, QStringList{"first"});
  // Typed in small letters and with the global-name prefix it is the same command.
  EXPECT_EQ(Run(&document, u"_mk\n")->restype(), 5000);
  EXPECT_EQ(log, (QStringList{"first", "first"}));
}

// The other subsystems reach DIESEL and the documents' last commands through the kernel's
// registrations while the languages are installed, and nothing after.
TEST_F(CommandLanguagesTest, DIESELAndTheLastCommandReachTheOtherSubsystems)
{
  Run(&document, u"MARK x\n");
  ASSERT_NE(GetFxCommandHistoryProvider(), nullptr);
  EXPECT_EQ(GetFxCommandHistoryProvider()->GetLastCommand(&document).toQString(), QStringLiteral("MARK"));
  const std::optional<CFxString> value = EvaluateFxDIESEL(&document, CFxString("a$(+,1,2)"), false);
  ASSERT_TRUE(value.has_value());
  EXPECT_EQ(value->toQString(), QStringLiteral("a3"));
  CFxCommandLanguages::Uninstall();
  EXPECT_EQ(GetFxCommandHistoryProvider(), nullptr);
  EXPECT_FALSE(EvaluateFxDIESEL(&document, CFxString("$(+,1,2)"), false).has_value());
}

// The drawing works PREVCMD and OPENFORMATVERSION out from the document that holds it, on every
// read; a drawing that no document holds has neither.
TEST_F(CommandLanguagesTest, TheDrawingReadsItsDocumentsLastCommandAndFileVersion)
{
  EXPECT_TRUE(document.database->getPREVCMD().isEmpty());
  Run(&document, u"MARK x\n");
  EXPECT_EQ(document.database->getPREVCMD().qstr(), QStringLiteral("MARK"));
  document.database->GetFileData()->SetDwgVersion(OdDb::vAC15);
  EXPECT_EQ(document.database->getOPENFORMATVERSION(), OdDb::vAC15);

  CFxDatabaseImplPtr loose = newCommandsDatabase();
  EXPECT_TRUE(loose->getPREVCMD().isEmpty());
  EXPECT_EQ(loose->getOPENFORMATVERSION(), 0);
}

TEST_F(CommandLanguagesTest, ErrorsAreReportedAndTheDocumentGoesOn)
{
  EXPECT_EQ(Run(&document, u"(car 1)\n")->restype(), -5001);
  EXPECT_TRUE(Output().contains(QStringLiteral("; error: bad argument type: listp: 1"))) << Output().toStdString();
  EXPECT_EQ(Run(&document, u"MARK x\n")->restype(), 5000);
  EXPECT_EQ(log, QStringList{"x"});
  EXPECT_TRUE(document.IsIdle());
}

TEST_F(CommandLanguagesTest, ADocumentWithoutAnEngineRefusesExpressions)
{
  DrawingTestDocument bare(nullptr);
  services.drawings.active = &bare;
  EXPECT_EQ(Run(&bare, u"(+ 1 2)\n")->restype(), -5001);
  EXPECT_TRUE(Output().contains(QStringLiteral("no LISP engine is loaded"))) << Output().toStdString();
}

// The engine of a drawing reads and writes that drawing's variables, also while another
// drawing is the active one (a script or a posted expression of a drawing in the background).
TEST_F(CommandLanguagesTest, VariablesAreThoseOfTheEnginesOwnDrawing)
{
  DrawingTestDocument active{&module};
  services.drawings.open.push_back(&active);
  services.drawings.active = &active;
  active.database->setLTSCALE(5.0);

  EXPECT_EQ(Run(&document, u"(setvar \"LTSCALE\" 3.0)\n")->restype(), OdResBuf::kRtDouble) << Output().toStdString();
  EXPECT_DOUBLE_EQ(document.database->getLTSCALE(), 3.0);
  EXPECT_DOUBLE_EQ(active.database->getLTSCALE(), 5.0);
  const OdResBufPtr read = Run(&document, u"(getvar \"LTSCALE\")\n");
  ASSERT_EQ(read->restype(), OdResBuf::kRtDouble) << Output().toStdString();
  EXPECT_DOUBLE_EQ(read->getDouble(), 3.0);
  EXPECT_DOUBLE_EQ(Run(&active, u"(getvar \"LTSCALE\")\n")->getDouble(), 5.0);
}

// A command defined by a "C:" function runs its expression through the command parser, so
// inside it the drawing sees a LISP expression running within the command (CMDACTIVE 1 + 32).
TEST_F(CommandLanguagesTest, CFunctionCommandsRunTheirExpressionAsLISPInput)
{
  // CMDACTIVE is read through the program's variable dictionary.
  const SysVarsRegistered sysvars;
  ASSERT_TRUE(sysvars.ok) << sysvars.error.toStdString();
  Run(&document, u"(defun c:state () (setq seen (getvar \"CMDACTIVE\")) (princ))\n");
  EXPECT_EQ(Run(&document, u"STATE\n")->restype(), 5000) << Output().toStdString();
  const OdResBufPtr seen = Run(&document, u"(progn seen)\n");
  EXPECT_EQ(seen->getInt32(), 33) << Output().toStdString();
  // Run from LISP through the command-string entry, and as a LISP result wanted by the caller.
  Run(&document, u"(setq seen nil)\n");
  Run(&document, u"(command \"STATE\")\n");
  EXPECT_EQ(Run(&document, u"(progn seen)\n")->getInt32(), 33) << Output().toStdString();
  EXPECT_TRUE(document.IsIdle());
}

// A command that reads answers until an empty one, as LINE reads points: each run logs its
// answers as one entry, "cancelled" when it was cancelled.
class FedCommandTest : public CommandLanguagesTest
{
protected:
  QStringList runs;
  void SetUp() override
  {
    CommandLanguagesTest::SetUp();
    engine.Add(u"_PTS", u"PTS", 0, [this](OdEdCommandContext* c) {
      QStringList answers;
      auto* context = dynamic_cast<CFxCommandContext*>(c);
      OdResBufPtr answer;
      for (;;) {
        if (!CFxPromptInput::NextAnswer(context, answer) || answer->restype() == -5002) {
          runs << answers.join(QLatin1Char(' ')) + QStringLiteral(" cancelled");
          throw OdEdCancel();
        }
        const QString text = answer->restype() == OdResBuf::kRtString ? answer->getString().qstr() : QString("#");
        if (text.isEmpty())
          break;
        answers << text;
      }
      runs << answers.join(QLatin1Char(' '));
    });
  }
};

// A bare line end answers a waiting prompt as Enter does, whichever way the text comes: as a
// client or a menu sends it (macro symbols read) or as typed; a blank, a ";" and a carriage
// return with its line feed do the same.
TEST_F(FedCommandTest, ALineEndAloneAnswersAWaitingPromptAsEnter)
{
  struct Case
  {
    bool typed;
    const char16_t* text;
  };
  const Case cases[] = {
    {false, u"_PTS\n1,1\n\n"}, {false, u"_PTS 1,1\n\n"},   {false, u"_PTS\n1,1\n "},
    {false, u"_PTS 1,1;;"},     {false, u"_PTS\r\n1,1\r\n\r\n"}, {true, u"_PTS\n1,1\n\n"},
    {true, u"_PTS 1,1 \n"},
  };
  for (const Case& c : cases) {
    runs.clear();
    const QString shown = QString::fromUtf16(c.text).replace(u'\n', QStringLiteral("\\n")).replace(u'\r', QStringLiteral("\\r"));
    SCOPED_TRACE(shown.toStdString() + (c.typed ? " typed" : " sent"));
    CFxCommandStringEntry::StartCommandParser(c.typed, &document, nullptr, textChain(c.text));
    EXPECT_EQ(runs, QStringList{"1,1"}) << Output().toStdString();
    EXPECT_TRUE(document.IsIdle());
  }
}

// Each command call of an expression answers the command that the calls before it left
// waiting, as drafters feed LINE one point at a time; the expression goes on in between.
TEST_F(FedCommandTest, ACommandWaitsForTheNextCommandCall)
{
  // CMDACTIVE is read through the program's variable dictionary.
  const SysVarsRegistered sysvars;
  ASSERT_TRUE(sysvars.ok) << sysvars.error.toStdString();
  Run(&document, u"(progn (command \"_PTS\" \"0,0\") (setq between (getvar \"CMDACTIVE\"))"
                 u" (foreach p '(\"1,1\" \"2,2\") (command p)) (command \"\") (setq after 1))\n");
  EXPECT_EQ(runs, QStringList{"0,0 1,1 2,2"}) << Output().toStdString();
  // While it waited the command was running within the expression (1 + 32).
  EXPECT_EQ(Run(&document, u"(progn between)\n")->getInt32(), 33);
  EXPECT_EQ(Run(&document, u"(progn after)\n")->getInt32(), 1);
  EXPECT_TRUE(document.IsIdle());

  // The same from a command that a "C:" function defines.
  Run(&document, u"(defun c:zig () (command \"_PTS\") (foreach p '(\"a\" \"b\" \"c\") (command p)) (command \"\"))\n");
  EXPECT_EQ(Run(&document, u"ZIG\n")->restype(), 5000) << Output().toStdString();
  EXPECT_EQ(runs.value(1), QStringLiteral("a b c"));
  EXPECT_TRUE(document.IsIdle());
}

TEST_F(FedCommandTest, CommandWithoutArgumentsCancelsTheWaitingCommand)
{
  Run(&document, u"(progn (command \"_PTS\" \"a\") (command) (setq after 2))\n");
  EXPECT_EQ(runs, QStringList{"a cancelled"}) << Output().toStdString();
  EXPECT_EQ(Run(&document, u"(progn after)\n")->getInt32(), 2);
  EXPECT_TRUE(document.IsIdle());
}

// When the expression ends first, the rest of the input that ran it answers the command (a
// script's next lines); what is still missing then is asked of the user, and without
// interactive input here the command is cancelled.
TEST_F(FedCommandTest, AnExpressionThatEndsFirstLeavesTheCommandToTheFollowingInput)
{
  Run(&document, u"(command \"_PTS\" \"a\") b\n\n");
  EXPECT_EQ(runs, QStringList{"a b"}) << Output().toStdString();
  EXPECT_TRUE(document.IsIdle());
  Run(&document, u"(command \"_PTS\" \"c\")\n");
  EXPECT_EQ(runs.value(1), QStringLiteral("c cancelled"));
  EXPECT_TRUE(document.IsIdle());
}

TEST_F(FedCommandTest, AnErrorInTheExpressionCancelsTheWaitingCommand)
{
  Run(&document, u"(progn (command \"_PTS\" \"a\") (car 1) (setq after 3))\n");
  EXPECT_EQ(runs, QStringList{"a cancelled"}) << Output().toStdString();
  EXPECT_TRUE(Run(&document, u"(progn after)\n")->restype() != OdResBuf::kRtInt32);
  EXPECT_TRUE(document.IsIdle());
}

// Many calls on one command, and many whole commands one after another, each on a fiber.
TEST_F(FedCommandTest, LongRunsOfCommandCallsStaySafe)
{
  Run(&document, u"(progn (command \"_PTS\") (repeat 20000 (command \"p\")) (command \"\"))\n");
  ASSERT_EQ(runs.size(), 1) << Output().toStdString();
  EXPECT_EQ(runs[0].count(QLatin1Char('p')), 20000);
  Run(&document, u"(repeat 5000 (command \"_PTS\" \"q\" \"\"))\n");
  EXPECT_EQ(runs.size(), 5001);
  EXPECT_EQ(runs.back(), QStringLiteral("q"));
  EXPECT_TRUE(document.IsIdle());
}

} // namespace
