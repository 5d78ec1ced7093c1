#include <gtest/gtest.h>
#include "CFxCommand.h"

#include <QFile>
#include <QTemporaryDir>

#include "CFxAPI.h"
#include "CFxActionRecorder.h"
#include "VxFakeActionRecorder.h"
#include "CFxCommandItem.h"
#include "CFxCommandParser.h"
#include "CFxCommandStringEntry.h"
#include "CFxHistoryCommand.h"
#include "CFxLISPKernel.h"
#include "CFxProfile.h"
#include "CFxProfileManager.h"
#include "VxFakeProfileManager.h"
#include "VxFakeSystemFiles.h"
#include "CommandInputHistory.h"
#include "CommandTestSupport.h"
#include "OdSysVarInfo.h"

namespace {

class CommandParserTest : public ::testing::Test
{
protected:
  CommandEngine engine;
  TestServices services;
  PipelineDocument document;
  QStringList answers;     // what the prompts of LINE and SETVAR were answered
  int maxDepth = 0;
  TestCommand* line = nullptr;
  TestCommand* help = nullptr;

  void SetUp() override
  {
    services.documents.active = &document;
    // LINE asks one point.
    line = engine.Add(u"_LINE", u"LINE", 0, [this](OdEdCommandContext* c) {
      maxDepth = std::max(maxDepth, int(document.GetCommandCount()));
      answers << readAnswers(c, 1);
    });
    help = engine.Add(u"_HELP", u"HELP");
    engine.Add(u"_ZOOM", u"ZOOM", OdEdCommand::kTransparent, [this](OdEdCommandContext*) {
      answers << QStringLiteral("zoom:") + document.GetCommandNames().toQString();
    });
    engine.Add(u"_CIRCLE", u"CIRCLE");
    engine.Add(u"_REPEAT", u"REPEAT");
    engine.Add(u"_DOCINIT", u"DOCINIT");
    engine.Add(u"_SETVAR", u"SETVAR", 0, [this](OdEdCommandContext* c) { answers << readAnswers(c, 2); });
    odFindOrCreateSysVarInfo(OdString(u"TESTVAR"));
  }
  int Run(const char16_t* text, const CFxCommandStringEntry::Options* options = nullptr)
  {
    const OdResBufPtr result = CFxCommandStringEntry::StartCommandParser(true, &document, options, textChain(text));
    return result.isNull() ? 0 : result->restype();
  }
};

struct TokenCase
{
  const char16_t* input;
  int result;
  int lineRuns;
  int helpRuns;
  const char* output;  // a text the command line must show, or null
  QStringList lisp{};   // the expressions handed to the LISP engine, in order
};

// The token table: cancels, pauses, Enter, names with prefixes, aliases-free names, unknown names.
TEST_F(CommandParserTest, TokenTable)
{
  const TokenCase cases[] = {
    {u"^C", -5002, 0, 0, nullptr},
    {u"^c ", -5002, 0, 0, nullptr},
    {u"\\", 5000, 0, 0, nullptr},
    {u"\n", 5000, 0, 1, nullptr},                 // empty history: Enter asks for help
    {u"LINE 1,1\n", 5000, 1, 0, nullptr},
    {u"_LINE 1,1\n", 5000, 1, 0, nullptr},
    {u"._LINE 1,1\n", 5000, 1, 0, nullptr},
    {u"_.line 1,1\n", 5000, 1, 0, nullptr},
    {u"FOO\n", -5001, 0, 0, "Unrecognized command FOO."},
    {u"'CIRCLE\n", 5000, 0, 0, nullptr},          // quoted at the idle prompt just runs
    // A LISP expression is one token, blanks, nested lists and strings included.
    {u"(f \"x y\")\n", 5010, 0, 0, nullptr, {"(f \"x y\")"}},
    {u"'(f \"x\")\n", 5010, 0, 0, nullptr, {"(f \"x\")"}},
    {u"'(setq a '(1 2))\n", 5010, 0, 0, nullptr, {"(setq a '(1 2))"}},
    {u"(princ \"a \\\"b) c\\\"\") LINE 1,1\n", 5000, 1, 0, nullptr, {"(princ \"a \\\"b) c\\\"\")"}},
  };
  QStringList evaluated;
  CFxCommandParser::SetLISPEvaluator([&](CFxDocument*, const CFxString& e, OdResBufPtr& result, bool) {
    evaluated << e.toQString();
    result = OdResBuf::newRb(5010, OdInt32(1));
  });
  for (const TokenCase& c : cases) {
    evaluated.clear();
    line->runs = help->runs = 0;
    services.printed.clear();
    services.written.clear();
    document.Clear();
    const std::string name = QString::fromUtf16(c.input).toStdString();
    EXPECT_EQ(Run(c.input), c.result) << name;
    EXPECT_EQ(line->runs, c.lineRuns) << name;
    EXPECT_EQ(help->runs, c.helpRuns) << name;
    if (c.output)
      EXPECT_TRUE(services.all().contains(QLatin1String(c.output))) << name << " " << services.all().toStdString();
    EXPECT_TRUE(document.IsIdle()) << name;
    EXPECT_EQ(CFxExpressionParser::GetStaticExpressionParser(), nullptr) << name;
    EXPECT_EQ(evaluated, c.lisp) << name;
  }
  CFxCommandParser::SetLISPEvaluator({});
}

// A command name takes its "-", "_" and "." prefixes in any order, as menus send them, and
// echoes nothing more than the name typed.
TEST_F(CommandParserTest, DashAndUnderscorePrefixesComeInEitherOrder)
{
  TestCommand* layer = engine.Add(u"_-LAYER", u"-LAYER");
  const char16_t* forms[] = {u"-LAYER\n", u"_-LAYER\n", u"-_LAYER\n", u"._-LAYER\n", u"-_.layer\n", u"-._LAYER\n"};
  for (const char16_t* text : forms) {
    services.written.clear();
    EXPECT_EQ(Run(text), 5000) << QString::fromUtf16(text).toStdString();
    EXPECT_FALSE(services.written.contains(QStringLiteral("\n-LAYER"))) << services.all().toStdString();
  }
  EXPECT_EQ(layer->runs, 6);
  // A dash that stands alone before the name is the name's own: "-_" is not "_-" then.
  EXPECT_EQ(Run(u"-LINE 1,1\n"), -5001);
}

TEST_F(CommandParserTest, EnterRepeatsTheLastCommand)
{
  EXPECT_EQ(Run(u"LINE 1,1\n\n2,2\n"), 5000);
  EXPECT_EQ(line->runs, 2);
  EXPECT_EQ(answers, (QStringList{"1,1", "2,2"}));
  // In continuous-command mode an empty token is a cancel.
  CFxCommandStringEntry::Options continuous;
  continuous.m_bContinuousCommand = true;
  services.written.clear();
  EXPECT_EQ(Run(u"\n", &continuous), -5002);
  EXPECT_EQ(line->runs, 2);
  EXPECT_TRUE(services.written.join(QString()).contains(QLatin1String("Cancel")));
}

TEST_F(CommandParserTest, AliasesEchoTheCommandTheyStandFor)
{
  struct Aliases : CFxProfile
  {
    CFxString GetName() const override { return CFxString(); }
    CFxString GetDescription() const override { return CFxString(); }
    CFxSettings* GetSettings() override { return nullptr; }
    CFxProfileStorage* GetStorage(bool) override { return nullptr; }
    CFxSystemFiles* GetSystemFiles() override { return &files; }
    CFxRecentFiles* GetRecentFiles() override { return nullptr; }
    VxFakeSystemFiles files;
    CFxString GetAliasCommand(const CFxString& text) const override
    {
      if (text.toQString().compare(QLatin1String("L"), Qt::CaseInsensitive) == 0)
        return CFxString("LINE");
      if (text.toQString() == QLatin1String("A1"))
        return CFxString("A2");  // aliases naming each other end without a command
      if (text.toQString() == QLatin1String("A2"))
        return CFxString("A1");
      if (text.toQString() == QLatin1String("PL"))
        return CFxString("PLINE");  // a shipped alias whose command this build lacks
      return text;
    }
    void LoadAliases() override {}
    CFxPreferences* GetPreferences() override { return nullptr; }
  } aliases;
  VxFakeProfileManager profiles;
  profiles.current = &aliases;
  services.profiles = &profiles;

  EXPECT_EQ(Run(u"l 1,1\n"), 5000);
  EXPECT_EQ(line->runs, 1);
  EXPECT_TRUE(services.written.contains(QStringLiteral("\nLINE"))) << services.all().toStdString();
  // The command's own names echo nothing more.
  services.written.clear();
  EXPECT_EQ(Run(u"_LINE 1,1\n"), 5000);
  EXPECT_FALSE(services.written.contains(QStringLiteral("\nLINE")));
  // "_" asks for the global name: no alias is looked up.
  EXPECT_EQ(Run(u"_L\n"), -5001);
  EXPECT_EQ(Run(u"A1\n"), -5001);
  // An alias whose command is missing names both; a name that is no alias only itself.
  services.printed.clear();
  EXPECT_EQ(Run(u"PL\n"), -5001);
  EXPECT_TRUE(services.all().contains(QLatin1String("Unrecognized command PLINE (alias PL).")))
    << services.all().toStdString();
  services.printed.clear();
  EXPECT_EQ(Run(u"NOALIAS\n"), -5001);
  EXPECT_TRUE(services.all().contains(QLatin1String("Unrecognized command NOALIAS."))) << services.all().toStdString();
  // F1 is offered only when it opens help: with no help file, or one that is not there, no.
  EXPECT_FALSE(services.all().contains(QLatin1String("for help"))) << services.all().toStdString();
  QTemporaryDir dir;
  const QString helpFile = dir.filePath(QStringLiteral("help.html"));
  aliases.files.SetHelpFile(CFxString(helpFile));
  services.printed.clear();
  EXPECT_EQ(Run(u"NOALIAS\n"), -5001);
  EXPECT_FALSE(services.all().contains(QLatin1String("for help"))) << services.all().toStdString();
  QFile help(helpFile);
  ASSERT_TRUE(help.open(QIODevice::WriteOnly));
  help.close();
  services.printed.clear();
  EXPECT_EQ(Run(u"NOALIAS\n"), -5001);
  EXPECT_TRUE(services.all().contains(QLatin1String("Unrecognized command NOALIAS. Press F1 for help.")))
    << services.all().toStdString();
  services.profiles = nullptr;
}

TEST_F(CommandParserTest, TransparentCommandsRunInsideAPrompt)
{
  EXPECT_EQ(Run(u"LINE 'ZOOM 1,1\n"), 5000);
  EXPECT_EQ(answers, (QStringList{"zoom:LINE'ZOOM", "1,1"}));
  EXPECT_TRUE(services.all().contains(QLatin1String("Resuming LINE command.")));

  // A command that may not run transparently is refused; the waiting prompt goes on.
  answers.clear();
  services.printed.clear();
  EXPECT_EQ(Run(u"LINE 'CIRCLE 2,2\n"), 5000);
  EXPECT_EQ(answers, (QStringList{"2,2"}));
  EXPECT_TRUE(services.all().contains(QLatin1String("Command cannot be activated while another command is active")));
}

// View commands (flag 0x8000000): another one typed while one waits takes its place; the same
// one again only ends the waiting prompt.
TEST_F(CommandParserTest, AViewCommandTypedAtAnotherViewCommandsPromptReplacesIt)
{
  const OdInt32 view = OdEdCommand::kTransparent | 0x8000000;
  QStringList ended;
  auto asks = [this, &ended](const char* name) {
    return [this, &ended, name](OdEdCommandContext* c) {
      try {
        answers << QString::fromLatin1(name) + QLatin1Char(':') + readAnswers(c, 1).join(QLatin1Char(','));
      } catch (const OdEdCancel&) {
        ended << QString::fromLatin1(name);
        throw;
      }
    };
  };
  engine.Add(u"_PAN", u"PAN", view, asks("pan"));
  engine.Add(u"_VZOOM", u"VZOOM", view, asks("zoom"));

  Run(u"PAN 'VZOOM 1,1\n");
  EXPECT_EQ(ended, QStringList{ "pan" }) << "the waiting view command is cancelled";
  EXPECT_EQ(answers, QStringList{ "zoom:1,1" }) << "the new one runs with the rest of the input";

  answers.clear();
  ended.clear();
  Run(u"PAN 'PAN 4,4\n");
  EXPECT_TRUE(ended.isEmpty());
  EXPECT_EQ(answers, QStringList{ "pan:4,4" }) << "the same view command starts nothing and the prompt waits on";

  // A view command at the prompt of an ordinary command runs transparently as usual.
  answers.clear();
  Run(u"LINE 'VZOOM 2,2 3,3\n");
  EXPECT_EQ(answers, (QStringList{ "zoom:2,2", "3,3" }));
}

TEST_F(CommandParserTest, DepthLimitOfTenIsRefusedWithItsMessage)
{
  int runs = 0;
  int innerResult = 0;
  engine.Add(u"_NEST", u"NEST", 0, [&](OdEdCommandContext*) {
    const int run = ++runs;
    const OdResBufPtr r = CFxCommandStringEntry::StartCommandParser(true, &document, nullptr, textChain(u"NEST\n"));
    if (run == 11)
      innerResult = r->restype();
  });
  EXPECT_EQ(Run(u"NEST\n"), 5000);
  // Ten active commands still let an eleventh run; with eleven active the next is refused.
  EXPECT_EQ(runs, 11);
  EXPECT_EQ(innerResult, -5001);
  EXPECT_EQ(services.printed.filter(QStringLiteral("Exceeded maximum command stack depth 'NEST' was not executed.")).size(), 1);
  EXPECT_TRUE(document.IsIdle());
}

TEST_F(CommandParserTest, WithoutADrawingOnlyTheInitialisationRuns)
{
  document.hasDatabase = false;
  const OdResBufPtr result = CFxCommandStringEntry::StartCommandParser(true, &document, nullptr, textChain(u"LINE\n"));
  EXPECT_EQ(result->restype(), OdResBuf::kRtString);  // handed back unchanged
  EXPECT_EQ(line->runs, 0);
  EXPECT_EQ(Run(u"_.DOCINIT\n"), 5000);
}

// Without any document a command that needs a drawing or a name that is no command is answered,
// never dropped in silence.
TEST_F(CommandParserTest, WithoutADocumentCommandsThatNeedADrawingAreAnswered)
{
  const struct { const char16_t* typed; const char* answer; } cases[] = {
    {u"LINE\n", "needs an open drawing"},
    // A variable's name typed alone is answered once: its name is not left to be read again.
    {u"testvar\n", "needs an open drawing"},
    {u"NOSUCHCOMMAND\n", "Unrecognized command NOSUCHCOMMAND"},
    // Control and format characters of the typed name show as escapes, not as boxes.
    {u"NO\x01SUCH\x7f\n", "Unrecognized command NO\\x01SUCH\\x7F."},
    {u"EXE\u202Efdp\n", "Unrecognized command EXE\\u202Efdp."},
    // A LISP expression needs a drawing's LISP engine.
    {u"(+ 1 2)\n", "LISP expressions need an open drawing"},
  };
  for (const auto& c : cases)
  {
    services.printed.clear();
    const OdResBufPtr result = CFxCommandStringEntry::StartCommandParser(true, nullptr, nullptr, textChain(c.typed));
    EXPECT_NE(result->restype(), 5000) << c.answer;
    EXPECT_EQ(services.printed.filter(QString::fromLatin1(c.answer)).size(), 1) << services.printed.join('|').toStdString();
  }
  EXPECT_EQ(line->runs, 0);
}

// A name of millions of characters (a LISP program's runaway string given to command) is
// quoted in its first 256 characters: the whole of it flooded the command window for minutes.
TEST_F(CommandParserTest, AnEndlessUnknownNameIsQuotedInItsFirstCharacters)
{
  services.printed.clear();
  services.written.clear();
  const std::u16string endless = std::u16string(1000000, u'X') + u"\n";
  CFxCommandStringEntry::StartCommandParser(true, nullptr, nullptr, textChain(endless.c_str()));
  const QStringList answers = services.printed.filter(QStringLiteral("Unrecognized command"));
  ASSERT_EQ(answers.size(), 1) << services.printed.join('|').left(500).toStdString();
  EXPECT_TRUE(answers.front().contains(QStringLiteral("Unrecognized command ") + QString(256, QLatin1Char('X'))
                                         + QChar(0x2026) + QLatin1Char('.')))
      << answers.front().left(500).toStdString();
  EXPECT_LT(answers.front().size(), 400);
  // Its echo is cut the same way.
  EXPECT_LT(services.all().size(), 2000);
}

TEST_F(CommandParserTest, WithoutADocumentAnEmptyLineCancelsNothing)
{
  services.printed.clear();
  services.written.clear();
  const OdResBufPtr result = CFxCommandStringEntry::StartCommandParser(true, nullptr, nullptr, textChain(u"\n"));
  EXPECT_NE(result->restype(), -5002);
  EXPECT_FALSE(services.all().contains(QLatin1String("Cancel"))) << services.all().toStdString();
}

TEST_F(CommandParserTest, RepeatLoopsInsteadOfNesting)
{
  EXPECT_EQ(Run(u"_REPEAT LINE 1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n"), -5002);
  // Twelve runs answered, the thirteenth found no input and was cancelled; never nested.
  EXPECT_EQ(line->runs, 13);
  EXPECT_EQ(answers.size(), 12);
  EXPECT_EQ(maxDepth, 1);
  EXPECT_EQ(document.GetRepeatFlag(), 0);
  EXPECT_TRUE(services.printed.join(QString()).contains(QLatin1String("Specify command name")));
  // A command that takes no input is not repeated: nothing could stop it.
  TestCommand* circle = static_cast<TestCommand*>(odedRegCmds()->lookupCmd(OdString(u"_CIRCLE")).get());
  circle->runs = 0;
  EXPECT_EQ(Run(u"_REPEAT CIRCLE\n"), 5000);
  EXPECT_EQ(circle->runs, 1);
  EXPECT_EQ(document.GetRepeatFlag(), 0);
}

TEST_F(CommandParserTest, VariableNameTypedAsCommandSetsIt)
{
  EXPECT_EQ(Run(u"testvar 5\n"), 5000);
  EXPECT_EQ(answers, (QStringList{"testvar", "5"}));
}

TEST_F(CommandParserTest, UnknownNameInAScriptDropsTheRestAndIsRecorded)
{
  ClearCommandInputHistory();
  document.SetPendingInput(textChain(u"FOO\nLINE 1,1\n"));
  EXPECT_EQ(Run(u"CIRCLE\n"), 5000);
  EXPECT_EQ(line->runs, 0);
  EXPECT_FALSE(document.script.IsRunning());
  ASSERT_FALSE(GetCommandInputHistory().empty());
  EXPECT_EQ(GetCommandInputHistory().back()->GetValue()->getString().qstr(), QStringLiteral("FOO"));
  EXPECT_EQ(GetCurrentHistoryCommand(), nullptr);
  ClearCommandInputHistory();
}

TEST_F(CommandParserTest, AScriptQueuedByATypedCommandStartsOnALineOfItsOwn)
{
  // The typed command's last answer (the script's name) stays on its line; the script's first
  // command name is written after a line end, not onto that answer.
  document.SetPendingInput(textChain(u"LINE 1,1\n"));
  EXPECT_EQ(Run(u"CIRCLE\n"), 5000);
  ASSERT_EQ(line->runs, 1);
  const qsizetype name = services.written.indexOf(QStringLiteral("LINE"));
  ASSERT_GT(name, 0) << services.all().toStdString();
  EXPECT_EQ(services.written.at(name - 1), QStringLiteral("\n")) << services.all().toStdString();
}

TEST_F(CommandParserTest, FailedAndCancelledCommands)
{
  engine.Add(u"_FAIL", u"FAIL", 0, [](OdEdCommandContext*) { throw OdError(OdString(u"Bad point.")); });
  engine.Add(u"_STOP", u"STOP", 0, [](OdEdCommandContext*) { throw OdEdCancel(); });
  EXPECT_EQ(Run(u"FAIL\n"), -5001);
  EXPECT_TRUE(services.all().contains(QLatin1String("Bad point.")));
  EXPECT_EQ(Run(u"STOP\n"), -5002);
  EXPECT_TRUE(document.IsIdle());
  EXPECT_EQ(GetCurrentHistoryCommand(), nullptr);
}

TEST_F(CommandParserTest, PostedCommandsRunWhenTheDocumentIsIdle)
{
  services.posted << textChain(u"LINE 1,1\n") << textChain(u"LINE 2,2\n");
  EXPECT_EQ(Run(u"CIRCLE\n"), 5000);
  EXPECT_EQ(answers, (QStringList{"1,1", "2,2"}));
  EXPECT_TRUE(services.posted.isEmpty());
}

TEST_F(CommandParserTest, LISPWithoutAnEngineIsRefused)
{
  EXPECT_EQ(Run(u"(+ 1 2)\n"), -5001);
  EXPECT_TRUE(services.all().contains(QLatin1String("no LISP engine")));
  QString evaluated;
  CFxCommandParser::SetLISPEvaluator([&](CFxDocument*, const CFxString& e, OdResBufPtr& result, bool) {
    evaluated = e.toQString();
    result = OdResBuf::newRb(5010, OdInt32(3));
  });
  EXPECT_EQ(Run(u"(+ 1 (* 1 2))\n"), 5010);
  EXPECT_EQ(evaluated, QStringLiteral("(+ 1 (* 1 2))"));
  CFxCommandParser::SetLISPEvaluator({});
}

// A cancelled expression ends a typed line as done; a caller that asked for the evaluation's
// result (an add-on's evaluation) hears that it was cancelled, and a failure either way.
TEST_F(CommandParserTest, ACancelledLISPExpressionIsToldToThoseWhoWantItsResult)
{
  int answer = -5002;
  CFxCommandParser::SetLISPEvaluator([&](CFxDocument*, const CFxString&, OdResBufPtr& result, bool) {
    result = OdResBuf::newRb(answer);
  });
  CFxCommandStringEntry::Options wanted;
  wanted.m_bLispResultWanted = true;
  EXPECT_EQ(Run(u"(f)\n"), 5000);
  EXPECT_EQ(Run(u"(f)\n", &wanted), -5002);
  answer = -5001;
  EXPECT_EQ(Run(u"(f)\n"), -5001);
  EXPECT_EQ(Run(u"(f)\n", &wanted), -5001);
  CFxCommandParser::SetLISPEvaluator({});
}

// Each drawing's LISP code defines its commands in a group of its own on the one command
// stack. A name runs the running drawing's own command, also when another drawing defined the
// name first; a drawing that defined none finds the name unknown. A built-in command that was
// undefined gives way to the drawing's LISP redefinition, and "." still asks for the built-in.
TEST_F(CommandParserTest, LISPCommandsAreTheRunningDrawingsOwn)
{
  PipelineDocument other;
  PipelineDocument third;
  const OdString othersGroup = CFxCommand::GetLISPGroupName(&other).toOdString();
  const OdString ownGroup = CFxCommand::GetLISPGroupName(&document).toOdString();
  TestCommand* othersFoo = engine.AddTo(othersGroup, u"FOO");
  TestCommand* ownFoo = engine.AddTo(ownGroup, u"FOO");
  const auto runIn = [](CFxDocument* d, const char16_t* text) {
    const OdResBufPtr result = CFxCommandStringEntry::StartCommandParser(true, d, nullptr, textChain(text));
    return result.isNull() ? 0 : result->restype();
  };
  // The text run in the drawing ends well; the command meant ran once more, the other did not run.
  const auto expectRan = [&](CFxDocument* d, const char16_t* text, const TestCommand* ran, const TestCommand* spared) {
    SCOPED_TRACE(QString::fromUtf16(text).toStdString());
    const int ranBefore = ran->runs;
    const int sparedBefore = spared->runs;
    EXPECT_EQ(runIn(d, text), 5000);
    EXPECT_EQ(ran->runs, ranBefore + 1);
    EXPECT_EQ(spared->runs, sparedBefore);
  };

  expectRan(&document, u"FOO\n", ownFoo, othersFoo);
  expectRan(&other, u"FOO\n", othersFoo, ownFoo);
  services.printed.clear();
  EXPECT_EQ(runIn(&third, u"FOO\n"), -5001);
  EXPECT_TRUE(services.all().contains(QLatin1String("Unrecognized command FOO.")));
  EXPECT_EQ(othersFoo->runs + ownFoo->runs, 2);

  line->undefine(true);
  TestCommand* ownLine = engine.AddTo(ownGroup, u"LINE");
  expectRan(&document, u"LINE\n", ownLine, line);
  expectRan(&document, u".LINE 1,1\n", line, ownLine);
}

} // namespace

