/*
 * Runs the prompts of CFxUserIOImpl against a fake site, with the answers typed in advance, and
 * compares what comes back: status, value, shown text and last input. A test sets flags and
 * keywords on the engine's prompt frame, queues the answers, calls a prompt and then reads the
 * site's output. The same statuses recur throughout: 5100 is an accepted answer, -5005 a keyword,
 * an empty answer or arbitrary text, and -5002 a cancel. The engine-style entries report the last
 * two groups as exceptions instead, and further tests listen through reactors, a faked dialog and
 * a command record. Those services are global pointers, so a test that installs one takes it out
 * again before it ends.
 */
#include <gtest/gtest.h>

#include <functional>

#include "CFxUserCoordinates.h"
#include "CFxUserIOImpl.h"
#include "CFxUtils.h"
#include "OdResBuf.h"
#include "OdEdException.h"
#include "CFxSystemServicesFake.h"
#include "FakeUserIOSite.h"

namespace {

// Answers are queued before each prompt; a prompt that runs out of them is cancelled instead of
// waiting (the site says the program is exiting).
struct Engine
{
  Engine() { site.exiting = true; }
  // Declared before io because members are built in this order and io takes the site's address; at
  // the end io is destroyed first.
  FakeUserIOSite site;
  CFxUserIOImpl io{ &site };
  // Keywords as the engine's string and the init flags, for the next prompt.
  void Prepare(int flags, const char* keywords = "")
  {
    CFxKeywordArray k;
    CFxKeywordArray::ParseKeywordList(QString::fromUtf8(keywords), k);
    // Replaces flags and keywords together and clears the frame's prompt text, so this call
    // belongs before the prompt it prepares.
    io.SetKeywords(flags, k);
  }
};

}  // namespace

TEST(CFxUserIOValues, RealPrompt)
{
  // One row is one prompt. The answers string may hold several lines: the earlier ones are refused
  // and asked again, and the final one decides the status. The rows show the flags at work: 0x01
  // refuses Enter, 0x02 refuses zero, 0x04 refuses negatives and 0x80 lets any text through as
  // -5005.
  struct Case { const char* answers; int flags; const char* keywords; bool def; double defValue;
                bool range; double lo, hi; int status; double value; const char* message; const char* last; };
  // With 0x06 both number checks are on: "0" and "-1" are refused and "1" is taken. Range ends
  // belong to the range, so 10 passes for 0 to 10, while 10.000001 is refused and the following 5
  // is the result. A keyword leaves as -5005 with its full name as the last input, so "t" becomes
  // "_Twice".
  const Case cases[] = {
    { "2.5\n", 0, "", false, 0, false, 0, 0, 5100, 2.5, "", "2.5" },
    { "\n", 0, "", true, 7, false, 0, 0, 5100, 7, "", "" },
    { "\n", 0, "", false, 0, false, 0, 0, -5005, 0, "", "" },
    { "\n4\n", 0x01, "", false, 0, false, 0, 0, 5100, 4, "Requires numeric value.", "4" },
    { "abc\n3\n", 0, "", false, 0, false, 0, 0, 5100, 3, "Requires numeric value.", "3" },
    { "abc\n3\n", 0, "Twice", false, 0, false, 0, 0, 5100, 3, "Requires numeric value or option keyword.", "3" },
    { "abc\n", 0x80, "", false, 0, false, 0, 0, -5005, 0, "", "abc" },
    { "0\n-1\n1\n", 0x06, "", false, 0, false, 0, 0, 5100, 1, "Value must be positive and nonzero.", "1" },
    { "0\n2\n", 0x02, "", false, 0, false, 0, 0, 5100, 2, "Value must be nonzero.", "2" },
    { "-1\n0\n", 0x04, "", false, 0, false, 0, 0, 5100, 0, "Value must be positive.", "0" },
    { "10\n", 0, "", false, 0, true, 0, 10, 5100, 10, "", "10" },
    { "10.000001\n5\n", 0, "", false, 0, true, 0, 10, 5100, 5, "Requires a number between 0 and 10.", "5" },
    { "t\n", 0, "Twice Half", false, 0, false, 0, 0, -5005, 0, "", "_Twice" },
    { "\x1b", 0, "", false, 0, false, 0, 0, -5002, 0, "*Cancel*", "" },
  };
  for (const Case& c : cases) {
    Engine e;
    e.Prepare(c.flags, c.keywords);
    e.site.Type(QString::fromUtf8(c.answers));
    // No accepted row has -1 as its result, so a prompt that reports 5100 without writing the
    // value fails the comparison.
    double value = -1.0;
    const double range[2] = { c.lo, c.hi };
    // Default and range are optional and passed by pointer; null means there is none. Without a
    // default, Enter gives -5005 instead of a value.
    const int status = e.io.GetReal(QStringLiteral("Number"), c.def ? &c.defValue : nullptr, value,
                                    c.range ? range : nullptr);
    EXPECT_EQ(status, c.status) << c.answers;
    if (status == 5100)
      EXPECT_DOUBLE_EQ(value, c.value) << c.answers;
    // An empty message is contained in any text, so rows without one check nothing here.
    EXPECT_TRUE(e.site.TakeOutput().contains(QString::fromUtf8(c.message))) << c.answers;
    EXPECT_EQ(e.io.GetLastInputText(), QString::fromUtf8(c.last)) << c.answers;
    EXPECT_TRUE(e.site.queue.IsEmpty()) << c.answers << ": every answer was used";
    // A prompt works in a frame of its own above the outermost one. A count of 1 shows that it was
    // closed on the accepted, keyword and cancelled paths alike.
    EXPECT_EQ(e.io.FrameCount(), 1);
    EXPECT_FALSE(e.io.IsPending());
  }
}

TEST(CFxUserIOValues, IntegerPrompt)
{
  // Same layout as the real prompt's table, but with whole numbers and no keywords, so each
  // refusal has its integer wording.
  struct Case { const char* answers; int flags; bool def; int defValue; bool range; int lo, hi; int status; int value;
                const char* message; };
  // A range of two neighbouring numbers has its own message, but only for a number outside it: 5
  // in 1 to 2 gives "Requires 1 or 2 only.", while "x" gives the general "between 1 and 2" text.
  // 99999999999 does not fit an int and is refused like 3.5. In the last row Enter is refused by
  // 0x01, the queue is then empty, and the prompt ends as a cancel.
  const Case cases[] = {
    { "42\n", 0, false, 0, false, 0, 0, 5100, 42, "" },
    { "\n", 0, true, 9, false, 0, 0, 5100, 9, "" },
    { "3.5\n2\n", 0, false, 0, false, 0, 0, 5100, 2, "Requires an integer value." },
    { "5\n1\n", 0, false, 0, true, 1, 2, 5100, 1, "Requires 1 or 2 only." },
    { "5\n3\n", 0, false, 0, true, 1, 3, 5100, 3, "Requires an integer between 1 and 3." },
    { "x\n2\n", 0, false, 0, true, 1, 2, 5100, 2, "Requires an integer between 1 and 2." },
    { "0\n-3\n", 0x02, false, 0, false, 0, 0, 5100, -3, "Value must be nonzero." },
    { "99999999999\n1\n", 0, false, 0, false, 0, 0, 5100, 1, "Requires an integer value." },
    { "x\n", 0x80, false, 0, false, 0, 0, -5005, 0, "" },
    { "\n", 0x01, false, 0, false, 0, 0, -5002, 0, "Requires an integer value." },
  };
  for (const Case& c : cases) {
    Engine e;
    e.Prepare(c.flags);
    e.site.Type(QString::fromUtf8(c.answers));
    // A start value that no row expects, so an accepted answer that was never written shows up.
    int value = -77;
    const int range[2] = { c.lo, c.hi };
    const int status = e.io.GetInteger(QStringLiteral("Count"), c.def ? &c.defValue : nullptr, value,
                                       c.range ? range : nullptr);
    EXPECT_EQ(status, c.status) << c.answers;
    if (status == 5100)
      EXPECT_EQ(value, c.value) << c.answers;
    EXPECT_TRUE(e.site.TakeOutput().contains(QString::fromUtf8(c.message))) << c.answers;
  }
}

