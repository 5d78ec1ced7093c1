#include "CFxCommandLanguages.h"
#include "CFxLISPCommand.h"
#include "CFxDocumentManager.h"
#include "CommandsTestDoubles.h"
#include "OdEdCommandContext.h"
#include "OdEdCommandStack.h"
#include "OdEdException.h"
#include "OdStaticRxObject.h"
#include "RegisteredCommands.h"

#include <gtest/gtest.h>

#include <ostream>

#include <dlfcn.h>

// Texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << "\"" << s.toStdString() << "\""; }

namespace {

int CountInGroup(const CFxString& group)
{
  int count = 0;
  try {
    for (OdRxIteratorPtr it = odedRegCmds()->newGroupIterator(group.toOdString()); !it.isNull() && !it->done(); it->next())
      ++count;
  } catch (const OdError&) {
  }
  return count;
}

// The command languages installed for a test: C: commands run through the command parser,
// which hands LISP expressions to the documents' engines.
struct InstalledLanguages
{
  InstalledLanguages() { CFxCommandLanguages::Install(); }
  ~InstalledLanguages() { CFxCommandLanguages::Uninstall(); }
};

QString Value(TestDocument& document, const char* expression)
{
  auto* engine = static_cast<CFxLISPEngineImpl*>(document.kernel.GetEngine());
  return engine->Interpreter().Print(engine->Interpreter().EvaluateText(expression), true);
}

} // namespace

TEST(LISPKernel, DefinesUpperCaseCommandsOncePerName)
{
  TestDocument document;
  CFxLISPKernelImpl& kernel = document.kernel;
  EXPECT_EQ(kernel.DefineCommand(L"box", 1), 0);
  EXPECT_EQ(kernel.DefineCommand(L"BOX", 2), 0);
  EXPECT_EQ(CountInGroup(kernel.GetLISPGroupName()), 1);
  OdEdCommandPtr found = kernel.FindCommand(CFxString("BOX"));
  ASSERT_FALSE(found.isNull());
  auto* command = static_cast<CFxLISPCommand*>(found.get());
  EXPECT_EQ(command->GetValue(), 2);
  EXPECT_EQ(command->globalName().qstr(), "BOX");
  EXPECT_EQ(command->flags(), 0x1000803);
  EXPECT_EQ(kernel.DefineCommand(nullptr, 0), -1);
  EXPECT_EQ(kernel.DefineCommand(L"", 0), -1);
  EXPECT_EQ(kernel.UndefineCommand(L"NEVERDEFINED"), -1);
  // Help of a defined command changes and the answer says so.
  EXPECT_EQ(kernel.SetCommandHelp(L"box", L"box.chm", CFxString("topic")), 0);
  EXPECT_EQ(command->GetHelpFile().toQString(), "box.chm");
  EXPECT_EQ(command->GetHelpTopic().toQString(), "topic");
  EXPECT_EQ(kernel.SetCommandHelp(L"nosuch", L"x.hlp", CFxString()), -1);
  EXPECT_EQ(kernel.UndefineCommand(L"Box"), 0);
  EXPECT_TRUE(kernel.FindCommand(CFxString("BOX")).isNull());
}

TEST(LISPKernel, EachDocumentHasItsOwnCommandGroup)
{
  TestDocument a, b;
  EXPECT_NE(a.kernel.GetLISPGroupName(), b.kernel.GetLISPGroupName());
  a.kernel.DefineCommand(L"ONLYA", 0);
  EXPECT_TRUE(b.kernel.FindCommand(CFxString("ONLYA")).isNull());
  CFxString group;
  {
    TestDocument gone;
    gone.kernel.DefineCommand(L"GONE", 0);
    group = gone.kernel.GetLISPGroupName();
    EXPECT_EQ(CountInGroup(group), 1);
  }
  // The commands of a document that is gone cannot run any more.
  EXPECT_EQ(CountInGroup(group), 0);
}

TEST(LISPKernel, ErrnoOfTheDrawing)
{
  TestDocument without(false);
  EXPECT_EQ(without.kernel.GetErrno(), 74);
  without.kernel.SetErrno(5);
  TestDocument with;
  with.kernel.SetErrno(51);
  EXPECT_EQ(with.kernel.GetErrno(), 51);
}

