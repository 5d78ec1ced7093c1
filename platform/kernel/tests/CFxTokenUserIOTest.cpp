// The engine's prompts answered from a stream of tokens.
#include <gtest/gtest.h>

#include <QStringList>
#include <deque>
#include <functional>
#include <limits>

#include "CFxTokenUserIO.h"
#include "CFxUserIO.h"
#include "OdEdException.h"
#include "OdError.h"

namespace {
// Feeds prompts from a queue instead of a keyboard. Each prompt takes its answer from the front of
// tokens, and what would be shown to the user collects in output, so a test queues its answers in
// the order of its prompts.
class TokenUserIO : public ::testing::Test
{
protected:
  void SetUp() override
  {
    // Both callbacks capture this and use the members below. Returning false means that the input
    // has run out, which the prompts turn into OdEdCancel.
    io = CFxTokenUserIO::createObject(
      [this](OdResBufPtr& token) {
        if (tokens.empty())
          return false;
        token = tokens.front();
        tokens.pop_front();
        return true;
      },
      [this](const QString& line) { output << line; });
  }
  // Queues an answer as typed text, which the prompt has to parse, in contrast to the tokens that
  // already carry a number or a point.
  void text(const char* t) { tokens.push_back(OdResBuf::newRb(OdResBuf::kRtString, OdString(t))); }

  std::deque<OdResBufPtr> tokens;
  QStringList output;
  // Declared last, so it is destroyed first, while the queue and the output its callbacks refer to
  // still exist.
  CFxTokenUserIOPtr io;
};
} // namespace

TEST(TokenUserIOKeywords, MatchWrittenOutAbbreviatedLocalOrGlobal)
{
  // An index of -1 stands for no match as well as for an ambiguous one. A null global means that
  // the global text is not checked.
  struct Case
  {
    const char* keywords;
    const char* answer;
    int index;
    const char* global;
  };
  // Words after the underscore are the global names, paired by position with the local ones: in
  // "Oui Non _Yes No", answering "n" finds Non at index 1 and reports its global name, No. An
  // answer that starts with an underscore is matched against the global names instead.
  const Case cases[] = {
    {"Make Set New", "make", 0, "Make"},
    {"Make Set New", "S", 1, "Set"},
    {"Make Set New", "ne", 2, "New"},
    {"ON OFF", "on", 0, "ON"},         // written out wins over a longer keyword's beginning
    {"ON OFF", "O", -1, nullptr},      // the beginning of both
    {"ON OFF", "OF", 1, "OFF"},
    {"Oui Non _Yes No", "oui", 0, "Yes"},
    {"Oui Non _Yes No", "_no", 1, "No"},
    {"Oui Non _Yes No", "n", 1, "No"},
    {"Oui Non _Yes No", "_y", 0, "Yes"},          // a global answer abbreviates the global text
    {"Number _NUmber", "_NU", 0, "NUmber"},
    {"Oui Non _Yes No", "_", -1, nullptr},
    {"Make Set", "Mx", -1, nullptr},
    {"Make Set", "", -1, nullptr},
    {"Make Set", "Make Set", -1, nullptr},
  };
  for (const Case& c : cases) {
    QString global;
    EXPECT_EQ(CFxTokenUserIO::matchKeyword(c.keywords, c.answer, &global), c.index) << c.keywords << " / " << c.answer;
    if (c.global)
      EXPECT_EQ(global, QString::fromUtf8(c.global)) << c.answer;
  }
}

TEST_F(TokenUserIO, CancelAndNoInputCancel)
{
  // This token cancels the first prompt and is used up. The second prompt finds the queue empty
  // and cancels for that reason, and both are echoed alike.
  tokens.push_back(OdResBuf::newRb(-5002));
  EXPECT_THROW(io->getString(OdString(u"Name:")), OdEdCancel);
  EXPECT_THROW(io->getPoint(OdString(u"Point:")), OdEdCancel);
  EXPECT_EQ(output, (QStringList{"Name: Cancel", "Point: Cancel"}));
}

TEST_F(TokenUserIO, EmptyAnswersGiveTheDefaultOrRaiseWhenAsked)
{
  // One empty answer for each of the six prompts below. A prompt that took two would leave the
  // last one with an empty queue.
  for (int i = 0; i < 6; ++i)
    text("");
  EXPECT_EQ(io->getInt(OdString(u"N:"), OdEdUserIO::kInpDefault, 7), 7);
  EXPECT_THROW(io->getInt(OdString(u"N:"), OdEdUserIO::kInpThrowEmpty, 7), OdEdEmptyInput);
  EXPECT_EQ(io->getString(OdString(u"S:"), OdEdUserIO::kInpDefault, OdString(u"d")), OdString(u"d"));
  EXPECT_EQ(io->getKeyword(OdString(u"K:"), OdString(u"A B"), -1), -1);
  const OdGePoint3d def(1, 2, 3);
  EXPECT_EQ(io->getPoint(OdString(u"P:"), OdEdUserIO::kInpDefault, &def).y, 2);
  // A point prompt never makes up a point: without a default an empty answer raises.
  EXPECT_THROW(io->getPoint(OdString(u"P:")), OdEdEmptyInput);
}