namespace {
// The add-on interface as the add-on applications hear it: "code value".
class RecordingAPI : public CFxAPI
{
public:
  QStringList heard;
  int NotifyApplications(int code, const char16_t* text) override
  {
    heard << QString::number(code) + (text ? QLatin1Char(' ') + QString::fromUtf16(text) : QString());
    return 5100;
  }
  int NotifyApplicationsCode(int code, int value) override
  {
    heard << QStringLiteral("%1 %2").arg(code).arg(value);
    return 5100;
  }
};
} // namespace

// Before a command runs the add-on applications hear its global name (10), after it its
// outcome (11); a name that is no command, and a refused transparent request, run nothing.
TEST_F(CommandParserTest, AddOnApplicationsHearEachCommandAndItsOutcome)
{
  RecordingAPI api;
  document.api = &api;
  CFxAPI::SetActive(&api);
  engine.Add(u"_FAIL", u"FAIL", 0, [](OdEdCommandContext*) { throw OdError(OdString(u"Bad point.")); });
  engine.Add(u"_STOP", u"STOP", 0, [](OdEdCommandContext*) { throw OdEdCancel(); });
  struct Case { const char16_t* input; QStringList heard; };
  const Case cases[] = {
    { u"LINE 1,1\n", { "10 _LINE", "11 5000" } },
    { u"FAIL\n", { "10 _FAIL", "11 -5001" } },
    { u"STOP\n", { "10 _STOP", "11 -5002" } },
    { u"FOO\n", { "11 -5001" } },
    { u"LINE 'CIRCLE 2,2\n", { "10 _LINE", "11 5000" } },
    { u"LINE 'ZOOM 2,2\n", { "10 _LINE", "10 _ZOOM", "11 5000", "11 5000" } },
  };
  for (const Case& c : cases) {
    api.heard.clear();
    Run(c.input);
    EXPECT_EQ(api.heard, c.heard) << QString::fromUtf16(c.input).toStdString() << ": " << api.heard.join('|').toStdString();
  }
  CFxAPI::ClearActive(&api);
  document.api = nullptr;
}