// The point prompt's answers against the drawing's limits (0,0 to 10,10 with LIMCHECK on) and
// its arbitrary-input flag; the corner prompt's LASTPOINT.
TEST(CFxUserIOValues, PointPromptLimitsAndArbitraryInput)
{
  // The point is what the caller's variable must hold afterwards, also when the prompt fails. An
  // empty message means that the text about the limits must be absent.
  struct Case { const char* answers; int flags; bool limits; bool def; int status; OdGePoint3d point; const char* message; };
  // The point 12,5 appears in three rows with the same rectangle: it is refused with checking on,
  // and accepted with flag 0x08 or with checking off. With 0x80 a lone "4" is handed back as text
  // with -5005.
  const Case cases[] = {
    { "12,5\n3,4\n", 0, true, false, 5100, { 3, 4, 0 }, "\nOutside drawing boundaries\n" },
    { "10,10\n", 0, true, false, 5100, { 10, 10, 0 }, "" },                  // the bounds belong to the limits
    { "12,5\n", 0x08, true, false, 5100, { 12, 5, 0 }, "" },                 // 0x08: no limits check
    { "12,5\n", 0, false, false, 5100, { 12, 5, 0 }, "" },                   // LIMCHECK off
    { "\n", 0x01, true, true, 5100, { 20, 20, 0 }, "" },                     // the default, not checked
    { "4\n", 0x80, false, false, -5005, { -1, -1, -1 }, "" },                // no direct distance
    { "xyz\n", 0x80, false, false, -5005, { -1, -1, -1 }, "" },
    { "xyz\n1,1\n", 0, false, false, 5100, { 1, 1, 0 }, "\nInvalid point." },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    Engine e;
    e.site.limitsChecked = c.limits;
    // Set for each row, also where checking is off, so that only the switch and the flags decide
    // whether 12,5 passes.
    e.site.limits = QRectF(0, 0, 10, 10);
    e.Prepare(c.flags);
    e.site.Type(QString::fromUtf8(c.answers));
    // Lies outside the 10 by 10 limits on purpose: the row that takes it by Enter would fail if
    // defaults were checked like typed points.
    const OdGePoint3d def(20, 20, 0);
    // The rows ending in -5005 expect exactly these coordinates back, which proves that an
    // unaccepted answer does not write to the caller's point.
    OdGePoint3d p(-1, -1, -1);
    EXPECT_EQ(e.io.GetPoint(QStringLiteral("Point"), c.def ? &def : nullptr, nullptr, p), c.status);
    EXPECT_TRUE(p.isEqualTo(c.point)) << p.x << "," << p.y;
    const QString out = e.site.TakeOutput();
    // A search for an empty text would succeed on any output, so rows without a message look for
    // the absence of the limits notice instead.
    if (*c.message)
      EXPECT_TRUE(out.contains(QString::fromUtf8(c.message))) << out.toStdString();
    else
      EXPECT_FALSE(out.contains(QStringLiteral("Outside"))) << out.toStdString();
    EXPECT_TRUE(e.site.queue.IsEmpty());
  }

  // A corner prompt makes its base the LASTPOINT while it asks and keeps it when answered; a
  // cancel gives the earlier LASTPOINT back.
  for (const bool answered : { true, false }) {
    Engine e;
    e.site.lastPoint = OdGePoint3d(7, 7, 0);
    // The relative answer is measured from the base, because the base is the LASTPOINT while the
    // prompt runs: 1,1 plus 3,4 gives 4,5. Measured from the earlier 7,7 it would give 10,11.
    e.site.Type(answered ? QStringLiteral("@3,4\n") : QStringLiteral("\x1b"));
    const OdGePoint3d base(1, 1, 0);
    OdGePoint3d p;
    EXPECT_EQ(e.io.GetCorner(QStringLiteral("Corner"), nullptr, base, p), answered ? 5100 : -5002);
    EXPECT_TRUE(e.site.lastPoint.isEqualTo(answered ? base : OdGePoint3d(7, 7, 0)));
    if (answered)
      EXPECT_TRUE(p.isEqualTo(OdGePoint3d(4, 5, 0)));
  }
}

TEST(CFxUserIOValues, StringAndKeywordPrompts)
{
  {
    Engine e;
    e.site.Type(QStringLiteral("\n"));
    // Starts filled, so the check below can tell an emptied result from one that was never
    // touched.
    QString result = QStringLiteral("x");
    EXPECT_EQ(e.io.GetString(false, QStringLiteral("Name"), QString(), result), -5005);
    EXPECT_TRUE(result.isEmpty());
  }
  {
    Engine e;
    e.site.Type(QStringLiteral("\n"));
    QString result;
    // The same Enter as in the block above, but a default turns it into an accepted answer with
    // status 5100.
    EXPECT_EQ(e.io.GetString(false, QStringLiteral("Name"), QStringLiteral("Base"), result), 5100);
    EXPECT_EQ(result, QStringLiteral("Base"));
  }
  {
    // Blanks end an answer unless the prompt allows them.
    Engine e;
    // The same line is typed for both prompts, and only the first argument differs: true keeps the
    // blank in the answer, false ends the answer at it. The second prompt is the last one of this
    // engine, so nothing here depends on what follows the blank.
    e.site.Type(QStringLiteral("two words\n"));
    QString result;
    EXPECT_EQ(e.io.GetString(true, QStringLiteral("Text"), QString(), result), 5100);
    EXPECT_EQ(result, QStringLiteral("two words"));
    e.site.Type(QStringLiteral("two words\n"));
    EXPECT_EQ(e.io.GetString(false, QStringLiteral("Text"), QString(), result), 5100);
    EXPECT_EQ(result, QStringLiteral("two"));
  }
  // The default is a text and not a pointer here, and an empty one means that there is no default.
  // The result is compared for each status, so the row that ends in -5005 must leave it empty.
  struct Case { const char* answers; int flags; const char* def; int status; const char* result; const char* message; };
  // A typed abbreviation comes back as the full name with an underscore, so "c" and "_C" both give
  // "_Circle". A default comes back in capitals without one: "line" gives "LINE". With 0x80 an
  // unknown word is accepted as it was typed, with status 5100, unlike the number and point
  // prompts, which give -5005 for such text.
  const Case cases[] = {
    { "c\n", 0, "", 5100, "_Circle", "" },
    { "\n", 0, "line", 5100, "LINE", "" },
    { "\n", 0, "", -5005, "", "" },
    { "\nl\n", 0x01, "", 5100, "_Line", "Invalid option keyword." },
    { "xyz\nl\n", 0, "", 5100, "_Line", "Invalid option keyword." },
    { "xyz\n", 0x80, "", 5100, "xyz", "" },
    { "_C\n", 0, "", 5100, "_Circle", "" },
  };
  for (const Case& c : cases) {
    Engine e;
    // All rows share this list, whose two names differ in their first letter, so one letter is
    // enough to choose.
    e.Prepare(c.flags, "Line Circle");
    e.site.Type(QString::fromUtf8(c.answers));
    QString result;
    EXPECT_EQ(e.io.GetKeyword(QStringLiteral("Kind"), QString::fromUtf8(c.def), result), c.status) << c.answers;
    EXPECT_EQ(result, QString::fromUtf8(c.result)) << c.answers;
    EXPECT_TRUE(e.site.TakeOutput().contains(QString::fromUtf8(c.message))) << c.answers;
  }
}