TEST_F(TokenUserIO, TypedAndValueTokens)
{
  tokens.push_back(OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(41)));
  tokens.push_back(OdResBuf::newRb(OdResBuf::kRtInt32, OdInt32(-1)));
  tokens.push_back(OdResBuf::newRb(OdResBuf::kRtPoint3d, OdGePoint3d(4, 5, 6)));
  // An offset from the point that the previous prompt returned: (4,5,6) plus 1,1 gives (5,6,6),
  // with z carried over. The order of these two point prompts therefore matters.
  text("@1,1");
  tokens.push_back(OdResBuf::newRb(OdResBuf::kRtString, OdString(u"\"/tmp/a b.dxf\"")));
  text("drawing");
  EXPECT_EQ(io->getInt(OdString(u"Kind:")), 41);
  EXPECT_EQ(io->getInt(OdString(u"Number:")), -1);
  EXPECT_EQ(io->getPoint(OdString(u"P:")).x, 4);
  const OdGePoint3d p = io->getPoint(OdString(u"P:"));
  EXPECT_EQ(p.x, 5);
  EXPECT_EQ(p.y, 6);
  EXPECT_EQ(p.z, 6);
  // The quotes are removed and the space inside them is kept.
  EXPECT_EQ(io->getFilePath(OdString(u"File:")), OdString(u"/tmp/a b.dxf"));
  // The name has no extension, so the one passed to the prompt is appended.
  EXPECT_EQ(io->getFilePath(OdString(u"File:"), 1, OdString(), OdString(u"dxf")), OdString(u"drawing.dxf"));
  EXPECT_EQ(output.at(0), "Kind: 41");
  EXPECT_EQ(output.at(2), "P: 4,5,6");
}

TEST_F(TokenUserIO, AnswersThatDoNotFitAreRefusedWithAMessage)
{
  struct Case
  {
    const char* answer;
    std::function<void(CFxTokenUserIO*)> ask;
    const char* message;
  };
  // The messages are matched as fragments, so a row may give only the telling part.
  const Case cases[] = {
    {"x", [](CFxTokenUserIO* io) { io->getInt(OdString(u"N:")); }, "Requires an integer value: x"},
    {"0", [](CFxTokenUserIO* io) { io->getInt(OdString(u"N:"), OdEdUserIO::kInpNonZero); }, "other than zero"},
    {"-1", [](CFxTokenUserIO* io) { io->getReal(OdString(u"N:"), OdEdUserIO::kInpNonNeg); }, "not negative"},
    {"nan", [](CFxTokenUserIO* io) { io->getReal(OdString(u"N:")); }, "Requires a number: nan"},
    {"1;2", [](CFxTokenUserIO* io) { io->getPoint(OdString(u"P:")); }, "Invalid point: 1;2"},
    {"Q", [](CFxTokenUserIO* io) { io->getKeyword(OdString(u"K:"), OdString(u"Yes No")); }, "Invalid option keyword: Q"},
    {"left", [](CFxTokenUserIO* io) { io->getDist(OdString(u"D:")); }, "Requires a distance or a point: left"},
  };
  for (const Case& c : cases) {
    output.clear();
    text(c.answer);
    try {
      // A refused answer has to raise rather than make the prompt ask again, because each row
      // queues just one token.
      c.ask(io.get());
      ADD_FAILURE() << "taken: " << c.answer;
    } catch (const OdError& e) {
      EXPECT_TRUE(e.description().qstr().contains(QString::fromUtf8(c.message))) << qPrintable(e.description().qstr());
    }
  }
}

TEST_F(TokenUserIO, KeywordAnswersToValuePromptsRaiseTheKeyword)
{
  // One letter is enough to pick Diameter. The keyword leaves getDist as an exception that carries
  // its index and full text, since the return value can only be a distance.
  text("d");
  try {
    io->getDist(OdString(u"Radius:"), 0, 0, OdString(u"Diameter"));
    ADD_FAILURE() << "no keyword";
  } catch (const OdEdKeyword& k) {
    EXPECT_EQ(k.keywordIndex(), 0);
    EXPECT_EQ(k.keyword(), OdString(u"Diameter"));
  }
  text("2");
  EXPECT_EQ(io->getDist(OdString(u"Radius:"), 0, 0, OdString(u"Diameter")), 2);
}

