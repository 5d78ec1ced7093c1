#include "LispInterpreter.h"
#include "LispPrinter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTranslator>
#include <gtest/gtest.h>

#include <ostream>

// Texts in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << "\"" << s.toStdString() << "\""; }

namespace {

// Records what the interpreter asks of its program.
class RecordingHost : public LispHost
{
public:
  QString printed;
  QStringList alerts;
  QStringList commands;
  QStringList defined;
  int breakAfter = -1; // calls of UserBreak before it answers true; -1 never
  QString supportDir;

  void Print(const QString& text) override { printed += text; }
  void Alert(const QString& text) override { alerts << text; }
  bool GetVar(const QString& name, LispValue& value, QString&) override
  {
    if (name != "LTSCALE")
      return false;
    value = LispValue::Real(2.5);
    return true;
  }
  bool SetVar(const QString& name, const LispValue&, QString& error) override
  {
    error = "setvar rejected: " + name;
    return false;
  }
  CommandResult Command(const std::vector<LispValue>& args, QString&) override
  {
    QStringList items;
    for (const LispValue& a : args)
      items << LispPrinter::Print(a, true);
    commands << items.join(' ');
    return kCommandDone;
  }
  void DefineCommand(const QString& name) override { defined << name; }
  bool UndefineBuiltInCommand(const QString&, bool) override { return false; }
  QString FindFile(const QString& name) override
  {
    const QString path = supportDir + "/" + name;
    return !supportDir.isEmpty() && QFile::exists(path) ? path : QString();
  }
  bool UserBreak() override { return breakAfter >= 0 && breakAfter-- == 0; }
};

QString run(LispInterpreter& lisp, const QString& text)
{
  try {
    return lisp.Print(lisp.EvaluateText(text), true);
  } catch (const LispError& e) {
    return "error: " + e.message;
  }
}

struct Case
{
  const char* text;
  const char* expected;
};

} // namespace

