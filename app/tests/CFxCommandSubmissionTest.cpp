// Command submission: parser kind, document and options record of each way in, the chains
// built from (type code, value) pairs, and posting through the queue.
#include "PostedCommandReceiver.h"
#include "CFxCommandSubmission.h"
#include "CommandContextDocument.h"
#include "CFxCustomEventType.h"
#include "CFxPostedCommandQueue.h"
#include "OdError.h"
#include "OdGePoint2d.h"
#include "ServicesTestDoubles.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// Input reaches the parser through a recording callback, so each test sends something and then
// reads back which parser kind, document, options and chain arrived. The fixture appends one of
// these records per parser call, in call order, and the tests assert the count before indexing.
// Options are held by value and the chain by smart pointer, so both can be compared after the
// sending call has returned; the document pointer is borrowed. The chain tests bypass the fixture
// and hand a variadic argument list to BuildChain, while the posting test watches a queue and an
// event receiver and involves no parser.
struct Call
{
  int kind;
  CFxDocument* document;
  CFxSystemServices::CFxExpressionParserData options;
  OdResBufPtr chain;
};

// A test starts with doc as the active document and changes services afterwards when it needs
// another situation, so those changes must be seen at the time of sending.
class Submission : public ::testing::Test
{
protected:
  void SetUp() override
  {
    services.documents.active = &doc;
    submission.SetParser([this](int kind, CFxDocument* d, const CFxCommandSubmission::Options& o,
                                const OdResBufPtr& c) {
      calls.push_back({kind, d, o, c});
      // The reply is a lone end buffer rather than null, as the first test checks that what Send
      // returns is not null.
      return OdResBuf::newRb(OdResBuf::kRtNone);
    });
  }

  TestServices services;
  TestDocument doc;
  std::vector<Call> calls;
  // Built from services, so it must stay declared after it. Being last, it is also destroyed
  // first, before the calls vector that its parser callback writes to through this.
  CFxCommandSubmission submission{services};
};

// Turns a C-style argument list into a chain. The first type code is a named parameter because
// va_start needs one to start from; the rest alternate as the codes require. Nothing passes the
// number of arguments, so each call must finish with kRtNone.
OdResBufPtr build(int first, ...)
{
  va_list args;
  va_start(args, first);
  OdResBufPtr chain;
  try {
    chain = CFxCommandSubmission::BuildChain(first, args);
  } catch (...) {
    // va_end has to run in the function that called va_start, also when BuildChain throws.
    // Rethrowing keeps the original OdError for the tests that expect it.
    va_end(args);
    throw;
  }
  va_end(args);
  return chain;
}

TEST_F(Submission, SendRunsTypedInputInTheActiveDocument)
{
  const OdResBufPtr chain = build(OdResBuf::kRtString, u"LINE", OdResBuf::kRtNone);
  EXPECT_FALSE(submission.Send(nullptr, chain).isNull());
  CFxSystemServices::CFxExpressionParserData options;
  options.m_bSuppressCommandOutput = true;
  submission.Send(&options, chain);

  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].kind, CFxCommandSubmission::kTypedInput);
  EXPECT_EQ(calls[0].document, &doc);
  // Compares addresses, not contents: the parser gets the very chain that was sent, not a copy.
  EXPECT_EQ(calls[0].chain.get(), chain.get());
  // Without a record: the default one with its fifth flag set.
  EXPECT_TRUE(calls[0].options.m_bReserved);
  EXPECT_FALSE(calls[0].options.m_bSuppressCommandOutput);
  // A given record is passed unchanged.
  EXPECT_EQ(calls[1].kind, CFxCommandSubmission::kTypedInput);
  EXPECT_FALSE(calls[1].options.m_bReserved);
  EXPECT_TRUE(calls[1].options.m_bSuppressCommandOutput);
}

