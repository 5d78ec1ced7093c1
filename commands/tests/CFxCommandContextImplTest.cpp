#include <gtest/gtest.h>

#include "CFxCommand.h"
#include "CFxCommandToken.h"
#include "CommandTestSupport.h"
#include "OdStaticRxObject.h"

namespace {

TEST(CFxCommandContextImplTest, IdleContextAnswersNothingActive)
{
  PipelineDocument document;
  EXPECT_TRUE(document.IsIdle());
  EXPECT_FALSE(document.IsBusy());
  EXPECT_EQ(document.GetTopCommand(), nullptr);
  EXPECT_EQ(document.GetCurrentToken(), nullptr);
  EXPECT_FALSE(document.IsNestedTransparent());
  EXPECT_EQ(document.GetCommandAt(0), nullptr);
  EXPECT_TRUE(document.GetCurrentCommandName().isEmpty());
  EXPECT_TRUE(document.GetCommandNames().isEmpty());
  document.PopCommand();  // nothing to pop: nothing happens
  EXPECT_EQ(document.GetCommandCount(), 0u);
}

TEST(CFxCommandContextImplTest, StackQueriesAndCommandNames)
{
  CommandEngine engine;
  engine.Add(u"_LINE", u"LINE");
  engine.Add(u"_ZOOM", u"ZOOM");
  PipelineDocument document;

  CFxCommandToken line(CFxString("LINE"));
  line.Resolve();
  document.PushCommand(line);
  // One quoted command alone is not a transparent run.
  CFxCommandToken lone(CFxString("'ZOOM"));
  lone.Resolve();
  PipelineDocument quotedAlone;
  quotedAlone.PushCommand(lone);
  EXPECT_FALSE(quotedAlone.HasTransparentCommand());
  EXPECT_FALSE(quotedAlone.IsNestedTransparent());

  document.PushCommand(lone);
  CFxCommandToken lisp(CFxString("(+ 1 2)"));
  document.PushCommand(lisp);
  EXPECT_EQ(document.GetCommandCount(), 3u);
  EXPECT_TRUE(document.HasTransparentCommand());
  EXPECT_TRUE(document.HasLISPCommand());
  EXPECT_FALSE(document.HasSetVarCommand());
  // The token view of the same stack: the LISP expression on top, the quoted ZOOM nested.
  EXPECT_EQ(document.GetTokenCount(), 3u);
  EXPECT_TRUE(document.HasLispToken());
  EXPECT_TRUE(document.IsNestedTransparent());
  ASSERT_NE(document.GetCurrentToken(), nullptr);
  EXPECT_TRUE(document.GetCurrentToken()->IsLISP());
  EXPECT_EQ(document.GetCommandAt(1)->GetCommandName().toQString(), QStringLiteral("ZOOM"));
  EXPECT_EQ(document.GetCommandAt(3), nullptr);
  // A LISP expression adds nothing to CMDNAMES; a quoted entry adds its apostrophe.
  EXPECT_EQ(document.GetCommandNames().toQString(), QStringLiteral("LINE'ZOOM"));
  document.PopCommand();
  EXPECT_FALSE(document.HasLISPCommand());
  EXPECT_EQ(document.GetCurrentCommandName().toQString(), QStringLiteral("ZOOM"));
}

TEST(CFxCommandContextImplTest, PendingInputIsTakenOnce)
{
  PipelineDocument document;
  document.SetPendingInput(textChain(u"A\n"));
  document.SetPendingInput(textChain(u"B\n"));  // replaces
  const OdResBufPtr taken = document.TakePendingInput();
  ASSERT_FALSE(taken.isNull());
  EXPECT_EQ(taken->getString().qstr(), QStringLiteral("B\n"));
  EXPECT_TRUE(document.TakePendingInput().isNull());
}

} // namespace

namespace {

// A command of the program's with help of its own, which counts its openings.
class CommandWithHelp : public CFxCommand
{
public:
  OdString global;
  bool hasHelp = true;
  int opened = 0;
  const OdString groupName() const override { return OdString(u"TESTHELP"); }
  const OdString globalName() const override { return global; }
  int Run(OdEdCommandContext*) override { return 5100; }
  bool OpenHelp() override
  {
    opened += hasHelp ? 1 : 0;
    return hasHelp;
  }
};

} // namespace

// HELP run during commands opens the help of the innermost one that has help of its own: a
// command without help, or no CFxCommand at all, is passed over; none at all answers false.
TEST(CFxCommandContextImplTest, TheInnermostCommandWithHelpOfItsOwnOpensIt)
{
  CommandEngine engine;
  engine.Add(u"_LINE", u"LINE");
  OdStaticRxObject<CommandWithHelp> outer, inner;
  outer.global = OdString(u"OUTERHELP");
  inner.global = OdString(u"INNERHELP");
  odedRegCmds()->addCommand(&outer);
  odedRegCmds()->addCommand(&inner);
  PipelineDocument document;
  EXPECT_FALSE(CFxCommand::OpenActiveCommandHelp(&document)) << "no command runs";
  EXPECT_FALSE(CFxCommand::OpenActiveCommandHelp(nullptr));
  for (const char* name : { "OUTERHELP", "INNERHELP", "LINE" }) {
    CFxCommandToken token{ CFxString(name) };
    ASSERT_NE(token.Resolve(), nullptr) << name;
    document.PushCommand(token);
  }
  EXPECT_TRUE(CFxCommand::OpenActiveCommandHelp(&document));
  EXPECT_EQ(inner.opened, 1);
  EXPECT_EQ(outer.opened, 0);
  inner.hasHelp = false;
  EXPECT_TRUE(CFxCommand::OpenActiveCommandHelp(&document));
  EXPECT_EQ(outer.opened, 1);
  outer.hasHelp = false;
  EXPECT_FALSE(CFxCommand::OpenActiveCommandHelp(&document));
  odedRegCmds()->removeGroup(OdString(u"TESTHELP"));
}