// The cancel items that windows put before their commands: a waiting prompt's command is
// cancelled by the first, the second finds the document idle and is its own result, and the
// command after them runs; at idle both are mere results.
TEST_F(CommandParserTest, CancelItemsBeforeACommandEndTheWaitingOneFirst)
{
  using Item = CFxCommandItem;
  struct Case
  {
    const char* name;
    OdResBufPtr chain;
    QStringList answers;
    int lineRuns;
  };
  const Case cases[] = {
    { "at idle", Item::BuildChain({ Item::Cancel(), Item::Cancel(), Item::Text(CFxString("LINE 1,1\n")) }), { "1,1" }, 1 },
    { "inside a prompt",
      Item::BuildChain({ Item::Text(CFxString("LINE ")), Item::Cancel(), Item::Cancel(), Item::Text(CFxString("LINE 2,2\n")) }),
      { "2,2" }, 2 },
  };
  for (const Case& c : cases) {
    answers.clear();
    line->runs = 0;
    CFxCommandStringEntry::StartCommandParser(true, &document, nullptr, c.chain);
    EXPECT_EQ(answers, c.answers) << c.name;
    EXPECT_EQ(line->runs, c.lineRuns) << c.name;
    EXPECT_TRUE(document.IsIdle()) << c.name;
  }
}

