#include <gtest/gtest.h>

#include "CFxExpressionParser.h"

#include <QStringList>

namespace {

struct CutCase
{
  const char16_t* text;
  bool ignoreWhiteSpace;
  bool ignoreMacroSymbols;
  bool ignoreDoubleQuotes;
  bool ignoreLISP;
  const char16_t* token;
  int consumed;
};

TEST(CFxExpressionParserTest, ExtractTokenCutsByTheRules)
{
  const CutCase cases[] = {
    {u"LINE 0,0\n", false, true, false, false, u"LINE ", 5},
    {u"0,0\n1,1", false, true, false, false, u"0,0\n", 4},
    {u"\nLINE", false, true, false, false, u"\n", 1},                      // Enter alone
    {u" LINE", false, true, false, false, u" ", 1},                        // a blank is Enter too
    {u"CIRCLE", false, true, false, false, u"CIRCLE", 6},                  // end of text ends it
    {u"ZOOM\r\nE", false, true, false, false, u"ZOOM\n", 6},               // CR LF is one end
    {u"Sheet 1\nX", true, true, false, false, u"Sheet 1\n", 8},            // blanks kept
    {u"\"my file.dxf\" next", false, true, false, false, u"my file.dxf ", 14},
    {u"\"my file.dxf\" next", false, true, true, false, u"\"my ", 4},      // quotes ignored
    {u"a\"b c\"d e", false, true, false, false, u"ab cd ", 8},              // quotes inside
    {u"(setq a \"x y)\") b", false, true, false, false, u"(setq a \"x y)\") ", 16},
    {u"(+ 1 (* 2 3))\n", false, true, false, false, u"(+ 1 (* 2 3))\n", 14},
    {u"(+ 1 2) b", false, true, false, true, u"(+ ", 3},                   // LISP ignored
    {u"'(f \"x\") b", false, true, false, false, u"'(f \"x\") ", 9},           // quoted LISP
    {u"'(setq a '(1 2))\n", false, true, false, false, u"'(setq a '(1 2))\n", 17},
    {u"(princ \"a \\\"b) c\\\" d\") x", false, true, false, false, u"(princ \"a \\\"b) c\\\" d\") ", 23},
    {u"'(f (g \"x y\")", false, true, false, false, u"'(f (g \"x y\")", 13}, // unclosed: the rest
    {u"(f ; g (\n 1) x", false, true, false, false, u"(f ; g (\n 1) ", 13},    // a comment's "("
    {u"(f ;| ) |; 1) x", false, true, false, false, u"(f ;| ) |; 1) ", 14},    // a block comment
    {u"(f \"; )\") x", false, true, false, false, u"(f \"; )\") ", 10},      // ";" in a string
    {u"'(f x) b", false, true, false, true, u"'(f ", 4},                    // LISP ignored
    {u"'ZOOM e", false, true, false, false, u"'ZOOM ", 6},                 // quoted command
    {u"^C^CLINE", false, false, false, false, u"^C", 2},
    {u"LINE;", false, false, false, false, u"LINE\n", 5},                   // ";" is its Enter
    {u"0,0;;", false, false, false, false, u"0,0\n", 4},                    // the second stays
    {u"(f 1);x", false, false, false, false, u"(f 1)\n", 6},                // after LISP too
    {u"CIRCLE\\", false, false, false, false, u"CIRCLE", 6},               // "\" is a token
    {u"A^C", false, false, false, false, u"A", 1},                           // so is "^C"
    {u";", false, false, false, false, u";", 1},
    {u"C:\\dir\\a.scr ", false, true, false, false, u"C:\\dir\\a.scr ", 13}, // no macro symbols
    {u"", false, true, false, false, u"", 0},
  };
  for (const CutCase& c : cases) {
    int consumed = -1;
    const CFxString token = CFxExpressionParser::ExtractToken(QStringView(c.text), c.ignoreWhiteSpace,
                                                              c.ignoreMacroSymbols, c.ignoreDoubleQuotes, true,
                                                              c.ignoreLISP, &consumed);
    EXPECT_EQ(token.toQString(), QString::fromUtf16(c.token)) << QString::fromUtf16(c.text).toStdString();
    EXPECT_EQ(consumed, c.consumed) << QString::fromUtf16(c.text).toStdString();
  }
}

TEST(CFxExpressionParserTest, WithoutKeepEndTheEndIsDropped)
{
  int consumed = 0;
  EXPECT_EQ(CFxExpressionParser::ExtractToken(u"LINE 1", false, true, false, false, false, &consumed).toQString(),
            QStringLiteral("LINE"));
  EXPECT_EQ(consumed, 5);
}

QStringList tokensOf(CFxExpressionParser& parser)
{
  QStringList tokens;
  OdResBufPtr token;
  while (parser.GetChainToken(token))
    tokens << (token->restype() == OdResBuf::kRtString ? token->getString().qstr()
                                                      : QStringLiteral("#%1").arg(token->restype()));
  return tokens;
}

OdResBufPtr chainOf(std::initializer_list<OdResBufPtr> items)
{
  OdResBufPtr first;
  OdResBuf* last = nullptr;
  for (const OdResBufPtr& rb : items) {
    if (last)
      last->setNext(rb.get());
    else
      first = rb;
    last = rb.get();
  }
  return first;
}

TEST(CFxExpressionParserTest, TextItemsAreCutAndOtherItemsAreTokensAsTheyAre)
{
  CFxExpressionParser parser(nullptr, chainOf({OdResBuf::newRb(-5002), OdResBuf::newRb(1000, u"LINE 0,0\n\n"),
                                               OdResBuf::newRb(5009, OdGePoint3d(1, 2, 3)),
                                               OdResBuf::newRb(5005, u"a b"), OdResBuf::newRb(5000)}));
  EXPECT_EQ(tokensOf(parser), (QStringList{"#-5002", "LINE ", "0,0\n", "\n", "#5009", "a b"}));
  EXPECT_TRUE(parser.IsEmpty());
}

// A LISP expression written over several lines of a script (one text item a line) is one
// token: the lines its own line leaves open are joined to it, line ends and comments kept; the
// lines after it are cut as before, and what the chain holds beyond them stays untouched.
TEST(CFxExpressionParserTest, AnOpenLispExpressionTakesTheLinesThatCloseIt)
{
  CFxExpressionParser parser(nullptr, chainOf({OdResBuf::newRb(1000, u"(defun f (x) ; (\n"),
                                               OdResBuf::newRb(1000, u"  (* x \"a)\"))\n"),
                                               OdResBuf::newRb(1000, u"LINE 0,0\n"), OdResBuf::newRb(5000)}));
  EXPECT_EQ(tokensOf(parser), (QStringList{"(defun f (x) ; (\n  (* x \"a)\"))\n", "LINE ", "0,0\n"}));

  // Never closed: the expression takes the text that follows, up to the first item that is
  // not text.
  CFxExpressionParser open(nullptr, chainOf({OdResBuf::newRb(1000, u"(f\n"), OdResBuf::newRb(1000, u"1\n"),
                                             OdResBuf::newRb(-5002), OdResBuf::newRb(1000, u"LINE\n")}));
  EXPECT_EQ(tokensOf(open), (QStringList{"(f\n1\n", "#-5002", "LINE\n"}));

  // A prompt that takes LISP as text leaves the lines apart.
  CFxExpressionParser ignoring(nullptr, chainOf({OdResBuf::newRb(1000, u"(f\n"), OdResBuf::newRb(1000, u"1)\n")}));
  ignoring.SetIgnoreLISP(true);
  EXPECT_EQ(tokensOf(ignoring), (QStringList{"(f\n", "1)\n"}));
}

// The remaining input is the rest of the text being cut followed by the untouched chain.
TEST(CFxExpressionParserTest, BufferIsTheRemainingInput)
{
  CFxExpressionParser parser(nullptr, chainOf({OdResBuf::newRb(1000, u"A B C"), OdResBuf::newRb(5005, u"D")}));
  OdResBufPtr token;
  ASSERT_TRUE(parser.GetToken(token));
  const OdResBufPtr rest = parser.GetBuffer();
  ASSERT_FALSE(rest.isNull());
  EXPECT_EQ(rest->getString().qstr(), QStringLiteral("B C"));
  ASSERT_NE(rest->next(), nullptr);
  EXPECT_EQ(rest->next()->getString().qstr(), QStringLiteral("D"));
  // Reading the buffer changed nothing.
  EXPECT_EQ(tokensOf(parser), (QStringList{"B ", "C", "D"}));

  CFxExpressionParser cleared(nullptr, OdResBuf::newRb(1000, u"X Y"));
  cleared.ClearBuffer();
  EXPECT_TRUE(cleared.IsEmpty());
  EXPECT_FALSE(cleared.GetToken(token));
}

class Prepared : public CFxExpressionParser
{
public:
  using CFxExpressionParser::CFxExpressionParser;
  bool PrepareStringToParse(CFxString& text) override
  {
    text = CFxString(text.toQString().toUpper());
    return true;
  }
};

TEST(CFxExpressionParserTest, TextIsPreparedBeforeItIsCut)
{
  Prepared parser(nullptr, OdResBuf::newRb(1000, u"line 1"));
  EXPECT_EQ(tokensOf(parser), (QStringList{"LINE ", "1"}));
}

// A chained parser's tokens follow this parser's own; tokens processed here go to it.
class Recording : public CFxExpressionParser
{
public:
  Recording(const char16_t* text, QStringList& log, QString name)
      : CFxExpressionParser(nullptr, OdResBuf::newRb(1000, text)), m_log(log), m_name(std::move(name)) {}
  ~Recording() override { m_log << m_name + QStringLiteral(" deleted"); }
  void ProcessToken(const OdResBufPtr& token, OdResBufPtr& result) override
  {
    if (ForwardToNextParser(token, result))
      return;
    m_log << m_name + QStringLiteral(":") + token->getString().qstr();
    result = token;
  }

private:
  QStringList& m_log;
  QString m_name;
};

TEST(CFxExpressionParserTest, ChainedParsersGetEveryToken)
{
  QStringList log;
  {
    Recording head(u"A ", log, QStringLiteral("head"));
    head.SetNextParser(new Recording(u"B ", log, QStringLiteral("second")));
    OdResBufPtr answer;
    ASSERT_TRUE(head.GetPromptInput(answer));
    ASSERT_TRUE(head.GetPromptInput(answer));
    EXPECT_EQ(answer->getString().qstr(), QStringLiteral("B "));
    EXPECT_FALSE(head.GetPromptInput(answer));
    // The used-up parser at the end of the chain makes room for the next one.
    head.SetNextParser(new Recording(u"C ", log, QStringLiteral("third")));
    EXPECT_EQ(log.last(), QStringLiteral("second deleted"));
    ASSERT_TRUE(head.GetPromptInput(answer));
  }
  EXPECT_EQ(log, (QStringList{"second:A ", "second:B ", "second deleted", "third:C ", "head deleted",
                              "third deleted"}));
}

// Input a program sends while it runs at a prompt goes right behind the token that ran it (here
// "(p)"), in the order sent, ahead of what followed that token: joined to that parser's input
// when it is cut and shown alike, else in a parser of its own with the rest behind it.
TEST(CFxExpressionParserTest, ProgramInputGoesRightBehindTheTokenThatRanTheProgram)
{
  const auto sent = [](const char16_t* text, bool userInput) {
    auto* parser = new CFxExpressionParser(nullptr, OdResBuf::newRb(5005, text));
    parser->SetUserInput(userInput);
    return parser;
  };
  const auto makeRest = [](const CFxExpressionParser&, OdResBufPtr rest) {
    return new CFxExpressionParser(nullptr, std::move(rest));
  };
  for (const bool typed : {false, true}) {
    SCOPED_TRACE(typed ? "a typed line" : "a script");
    CFxExpressionParser head(nullptr, OdResBufPtr());
    auto* line = new CFxExpressionParser(nullptr, OdResBuf::newRb(1000, u"A (p) B\nC\n"));
    line->SetUserInput(typed);
    head.SetNextParser(line);
    CFxExpressionParser fresh(nullptr, OdResBufPtr());
    EXPECT_FALSE(fresh.PutBehindLastTaken(nullptr, makeRest));
    OdResBufPtr token;
    ASSERT_TRUE(head.GetChainToken(token));
    ASSERT_TRUE(head.GetChainToken(token));
    EXPECT_EQ(token->getString().qstr(), QStringLiteral("(p) "));
    // Two calls of the program: a script's are joined to its input, a typed line's (whose
    // answers the command window shows, unlike the line's own) keep their parser.
    ASSERT_TRUE(head.PutBehindLastTaken(sent(u"x", false), makeRest));
    ASSERT_TRUE(head.PutBehindLastTaken(sent(u"y", false), makeRest));
    QStringList rest;
    while (head.GetChainToken(token))
      rest << token->getString().qstr();
    EXPECT_EQ(rest, (QStringList{"x", "y", "B\n", "C\n"}));
    EXPECT_EQ(line->GetNextParser() != nullptr, typed);
  }
}

TEST(CFxExpressionParserTest, ResumingCallsTheHandler)
{
  CFxExpressionParser parser(nullptr, OdResBufPtr());
  int resumed = 0;
  parser.SetResumeHandler([&] { ++resumed; });
  parser.SuspendProcessing();
  EXPECT_TRUE(parser.IsSuspended());
  parser.ResumeProcessing();
  EXPECT_FALSE(parser.IsSuspended());
  EXPECT_EQ(resumed, 1);
}

TEST(CFxExpressionParserTest, StaticRegistrationNeverOutlivesItsParser)
{
  ASSERT_EQ(CFxExpressionParser::GetStaticExpressionParser(), nullptr);
  auto* outer = new CFxExpressionParser(nullptr, OdResBufPtr());
  {
    CFxStaticParserScope outerScope(outer);
    {
      CFxExpressionParser inner(nullptr, OdResBufPtr());
      CFxStaticParserScope innerScope(&inner);
      EXPECT_EQ(CFxExpressionParser::GetStaticExpressionParser(), &inner);
      // An early return or an exception ends the scope the same way.
      try {
        CFxStaticParserScope thrown(outer);
        throw 1;
      } catch (int) {
      }
      EXPECT_EQ(CFxExpressionParser::GetStaticExpressionParser(), &inner);
    }
    EXPECT_EQ(CFxExpressionParser::GetStaticExpressionParser(), outer);
    // A registered parser that is destroyed leaves no registration behind, nor does the
    // scope that saved it bring it back.
    {
      CFxStaticParserScope again(nullptr);
      delete outer;
    }
    EXPECT_EQ(CFxExpressionParser::GetStaticExpressionParser(), nullptr);
  }
  EXPECT_EQ(CFxExpressionParser::GetStaticExpressionParser(), nullptr);
}

} // namespace