TEST(LispInterpreter, EvaluatesTheDialect)
{
  RecordingHost host;
  LispInterpreter lisp(&host);
  const Case cases[] = {
    // Atoms and the reader.
    {"42", "42"},
    {"-7", "-7"},
    {"2.5", "2.5"},
    {"1.", "1.0"},
    {"\"a\\\"b\\\\c\\n\"", "\"a\\\"b\\\\c\\n\""},
    {"(strlen \"\\101\\t\")", "2"},
    {"'foo", "FOO"},
    {"nil", "nil"},
    {"T", "T"},
    {"'(1 . 2)", "(1 . 2)"},
    {"'(1 (2 3) \"x\")", "(1 (2 3) \"x\")"},
    {"; a comment\n 5 ;| block\n comment |; ", "5"},
    // Arithmetic and comparison.
    {"(+ 1 2 3)", "6"},
    {"(+ 1 2.5)", "3.5"},
    {"(- 10)", "-10"},
    {"(- 10 2 3)", "5"},
    {"(* 2 3.0)", "6.0"},
    {"(/ 7 2)", "3"},
    {"(/ 7 2.0)", "3.5"},
    {"(rem 7 3)", "1"},
    {"(logand 13 7 12)", "4"},
    {"(logand)", "0"},
    {"(logior 1 4 8)", "13"},
    {"(1+ 5)", "6"},
    {"(1- 5)", "4"},
    {"(abs -3)", "3"},
    {"(max 1 5.0 3)", "5.0"},
    {"(fix 3.9)", "3"},
    {"(float 2)", "2.0"},
    {"(sqrt 16)", "4.0"},
    {"(= 1 1.0)", "T"},
    {"(/= 1 2)", "T"},
    {"(< 1 2 3)", "T"},
    {"(< 1 3 2)", "nil"},
    {"(>= 3 3 1)", "T"},
    {"(= \"a\" \"a\")", "T"},
    {"(< \"abc\" \"abd\")", "T"},
    // Logic.
    {"(and 1 2)", "T"},
    {"(and 1 nil)", "nil"},
    {"(or nil 3)", "T"},
    {"(not nil)", "T"},
    {"(if nil 1 2)", "2"},
    {"(if nil 1)", "nil"},
    {"(cond ((= 1 2) 'a) ((= 1 1) 'b 'c) (T 'd))", "C"},
    {"(cond (5))", "5"},
    // Variables, loops and functions.
    {"(setq a 1 b (+ a 1))", "2"},
    {"(progn (setq i 0 s 0) (while (< i 5) (setq s (+ s i) i (1+ i))) s)", "10"},
    {"(progn (setq n 0) (repeat 4 (setq n (+ n 2))) n)", "8"},
    {"(progn (setq s 0) (foreach x '(1 2 3) (setq s (+ s x))) s)", "6"},
    {"(progn (defun sq (x) (* x x)) (sq 9))", "81"},
    {"(progn (setq x 100 tmp 7) (defun f (x / tmp) (setq tmp (* x 2)) tmp) (list (f 3) x tmp))", "(6 100 7)"},
    {"((lambda (a b) (+ a b)) 2 3)", "5"},
    {"(mapcar '(lambda (v) (* v 10)) '(1 2 3))", "(10 20 30)"},
    {"(mapcar '+ '(1 2 3) '(10 20))", "(11 22)"},
    {"(apply '+ '(1 2 3 4))", "10"},
    {"(apply (lambda (a) (list a a)) '(x))", "(X X)"},
    {"(progn (defun fact (n) (if (< n 2) 1 (* n (fact (1- n))))) (fact 10))", "3628800"},
    // Strings.
    {"(strcat \"ab\" \"cd\" \"\")", "\"abcd\""},
    {"(substr \"ABCDEF\" 2 3)", "\"BCD\""},
    {"(substr \"ABCDEF\" 4)", "\"DEF\""},
    {"(substr \"ABC\" 9)", "\"\""},
    {"(strlen \"abc\" \"de\")", "5"},
    // A character outside the first 65,536 is one character, and is never cut in two.
    {"(strlen \"日本\U0001D11Ex\")", "4"},
    {"(substr \"日本\U0001D11Ex\" 3 1)", "\"\U0001D11E\""},
    {"(substr \"\U0001D11E\U0001D11Ey\" 2)", "\"\U0001D11Ey\""},
    {"(substr \"\U0001D11E\U0001D11Ey\" 4)", "\"\""},
    {"(strcase \"aBc\")", "\"ABC\""},
    {"(strcase \"aBc\" T)", "\"abc\""},
    {"(itoa -45)", "\"-45\""},
    {"(atoi \"12abc\")", "12"},
    {"(atoi \"x\")", "0"},
    {"(atof \"2.5e1\")", "25.0"},
    {"(rtos 3.14159)", "\"3.1416\""},
    {"(rtos 2 2 2)", "\"2.00\""},
    {"(rtos 1234.5 1 3)", "\"1.235E+03\""},
    {"(rtos 30.5 3 2)", "\"2'-6.50\\\"\""},
    {"(rtos 30.5 4 1)", "\"2'-6 1/2\\\"\""},
    {"(rtos 2.75 5 2)", "\"2 3/4\""},
    // Engineering, architectural and fractional as the program shows lengths in those units.
    {"(rtos 17.5 3 2)", "\"1'-5.50\\\"\""},
    {"(rtos 17.5 4 2)", "\"1'-5 1/2\\\"\""},
    {"(rtos 6 4 0)", "\"6\\\"\""},
    {"(rtos -30.25 4 4)", "\"-2'-6 1/4\\\"\""},
    {"(rtos 2.75 5 1)", "\"3\""},
    // Points.
    {"(distance '(0 0) '(3 4))", "5.0"},
    {"(distance '(0 0 0) '(1 2 2))", "3.0"},
    {"(polar '(1 1 0) 0 2)", "(3.0 1.0 0.0)"},
    {"(angle '(0 0) '(0 1))", "1.5708"},
    {"(/ pi 2)", "1.5708"},
    {"(angle '(0 0) '(1 -1))", "5.49779"},
    // Lists.
    {"(car '(1 2))", "1"},
    {"(cdr '(1 2))", "(2)"},
    {"(car nil)", "nil"},
    {"(cadr '(1 2 3))", "2"},
    {"(caddr '(1 2 3))", "3"},
    {"(cons 1 2)", "(1 . 2)"},
    {"(cons 1 '(2))", "(1 2)"},
    {"(list 1 \"a\" 'b)", "(1 \"a\" B)"},
    {"(nth 1 '(a b c))", "B"},
    {"(nth 5 '(a b c))", "nil"},
    {"(length '(1 2 3))", "3"},
    {"(append '(1 2) '(3) nil '(4))", "(1 2 3 4)"},
    {"(append '(1) 2)", "error: bad argument type: listp: 2"},
    {"(append nil '(3))", "(3)"},
    {"(assoc \"b\" '((\"a\" . 1) (\"b\" . 2)))", "(\"b\" . 2)"},
    {"(assoc 8 '((0 . \"LINE\") (8 . \"0\")))", "(8 . \"0\")"},
    {"'(a .;cdr\n(b c))", "(A B C)"},                  // the dot before a comment is the pair's
    {"'(a .'b)", "(A QUOTE B)"},
    {"(member 'c '(a b c d))", "(C D)"},
    {"(member 'z '(a b))", "nil"},
    {"(reverse '(1 2 3))", "(3 2 1)"},
    {"(last '(1 2 3))", "3"},
    {"(equal '(1 (2 \"x\")) (list 1 (list 2 \"x\")))", "T"},
    {"(eq 'a 'a)", "T"},
    // The program.
    {"(getvar \"ltscale\")", "2.5"},
    {"(getvar 'nosuch)", "nil"},
    {"(princ)", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(run(lisp, QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
}

TEST(LispInterpreter, ErrorsCarryAMessage)
{
  RecordingHost host;
  LispInterpreter lisp(&host);
  const Case cases[] = {
    {"(/ 1 0)", "error: divide by zero"},
    {"(/ 1.0 0)", "error: divide by zero"},
    {"(+ 1 \"a\")", "error: bad argument type: numberp: \"a\""},
    {"(car 5)", "error: bad argument type: listp: 5"},
    {"(strcat \"a\" 1)", "error: bad argument type: stringp: 1"},
    {"(nosuchfunction 1)", "error: no function definition: NOSUCHFUNCTION"},
    {"(car)", "error: too few arguments: CAR"},
    {"(car '(1) '(2))", "error: too many arguments: CAR"},
    {"(progn (defun two (a b) a) (two 1))", "error: too few arguments: TWO"},
    {"(setq t 5)", "error: attempt to set a constant: T"},
    {"(setvar \"CLAYER\" \"x\")", "error: setvar rejected: CLAYER"},
    {"(repeat 1.5 1)", "error: bad argument type: fixnump: 1.5"},
    {"(distance '(0 0) 5)", "error: bad argument type: 2D/3D point: 5"},
    {"(load \"/no/such/file.lsp\")", "error: LOAD failed: \"/no/such/file.lsp\""},
    {"(rtos 1 6)", "error: rtos: units mode 6 is none of 1 (scientific), 2 (decimal), 3 (engineering), 4 (architectural) and 5 (fractional)"},
    {"(rtos 1 0)", "error: rtos: units mode 0 is none of 1 (scientific), 2 (decimal), 3 (engineering), 4 (architectural) and 5 (fractional)"},
    {"(rtos 1 4 16)", "error: bad argument value: precision 0 to 15: 16"},
    {"(1 2)", "error: bad function: 1"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(run(lisp, QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
  // The interpreter keeps working, and bindings made by the failed call are undone.
  EXPECT_EQ(run(lisp, "(progn (setq v 1) (defun g (v) (/ v 0)) (g 5))"), "error: divide by zero");
  EXPECT_EQ(run(lisp, "v"), "1");
}

namespace {
// Marks every text of the interpreter's own contexts, so that a message shown untranslated
// stands out.
class MarkingTranslator : public QTranslator
{
public:
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char*, int) const override
  {
    const QByteArray name(context);
    if (name != "Lisp" && name != "LispBuiltins")
      return QString();
    return QStringLiteral("<") + QString::fromUtf8(source) + QStringLiteral(">");
  }
};
} // namespace

TEST(LispInterpreter, ErrorMessagesAreShownInTheUsersLanguage)
{
  RecordingHost host;
  LispInterpreter lisp(&host);
  MarkingTranslator marking;
  ASSERT_TRUE(QCoreApplication::installTranslator(&marking));
  const Case cases[] = {
    {"(/ 1 0)", "error: <divide by zero>"},
    {"(+ 1 \"a\")", "error: <bad argument type: numberp: \"a\">"},
    {"(nosuchfunction 1)", "error: <no function definition: NOSUCHFUNCTION>"},
    {"(car)", "error: <too few arguments: CAR>"},
    {"(setq t 5)", "error: <attempt to set a constant: T>"},
    {"(load \"/no/such/file.lsp\")", "error: <LOAD failed: \"/no/such/file.lsp\">"},
    {"(rtos 1 4 16)", "error: <bad argument value: precision 0 to 15: 16>"},
    {"(defun)", "error: <bad DEFUN syntax>"},
    {"(+ 1 2", "error: <malformed list on input: missing right paren for the list opened> (<line 1, column 1>)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(run(lisp, QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
  // LOAD with a value for a missing file still answers the value, whatever the language.
  EXPECT_EQ(run(lisp, "(load \"/no/such/file.lsp\" 'none)"), "NONE");
  QCoreApplication::removeTranslator(&marking);
}

TEST(LispInterpreter, ReaderRefusesMalformedTextWithItsPosition)
{
  LispInterpreter lisp;
  const Case cases[] = {
    {"(+ 1 2", "error: malformed list on input: missing right paren for the list opened (line 1, column 1)"},
    {"(setq a 1)\n  (b \"text", "error: unterminated string on input (line 2, column 6)"},
    {")", "error: extra right paren on input (line 1, column 1)"},
    {"'", "error: quote without a value on input (line 1, column 1)"},
    {"(1 . )", "error: malformed dotted pair on input (line 1, column 4)"},
    {"(1 . 2 3)", "error: malformed dotted pair on input (line 1, column 4)"},
    {"'(1 .)", "error: malformed dotted pair on input (line 1, column 5)"},   // not a symbol "."
    {"'.", "error: misplaced dot on input (line 1, column 2)"},
    {"(. a)", "error: misplaced dot on input (line 1, column 2)"},
    {";| open", "error: unterminated comment (line 1, column 1)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(run(lisp, QString::fromUtf8(c.text)), QString::fromUtf8(c.expected)) << c.text;
  const QString deep = QString(5000, '(') + QString(5000, ')');
  EXPECT_TRUE(run(lisp, deep).startsWith("error: lists nested too deeply on input (line 1, column 1001)"));
  const QString quotes = QString(5000, '\'') + "x";
  EXPECT_TRUE(run(lisp, quotes).startsWith("error: lists nested too deeply on input"));
}

TEST(LispInterpreter, RunawayRecursionStopsWithAnError)
{
  LispInterpreter lisp;
  EXPECT_TRUE(run(lisp, "(progn (defun down (n) (down (1+ n))) (down 0))").startsWith("error: stack overflow"));
  EXPECT_EQ(run(lisp, "(progn (defun count (n) (if (= n 0) 0 (1+ (count (1- n))))) (count 500))"), "500");
}

TEST(LispInterpreter, EscapeStopsALoop)
{
  RecordingHost host;
  host.breakAfter = 3;
  LispInterpreter lisp(&host);
  try {
    lisp.EvaluateText("(while T (setq x 1))");
    FAIL() << "the loop was not stopped";
  } catch (const LispError& e) {
    EXPECT_TRUE(e.cancelled);
    EXPECT_EQ(e.message, "Function cancelled");
  }
  // A counted loop and a walk over a list are stopped the same way.
  host.breakAfter = 0;
  EXPECT_EQ(run(lisp, "(repeat 1000000000 (+ 1 2))"), "error: Function cancelled");
  host.breakAfter = 0;
  EXPECT_EQ(run(lisp, "(progn (setq l nil) (repeat 20000 (setq l (cons 1 l))) (foreach a l (foreach b l (+ a b))))"),
            "error: Function cancelled");
}

TEST(LispInterpreter, LongAndDeepListsAreFreedWithoutRecursion)
{
  LispInterpreter lisp;
  EXPECT_EQ(run(lisp, "(progn (setq l nil i 0) (repeat 300000 (setq l (cons i l))) (length l))"), "300000");
  EXPECT_EQ(run(lisp, "(progn (setq d nil) (repeat 300000 (setq d (list d))) 1)"), "1");
  EXPECT_TRUE(run(lisp, "d").contains("(...)"));
  EXPECT_EQ(run(lisp, "(progn (setq l nil d nil) 2)"), "2");
}

TEST(LispInterpreter, RunawayStringsAndListsStopWithAnErrorAndLeaveRoom)
{
  LispInterpreter lisp;
  // A string doubled for ever is refused at the bound, before the copy is made.
  EXPECT_TRUE(run(lisp, "(progn (setq s \"x\") (while t (setq s (strcat s s))))").startsWith("error: string too long"));
  EXPECT_EQ(run(lisp, "(strlen s)"), QString::number(LispHeap::kMaxStringLength));
  // A list grown for ever stops at the memory bound; the next expression still works, and
  // what the program held is given back when it lets go.
  EXPECT_TRUE(run(lisp, "(progn (setq l nil) (while t (setq l (cons s l))))").startsWith("error: out of LISP memory"));
  EXPECT_EQ(run(lisp, "(list (strcat \"a\" \"b\") 2)"), "(\"ab\" 2)");
  EXPECT_GT(run(lisp, "(length l)").toLongLong(), 10000000);
  EXPECT_EQ(run(lisp, "(progn (setq l nil s nil) 1)"), "1");
  // Many small strings count as well.
  EXPECT_TRUE(run(lisp, "(progn (setq n 0) (while t (setq l (cons (strcat \"a\" (itoa n)) l) n (1+ n))))")
                .startsWith("error: out of LISP memory"));
  EXPECT_GT(run(lisp, "(progn (setq l nil) n)").toLongLong(), 1000000);
  EXPECT_LT(LispHeap::used.load(), std::size_t(16) << 20);
}

TEST(LispInterpreter, CommandsOutputAndCommandFunctions)
{
  RecordingHost host;
  LispInterpreter lisp(&host);
  EXPECT_EQ(run(lisp, "(princ \"hi\\n\")"), "\"hi\\n\"");
  EXPECT_EQ(run(lisp, "(prompt \"ask\")"), "nil");
  EXPECT_EQ(host.printed, "hi\nask");
  EXPECT_EQ(run(lisp, "(alert \"careful\")"), "nil");
  EXPECT_EQ(host.alerts, QStringList{"careful"});
  EXPECT_EQ(run(lisp, "(command \"_LINE\" '(0 0) (list 10 0.5) \"\")"), "nil");
  EXPECT_EQ(host.commands, QStringList{"\"_LINE\" (0 0) (10 0.5) \"\""});
  EXPECT_EQ(run(lisp, "(defun c:Box () (princ))"), "C:BOX");
  EXPECT_EQ(host.defined, QStringList{"BOX"});
  EXPECT_EQ(run(lisp, "(c:box)"), "");
}

TEST(LispInterpreter, LoadsFilesFromThePathOrTheSupportFolders)
{
  QTemporaryDir dir;
  RecordingHost host;
  host.supportDir = dir.path();
  LispInterpreter lisp(&host);
  QFile file(dir.filePath("tools.lsp"));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("(defun twice (x) (* 2 x))\n(setq loaded \"yes\")\n");
  file.close();
  EXPECT_EQ(run(lisp, "(load \"" + dir.filePath("tools.lsp") + "\")"), "\"yes\"");
  EXPECT_EQ(run(lisp, "(twice 21)"), "42");
  EXPECT_EQ(run(lisp, "(load \"tools\")"), "\"yes\"");
  EXPECT_EQ(run(lisp, "(load \"missing\" 'none)"), "NONE");
  // An error inside a file names it.
  QFile bad(dir.filePath("bad.lsp"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("(setq a 1)\n(setq b (+ 1\n");
  bad.close();
  EXPECT_EQ(run(lisp, "(load \"bad.lsp\")"),
            "error: malformed list on input: missing right paren for the list opened (bad.lsp, line 2, column 9)");
  // A file that loads itself stops at the nesting limit.
  QFile self(dir.filePath("self.lsp"));
  ASSERT_TRUE(self.open(QIODevice::WriteOnly));
  self.write("(load \"self.lsp\")");
  self.close();
  EXPECT_TRUE(run(lisp, "(load \"self.lsp\")").startsWith("error: LOAD failed: files loaded by files nested more than 16 deep"));
}

// A run-time error in a loaded file says in which file and on which line the failing
// expression begins, also when it fails in a function defined further up or in a file that
// file loads; the message itself stays as it was, for error handlers that compare it.
TEST(LispInterpreter, RunTimeErrorsInALoadedFileSayWhere)
{
  QTemporaryDir dir;
  RecordingHost host;
  host.supportDir = dir.path();
  LispInterpreter lisp(&host);
  auto write = [&](const char* name, const QByteArray& text) {
    QFile file(dir.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
  };
  QByteArray forty;
  for (int i = 1; i < 40; ++i)
    forty += "(setq v" + QByteArray::number(i) + " " + QByteArray::number(i) + ")\n";
  write("forty.lsp", forty + "(setq bad (car 5))\n(setq after 1)\n");
  write("called.lsp", "(defun half (x)\n  (/ x 0))\n\n;; a comment\n  (half\n 4)\n");
  write("outer.lsp", "(setq o 1)\n(load \"called.lsp\")\n");
  const struct
  {
    const char* load;
    const char* message;
    const char* where;
  } cases[] = {
    {"(load \"forty.lsp\")", "bad argument type: listp: 5", "forty.lsp, line 40"},
    {"(load \"called.lsp\")", "divide by zero", "called.lsp, line 5"},
    {"(load \"outer.lsp\")", "divide by zero", "called.lsp, line 5"},
    {"(/ 1 0)", "divide by zero", ""},
  };
  for (const auto& c : cases) {
    try {
      lisp.EvaluateText(QString::fromUtf8(c.load));
      ADD_FAILURE() << c.load << " did not fail";
    } catch (const LispError& e) {
      EXPECT_EQ(e.message, QString::fromUtf8(c.message)) << c.load;
      EXPECT_EQ(e.where, QString::fromUtf8(c.where)) << c.load;
    }
  }
  EXPECT_EQ(run(lisp, "after"), "nil");
}

namespace {
// Runs the text as the program does: an error goes to *error* first; the text of what is shown.
QString runHandled(LispInterpreter& lisp, RecordingHost& host, const QString& text)
{
  host.printed.clear();
  try {
    lisp.EvaluateText(text);
  } catch (LispError& e) {
    try {
      lisp.RunErrorHandler(e);
      if (!e.quiet)
        host.printed += "[error: " + e.message + "]";
    } catch (const LispError& failed) {
      host.printed += "[error: " + failed.message + "]";
    }
  }
  return host.printed;
}
} // namespace

// *error*, once defined, is called with the message of an error in place of its message: a
// global one, and one that a command defines among its local variables, which sees the
// command's variables as they were when the error came (to put back what it changed) and is
// gone afterwards. It is called once per error; an error of its own is shown instead.
TEST(LispInterpreter, ErrorHandlersAreCalledWithTheMessage)
{
  RecordingHost host;
  LispInterpreter lisp(&host);
  EXPECT_EQ(runHandled(lisp, host, "(/ 1 0)"), "[error: divide by zero]");
  run(lisp, "(defun *error* (msg) (princ (strcat \"<global \" msg \">\")))");
  EXPECT_EQ(runHandled(lisp, host, "(/ 1 0)"), "<global divide by zero>");
  run(lisp, "(defun c:job (/ *error* kept)\n"
            "  (defun *error* (msg) (princ (strcat \"<local \" msg \" \" kept \">\")))\n"
            "  (setq kept \"old\")\n"
            "  (deeper 3))\n"
            "(defun deeper (n / kept) (setq kept \"inner\") (if (= n 0) (car n) (deeper (1- n))))");
  EXPECT_EQ(runHandled(lisp, host, "(c:job)"), "<local bad argument type: listp: 0 inner>");
  EXPECT_EQ(runHandled(lisp, host, "(car 1)"), "<global bad argument type: listp: 1>");
  // Escape reaches the handler too, with its message.
  host.breakAfter = 0;
  EXPECT_EQ(runHandled(lisp, host, "(repeat 100000 (+ 1 2))"), "<global Function cancelled>");
  // Nesting too deep: the handler runs where it has room.
  EXPECT_TRUE(runHandled(lisp, host, "(progn (defun down (n) (down (1+ n))) (down 0))").startsWith("<global stack overflow"))
    << host.printed.toStdString();
  // A handler that fails is not called for its own error.
  run(lisp, "(defun *error* (msg) (princ \"<failing>\") (strcat msg 1))");
  EXPECT_EQ(runHandled(lisp, host, "(/ 1 0)"), "<failing>[error: bad argument type: stringp: 1]");
  run(lisp, "(setq *error* nil)");
  EXPECT_EQ(runHandled(lisp, host, "(/ 1 0)"), "[error: divide by zero]");
}

// A function's body is compiled when it is defined: inside a function every form answers as it
// does when the interpreter evaluates it at the top, errors and all.
TEST(LispInterpreter, FunctionBodiesAnswerAsTheInterpreterDoes)
{
  RecordingHost host;
  const char* forms[] = {
    "(+ 1 2)",
    "(+ 9223372036854775807 1)",
    "(* 4611686018427387904 4)",
    "(- 2 5.5)",
    "(+ 1 \"a\")",
    "(< 1 2.5)",
    "(< \"b\" \"a\")",
    "(<= 2 2)",
    "(>= 1 2)",
    "(= 3 3.0)",
    "(< 1 'x)",
    "(1+ 9223372036854775807)",
    "(1- 2.5)",
    "(1+ \"x\")",
    "(+ 1 2 3 4 5 6 7 8 9 10)",
    "(list (setq a 1 b (+ a 1)) a b)",
    "(setq a 1 b)",
    "(setq t 1)",
    "(setq 5 1)",
    "(setq)",
    "(if nil 1)",
    "(if (< 1 2) 'yes 'no)",
    "(if)",
    "(if 1 2 3 4)",
    "(cond ((= 1 2) 'a) ((+ 1 1)) (T 'c))",
    "(cond (nil 1) 5)",
    "(cond ((= 1 1) 'x) 5)",
    "(progn (setq i 0 s 0) (while (< i 5) (setq s (+ s i) i (1+ i))) s)",
    "(while)",
    "(progn (setq n 0) (repeat 3 (setq n (+ n 2))))",
    "(repeat 1.5 1)",
    "(progn (setq x 'outer) (list (foreach x '(1 2 3) (* x x)) x))",
    "(foreach x 5 x)",
    "(foreach t '(1) t)",
    "(foreach)",
    "(and 1 (< 1 2) 'z)",
    "(and 1 nil (car 5))",
    "(or nil (> 1 2) 0)",
    "(or)",
    "(quote (1 2))",
    "(quote)",
    "(function car)",
    "(function 5)",
    "((function car) '(7 8))",
    "((lambda (a) (* a a)) 6)",
    "(mapcar (function (lambda (v) (* v 10))) '(1 2 3))",
    "(mapcar '(lambda (v) (+ v 1)) '(1 2 3))",
    "(nosuch 1)",
    "(+ 1 . 2)",
    "(1 2)",
    "(car 1 2)",
  };
  for (const char* form : forms) {
    LispInterpreter top(&host);
    LispInterpreter inside(&host);
    const QString text = QString::fromUtf8(form);
    EXPECT_EQ(run(inside, "(progn (defun probe () " + text + ") (probe))"), run(top, text)) << form;
  }
}

TEST(LispInterpreter, CompiledCallsFindTheFunctionOfTheMoment)
{
  LispInterpreter lisp;
  EXPECT_EQ(run(lisp, "(progn (defun f (a b) (+ a b)) (f 2 3))"), "5");
  // A built-in defined again, or taken away, after the body was compiled.
  EXPECT_EQ(run(lisp, "(progn (setq plus +) (defun + (a b) (* a b)) (f 2 3))"), "6");
  EXPECT_EQ(run(lisp, "(progn (setq + nil) (f 2 3))"), "error: no function definition: +");
  EXPECT_EQ(run(lisp, "(progn (setq + plus) (f 2 3))"), "5");
  // The same for a comparison that an IF tests, on integers and on what they are not.
  EXPECT_EQ(run(lisp, "(progn (defun small (n) (if (< n 2) 'yes 'no)) (list (small 1) (small 5) (small 1.5)))"),
            "(YES NO YES)");
  EXPECT_EQ(run(lisp, "(small \"1\")"), run(lisp, "(< \"1\" 2)"));
  EXPECT_EQ(run(lisp, "(progn (setq less <) (defun < (a b) (> a b)) (list (small 1) (small 5)))"), "(NO YES)");
  EXPECT_EQ(run(lisp, "(progn (setq < less) (small 1))"), "YES");
  // A function that defines itself again finishes the body it started.
  EXPECT_EQ(run(lisp, "(progn (defun g () (defun g () 'second) 'first) (list (g) (g)))"), "(FIRST SECOND)");
  // Bindings are put back when a compiled body fails.
  EXPECT_EQ(run(lisp, "(progn (setq v 1) (defun h (v / w) (setq w 2) (car v)) (h 5))"), "error: bad argument type: listp: 5");
  EXPECT_EQ(run(lisp, "(list v w)"), "(1 nil)");
}

TEST(LispInterpreter, CompiledBodiesKeepTheDepthLimitAndTheBreak)
{
  RecordingHost host;
  LispInterpreter lisp(&host);
  // Each call of DOWN is four levels: the call, the IF, the 1+ and the call's form. A quoted
  // lambda is made again at each call and never compiled: both reach the same depth.
  for (const char* definition : {"(defun down (n) (if (= n 0) 0 (1+ (down (1- n)))))",
                                 "(setq down '(lambda (n) (if (= n 0) 0 (1+ (down (1- n))))))"}) {
    run(lisp, definition);
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer's larger frames reach the stack limit before the depth limit.
    EXPECT_EQ(run(lisp, "(down 200)"), "200") << definition;
#else
    EXPECT_EQ(run(lisp, "(down 749)"), "749") << definition;
#endif
    EXPECT_TRUE(run(lisp, "(down 750)").startsWith("error: stack overflow")) << definition;
  }
  // A body nested far deeper than any source file is compiled without recursing that deep.
  EXPECT_EQ(run(lisp, "(progn (setq d 1) (repeat 200000 (setq d (list 'progn d))) (eval (list 'defun 'deep nil d)))"),
            "DEEP");
  EXPECT_TRUE(run(lisp, "(deep)").startsWith("error: stack overflow"));
  EXPECT_EQ(run(lisp, "(progn (setq d nil) (defun deep () 1) (deep))"), "1");
  // Escape stops a loop inside a function.
  EXPECT_EQ(run(lisp, "(progn (defun spin () (while T (setq x 1))) 'ok)"), "OK");
  host.breakAfter = 2;
  try {
    lisp.EvaluateText("(spin)");
    FAIL() << "the loop was not stopped";
  } catch (const LispError& e) {
    EXPECT_TRUE(e.cancelled);
    EXPECT_EQ(e.message, "Function cancelled");
  }
}

// A value printed to a bound keeps short texts whole and cuts long ones after the bound,
// never inside a character of two code units.
TEST(LispInterpreter, BoundedPrintCutsLongValuesWhole)
{
  EXPECT_EQ(LispPrinter::PrintBounded(MakeString("a\"b"), true, 10), "\"a\\\"b\"");
  EXPECT_EQ(LispPrinter::PrintBounded(MakeString("abcdef"), false, 6), "abcdef");
  EXPECT_EQ(LispPrinter::PrintBounded(MakeString("abcdefg"), false, 6), "abcdef...");
  const QString faces = QString::fromUtf8("\xF0\x9F\x98\x80").repeated(10);
  const QString cut = LispPrinter::PrintBounded(MakeString(faces), false, 5);
  EXPECT_EQ(cut, faces.left(4) + "...");
}