TEST_F(Submission, WithoutAnActiveDocumentTypedInputAnswersTheDocumentBeingMade)
{
  // OPEN with no drawing open: the new document asks for the file name before it is active;
  // the typed name must reach its question, not run as a command of no document.
  services.documents.active = nullptr;
  // The idle document is listed first and has no command running, so reaching the second one shows
  // that the choice depends on the pending command and not on list position.
  CommandContextDocument idle, asking;
  asking.PushCommand(CFxCommandToken(CFxString(QStringLiteral("_.DOCINIT"))));
  services.documents.listed = {&idle, &asking};
  const OdResBufPtr chain = build(OdResBuf::kRtString, u"plan.dxf", OdResBuf::kRtNone);
  submission.Send(nullptr, chain);
  submission.SendString(CFxString(QStringLiteral("plan.dxf")), nullptr);
  // Once nothing asks, input goes to no document (the commands that need none).
  asking.PopCommand();
  // Both documents are still listed here, but neither has a command left, which gives the null
  // document of calls[2].
  submission.Send(nullptr, chain);
  // An active document always takes the input.
  asking.PushCommand(CFxCommandToken(CFxString(QStringLiteral("_.DOCINIT"))));
  // The asking document has its command again, yet doc wins although it is not even in the list.
  services.documents.active = &doc;
  submission.Send(nullptr, chain);

  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].document, &asking);
  EXPECT_EQ(calls[1].document, &asking);
  EXPECT_EQ(calls[2].document, nullptr);
  EXPECT_EQ(calls[3].document, &doc);
}

TEST_F(Submission, StringRunsAsMenuMacroWithoutOptionsAndAsTypedInputWithThem)
{
  // Whether an options pointer is given decides the kind: null makes this a menu macro, while the
  // record passed with the second string makes that one typed input.
  submission.SendString(CFxString("_ZOOM E"), nullptr);
  CFxSystemServices::CFxExpressionParserData options;
  options.m_bReserved = true;
  options.m_bIgnoreLISP = true;
  submission.SendString(CFxString("^C"), &options);

  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].kind, CFxCommandSubmission::kMenuMacro);
  EXPECT_FALSE(calls[0].options.m_bReserved);
  ASSERT_FALSE(calls[0].chain.isNull());
  // The string buffer made here has code 1000, unlike the 5005 of the chains built from kRtString
  // pairs.
  EXPECT_EQ(calls[0].chain->restype(), 1000);
  EXPECT_EQ(calls[0].chain->getString().qstr(), QStringLiteral("_ZOOM E"));
  ASSERT_NE(calls[0].chain->next(), nullptr);
  EXPECT_EQ(calls[0].chain->next()->restype(), OdResBuf::kRtNone);
  EXPECT_EQ(calls[0].chain->next()->next(), nullptr);

  EXPECT_EQ(calls[1].kind, CFxCommandSubmission::kTypedInput);
  EXPECT_TRUE(calls[1].options.m_bReserved);
  EXPECT_TRUE(calls[1].options.m_bIgnoreLISP);
  EXPECT_EQ(calls[1].document, &doc);
}

TEST_F(Submission, StringWithTheKindGivenCarriesItsOptionsEitherWay)
{
  CFxSystemServices::CFxExpressionParserData quiet;
  quiet.m_bSuppressSystemOutput = true;
  quiet.m_bSuppressCommandOutput = true;
  // In this overload the leading bool picks the kind, false for a macro and true for typed input,
  // so a macro can carry options too.
  submission.SendString(false, CFxString("^C^C_LINE"), &quiet);
  submission.SendString(true, CFxString("LINE"), &quiet);
  submission.SendString(true, CFxString("LINE"), nullptr);

  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].kind, CFxCommandSubmission::kMenuMacro);
  EXPECT_TRUE(calls[0].options.m_bSuppressSystemOutput);
  EXPECT_TRUE(calls[0].options.m_bSuppressCommandOutput);
  EXPECT_EQ(calls[0].chain->getString().qstr(), QStringLiteral("^C^C_LINE"));
  EXPECT_EQ(calls[0].document, &doc);
  EXPECT_EQ(calls[1].kind, CFxCommandSubmission::kTypedInput);
  EXPECT_TRUE(calls[1].options.m_bSuppressCommandOutput);
  // Typed input without a record: the default one, nothing suppressed.
  EXPECT_EQ(calls[2].kind, CFxCommandSubmission::kTypedInput);
  EXPECT_FALSE(calls[2].options.m_bSuppressCommandOutput);
  // Differs from Send without a record, where this flag arrives set.
  EXPECT_FALSE(calls[2].options.m_bReserved);
}

TEST_F(Submission, WithoutActiveDocumentTheParserGetsNone)
{
  // The fixture's active document is still assigned, so this also shows that a missing manager
  // takes precedence over it.
  services.hasDocumentManager = false;
  submission.SendString(CFxString("REDRAW"), nullptr);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].document, nullptr);
}