namespace {
// The echo of every token of one input as the command window got it.
struct EchoCase
{
  const char16_t* input;
  QStringList shown;     // texts the command window must get
  QStringList hidden;    // texts it must not get
};
} // namespace

// A command's flags silence the rest of its input: 0x800000 the command names, 0x10000000 the
// command names and the echo of what names no command. A plain command silences nothing.
TEST_F(CommandParserTest, CommandFlagsSilenceTheRestOfTheInput)
{
  engine.Add(u"_NONAME", u"NONAME", 0x800000);
  engine.Add(u"_SILENT", u"SILENT", 0x10000000);
  const EchoCase cases[] = {
    {u"CIRCLE LINE 1,1 NOSUCH\n", {"CIRCLE", "LINE", "NOSUCH"}, {}},
    {u"NONAME LINE 1,1 NOSUCH\n", {"NOSUCH"}, {"NONAME", "LINE"}},
    {u"SILENT LINE 1,1 NOSUCH\n", {}, {"SILENT", "LINE", "NOSUCH"}},
  };
  for (const EchoCase& c : cases) {
    services.written.clear();
    answers.clear();
    Run(c.input);
    const std::string name = QString::fromUtf16(c.input).toStdString();
    EXPECT_EQ(answers, (QStringList{"1,1"})) << name;
    for (const QString& text : c.shown)
      EXPECT_TRUE(services.written.filter(text).size() == 1) << name << ": " << text.toStdString() << " in "
                                                               << services.written.join('|').toStdString();
    for (const QString& text : c.hidden)
      EXPECT_TRUE(services.written.filter(text).isEmpty()) << name << ": " << text.toStdString() << " in "
                                                           << services.written.join('|').toStdString();
  }
}