TEST(CFxUserIOValues, AmbiguousKeywordIsClarified)
{
  Engine e;
  e.Prepare(0, "LAyer LAst Other");
  // "la" matches both; the clarification is asked; Enter is refused; "o" is outside the two
  // candidates but is a keyword, and is taken.
  e.site.Type(QStringLiteral("la\nla\n\no\n"));
  QString result;
  EXPECT_EQ(e.io.GetKeyword(QStringLiteral("Kind"), QString(), result), 5100);
  EXPECT_EQ(result, QStringLiteral("_Other"));
  const QString out = e.site.TakeOutput();
  // Both "la" answers bring the notice, the second one at the clarification itself. The refused
  // Enter asks again without adding a third.
  EXPECT_EQ(out.count(QStringLiteral("Ambiguous response, please clarify...")), 2);
  EXPECT_TRUE(out.contains(QStringLiteral("LAyer or LAst? ")));
  EXPECT_TRUE(out.contains(QStringLiteral("Invalid option keyword.")));
  // Esc at the clarification cancels the prompt.
  e.Prepare(0, "LAyer LAst");
  e.site.Type(QStringLiteral("la\n\x1b"));
  EXPECT_EQ(e.io.GetKeyword(QStringLiteral("Kind"), QString(), result), -5002);
}

TEST(CFxUserIOValues, SettersWorkOnTheTopFrameOnly)
{
  Engine e;
  e.io.SetPrompt(QStringLiteral("kept"));
  // Setting flags alone keeps the prompt text of the frame, whereas setting keywords starts a new
  // prompt and drops it.
  e.io.SetInitFlags(0x01);
  EXPECT_EQ(e.io.GetPrompt(), QStringLiteral("kept"));
  e.io.SetKeywords(0x02, CFxKeywordArray());
  EXPECT_TRUE(e.io.GetPrompt().isEmpty());
  // The new frame copies the flags of the one below it, 0x02 here, and later changes stay in the
  // new frame.
  e.io.PushPromptFrame();
  EXPECT_EQ(e.io.GetInitFlags(), 0x02) << "a prompt starts with its caller's flags";
  e.io.SetInitFlags(0x80);
  // A third frame is opened and closed at once. The second must still hold its own 0x80
  // afterwards, so closing a frame resets nothing as long as another inner frame remains.
  e.io.PushPromptFrame();
  e.io.PopPromptFrame();
  EXPECT_EQ(e.io.GetInitFlags(), 0x80);
  // Now only the outermost frame is left. Its flags become 0 and not the 0x02 they held before, so
  // flags set for one prompt do not carry over to the next.
  e.io.PopPromptFrame();
  EXPECT_EQ(e.io.GetInitFlags(), 0) << "closing the last inner frame resets the outermost one";
  // One close more than there were opens: the call must do nothing, since the setters need a frame
  // to work on.
  e.io.PopPromptFrame();
  EXPECT_EQ(e.io.FrameCount(), 1) << "the outermost frame stays";
  // Nothing has been asked on this engine yet. The call still succeeds, and it empties the
  // caller's text instead of leaving the "x".
  QString text = QStringLiteral("x");
  EXPECT_EQ(e.io.GetInput(text), 5100);
  EXPECT_TRUE(text.isEmpty());
}

TEST(CFxUserIOValues, EngineEntriesNeverReturnUnsetValues)
{
  Engine e;
  // A keyword, a cancel, an empty answer and other text each leave by their own exception.
  e.site.Type(QStringLiteral("w\n"));
  try {
    // The typed "w" is short for Window, the first name in the list, and the exception carries the
    // position counted from 0.
    e.io.getPoint(OdString(u"Point"), 0, nullptr, OdString(u"Window Crossing"));
    ADD_FAILURE() << "a keyword is no point";
  } catch (const OdEdKeyword& k) {
    EXPECT_EQ(k.keywordIndex(), 0);
  }
  e.site.Type(QStringLiteral("\n"));
  // There is no default and no keyword, so Enter has no value to give and leaves as an exception
  // rather than as a point that was never set.
  EXPECT_THROW(e.io.getPoint(OdString(u"Point")), OdEdEmptyInput);
  e.site.Type(QStringLiteral("\x1b"));
  EXPECT_THROW(e.io.getReal(OdString(u"Real")), OdEdCancel);
  const OdGePoint3d def(1, 2, 3);
  e.site.Type(QStringLiteral("\n"));
  EXPECT_TRUE(e.io.getPoint(OdString(u"Point"), 0, &def).isEqualTo(def)) << "Enter gives the default";
  e.site.Type(QStringLiteral("\n"));
  // Without an option the default is returned on Enter; the same default with kInpThrowEmpty below
  // is passed over and the empty answer is thrown.
  EXPECT_EQ(e.io.getInt(OdString(u"Count"), 0, 12), 12);
  e.site.Type(QStringLiteral("\n"));
  EXPECT_THROW(e.io.getInt(OdString(u"Count"), OdEdUserIO::kInpThrowEmpty, 12), OdEdEmptyInput);
  // getKeyword: a default index inside the list gives that keyword on Enter; outside none.
  e.site.Type(QStringLiteral("\n"));
  // The default is a position in the list, so 1 means "No" and Enter returns 1.
  EXPECT_EQ(e.io.getKeyword(OdString(u"Kind"), OdString(u"Yes No"), 1), 1);
  e.site.Type(QStringLiteral("\n"));
  // Two names have the positions 0 and 1, so 2 names no keyword. Enter then returns -1 and does
  // not throw.
  EXPECT_EQ(e.io.getKeyword(OdString(u"Kind"), OdString(u"Yes No"), 2), -1);
  e.site.Type(QStringLiteral("j\n"));
  // The names after the underscore are the global ones and pair with the local ones by position:
  // Ja with Yes, Nein with No. "j" therefore gives 0, and "_no" below finds the second pair and
  // gives 1.
  EXPECT_EQ(e.io.getKeyword(OdString(u"Kind"), OdString(u"Ja Nein _Yes No"), -1), 0) << "a local name";
  e.site.Type(QStringLiteral("_no\n"));
  EXPECT_EQ(e.io.getKeyword(OdString(u"Kind"), OdString(u"Ja Nein _Yes No")), 1) << "a global name in any case";
  // Several prompts above left by an exception, and their frames must be closed on that way out as
  // well.
  EXPECT_EQ(e.io.FrameCount(), 1);
}