TEST(LISPKernel, BuiltInCommandsCanBeUndefinedAndRedefined)
{
  TestDocument document;
  TestDocument other;
  other.kernel.DefineCommand(L"BUILTIN", 0);
  EXPECT_EQ(document.kernel.UndefineBuiltInCommand(L"builtin", 0), 0);
  OdEdCommandPtr command = other.kernel.FindCommand(CFxString("BUILTIN"));
  EXPECT_TRUE(command->flags() & OdEdCommand::kUndefined);
  EXPECT_EQ(document.kernel.UndefineBuiltInCommand(L"builtin", 1), 0);
  EXPECT_FALSE(command->flags() & OdEdCommand::kUndefined);
  EXPECT_EQ(document.kernel.UndefineBuiltInCommand(L"nosuchcommand", 0), -1);
  EXPECT_EQ(document.kernel.UndefineBuiltInCommand(L"", 0), -1);
}

// LISP undefines a command of the program and defines it again through its kernel, which
// finds the command in any group.
TEST(LISPKernel, LispUndefinesAndRedefinesTheProgramsCommands)
{
  TestLISPModule module;
  TestDocument document(true, &module);
  RegisteredCommands program({QStringLiteral("VXPROGRAMCMD")});
  const OdEdCommandPtr command = odedRegCmds()->lookupCmd(OdString(u"VXPROGRAMCMD"), 3);
  ASSERT_FALSE(command.isNull());
  EXPECT_EQ(Value(document, "(undefine \"vxprogramcmd\")"), "T");
  EXPECT_TRUE(command->isUndefined());
  EXPECT_EQ(Value(document, "(redefine \"VXPROGRAMCMD\")"), "T");
  EXPECT_FALSE(command->isUndefined());
  EXPECT_EQ(Value(document, "(undefine \"nosuchcommand\")"), "nil");
  EXPECT_EQ(Value(document, "(redefine \"\")"), "nil");
}

// (getvar "ERRNO") and (setvar "ERRNO" n) are the kernel's: the drawing's ERRNO, and 74 in a
// document without a drawing, where setting it changes nothing.
TEST(LISPKernel, LispReadsAndSetsErrnoThroughTheKernel)
{
  TestLISPModule module;
  TestDocument document(true, &module);
  EXPECT_EQ(Value(document, "(setvar \"ERRNO\" 7)"), "7");
  EXPECT_EQ(document.database->getERRNO(), 7);
  document.database->setERRNO(51);
  EXPECT_EQ(Value(document, "(getvar \"errno\")"), "51");

  TestDocument bare(false, &module);
  ASSERT_NE(bare.kernel.GetEngine(), nullptr);
  EXPECT_EQ(Value(bare, "(getvar \"ERRNO\")"), "74");
  EXPECT_EQ(Value(bare, "(setvar \"ERRNO\" 3)"), "3");
  EXPECT_EQ(Value(bare, "(getvar \"ERRNO\")"), "74");
  EXPECT_EQ(Value(bare, "(getvar \"LTSCALE\")"), "nil");
}

// The kernel opens a library as the engine holds it: a handle of the dynamic linker.
TEST(LISPKernel, LibrariesOpenWithTheDynamicLinker)
{
  TestDocument document;
  void* library = document.kernel.LoadLibrary(L"libm.so.6");
  ASSERT_NE(library, nullptr);
  EXPECT_NE(dlsym(library, "cos"), nullptr);
  dlclose(library);
  EXPECT_EQ(document.kernel.LoadLibrary(L"/nonexistent/vx_no_library.so"), nullptr);
  EXPECT_EQ(document.kernel.LoadLibrary(L""), nullptr);
  EXPECT_EQ(document.kernel.LoadLibrary(nullptr), nullptr);
}

TEST(LISPKernel, LispDefinedCommandsRunInTheirDocument)
{
  InstalledLanguages languages;
  TestLISPModule module;
  TestDocument document(true, &module);
  OdResBufPtr result = OdResBuf::newRb(OdResBuf::kRtNone);
  document.kernel.Evaluate(CFxString("(defun c:Hello () (setq ran (1+ ran)) (princ))"), result, false);
  document.kernel.Evaluate(CFxString("(setq ran 0)"), result, false);
  OdEdCommandPtr command = document.kernel.FindCommand(CFxString("HELLO"));
  ASSERT_FALSE(command.isNull());
  EXPECT_EQ(static_cast<CFxLISPCommand*>(command.get())->Run(), 5100);
  command->execute(nullptr);
  EXPECT_EQ(Value(document, "ran"), "2");

  // A failure is reported and raised; the engine keeps working.
  commandsServices().printed.clear();
  document.kernel.Evaluate(CFxString("(defun c:broken () (/ 1 0))"), result, false);
  OdEdCommandPtr broken = document.kernel.FindCommand(CFxString("BROKEN"));
  EXPECT_EQ(static_cast<CFxLISPCommand*>(broken.get())->Run(), -5001);
  EXPECT_THROW(broken->execute(nullptr), OdError);
  EXPECT_TRUE(commandsServices().printed.join("").contains("; error: divide by zero"));
  EXPECT_EQ(Value(document, "(+ ran 1)"), "3");
}