TEST(CommandChain, PairsBecomeBuffersOfTheirKindsClosedBy5000)
{
  const double point[3] = {1.5, -2.0, 3.0};
  const double flat[2] = {4.0, 5.0};
  // Each code fixes the type read next from the argument list, so every value must have exactly
  // that type after promotion: 7 travels as an int, 2.5 as a double, the arrays as pointers. The
  // cast before the shift keeps 2 to the power 40 in 64 bits. The list markers take no value, so
  // another code follows them directly.
  const OdResBufPtr chain = build(OdResBuf::kRtString, u"CIRCLE", OdResBuf::kRtPoint3d, point,
                                  OdResBuf::kRtPoint2d, flat, OdResBuf::kRtDouble, 2.5,
                                  OdResBuf::kRtInt16, 7, OdResBuf::kDxfInt64, OdInt64(1) << 40,
                                  OdResBuf::kRtListBeg, OdResBuf::kRtListEnd, OdResBuf::kRtNone);
  std::vector<int> types;
  for (OdResBuf* rb = chain.get(); rb; rb = rb->next())
    types.push_back(rb->restype());
  // Six codes with a value, two list markers and the end give nine buffers.
  EXPECT_EQ(types, (std::vector<int>{5005, 5009, 5002, 5001, 5003, 160, 5016, 5017, 5000}));

  OdResBuf* rb = chain.get();
  EXPECT_EQ(rb->getString().qstr(), QStringLiteral("CIRCLE"));
  rb = rb->next();
  EXPECT_EQ(rb->getPoint3d(), OdGePoint3d(1.5, -2.0, 3.0));
  rb = rb->next();
  EXPECT_EQ(rb->getPoint2d(), OdGePoint2d(4.0, 5.0));
  rb = rb->next();
  EXPECT_DOUBLE_EQ(rb->getDouble(), 2.5);
  rb = rb->next();
  EXPECT_EQ(rb->getInt16(), 7);
  rb = rb->next();
  EXPECT_EQ(rb->getInt64(), OdInt64(1) << 40);

  // Nothing but the end.
  const OdResBufPtr empty = build(OdResBuf::kRtNone);
  // An end code in first place still gives a chain of one buffer, not a null pointer.
  ASSERT_FALSE(empty.isNull());
  EXPECT_EQ(empty->restype(), 5000);
  EXPECT_EQ(empty->next(), nullptr);
}

TEST(CommandChain, ValueKindItCannotCarryIsRefused)
{
  // Entity names are a kind the builder does not take, whatever the value.
  EXPECT_THROW(build(OdResBuf::kRtEntName, static_cast<void*>(nullptr), OdResBuf::kRtNone), OdError);
  // Points are a supported kind, but a null pointer has no coordinates to read, so it is refused
  // with the same error.
  EXPECT_THROW(build(OdResBuf::kRtPoint3d, static_cast<const double*>(nullptr), OdResBuf::kRtNone), OdError);
}


TEST(CommandPosting, TwoPostsBeforeTheLoopTurnsPostOneEventAndKeepTheirOrder)
{
  CFxPostedCommandQueue queue;
  PostedCommandReceiver mainWindow;
  // Both posts happen before events are processed. One event then stands for two chains, so
  // whoever handles it must empty the queue instead of taking one chain per event.
  CFxCommandSubmission::Post(build(OdResBuf::kRtString, u"LINE", OdResBuf::kRtNone), &queue, &mainWindow);
  CFxCommandSubmission::Post(build(OdResBuf::kRtString, u"ARC", OdResBuf::kRtNone), &queue, &mainWindow);
  QCoreApplication::processEvents();
  EXPECT_EQ(mainWindow.events, 1);
  // The receiver only counted the event, so both chains are still queued and come out oldest
  // first.
  EXPECT_EQ(queue.Take()->getString().qstr(), QStringLiteral("LINE"));
  EXPECT_EQ(queue.Take()->getString().qstr(), QStringLiteral("ARC"));
  // No application (no queue): nothing happens.
  CFxCommandSubmission::Post(build(OdResBuf::kRtNone), nullptr, &mainWindow);
  QCoreApplication::processEvents();
  EXPECT_EQ(mainWindow.events, 1);
}

} // namespace