TEST(CFxUserIOValues, PointOrEnterEndsOnEnterWithoutAnException)
{
  // The form of getPoint that commands end with Enter: the empty answer is false, every other
  // answer as getPoint gives it, through the engine's user input as through the program's.
  Engine e;
  // The helper gets the engine through its base interface, as a command would that knows only the
  // engine's own user input.
  OdDbUserIO* engineIO = &e.io;
  OdGePoint3d point;
  e.site.Type(QStringLiteral("1,2\n"));
  // A fatal check, because the point read on the next line has a meaning only when the helper
  // returned true.
  ASSERT_TRUE(CFxUserIO::PointOrEnter(engineIO, OdString(u"Point"), 0, OdString(u"Undo Close"), point));
  EXPECT_TRUE(point.isEqualTo(OdGePoint3d(1, 2, 0)));
  e.site.Type(QStringLiteral("\n"));
  EXPECT_FALSE(CFxUserIO::PointOrEnter(engineIO, OdString(u"Point"), 0, OdString(u"Undo Close"), point));
  e.site.Type(QStringLiteral("c\n"));
  // Only Enter is turned into a return value. A keyword still throws, here with position 1 for
  // Close in "Undo Close".
  try {
    CFxUserIO::PointOrEnter(engineIO, OdString(u"Point"), 0, OdString(u"Undo Close"), point);
    ADD_FAILURE() << "a keyword is no point";
  } catch (const OdEdKeyword& k) {
    EXPECT_EQ(k.keywordIndex(), 1);
  }
  e.site.Type(QStringLiteral("\x1b"));
  EXPECT_THROW(CFxUserIO::PointOrEnter(engineIO, OdString(u"Point"), 0, OdString(), point), OdEdCancel);
  // The refused text is handled inside one call: the helper returns once, with the point from the
  // second line.
  e.site.Type(QStringLiteral("abc\n3,4\n"));
  ASSERT_TRUE(CFxUserIO::PointOrEnter(engineIO, OdString(u"Point"), 0, OdString(), point)) << "a wrong answer asks again";
  EXPECT_TRUE(point.isEqualTo(OdGePoint3d(3, 4, 0)));
  // The keyword and the cancel left by an exception and Enter by a return value; none of them may
  // leave an inner frame behind.
  EXPECT_EQ(e.io.FrameCount(), 1);
}

TEST(CFxUserIOValues, CheckInputResultTable)
{
  Engine e;
  CFxKeywordArray k;
  // The statuses are passed in by hand, so the table is checked without running a prompt.
  CFxKeywordArray::ParseKeywordList(QStringLiteral("Window Crossing"), k);
  EXPECT_TRUE(e.io.CheckInputResult(5100, k));
  // -5001 is reported by the return value alone; -5002 and -5005 do not return at all.
  EXPECT_FALSE(e.io.CheckInputResult(-5001, k));
  EXPECT_THROW(e.io.CheckInputResult(-5002, k), OdEdCancel);
  // Nothing was typed on this engine, so although keywords are offered, -5005 leaves as an empty
  // answer and not as a keyword.
  EXPECT_THROW(e.io.CheckInputResult(-5005, k), OdEdEmptyInput);
}