namespace {
// Services whose user always asks to stop (Escape held down).
class BreakingServices : public RecordingServices
{
public:
  bool UserBreak() override { return true; }
};
} // namespace

TEST(LISPKernel, ALispDefinedCommandThatTheUserStopsEndsCancelled)
{
  InstalledLanguages languages;
  TestLISPModule module;
  TestDocument document(true, &module);
  OdResBufPtr result = OdResBuf::newRb(OdResBuf::kRtNone);
  document.kernel.Evaluate(CFxString("(defun c:spin () (while t (setq spun 1)))"), result, false);
  OdEdCommandPtr command = document.kernel.FindCommand(CFxString("SPIN"));
  ASSERT_FALSE(command.isNull());
  BreakingServices breaking;
  ServicesScope scope(&breaking);
  // Cancelled, not done: the command ends as one the user cancelled.
  EXPECT_EQ(static_cast<CFxLISPCommand*>(command.get())->Run(), -5002);
  EXPECT_THROW(command->execute(nullptr), OdEdCancel);
}

TEST(LISPKernel, EvaluationResults)
{
  TestLISPModule module;
  TestDocument document(true, &module);
  OdResBufPtr result = OdResBuf::newRb(OdResBuf::kRtNone);
  document.kernel.Evaluate(CFxString("(list 1 2.5)"), result, true);
  ASSERT_EQ(result->restype(), OdResBuf::kRtPoint2d);
  document.kernel.Evaluate(CFxString("(strcat \"a\" \"b\")"), result, true);
  EXPECT_EQ(result->getString().qstr(), "ab");
  document.kernel.Evaluate(CFxString("(car 1)"), result, true);
  EXPECT_EQ(result->restype(), -5001);
  document.kernel.Evaluate(CFxString("(+ 1"), result, true);
  EXPECT_EQ(result->restype(), -5001);
  // Without an engine the result stays as the caller set it.
  TestDocument bare;
  OdResBufPtr untouched = OdResBuf::newRb(OdResBuf::kRtNone);
  bare.kernel.Evaluate(CFxString("(+ 1 2)"), untouched, false);
  EXPECT_EQ(untouched->restype(), OdResBuf::kRtNone);
}

// A result typed at the command line is echoed as it prints; a long one only in its first
// characters, followed by "...".
TEST(LISPKernel, EchoedResultsAreCutToABound)
{
  TestLISPModule module;
  TestDocument document(true, &module);
  OdResBufPtr result = OdResBuf::newRb(OdResBuf::kRtNone);
  const auto echo = [&](const char* expression) {
    commandsServices().printed.clear();
    document.kernel.Evaluate(CFxString(expression), result, false);
    return commandsServices().printed.join("");
  };
  struct Case { const char* typed; const char* shown; };
  const Case shortOnes[] = { { "(list 1 \"a\" 2.5)", "(1 \"a\" 2.5)" },
                             { "(cons 1 2)", "(1 . 2)" },
                             { "\"q\\\"uote\"", "\"q\\\"uote\"" },
                             { "'sym", "SYM" } };
  for (const Case& c : shortOnes)
    EXPECT_EQ(echo(c.typed).trimmed(), c.shown) << c.typed;

  // Eight million characters: the echo is the bound's first ones, the result still whole.
  const qsizetype bound = CFxLISPEngineImpl::kEchoLimit;
  const QString big = echo("(progn (setq s \"x\") (repeat 23 (setq s (strcat s s))) s)").trimmed();
  EXPECT_EQ(big, "\"" + QString(bound - 1, 'x') + "...");
  EXPECT_EQ(result->getString().qstr().size(), qsizetype(1) << 23);
  // A long list is cut the same way, between or inside its items.
  const QString list = echo("(progn (setq l nil) (repeat 5000 (setq l (cons 12345 l))) l)").trimmed();
  EXPECT_EQ(list.size(), bound + 3);
  EXPECT_TRUE(list.startsWith("(12345 12345 ")) << list.left(40).toStdString();
  EXPECT_TRUE(list.endsWith("...")) << list.right(40).toStdString();
}

