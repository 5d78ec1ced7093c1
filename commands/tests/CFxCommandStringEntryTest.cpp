/*
 * Feeds command text and cancel items into the static entry points of CFxCommandStringEntry and
 * checks the result code, and which document each command ran in. The fixture's commands append to
 * one shared log, so the tests read order and target from it. The cases cover empty input,
 * cancels, input sent during a prompt, option copying, a script crossing documents and a missing
 * result.
 */
#include <gtest/gtest.h>

#include "CFxCommandParser.h"
#include "CFxCommandStringEntry.h"
#include "CFxExpressionParser.h"
#include "CommandTestSupport.h"

namespace {

class EntryTest : public ::testing::Test
{
protected:
  CommandEngine engine;
  TestServices services;
  PipelineDocument document;
  PipelineDocument other;
  QStringList log;

  void SetUp() override
  {
    services.documents.active = &document;
    // The context handed to a command is compared by address with the first document, so each run
    // logs where it took place.
    engine.Add(u"_MARK", u"MARK", 0, [this](OdEdCommandContext* c) {
      log << (c == static_cast<CFxCommandContext*>(&document) ? QStringLiteral("first") : QStringLiteral("other"));
    });
    // Changes only the active document and logs nothing, so a script shows the switch through the
    // next MARK.
    engine.Add(u"_SWITCH", u"SWITCH", 0, [this](OdEdCommandContext*) { services.documents.active = &other; });
    engine.Add(u"_ASK", u"ASK", 0, [this](OdEdCommandContext* c) {
      // Input sent while this prompt takes input goes behind it and answers it.
      CFxPromptInput prompt(dynamic_cast<CFxCommandContext*>(c));
      // This nested call returns 5000 before its text is read: "sent:5000" is logged first, and
      // the loop below then takes "late" as the answer.
      const OdResBufPtr r = CFxCommandStringEntry::SendCommandString(true, &document, nullptr, {{1000, u"late "}});
      log << QStringLiteral("sent:%1").arg(r->restype());
      OdResBufPtr answer;
      while (prompt.Next(answer))
        log << answer->getString().qstr();
    });
  }
};

TEST_F(EntryTest, EmptyChainIsDone)
{
  // Both forms of empty input must give a real result object, as it is dereferenced unchecked.
  EXPECT_EQ(CFxCommandStringEntry::StartCommandParser(true, &document, nullptr, OdResBufPtr())->restype(), 5000);
  EXPECT_EQ(CFxCommandStringEntry::SendCommandString(true, &document, nullptr, {})->restype(), 5000);
  EXPECT_TRUE(log.isEmpty());
}

TEST_F(EntryTest, CancelsInFrontOfACommand)
{
  const OdResBufPtr r = CFxCommandStringEntry::SendCommandString(
      true, &document, nullptr, {CFxCommandItem::Cancel(), CFxCommandItem::Cancel(), {5005, u"_MARK"}});
  EXPECT_EQ(r->restype(), 5000);
  EXPECT_EQ(log, (QStringList{"first"}));
}

TEST_F(EntryTest, InputSentWhileAPromptTakesInputIsChained)
{
  CFxCommandStringEntry::SendCommandString(true, &document, nullptr, {{1000, u"ASK\n"}});
  EXPECT_EQ(log, (QStringList{"sent:5000", "late"}));
}

TEST_F(EntryTest, OptionsAreCopiedAndNullKeepsDefaults)
{
  CFxExpressionParser plain(nullptr, OdResBufPtr());
  // Null options still let the second argument count: true leaves macro symbols ignored, false
  // further down does not.
  CFxCommandStringEntry::ApplyOptions(plain, true, nullptr);
  EXPECT_FALSE(plain.IsCommandOutputSuppressed());
  EXPECT_TRUE(plain.IsMacroSymbolsIgnored());
  CFxCommandStringEntry::Options options;
  options.m_bSuppressCommandOutput = true;
  options.m_bIgnoreWhiteSpace = true;
  options.m_bContinuousCommand = true;
  CFxExpressionParser set(nullptr, OdResBufPtr());
  set.SetUserInput(true);
  CFxCommandStringEntry::ApplyOptions(set, false, &options);
  EXPECT_TRUE(set.IsCommandOutputSuppressed());
  EXPECT_TRUE(set.IsWhiteSpaceIgnored());
  EXPECT_TRUE(set.IsContinuousCommand());
  EXPECT_TRUE(set.IsUserInput());  // a false flag never clears the parser's own
  EXPECT_FALSE(set.IsMacroSymbolsIgnored());
}

TEST_F(EntryTest, ScriptFollowsTheUserIntoTheActivatedDocument)
{
  // The pending script waits for the typed _MARK. That logs "first", the script's MARK "first"
  // again, and the two after SWITCH "other".
  document.SetPendingInput(textChain(u"MARK\nSWITCH\nMARK\nMARK\n"));
  CFxCommandStringEntry::SendCommandString(true, &document, nullptr, {{5005, u"_MARK"}});
  EXPECT_EQ(log, (QStringList{"first", "first", "other", "other"}));
  EXPECT_FALSE(document.script.IsRunning());
  EXPECT_FALSE(other.script.IsRunning());
}

// A token after which no result is left ends the run with a failure; the rest of the input
// goes with the parser.
TEST_F(EntryTest, ATokenThatLeavesNoResultEndsTheRunAsFailed)
{
  CFxCommandParser::SetLISPEvaluator([](CFxDocument*, const CFxString&, OdResBufPtr& result, bool) {
    result = OdResBufPtr();
  });
  const OdResBufPtr r = CFxCommandStringEntry::SendCommandString(true, &document, nullptr, {{1000, u"(f) MARK\n"}});
  // Reset ahead of the assertions, because a failing ASSERT_FALSE returns at once and the static
  // evaluator would stay set for later tests.
  CFxCommandParser::SetLISPEvaluator({});
  ASSERT_FALSE(r.isNull());
  EXPECT_EQ(r->restype(), -5001);
  EXPECT_TRUE(log.isEmpty());
}

} // namespace