TEST(CFxUserIOValues, MessageBoxAnswersOnTheCommandLine)
{
  // The buttons are keywords in mixed case; Cancel (or Esc) cancels.
  struct Case { int type; const char* answer; int status; const char* last; const char* options; };
  // Any button but Cancel ends with -5005 and its keyword as the last input, and that includes OK,
  // so a caller must read the keyword to know the choice. For the flagged type, 0x24 is 0x20 plus
  // 4, and the 4 picks Yes and No.
  const Case cases[] = {
    { 4, "y\n", -5005, "_Yes", "[Yes/No]" },   { 4, "n\n", -5005, "_No", "[Yes/No]" },
    { 3, "c\n", -5002, "", "[Cancel/Yes/No]" }, { 3, "\x1b", -5002, "", "[Cancel/Yes/No]" },
    { 5, "r\n", -5005, "_Retry", "[Cancel/Retry]" }, { 5, "c\n", -5002, "", "[Cancel/Retry]" },
    { 1, "ok\n", -5005, "_OK", "[OK/Cancel]" }, { 2, "i\n", -5005, "_Ignore", "[Abort/Retry/Ignore]" },
    { 0x24, "y\n", -5005, "_Yes", "[Yes/No]" },  // only the low four bits choose the buttons
    { 0, "ok\n", -5005, "_OK", "[OK]" },
    { 9, "s\n", -5005, "_Save", "[Save/Discard/Cancel]" },  // the set the dialog knows too
    { 9, "d\n", -5005, "_Discard", "[Save/Discard/Cancel]" },
    { 9, "c\n", -5002, "", "[Save/Discard/Cancel]" },
  };
  for (const Case& c : cases) {
    Engine e;
    e.site.Type(QString::fromUtf8(c.answer));
    EXPECT_EQ(e.io.GetMessageBoxAnswer(false, QStringLiteral("Save <changes>?"), QStringLiteral("Vexil"), c.type),
              c.status) << c.type << c.answer;
    // After a cancel the last input is not compared; the empty texts in those rows are only
    // placeholders.
    if (c.status == -5005)
      EXPECT_EQ(e.io.GetLastInputText(), QString::fromLatin1(c.last)) << c.type << c.answer;
    const QString shown = e.site.TakeOutput();
    // The command line shows rich text, so the angle brackets in the question must be escaped or
    // they would be read as a tag.
    EXPECT_TRUE(shown.contains(QStringLiteral("Save &lt;changes&gt;?"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QString::fromLatin1(c.options))) << c.type << " " << shown.toStdString();
  }
}

// A type without a button set of its own asks OK alone, as the dialog shows it: the answer is
// the dialog's OK on both forms.
TEST(CFxUserIOValues, MessageBoxTypesWithoutButtonsOfTheirOwnAskOK)
{
  // The value 0x4C is 0x40 plus 12, and 12 has no button set, so a type with higher bits falls
  // back to OK in the same way as the plain ones.
  for (const int type : { 6, 7, 8, 10, 15, 0x4C }) {
    Engine e;
    CFxUserIO& io = e.io;
    // The "y" would be taken if the box had fallen back to Yes and No. It must be refused first,
    // and "ok" then ends the prompt.
    e.site.Type(QStringLiteral("y\nok\n"));
    EXPECT_EQ(io.GetMessageBoxAnswer(false, QStringLiteral("Go on?"), QString(), type), -5005) << type;
    EXPECT_EQ(io.GetLastInputText(), QStringLiteral("_OK")) << type;
    const QString shown = e.site.TakeOutput();
    EXPECT_TRUE(shown.contains(QStringLiteral("[OK]"))) << type << " " << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Invalid option keyword."))) << "\"y\" is no button of the box";
  }
}

TEST(CFxUserIOValues, MessageBoxAnswersFromTheDialog)
{
  // The dialog's button code as the keyword the command line gives for that button; Cancel and
  // codes that are no button leave the last input as it was.
  struct Services : CFxSystemServicesFake
  {
    // The code that the faked dialog returns. It is not compared with the buttons of the requested
    // type, so each row can try any code.
    int button = 1;
    unsigned type = 0;
    int MessageBox(const CFxString& text, const CFxString& title, unsigned t) override
    {
      // Text and title are joined into one entry, so a single comparison checks both and also that
      // the dialog opened exactly once.
      boxes << text.toQString() + QLatin1Char('|') + title.toQString();
      type = t;
      return button;
    }
  };
  struct Case { int button; int status; const char* last; int type = 0x34; };
  // The name of a button depends on the type as well as on the code: 6 is "_Yes" for 0x34 but
  // "_Save" for 0x39, and 7 is "_No" or "_Discard". Codes 0 and 8 match no button and give -5001,
  // which differs from the -5002 of Cancel.
  const Case cases[] = { { 1, -5005, "_OK" },     { 2, -5002, "before" },  { 3, -5005, "_Abort" },
                         { 4, -5005, "_Retry" },  { 5, -5005, "_Ignore" }, { 6, -5005, "_Yes" },
                         { 7, -5005, "_No" },     { 0, -5001, "before" },  { 8, -5001, "before" },
                         { 6, -5005, "_Save", 0x39 }, { 7, -5005, "_Discard", 0x39 } };
  for (const Case& c : cases) {
    Services services;
    services.button = c.button;
    SetFxSystemServices(&services);
    Engine e;
    // An ordinary prompt first puts a known text into the last input. Without it, the rows that
    // expect no change could not be told from rows that cleared it.
    e.site.Type(QStringLiteral("before\n"));
    QString text;
    e.io.GetString(false, QStringLiteral("Text"), QString(), text);
    ASSERT_EQ(e.io.GetLastInputText(), QStringLiteral("before"));
    // The first argument selects the dialog; with false the same question is asked on the command
    // line, as in the tests above.
    EXPECT_EQ(e.io.GetMessageBoxAnswer(true, QStringLiteral("Save?"), QStringLiteral("Vexil"), c.type), c.status)
        << c.button;
    EXPECT_EQ(e.io.GetLastInputText(), QString::fromLatin1(c.last)) << c.button;
    EXPECT_EQ(services.boxes, QStringList{ QStringLiteral("Save?|Vexil") });
    EXPECT_EQ(services.type, unsigned(c.type)) << "the whole type goes to the dialog";
    // Taken out while the object still exists, because services ends with this pass of the loop
    // and the global pointer would outlive it.
    SetFxSystemServices(nullptr);
  }
}

TEST(CFxUserIOValues, AnswersToQuestionsWithoutTextAreNotShown)
{
  // A command's silent arguments (a prompt without text) leave nothing in the command window;
  // an answer to a real question shows after it.
  Engine e;
  int value = 0;
  e.site.Type(QStringLiteral("42\n"));
  // An empty text makes the prompt silent, yet the answer is read and converted as usual; only the
  // display is left out.
  EXPECT_EQ(e.io.GetInteger(QString(), nullptr, value), 5100);
  EXPECT_EQ(value, 42);
  EXPECT_EQ(e.site.TakeOutput(), QString());
  QString text;
  e.site.Type(QStringLiteral("name\n"));
  EXPECT_EQ(e.io.GetString(false, QString(), QString(), text), 5100);
  EXPECT_EQ(text, QStringLiteral("name"));
  EXPECT_EQ(e.site.TakeOutput(), QString());
  e.site.Type(QStringLiteral("7\n"));
  EXPECT_EQ(e.io.GetInteger(QStringLiteral("Count"), nullptr, value), 5100);
  // The counterpart to the two silent prompts: with a text the answer is shown, so the empty
  // outputs above are not simply a site that records nothing.
  EXPECT_TRUE(e.site.TakeOutput().contains(QStringLiteral("7")));
}

TEST(CFxUserIOValues, EngineQuestionsShowTheirTextOnceWithoutAnOptionsLine)
{
  // The engine's commands write their keywords and default into the question itself; the
  // command line shows it as it stands (escaped), with no "Options: ... or" line and no default
  // block repeating them, whatever keywords the prompt frame holds.
  struct Case { const char* kind; const char* answer; std::function<void(CFxUserIOImpl&)> ask; const char* shown; };
  // The lambda for the point with a default captures this by reference, so it has to stay alive as
  // long as the table is used.
  const OdGePoint3d origin(0, 0, 0);
  // The shown text is a line break, the question in bold with its brackets escaped, and one blank.
  // "Count <1>:" becomes "Count &lt;1&gt;:" and gets no second mention of the 1, although the
  // default is also passed as a value.
  const Case cases[] = {
    { "point", "1,1\n", [](CFxUserIOImpl& io) { io.getPoint(OdString(u"Specify next point or [Undo/Close]:"), 0, nullptr, OdString(u"Undo Close")); },
      "\n<b>Specify next point or [Undo/Close]:</b> " },
    { "point with default", "\n", [&](CFxUserIOImpl& io) { io.getPoint(OdString(u"Base <0,0>:"), 0, &origin, OdString(u"Undo")); },
      "\n<b>Base &lt;0,0&gt;:</b> " },
    { "distance", "2\n", [](CFxUserIOImpl& io) { io.getDist(OdString(u"Specify radius or [Diameter]:"), 0, 0.0, OdString(u"Diameter")); },
      "\n<b>Specify radius or [Diameter]:</b> " },
    { "integer with default", "\n", [](CFxUserIOImpl& io) { io.getInt(OdString(u"Count <1>:"), 0, 1); },
      "\n<b>Count &lt;1&gt;:</b> " },
    { "keyword", "y\n", [](CFxUserIOImpl& io) { io.getKeyword(OdString(u"Replace it? [Yes/No] <No>:"), OdString(u"Yes No"), 1); },
      "\n<b>Replace it? [Yes/No] &lt;No&gt;:</b> " },
    { "string", "abc\n", [](CFxUserIOImpl& io) { io.getString(OdString(u"Name:"), 0, OdString(u"x"), OdString(u"Auto")); },
      "\n<b>Name:</b> " },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    Engine e;
    e.site.Type(QString::fromUtf8(c.answer));
    // The returned value is dropped, since only the display matters here. The answers are values,
    // accepted defaults or a choice in getKeyword, so none of these calls is meant to throw.
    c.ask(e.io);
    const QString output = e.site.TakeOutput();
    // Only the start is compared, because the echo of the answer may follow the question.
    EXPECT_TRUE(output.startsWith(QString::fromUtf8(c.shown))) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("Options:"))) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("Default:"))) << output.toStdString();
  }
  // A file prompt's suggested name is no part of its text: it shows as the default Enter takes.
  Engine e;
  e.site.Type(QStringLiteral("\n"));
  // The name a<b.dxf does not occur in "File name:", so the prompt adds a default block in front.
  // The returned path is the plain name, and only the displayed one is escaped.
  EXPECT_EQ(e.io.getFilePath(OdString(u"File name:"), 1, OdString(), OdString(u"dxf"), OdString(u"a<b.dxf")).qstr(),
            QStringLiteral("a<b.dxf"));
  const QString output = e.site.TakeOutput();
  EXPECT_TRUE(output.startsWith(QStringLiteral("\nDefault:"))) << output.toStdString();
  EXPECT_TRUE(output.contains(QStringLiteral("<b>a&lt;b.dxf</b>"))) << output.toStdString();
  EXPECT_TRUE(output.contains(QStringLiteral("<b>File name:</b> "))) << output.toStdString();
  // One that names it has no default block.
  e.site.Type(QStringLiteral("\n"));
  EXPECT_EQ(e.io.getFilePath(OdString(u"Template <t.dwt>:"), 0, OdString(), OdString(u"dwt"), OdString(u"t.dwt")).qstr(),
            QStringLiteral("t.dwt"));
  // The output was emptied when it was taken above, so the default block of the first file prompt
  // cannot be found here by mistake.
  EXPECT_FALSE(e.site.TakeOutput().contains(QStringLiteral("Default:")));
}

