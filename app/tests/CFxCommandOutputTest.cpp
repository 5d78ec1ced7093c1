// Command-window output: which document a message belongs to, the suppression of command
// output by that document's parser, and the plain output that never tests it.
#include "CFxCommandOutput.h"
#include "ServicesTestDoubles.h"

#include <gtest/gtest.h>

namespace {

// The command window double records each message as a pair of text and document, which tests read
// back through written().
class CommandOutput : public ::testing::Test
{
protected:
  void SetUp() override { services.frame = &frame; }
  const std::vector<std::pair<QString, CFxDocument*>>& written() { return frame.commandWindow.output; }

  TestServices services;
  TestMainFrame frame;
  TestDocument a, b;
  // Declared after services because members are initialised in that order. SetUp sets the frame
  // only later, so output must look it up when it writes.
  CFxCommandOutput output{services};
};

TEST_F(CommandOutput, MessageWithoutDocumentGoesToTheCommandWindowsDocument)
{
  frame.commandWindow.current = &a;
  services.documents.active = &b;
  b.input.parser.suppress = true;   // the active document's parser plays no part
  output.Print(CFxString("one"), nullptr);
  output.PrintLine(CFxString("two"), nullptr);
  ASSERT_EQ(written().size(), 2u);
  EXPECT_EQ(written()[0], std::make_pair(QStringLiteral("one"), static_cast<CFxDocument*>(&a)));
  EXPECT_EQ(written()[1], std::make_pair(QStringLiteral("\ntwo"), static_cast<CFxDocument*>(&a)));

  // Now the resolved document's own parser suppresses, so both calls are dropped and the count
  // stays at 2.
  a.input.parser.suppress = true;
  output.Print(CFxString("three"), nullptr);
  output.PrintLine(CFxString("four"), nullptr);
  EXPECT_EQ(written().size(), 2u);
}

TEST_F(CommandOutput, WithoutCommandWindowDocumentTheActiveOneDecides)
{
  services.documents.active = &b;
  output.Print(CFxString("x"), nullptr);
  ASSERT_EQ(written().size(), 1u);
  EXPECT_EQ(written()[0].second, &b);
  // With no current document, null resolves to b, whose parser now swallows "y".
  b.input.parser.suppress = true;
  output.Print(CFxString("y"), nullptr);
  EXPECT_EQ(written().size(), 1u);
  // A document without an active parser never suppresses.
  b.input.hasParser = false;
  // The suppress flag is still set here, but without a parser it has no effect, so "z" becomes the
  // second entry.
  output.Print(CFxString("z"), nullptr);
  EXPECT_EQ(written().size(), 2u);
}

TEST_F(CommandOutput, LineWithoutAnyDocumentIsStillWritten)
{
  // Null stays null through resolution, so there is no parser to ask and the line is recorded with
  // a null document.
  output.PrintLine(CFxString("text"), nullptr);
  ASSERT_EQ(written().size(), 1u);
  EXPECT_EQ(written()[0], std::make_pair(QStringLiteral("\ntext"), static_cast<CFxDocument*>(nullptr)));
}

TEST_F(CommandOutput, GivenDocumentIsTestedAndPlainOutputNeverIs)
{
  a.input.parser.suppress = true;
  output.Print(CFxString("hidden"), &a);
  output.PrintLine(CFxString("hidden"), &a);
  EXPECT_TRUE(written().empty());
  // Suppression is still on for a, yet Write and WriteLine get through.
  output.Write(CFxString("prompt"), &a);
  output.WriteLine(CFxString("echo"), &a);
  ASSERT_EQ(written().size(), 2u);
  EXPECT_EQ(written()[0].first, QStringLiteral("prompt"));
  EXPECT_EQ(written()[1].first, QStringLiteral("\necho"));
}

TEST_F(CommandOutput, NothingIsWrittenWithoutMainWindowOrCommandWindow)
{
  frame.hasCommandWindow = false;
  output.Print(CFxString("a"), nullptr);
  output.Write(CFxString("b"), nullptr);
  services.frame = nullptr;
  // Restored so that the next two calls are stopped by the missing frame alone.
  frame.hasCommandWindow = true;
  output.PrintLine(CFxString("c"), nullptr);
  output.WriteLine(CFxString("d"), nullptr);
  EXPECT_TRUE(written().empty());
  // Without a main window no document is resolved, not even the active one.
  services.documents.active = &a;
  EXPECT_EQ(output.ResolveDocument(), nullptr);
}

} // namespace
