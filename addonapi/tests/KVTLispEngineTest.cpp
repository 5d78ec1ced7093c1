// The interface's operations that go to the document's LISP engine: each reaches the engine's
// numbered operation with the arguments it was given and answers the engine's status; the
// program's engine reads and sets variables, calls functions and loads files for an add-on,
// refusing names and chains it cannot use; an evaluation runs in the document the interface
// object is bound to, whichever document is active.
#include "AddOnInterfaceFixture.h"
#include "CFxCommandFiber.h"
#include "CFxDocumentManager.h"
#include "CFxLISPEngineImpl.h"
#include "KVTText.h"
#include "RecordingLispKernel.h"

#include <QFile>
#include <QTemporaryDir>

#include <optional>

namespace {

// An engine that keeps what its numbered operations were given and answers as told; an
// operation with an output hands out one node (a 16-bit 7).
class ArgumentsEngine : public CFxLISPEngine
{
public:
  // One forwarded call. The -1 is a number no row of the tests expects, so an unfilled record
  // cannot pass for operation 0.
  struct Call
  {
    int number = -1;
    QString text;
    int value = 0;
    // Kept as the pointer itself, not a copy, so a test can check that the caller's very chain
    // arrives; usable only while the caller's chain lives.
    const kvt_resbufW* input = nullptr;
    bool output = false;
  };
  // Empty until an operation arrives, so it also shows that nothing was forwarded.
  std::optional<Call> last;
  int status = KVT_RESULT_OK;

  void SetKernel(CFxLISPKernel*) override {}
  void Evaluate(const CFxString&, OdResBufPtr&, bool) override {}
  void OnStartupFilesLoading() override {}
  void OnDocumentDestroyed() override {}
  bool LoadFile(const CFxString&) override { return false; }
  int Operation(int number, const OperationArguments& arguments) override
  {
    last = Call{number, KVTText::FromW(arguments.text), arguments.value, arguments.input, arguments.output != nullptr};
    // The node is made whatever the status says, so a chain can come with a failing status. It is
    // new on each call and the receiver has to free it.
    if (arguments.output) {
      *arguments.output = KVTChain::NewW(KVT_RT_SHORT);
      (*arguments.output)->value.int16 = 7;
    }
    return status;
  }
};

class LispForwardingTest : public ::testing::Test, protected AddOnDrawingOf<LispDocument>
{
protected:
  // Links the path a call takes: the bound document leads to the kernel, the kernel to the engine.
  // Cutting it at document.kernel leaves the engine in place but out of reach.
  LispForwardingTest()
  {
    kernel.engine = &engine;
    document.kernel = &kernel;
  }
  ArgumentsEngine engine;
  RecordingKernel kernel;
};

} // namespace