TEST(CFxUserIOValues, ListenersHearTheAcceptedAnswerOfEveryValuePrompt)
{
  // What the prompts tell their listeners (the document's input history is one): the accepted
  // answer, as a value of its kind, before the end; nothing for a keyword, an accepted empty
  // answer or a cancel.
  struct Heard : CFxInputContextReactor
  {
    // One list for both kinds of event, so comparing it also checks their order and that nothing
    // else was reported.
    QStringList events;
    void promptAnswer(PromptKind kind, const OdResBuf* answer) override
    {
      CFxString text;
      CFxUtils::ConvertToString(answer, text);
      // The type code of the buffer is recorded next to the text, so a right value sent as the
      // wrong type is noticed.
      events << QStringLiteral("answer %1 %2 %3").arg(kind).arg(answer->restype()).arg(text.toQString());
    }
    void endPrompt(PromptKind kind, int status) override { events << QStringLiteral("end %1 %2").arg(kind).arg(status); }
  };
  using Kind = CFxInputContextReactor;
  // This and the default below are captured by reference in the table's lambdas and must outlive
  // the loop that runs them.
  const OdGePoint3d origin(0, 0, 0);
  const double defaultReal = 7.0;
  struct Case { const char* answers; const char* keywords; std::function<int(CFxUserIOImpl&)> prompt; QStringList heard; };
  // Keywords and strings both arrive as 5005, reals and distances as 5001, integers as 5010,
  // points and corners as 5009, angles and orientations as 5004. The distance from 0,0 to 3,4 is
  // 5, and 180 degrees arrive in radians. A default taken by Enter is reported like a typed
  // answer, while a keyword at a point prompt gives only the end with -5005.
  const Case cases[] = {
    { "abc\n", "", [](CFxUserIOImpl& io) { QString s; return io.GetString(false, "S", QString(), s); },
      { QStringLiteral("answer %1 5005 abc").arg(Kind::kString), QStringLiteral("end %1 5100").arg(Kind::kString) } },
    { "\n", "", [](CFxUserIOImpl& io) { QString s; return io.GetString(false, "S", "dft", s); },
      { QStringLiteral("answer %1 5005 dft").arg(Kind::kString), QStringLiteral("end %1 5100").arg(Kind::kString) } },
    { "ci\n", "Line Circle", [](CFxUserIOImpl& io) { QString s; return io.GetKeyword("K", QString(), s); },
      { QStringLiteral("answer %1 5005 _Circle").arg(Kind::kKeyword), QStringLiteral("end %1 5100").arg(Kind::kKeyword) } },
    { "2.5\n", "", [](CFxUserIOImpl& io) { double v; return io.GetReal("R", nullptr, v); },
      { QStringLiteral("answer %1 5001 2.5").arg(Kind::kReal), QStringLiteral("end %1 5100").arg(Kind::kReal) } },
    { "\n", "", [&](CFxUserIOImpl& io) { double v; return io.GetReal("R", &defaultReal, v); },
      { QStringLiteral("answer %1 5001 7").arg(Kind::kReal), QStringLiteral("end %1 5100").arg(Kind::kReal) } },
    { "\n", "", [](CFxUserIOImpl& io) { double v; return io.GetReal("R", nullptr, v); },
      { QStringLiteral("end %1 -5005").arg(Kind::kReal) } },
    { "-4\n", "", [](CFxUserIOImpl& io) { int v; return io.GetInteger("I", nullptr, v); },
      { QStringLiteral("answer %1 5010 -4").arg(Kind::kInteger), QStringLiteral("end %1 5100").arg(Kind::kInteger) } },
    { "1,2\n", "", [](CFxUserIOImpl& io) { OdGePoint3d p; return io.GetPoint("P", nullptr, nullptr, p); },
      { QStringLiteral("answer %1 5009 1,2,0").arg(Kind::kPoint), QStringLiteral("end %1 5100").arg(Kind::kPoint) } },
    { "Line\n", "Line Circle", [](CFxUserIOImpl& io) { OdGePoint3d p; return io.GetPoint("P", nullptr, nullptr, p); },
      { QStringLiteral("end %1 -5005").arg(Kind::kPoint) } },
    { "", "", [](CFxUserIOImpl& io) { OdGePoint3d p; return io.GetPoint("P", nullptr, nullptr, p); },
      { QStringLiteral("end %1 -5002").arg(Kind::kPoint) } },
    { "@3,4\n", "", [&](CFxUserIOImpl& io) { OdGePoint3d p; return io.GetCorner("C", nullptr, origin, p); },
      { QStringLiteral("answer %1 5009 3,4,0").arg(Kind::kCorner), QStringLiteral("end %1 5100").arg(Kind::kCorner) } },
    { "0,0\n3,4\n", "", [](CFxUserIOImpl& io) { double d; return io.GetDistance("D", nullptr, nullptr, d); },
      { QStringLiteral("answer %1 5001 5").arg(Kind::kDistance), QStringLiteral("end %1 5100").arg(Kind::kDistance) } },
    { "180\n", "", [](CFxUserIOImpl& io) { double a; return io.GetAngle("A", nullptr, nullptr, a); },
      { QStringLiteral("answer %1 5004 3.141592653589793").arg(Kind::kAngle), QStringLiteral("end %1 5100").arg(Kind::kAngle) } },
    { "180\n", "", [](CFxUserIOImpl& io) { double a; return io.GetOrientation("O", nullptr, nullptr, a); },
      { QStringLiteral("answer %1 5004 3.141592653589793").arg(Kind::kOrientation),
        QStringLiteral("end %1 5100").arg(Kind::kOrientation) } },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    Engine e;
    Heard heard;
    // Added before the prompt runs, since the answer and the end are reported while it runs.
    e.io.AddInputContextReactor(&heard);
    e.Prepare(0, c.keywords);
    e.site.Type(QString::fromUtf8(c.answers));
    // The status is ignored here because the end event already carries it.
    c.prompt(e.io);
    EXPECT_EQ(heard.events, c.heard);
  }
}