// What princ, prin1 and prompt print of a long value is cut as an echoed result is; the value
// they give back stays whole.
TEST(LISPKernel, PrintedValuesAreCutToABound)
{
  TestLISPModule module;
  TestDocument document(true, &module);
  OdResBufPtr result = OdResBuf::newRb(OdResBuf::kRtNone);
  document.kernel.Evaluate(CFxString("(progn (setq s \"x\") (repeat 23 (setq s (strcat s s))) (princ))"), result, true);
  const qsizetype bound = CFxLISPEngineImpl::kEchoLimit;
  struct Case { const char* typed; QString shown; };
  const Case cases[] = { { "(strlen (princ s))", QString(bound, 'x') + "..." },
                         { "(strlen (prin1 s))", "\"" + QString(bound - 1, 'x') + "..." },
                         { "(progn (prompt s) (strlen s))", QString(bound, 'x') + "..." },
                         { "(strlen (princ \"short\"))", "short" } };
  for (const Case& c : cases) {
    commandsServices().printed.clear();
    document.kernel.Evaluate(CFxString(c.typed), result, true);
    EXPECT_EQ(commandsServices().printed.join(""), c.shown) << c.typed;
    ASSERT_EQ(result->restype(), OdResBuf::kRtInt32) << c.typed;
  }
  EXPECT_EQ(result->getInt32(), 5);
  document.kernel.Evaluate(CFxString("(strlen (princ s))"), result, true);
  EXPECT_EQ(result->getInt32(), 1 << 23);
}

namespace {
// A context whose commands work on one drawing.
class DrawingContext : public OdEdCommandContext
{
public:
  explicit DrawingContext(OdRxObject* drawing) : m_drawing(drawing) {}
  OdEdUserIO* userIO() override { return nullptr; }
  OdRxObject* baseDatabase() override { return m_drawing; }

private:
  OdRxObject* m_drawing;
};

// The commands services with a document manager that lists given documents.
class ListedDocuments : public CFxDocumentManager
{
public:
  std::vector<CFxDocument*> documents;
  CFxDocument* GetActiveDocument() override { return documents.empty() ? nullptr : documents.back(); }
  unsigned short GetDocumentCount() const override { return static_cast<unsigned short>(documents.size()); }
  CFxDocument* GetDocument(unsigned short i) override { return i < documents.size() ? documents[i] : nullptr; }
};
} // namespace

TEST(LISPKernel, ACommandFoundInAnotherDrawingRunsThatDrawingsOwnOrNone)
{
  InstalledLanguages languages;
  TestLISPModule module;
  TestDocument a(true, &module), b(true, &module), c(true, &module);
  ListedDocuments documents;
  documents.documents = { &a, &b, &c };
  // Registered for the test; the one before comes back after it.
  struct Listing : CFxSystemServicesFake
  {
    explicit Listing(CFxDocumentManager* m) : manager(m), previous(GetFxSystemServices()) { SetFxSystemServices(this); }
    ~Listing() override { SetFxSystemServices(previous); }
    CFxDocumentManager* GetDocumentManager() override { return manager; }
    CFxDocumentManager* manager;
    CFxSystemServices* previous;
  } services(&documents);

  OdResBufPtr result = OdResBuf::newRb(OdResBuf::kRtNone);
  for (TestDocument* d : { &a, &b, &c })
    d->kernel.Evaluate(CFxString("(setq ran 0)"), result, false);
  a.kernel.Evaluate(CFxString("(defun c:box () (setq ran (+ ran 1)))"), result, false);
  b.kernel.Evaluate(CFxString("(defun c:box () (setq ran (+ ran 10)))"), result, false);
  OdEdCommandPtr boxOfA = a.kernel.FindCommand(CFxString("BOX"));
  ASSERT_FALSE(boxOfA.isNull());

  // Run in B's drawing, A's command hands over to B's BOX; A's engine is not touched.
  OdStaticRxObject<DrawingContext> inB(b.database.get());
  boxOfA->execute(&inB);
  EXPECT_EQ(Value(b, "ran"), "10");
  EXPECT_EQ(Value(a, "ran"), "0");
  // C defines no BOX: refused, and nothing runs anywhere.
  OdStaticRxObject<DrawingContext> inC(c.database.get());
  try {
    boxOfA->execute(&inC);
    ADD_FAILURE() << "another drawing's command ran";
  } catch (const OdError& e) {
    EXPECT_TRUE(e.description().qstr().contains(QStringLiteral("BOX"))) << e.description().qstr().toStdString();
  }
  EXPECT_EQ(Value(a, "ran"), "0");
  EXPECT_EQ(Value(c, "ran"), "0");
  // In its own drawing (and with no context) it runs there.
  OdStaticRxObject<DrawingContext> inA(a.database.get());
  boxOfA->execute(&inA);
  boxOfA->execute(nullptr);
  EXPECT_EQ(Value(a, "ran"), "2");
}