// At a waiting prompt a LISP expression is evaluated, unless the input ignores LISP: then it
// is the prompt's text answer as typed, and the LISP engine never sees it.
TEST_F(CommandParserTest, ALISPExpressionAtAPromptIsItsTextWhenLISPIsIgnored)
{
  QStringList evaluated;
  CFxCommandParser::SetLISPEvaluator([&](CFxDocument*, const CFxString& e, OdResBufPtr& result, bool) {
    evaluated << e.toQString();
    result = OdResBuf::newRb(OdResBuf::kRtString, OdString(u"value"));
  });
  CFxCommandStringEntry::Options ignore;
  ignore.m_bIgnoreLISP = true;
  Run(u"LINE (f 1)\n", &ignore);
  EXPECT_EQ(answers, (QStringList{"(f 1)"}));
  EXPECT_TRUE(evaluated.isEmpty());

  answers.clear();
  Run(u"LINE (f 2)\n");
  EXPECT_EQ(evaluated, (QStringList{"(f 2)"}));
  EXPECT_EQ(answers, (QStringList{"value"}));
  CFxCommandParser::SetLISPEvaluator({});
}

// While an action macro plays, what a command leaves unread is dropped, never run as commands;
// a command run transparently at a prompt leaves the waiting command its answers.
TEST_F(CommandParserTest, WhileAMacroPlaysWhatACommandLeavesUnreadIsDropped)
{
  TestCommand* mark = engine.Add(u"_MARK", u"MARK");
  VxFakeActionRecorder recorder;
  document.recorder = &recorder;
  recorder.playing = true;
  Run(u"LINE 1,1 MARK\n");
  EXPECT_EQ(mark->runs, 0);
  Run(u"NOSUCH MARK\n");
  EXPECT_EQ(mark->runs, 0);
  answers.clear();
  Run(u"LINE 'ZOOM 2,2\n");
  EXPECT_EQ(answers, (QStringList{"zoom:LINE'ZOOM", "2,2"}));

  recorder.playing = false;
  Run(u"LINE 3,3 MARK\n");
  EXPECT_EQ(mark->runs, 1);
  document.recorder = nullptr;
}