TEST(CFxUserIOValues, ListenersHearEachPromptByItsKindWithItsValue)
{
  // Told by kind: the begin with the asking engine, the end with the status and the value (an
  // empty value unless the answer was accepted).
  struct Heard : CFxInputContextReactor
  {
    QStringList events;
    CFxUserIO* io = nullptr;
    // The begin overrides all come through here, so the asking engine is kept in one place and
    // compared once after the prompt.
    void Begin(const char* kind, CFxUserIO* from)
    {
      io = from;
      events << QStringLiteral("begin %1").arg(QLatin1String(kind));
    }
    void End(const char* kind, int status, const QString& value)
    {
      events << QStringLiteral("end %1 %2 %3").arg(QLatin1String(kind)).arg(status).arg(value);
    }
    // Writes x and y only, so the z of a reported point is not covered by these rows.
    static QString P(const OdGePoint3d& p) { return QStringLiteral("%1,%2").arg(p.x).arg(p.y); }
    void BeginGetPoint(CFxUserIO* f) override { Begin("point", f); }
    void EndGetPoint(int s, CFxUserIO*, const OdGePoint3d& p) override { End("point", s, P(p)); }
    void BeginGetCorner(CFxUserIO* f) override { Begin("corner", f); }
    void EndGetCorner(int s, CFxUserIO*, const OdGePoint3d& p) override { End("corner", s, P(p)); }
    void BeginGetDistance(CFxUserIO* f) override { Begin("distance", f); }
    void EndGetDistance(int s, CFxUserIO*, double v) override { End("distance", s, QString::number(v)); }
    void BeginGetAngle(CFxUserIO* f) override { Begin("angle", f); }
    // Rounded to four decimals, so that 90 degrees can be compared as the text 1.5708.
    void EndGetAngle(int s, CFxUserIO*, double v) override { End("angle", s, QString::number(v, 'f', 4)); }
    void BeginGetOrientation(CFxUserIO* f) override { Begin("orientation", f); }
    void EndGetOrientation(int s, CFxUserIO*, double v) override { End("orientation", s, QString::number(v, 'f', 4)); }
    void BeginGetString(CFxUserIO* f) override { Begin("string", f); }
    void EndGetString(int s, CFxUserIO*, const CFxString& v) override { End("string", s, v.toQString()); }
    void BeginGetKeyword(CFxUserIO* f) override { Begin("keyword", f); }
    void EndGetKeyword(int s, CFxUserIO*, const CFxString& v) override { End("keyword", s, v.toQString()); }
    void BeginGetInteger(CFxUserIO* f) override { Begin("integer", f); }
    void EndGetInteger(int s, CFxUserIO*, int v) override { End("integer", s, QString::number(v)); }
    void BeginGetReal(CFxUserIO* f) override { Begin("real", f); }
    void EndGetReal(int s, CFxUserIO*, double v) override { End("real", s, QString::number(v)); }
  };
  const OdGePoint3d origin(0, 0, 0);
  struct Case { const char* answers; const char* keywords; std::function<int(CFxUserIOImpl&)> prompt; QStringList heard; };
  // The end comes also when no value was accepted, and then carries an empty one: the point rows
  // that end with a keyword or without an answer both report 0,0. A listener must therefore look
  // at the status before it uses the value.
  const Case cases[] = {
    { "abc\n", "", [](CFxUserIOImpl& io) { QString s; return io.GetString(false, "S", QString(), s); },
      { "begin string", "end string 5100 abc" } },
    { "ci\n", "Line Circle", [](CFxUserIOImpl& io) { QString s; return io.GetKeyword("K", QString(), s); },
      { "begin keyword", "end keyword 5100 _Circle" } },
    { "2.5\n", "", [](CFxUserIOImpl& io) { double v; return io.GetReal("R", nullptr, v); },
      { "begin real", "end real 5100 2.5" } },
    { "-4\n", "", [](CFxUserIOImpl& io) { int v; return io.GetInteger("I", nullptr, v); },
      { "begin integer", "end integer 5100 -4" } },
    { "1,2\n", "", [](CFxUserIOImpl& io) { OdGePoint3d p; return io.GetPoint("P", nullptr, nullptr, p); },
      { "begin point", "end point 5100 1,2" } },
    { "Line\n", "Line Circle", [](CFxUserIOImpl& io) { OdGePoint3d p; return io.GetPoint("P", nullptr, nullptr, p); },
      { "begin point", "end point -5005 0,0" } },
    { "", "", [](CFxUserIOImpl& io) { OdGePoint3d p; return io.GetPoint("P", nullptr, nullptr, p); },
      { "begin point", "end point -5002 0,0" } },
    { "@3,4\n", "", [&](CFxUserIOImpl& io) { OdGePoint3d p; return io.GetCorner("C", nullptr, origin, p); },
      { "begin corner", "end corner 5100 3,4" } },
    { "0,0\n3,4\n", "", [](CFxUserIOImpl& io) { double d; return io.GetDistance("D", nullptr, nullptr, d); },
      { "begin distance", "end distance 5100 5" } },
    { "90\n", "", [](CFxUserIOImpl& io) { double a; return io.GetAngle("A", nullptr, nullptr, a); },
      { "begin angle", "end angle 5100 1.5708" } },
    { "90\n", "", [](CFxUserIOImpl& io) { double a; return io.GetOrientation("O", nullptr, nullptr, a); },
      { "begin orientation", "end orientation 5100 1.5708" } },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    Engine e;
    Heard heard;
    e.io.AddInputContextReactor(&heard);
    e.Prepare(0, c.keywords);
    e.site.Type(QString::fromUtf8(c.answers));
    c.prompt(e.io);
    EXPECT_EQ(heard.events, c.heard);
    // The listener receives the engine as its CFxUserIO base, so the comparison is made on a
    // pointer to that base.
    EXPECT_EQ(heard.io, static_cast<CFxUserIO*>(&e.io));
  }
}

TEST(CFxUserIOValues, TheIdleStateBeginsAnewWithoutAPendingUserBreak)
{
  struct BreakServices : CFxSystemServicesFake
  {
    bool UserBreak() override { return broken; }
    void SetUserBreak(bool set) override { broken = set; }
    // Starts as set, so the test begins with a break already pending and needs no key press to
    // make one.
    bool broken = true;
  } services;
  // Kept so that whatever was installed before the test is put back at the end.
  CFxSystemServices* previous = GetFxSystemServices();
  SetFxSystemServices(&services);
  Engine e;
  // Leaving the idle state must keep the break, since it may be meant for the command that is
  // starting; only the return to idle forgets it.
  e.io.FireEndQuiescentState();
  EXPECT_TRUE(services.broken);
  e.io.FireBeginQuiescentState();   // nobody listens: the break is still forgotten
  EXPECT_FALSE(services.broken);
  SetFxSystemServices(previous);
}