TEST_F(LispForwardingTest, EachOperationReachesItsNumberWithItsArguments)
{
  // The closing 0 ends the variable argument list; the chain holds two nodes, the string "f" and
  // the short 1.
  Chain input(kvt_BuildList(KVT_RT_STRING, u"f", KVT_RT_SHORT, 1, 0));
  // Shared by the rows that take an output: their lambdas capture it by reference, so it must
  // outlive the table.
  kvt_resbufW* out = nullptr;
  // Each row pairs a call with what the engine must have recorded. An argument the entry does not
  // take is expected as empty text, 0, null or false, so "gone" for 13 must arrive with the value
  // 0.
  const struct
  {
    const char* what;
    std::function<int()> call;
    int number;
    QString text;
    int value;
    const kvt_resbufW* input;
    bool output;
  } cases[] = {
    {"14", [] { return kvt_LispEngineOperation14W(u"name", 42); }, 14, "name", 42, nullptr, false},
    {"14, 8-bit", [] { return kvt_LispEngineOperation14A("name", -3); }, 14, "name", -3, nullptr, false},
    {"13", [] { return kvt_LispEngineOperation13W(u"gone"); }, 13, "gone", 0, nullptr, false},
    {"6", [] { return kvt_LispEngineOperation6W(u"six"); }, 6, "six", 0, nullptr, false},
    {"7", [] { return kvt_LispEngineOperation7A("seven"); }, 7, "seven", 0, nullptr, false},
    {"5", [] { return kvt_LispEngineOperation5W(u"file.lsp"); }, 5, "file.lsp", 0, nullptr, false},
    {"4", [&] { return kvt_LispEngineOperation4W(input.get(), &out); }, 4, "", 0, input.get(), true},
    {"3", [&] { return kvt_LispEngineOperation3W(u"var", &out); }, 3, "var", 0, nullptr, true},
    {"10", [&] { return kvt_LispEngineOperation10W(u"var", input.get()); }, 10, "var", 0, input.get(), false},
    {"0", [] { return kvt_LispEngineOperation0IfDrawing(5); }, 0, "", 5, nullptr, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this a row that never reached the engine would be checked against the record of the
    // row before.
    engine.last.reset();
    engine.status = -5002;
    // The engine's status comes back as it is.
    EXPECT_EQ(c.call(), -5002);
    // Has to stop the test on failure, because the lines below read through the optional.
    ASSERT_TRUE(engine.last.has_value());
    EXPECT_EQ(engine.last->number, c.number);
    EXPECT_EQ(engine.last->text, c.text);
    EXPECT_EQ(engine.last->value, c.value);
    EXPECT_EQ(engine.last->input, c.input);
    EXPECT_EQ(engine.last->output, c.output);
    // The status is still -5002 here, so this also shows that an output is handed over together
    // with a status other than success.
    if (c.output) {
      ASSERT_NE(out, nullptr);
      EXPECT_EQ(out->value.int16, 7);
    }
    KVTChain::Free(out);
    // Keeps the freed node from being seen as the next row's output or freed a second time.
    out = nullptr;
  }
  // The chain of operation 9 reaches the caller, also in the 8-bit form.
  engine.status = KVT_RESULT_OK;
  // Operation 9 returns its chain directly instead of a status. The loop left -5002 in the engine,
  // so the status is set back before the call.
  Chain names(kvt_LispEngineOperation9W());
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(engine.last->number, 9);
  // The 8-bit form has its own node type and so its own owner; the number 7 must survive the
  // change of form.
  ChainA narrow(kvt_LispEngineOperation9A());
  ASSERT_NE(narrow, nullptr);
  EXPECT_EQ(narrow->value.int16, 7);
}

TEST_F(LispForwardingTest, WithoutAnEngineNothingIsForwardedAndNothingHandedOut)
{
  document.kernel = nullptr;
  // The address of the fixture only serves as a value that is not null and is never read through;
  // it proves that the entry itself clears the output.
  kvt_resbufW* out = reinterpret_cast<kvt_resbufW*>(this); // set to null first
  EXPECT_EQ(kvt_LispEngineOperation3W(u"var", &out), KVT_RESULT_ERROR);
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(kvt_LispEngineOperation14W(u"var", 1), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_LispEngineOperation9W(), nullptr);
  EXPECT_FALSE(engine.last.has_value());
}

// --- The program's engine ----------------------------------------------------------------------

namespace {

// Runs the same entries against the real engine. The links go both ways: the document finds the
// engine through the kernel, and the engine is given the kernel to work with.
class LispEngineOperationsTest : public ::testing::Test, protected AddOnDrawingOf<LispDocument>
{
protected:
  LispEngineOperationsTest()
  {
    kernel.document = &document;
    kernel.engine = &lisp;
    document.kernel = &kernel;
    lisp.SetKernel(&kernel);
  }
  // The types of a chain.
  static std::vector<int> Types(const kvt_resbufW* chain)
  {
    std::vector<int> types;
    // A null chain gives an empty vector, which the failing calls rely on. The chain must end in
    // null, so a looping one may not be passed here.
    for (; chain; chain = chain->next)
      types.push_back(chain->restype);
    return types;
  }
  RecordingKernel kernel;
  // Declared after the kernel, so it is destroyed first, while the kernel it points to still
  // exists.
  CFxLISPEngineImpl lisp;
};

// Asks the interpreter directly, without the C entries, so a value set through an entry is
// confirmed by a second route. Strings keep their quotes in the result, as in ("a" 2.5).
QString Shown(CFxLISPEngineImpl& lisp, const char* expression)
{
  return lisp.Interpreter().Print(lisp.Interpreter().EvaluateText(QString::fromUtf8(expression)), true);
}

} // namespace

TEST_F(LispEngineOperationsTest, VariablesAreSetAndReadBack)
{
  EXPECT_EQ(kvt_LispEngineOperation14W(u"count", 42), KVT_RESULT_OK);
  EXPECT_EQ(Shown(lisp, "count"), "42");
  // Four nodes make one value: the begin and end marks enclose two elements, and the variable
  // receives the list ("a" 2.5).
  Chain list(kvt_BuildList(KVT_RT_LIST_BEGIN, KVT_RT_STRING, u"a", KVT_RT_REAL, 2.5, KVT_RT_LIST_END, 0));
  EXPECT_EQ(kvt_LispEngineOperation10W(u"pair", list.get()), KVT_RESULT_OK);
  EXPECT_EQ(Shown(lisp, "pair"), "(\"a\" 2.5)");

  kvt_resbufW* out = nullptr;
  // The variable was set as "pair": case does not matter in a name, and neither do the blanks
  // around " count " below.
  ASSERT_EQ(kvt_LispEngineOperation3W(u"PAIR", &out), KVT_RESULT_OK);
  // Takes over the chain at once, so that out can be used again for the next read without losing
  // it.
  Chain pair(out);
  EXPECT_EQ(Types(pair.get()), (std::vector<int>{KVT_RT_LIST_BEGIN, KVT_RT_STRING, KVT_RT_REAL, KVT_RT_LIST_END}));
  ASSERT_EQ(kvt_LispEngineOperation3W(u" count ", &out), KVT_RESULT_OK);
  Chain count(out);
  // A whole number set through operation 14 comes back as a 32-bit long, not as a short.
  EXPECT_EQ(Types(count.get()), std::vector<int>{KVT_RT_LONG});
  EXPECT_EQ(count->value.int32, 42);
  // A variable never set is nil: the empty list.
  ASSERT_EQ(kvt_LispEngineOperation3W(u"never-set", &out), KVT_RESULT_OK);
  Chain nil(out);
  EXPECT_EQ(Types(nil.get()), std::vector<int>{5019});
  // A null chain sets nil; whether a variable holds a value.
  EXPECT_EQ(kvt_LispEngineOperation7W(u"count"), KVT_RESULT_OK);
  EXPECT_EQ(kvt_LispEngineOperation10W(u"count", nullptr), KVT_RESULT_OK);
  // Setting nil succeeded, yet the variable now counts as holding no value.
  EXPECT_EQ(kvt_LispEngineOperation7W(u"count"), KVT_RESULT_ERROR);
}

TEST_F(LispEngineOperationsTest, NamesAndChainsThatAreRefused)
{
  // Two nodes that point at each other. They live on the stack, so no owning Chain may hold them.
  kvt_resbufW loop[2] = {};
  loop[0].restype = KVT_RT_SHORT;
  loop[0].next = &loop[1];
  loop[1].restype = KVT_RT_SHORT;
  loop[1].next = &loop[0];
  // Null, empty, blank, a list, a number, two words, a string and a quoted symbol: none is a
  // single symbol once the outer blanks are gone.
  const char16_t* names[] = {nullptr, u"", u"  ", u"(a)", u"12", u"a b", u"\"text\"", u"'quoted"};
  for (const char16_t* name : names) {
    SCOPED_TRACE(name ? KVTText::FromW(name).toStdString() : std::string("null"));
    // Set anew for each name, so every refusal must clear the output itself.
    kvt_resbufW* out = reinterpret_cast<kvt_resbufW*>(this);
    EXPECT_EQ(kvt_LispEngineOperation3W(name, &out), KVT_RESULT_ERROR);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(kvt_LispEngineOperation14W(name, 1), KVT_RESULT_ERROR);
    EXPECT_EQ(kvt_LispEngineOperation6W(name), KVT_RESULT_ERROR);
    EXPECT_EQ(kvt_LispEngineOperation13W(name), KVT_RESULT_ERROR);
  }
  // T stays true; a chain that loops sets nothing and calls nothing.
  EXPECT_EQ(kvt_LispEngineOperation14W(u"T", 0), KVT_RESULT_ERROR);
  EXPECT_EQ(Shown(lisp, "t"), "T");
  EXPECT_EQ(kvt_LispEngineOperation14W(u"kept", 1), KVT_RESULT_OK);
  EXPECT_EQ(kvt_LispEngineOperation10W(u"kept", loop), KVT_RESULT_ERROR);
  // The refused chain must leave the earlier value, not nil or a part of the chain.
  EXPECT_EQ(Shown(lisp, "kept"), "1");
  kvt_resbufW* out = nullptr;
  EXPECT_EQ(kvt_LispEngineOperation4W(loop, &out), KVT_RESULT_ERROR);
  EXPECT_EQ(out, nullptr);
  // Without an add-on being loaded or called there is none to remove functions of or list.
  EXPECT_EQ(kvt_LispEngineOperation13W(u"car"), KVT_RESULT_ERROR);
  // The refused removal must have left the built-in function working.
  EXPECT_EQ(Shown(lisp, "(car '(1 2))"), "1");
  EXPECT_EQ(kvt_LispEngineOperation9W(), nullptr);
  // No evaluation runs to stop.
  EXPECT_EQ(kvt_LispEngineOperation0IfDrawing(1), KVT_RESULT_ERROR);
}

TEST_F(LispEngineOperationsTest, FunctionsAreCalledAndFilesLoaded)
{
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  const QString file = folder.filePath(QStringLiteral("tools.lsp"));
  QFile source(file);
  ASSERT_TRUE(source.open(QIODevice::WriteOnly));
  // Loading only defines the functions, so the error in broken, taking car of a number, appears
  // when it is called and not while the file loads.
  source.write("(defun twice (x) (* 2 x))\n(defun broken () (car 5))\n");
  // Closing writes out the buffered text; the engine opens the file by its path and must find it
  // complete.
  source.close();

  // Asked before the load as well, so the success after it can only come from the file.
  EXPECT_EQ(kvt_LispEngineOperation6W(u"twice"), KVT_RESULT_ERROR);
  EXPECT_EQ(kvt_LispEngineOperation5W(reinterpret_cast<const char16_t*>(file.utf16())), KVT_RESULT_OK);
  EXPECT_EQ(kvt_LispEngineOperation6W(u"twice"), KVT_RESULT_OK);
  EXPECT_EQ(kvt_LispEngineOperation6W(u"car"), KVT_RESULT_OK);
  EXPECT_EQ(kvt_LispEngineOperation5W(u"/no/such/file.lsp"), KVT_RESULT_ERROR);

  // The first node of a call names the function and the rest are its arguments: "twice" with 1.25
  // gives the real 2.5, and "length" of the list (1 2) gives the long 2. Rows that fail expect no
  // types, since no chain is handed out.
  const struct
  {
    const char* what;
    Chain call;
    int status;
    std::vector<int> types;
    // Compared only when the result is a real or a long; for a long it is cast to int first.
    double number;
  } cases[] = {
    {"a defined function", Chain(kvt_BuildList(KVT_RT_STRING, u"twice", KVT_RT_REAL, 1.25, 0)), KVT_RESULT_OK, {KVT_RT_REAL}, 2.5},
    {"a built-in one with a list", Chain(kvt_BuildList(KVT_RT_STRING, u"length", KVT_RT_LIST_BEGIN, KVT_RT_SHORT, 1, KVT_RT_SHORT, 2, KVT_RT_LIST_END, 0)), KVT_RESULT_OK, {KVT_RT_LONG}, 2},
    {"one that fails", Chain(kvt_BuildList(KVT_RT_STRING, u"broken", 0)), KVT_RESULT_ERROR, {}, 0},
    {"wrong arguments", Chain(kvt_BuildList(KVT_RT_STRING, u"twice", 0)), KVT_RESULT_ERROR, {}, 0},
    {"no function of that name", Chain(kvt_BuildList(KVT_RT_STRING, u"no-such-function", 0)), KVT_RESULT_ERROR, {}, 0},
    {"a variable's name", Chain(kvt_BuildList(KVT_RT_STRING, u"t", 0)), KVT_RESULT_ERROR, {}, 0},
    {"no name first", Chain(kvt_BuildList(KVT_RT_SHORT, 3, 0)), KVT_RESULT_ERROR, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kvt_resbufW* out = reinterpret_cast<kvt_resbufW*>(this);
    EXPECT_EQ(kvt_LispEngineOperation4W(c.call.get(), &out), c.status);
    Chain value(out);
    EXPECT_EQ(Types(value.get()), c.types);
    if (value && value->restype == KVT_RT_REAL)
      EXPECT_DOUBLE_EQ(value->value.real, c.number);
    if (value && value->restype == KVT_RT_LONG)
      EXPECT_EQ(value->value.int32, int(c.number));
  }
  // The failure was told on the command line; the engine goes on.
  EXPECT_TRUE(services.printed.join(QString()).contains(QStringLiteral("; error:")));
  EXPECT_EQ(Shown(lisp, "(twice 4)"), "8");
}

// --- Evaluation in the bound document ----------------------------------------------------------

namespace {

class ActiveDocuments : public CFxDocumentManager
{
public:
  CFxDocument* active = nullptr;
  CFxDocument* GetActiveDocument() override { return active; }
};

class CountingServices : public RecordingServices
{
public:
  int sent = 0;
  // The call names no document, so whoever uses it must first make sure that the right one is
  // active. The 1.5 differs from the 3 of the command-string sender.
  OdResBufPtr SendCommand(const CFxExpressionParserData*, const OdResBufPtr&) override
  {
    ++sent;
    return OdResBuf::newRb(OdResBuf::kRtDouble, 1.5);
  }
};

} // namespace

TEST_F(LispForwardingTest, AnEvaluationRunsInTheBoundDocumentNotTheActiveOne)
{
  CountingServices counting;
  ActiveDocuments documents;
  counting.documents = &documents;
  LispDocument other;
  // The interface object stays bound to the fixture's document while another one is active, so the
  // two cannot be confused.
  documents.active = &other;

  // The program's command-string entry takes the document.
  std::vector<CFxDocument*> reached;
  // Stands in for the program's sender: it records the target and answers a fixed 3 without
  // evaluating anything. It holds a reference to a local vector, so it must be taken out before
  // the test ends.
  CFxCommandFiber::SetSender([&](CFxDocument* to, const CFxSystemServices::CFxExpressionParserData& options,
                                 OdResBufPtr chain) {
    reached.push_back(to);
    EXPECT_TRUE(options.m_bLispResultWanted);
    EXPECT_EQ(chain->getString().qstr(), QStringLiteral("(+ 1 2)"));
    return OdResBuf::newRb(OdResBuf::kRtInt16, OdInt16(3));
  });
  kvt_resbufW* out = nullptr;
  EXPECT_EQ(kvt_EvaluateTextW(u"(+ 1 2)", &out), KVT_RESULT_OK);
  Chain value(out);
  ASSERT_NE(value, nullptr);
  EXPECT_EQ(value->value.int16, 3);
  EXPECT_EQ(reached, std::vector<CFxDocument*>{&document});
  // Also opens the second half: with no sender set, the evaluation has to go through the service
  // object.
  CFxCommandFiber::SetSender({});

  // Without it the service object's entry reaches the active document alone: not while
  // another is active.
  EXPECT_EQ(kvt_EvaluateTextW(u"(+ 1 2)", &out), KVT_RESULT_ERROR);
  EXPECT_EQ(out, nullptr);
  // The refusal comes before the service is asked, so nothing ran in the wrong document.
  EXPECT_EQ(counting.sent, 0);
  documents.active = &document;
  EXPECT_EQ(kvt_EvaluateTextW(u"(+ 1 2)", &out), KVT_RESULT_OK);
  Chain fromActive(out);
  EXPECT_EQ(counting.sent, 1);
  // The manager is declared after the services and destroyed before them, so the pointer to it is
  // dropped first.
  counting.documents = nullptr;
}