TEST_F(TokenUserIO, NumberTokensAreTakenByKindAndRefusedWhenNotFinite)
{
  using Ask = std::function<double(CFxTokenUserIO*)>;
  // The three prompts are wrapped to one signature so that a single table can run them.
  const Ask real = [](CFxTokenUserIO* io) { return io->getReal(OdString(u"N:")); };
  const Ask angle = [](CFxTokenUserIO* io) { return io->getAngle(OdString(u"A:")); };
  const Ask dist = [](CFxTokenUserIO* io) { return io->getDist(OdString(u"D:")); };
  const auto realToken = [](double v) { return OdResBuf::newRb(OdResBuf::kRtDouble, v); };
  const auto intToken = [](OdInt32 v) { return OdResBuf::newRb(OdResBuf::kRtInt32, v); };
  const auto pointToken = [] { return OdResBuf::newRb(OdResBuf::kRtPoint3d, OdGePoint3d(1, 2, 3)); };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case
  {
    OdResBufPtr token;
    Ask ask;
    // The zeros in refused rows are fillers and are not compared.
    double value;          // when taken
    const char* message;   // when refused
  };
  // Whole numbers pass for reals and distances but not for angles. NaN and the infinities are
  // refused even though their token has the right type.
  const Case cases[] = {
    {realToken(2.5), real, 2.5, nullptr},
    {intToken(3), real, 3, nullptr},
    {realToken(nan), real, 0, "Requires a number."},
    {pointToken(), real, 0, "Requires a number."},
    {realToken(0.5), angle, 0.5, nullptr},
    {realToken(inf), angle, 0, "Invalid angle."},
    {intToken(1), angle, 0, "Requires an angle."},   // an angle token is a real in radians
    {intToken(4), dist, 4, nullptr},
    {realToken(-inf), dist, 0, "Requires a distance."},
    {pointToken(), dist, 0, "Requires a distance."},
  };
  for (const Case& c : cases) {
    tokens.push_back(c.token);
    try {
      const double value = c.ask(io.get());
      // Reaching this line means the answer was taken, which is right only for rows without a
      // message; the catch below checks the opposite.
      EXPECT_EQ(c.message, nullptr) << "taken: " << value;
      EXPECT_EQ(value, c.value);
    } catch (const OdError& e) {
      // Stops here if a row that should be taken was refused, before its null message is used as
      // text.
      ASSERT_NE(c.message, nullptr) << qPrintable(e.description().qstr());
      EXPECT_EQ(e.description().qstr(), QString::fromUtf8(c.message));
    }
  }
}

TEST_F(TokenUserIO, PointOrEnterEndsOnEnterWithoutAnException)
{
  // The form of getPoint that LINE ends with: Enter is false, echoed as the prompt alone; any
  // other answer is what getPoint gives.
  text("1,2");
  // Four answers serve five calls: a point, Enter, a keyword, and a text that fits nothing; the
  // fifth call finds the queue empty.
  text("");
  text("c");
  text("abc");
  OdGePoint3d point;
  ASSERT_TRUE(CFxUserIO::PointOrEnter(io.get(), OdString(u"P:"), 0, OdString(u"Undo Close"), point));
  EXPECT_TRUE(point.isEqualTo(OdGePoint3d(1, 2, 0)));
  EXPECT_FALSE(CFxUserIO::PointOrEnter(io.get(), OdString(u"P:"), 0, OdString(u"Undo Close"), point));
  EXPECT_TRUE(point.isEqualTo(OdGePoint3d(1, 2, 0))) << "Enter leaves the point as it was";
  try {
    CFxUserIO::PointOrEnter(io.get(), OdString(u"P:"), 0, OdString(u"Undo Close"), point);
    ADD_FAILURE() << "a keyword is no point";
  } catch (const OdEdKeyword& k) {
    // The "c" abbreviates Close, the second of the two keywords.
    EXPECT_EQ(k.keywordIndex(), 1);
  }
  EXPECT_THROW(CFxUserIO::PointOrEnter(io.get(), OdString(u"P:"), 0, OdString(), point), OdError);
  EXPECT_THROW(CFxUserIO::PointOrEnter(io.get(), OdString(u"P:"), 0, OdString(), point), OdEdCancel) << "no input left";
  // Enter is echoed without the space that otherwise separates prompt and answer.
  EXPECT_EQ(output, (QStringList{"P: 1,2", "P:", "P: c", "P: abc", "P: Cancel"}));
}