// Commands build their questions through the engine's interface, with the question's keywords
// in the options line: a 2D point's default, and the notes of string and integer prompts,
// which are shown only beside a default.
TEST(CFxUserIOValues, CommandsBuildThePointAndNotePromptsThroughTheEngine)
{
  Engine e;
  // The formatting calls below are given no keywords. They take them from the frame prepared here,
  // which is why the options line appears in each result.
  e.Prepare(0, "Undo Close");
  // Bound as const to show that building a question text does not need to change the engine.
  const CFxUserIO& io = e.io;
  const OdGePoint2d corner(1.5, -2.0);
  // The empty text is passed by a valid pointer, unlike the null used for points and integers, and
  // still has to count as no default.
  const QString name = QStringLiteral("a<b"), empty;
  const int count = 3;
  const QString options = QStringLiteral("Options: [Undo/Close] or<br>");
  // Builds the default block with the colour asked from CFxUtils, so the comparison does not fix a
  // colour of its own. The value is inserted as given, so callers pass it already escaped.
  const auto block = [](const char* value) {
    return QStringLiteral("Default: <font color=\"%1\"><b>%2</b></font><br> ")
        .arg(CFxUtils::getKwdDefaultColor(), QString::fromUtf8(value));
  };
  // The order is fixed: line break, default block, options, then the question in bold. The
  // coordinates have four decimals, so 1.5 and -2 appear as 1.5000,-2.0000.
  EXPECT_EQ(io.FormatPoint2dPrompt(QStringLiteral("Corner"), &corner),
            QStringLiteral("\n") + block("1.5000,-2.0000") + options + QStringLiteral("<b>Corner&raquo;</b> "));
  EXPECT_EQ(io.FormatPoint2dPrompt(QStringLiteral("Corner"), nullptr),
            QStringLiteral("\n") + options + QStringLiteral("<b>Corner&raquo;</b> "));
  EXPECT_EQ(io.FormatStringPromptWithNote(QStringLiteral("Name"), &name, QStringLiteral("new")),
            QStringLiteral("\n") + block("a&lt;b") + options + QStringLiteral("<b>Name (new)&raquo;</b> "));
  // Without a default the note goes too: the question is "Name" and not "Name (new)".
  EXPECT_EQ(io.FormatStringPromptWithNote(QStringLiteral("Name"), &empty, QStringLiteral("new")),
            QStringLiteral("\n") + options + QStringLiteral("<b>Name&raquo;</b> "));
  // The note stands in brackets behind the question, giving "N (1-9)", and like the string prompt
  // it needs the default 3 to appear at all.
  EXPECT_EQ(io.FormatIntegerPromptWithNote(QStringLiteral("N"), &count, QStringLiteral("1-9")),
            QStringLiteral("\n") + block("3") + options + QStringLiteral("<b>N (1-9)&raquo;</b> "));
  EXPECT_EQ(io.FormatIntegerPromptWithNote(QStringLiteral("N"), nullptr, QStringLiteral("1-9")),
            QStringLiteral("\n") + options + QStringLiteral("<b>N&raquo;</b> "));
}

#include "CommandRecordDouble.h"

// Every answer a prompt gathers joins the program's open command record, as it was given (a
// typed point as its text, a cancel as a cancel); a password never does.
TEST(CFxUserIOValues, AnswersJoinTheProgramsOpenCommandRecord)
{
  CommandRecordDouble records("LINE");
  // The provider is global, so the earlier one is kept here and restored before the results are
  // compared.
  CFxCommandHistoryProvider* before = GetFxCommandHistoryProvider();
  SetFxCommandHistoryProvider(&records);
  Engine e;
  // Two answers for two different prompts: each prompt takes one line and leaves the rest in the
  // queue for the next.
  e.site.Type(QStringLiteral("1,2\n2.5\n"));
  OdGePoint3d p;
  EXPECT_EQ(e.io.GetPoint("Point", nullptr, nullptr, p), 5100);
  double real = 0;
  EXPECT_EQ(e.io.GetReal("Number", nullptr, real), 5100);
  e.site.Type(QStringLiteral("s3cret\n"));
  QString text;
  // The call itself is an ordinary string prompt, and only the wording of its question marks it as
  // a password. The caller still receives the text; it is the record that leaves it out.
  EXPECT_EQ(e.io.GetString(false, "Enter the Password", QString(), text), 5100);
  EXPECT_EQ(e.io.GetPoint("Point", nullptr, nullptr, p), -5002);   // nothing left: cancelled
  SetFxCommandHistoryProvider(before);
  // Four prompts leave three entries. The point and the number are both recorded as text with type
  // 5005, so 2.5 appears as it was typed and not as a real.
  EXPECT_EQ(records.Texts(true), QStringList({ "5005 1,2", "5005 2.5", "-5002 *Cancel*" }));
}

// A program's world point (a grip's, given with full precision) is echoed as the drawing's units
// write a point: LUNITS and LUPREC, in the user's coordinate system.
TEST(CFxUserIOValues, AProgramsWorldPointIsEchoedInTheDrawingsUnits)
{
  struct Case { int lunits, luprec; OdGePoint3d origin; const char* shown; };
  // All rows use the same point and change only the display. With the origin moved to 10,2 the
  // echo becomes -27.16,200.11, because -17.1635 less 10 and 202.1106 less 2 are rounded to two
  // decimals.
  const Case cases[] = {
    { 2, 4, { 0, 0, 0 }, "-17.1635,202.1106,0.0000" },
    { 2, 1, { 0, 0, 0 }, "-17.2,202.1,0.0" },
    { 2, 2, { 10, 2, 0 }, "-27.16,200.11,0.00" },
  };
  for (const Case& c : cases) {
    Engine e;
    e.site.units.lunits = c.lunits;
    e.site.units.luprec = c.luprec;
    e.site.units.ucsOrigin = c.origin;
    // Marks the queued answer as coming from a program and not from the keyboard, which is the
    // case this test is about.
    e.site.queue.SetUserInput(false);
    // The marker in front makes the coordinates world ones. They are not shifted by the user's
    // origin when read, which the third row would show.
    e.site.Type(QString(CFxUserCoordinates::kWorldPointMarker) + "-17.163461538461576,202.11057692307696,0\n");
    OdGePoint3d p;
    ASSERT_EQ(e.io.GetPoint(QStringLiteral("Specify stretch point:"), nullptr, nullptr, p), 5100);
    // The point keeps the full precision and its world position; rounding and the user's
    // coordinate system affect only the echo.
    EXPECT_NEAR(p.x, -17.163461538461576, 1e-12);
    const QString out = e.site.TakeOutput();
    EXPECT_TRUE(out.contains(QString::fromLatin1(c.shown))) << out.toStdString();
    // These digits occur only in the unrounded x, so finding them would mean that the raw answer
    // was shown as well.
    EXPECT_FALSE(out.contains("538461")) << out.toStdString();
  }
}
