#pragma once
// CFxCommandParser: turns the tokens of one command string into what the document does with
// them. For each token ProcessToken decides, in a fixed order, whether it is a cancel, the
// answer to a waiting prompt, a view command replacing the running one, a command to run on
// the engine's command stack, a LISP expression, a transparent command inside a prompt, or
// something to refuse. After each token it runs a script's queued input and, once the
// document is idle, the next posted command.
//
// Result codes: 5000 done, -5002 cancelled, -5001 failed (also for a name that is no
// command, so that callers such as the document manager see the failure).
//
// "_REPEAT": after it ran, the repeat flag of the command context is set and the next
// command runs again and again in a loop (not nested), until a run is cancelled or fails, a
// run takes no input, or the user breaks.
#include "CFxExpressionParser.h"
#include "CFxSystemServices.h"

#include <functional>

class CFxCommandToken;
class OdEdCommand;

class CFxCommandParser : public CFxExpressionParser
{
public:
  enum Result { kDone = 5000, kCancelled = -5002, kFailed = -5001 };
  // The most commands that may be active in a document when a token arrives.
  enum { kMaxCommandDepth = 10 };

  CFxCommandParser(CFxDocument* document, OdResBufPtr input);

  CFxString NextToken(QStringView text, OdResBufPtr& token, int& consumed) override;
  void ProcessToken(const OdResBufPtr& token, OdResBufPtr& result) override;

  void ExecuteCommand(CFxCommandToken& token, OdResBufPtr& result);
  void EvaluateLISP(const CFxString& expression, OdResBufPtr& result);

  // Evaluates a LISP expression in a document: the document's LISP engine, installed by the
  // LISP bridge. Without one, LISP expressions are refused with a message.
  using LISPEvaluator = std::function<void(CFxDocument* document, const CFxString& expression,
                                           OdResBufPtr& result, bool nested)>;
  static void SetLISPEvaluator(LISPEvaluator evaluator);

  // Loads a document's start-up files after a command that asks for it (flag 0x80000000):
  // the application loader's document start (start-up LISP files, modules, the drawing's
  // LSPALOAD file, the start-up script with the first document, the menus' LISP files).
  static void LoadDocumentStartupFiles(CFxDocument* document);

  static OdResBufPtr ResultOf(int code);

private:
  void RunToken(CFxCommandToken& token, const CFxString& end, OdResBufPtr& result);
  void RunRepeats(CFxCommandToken& token, OdResBufPtr& result, quint64 tokensBefore);
  void AfterRun(OdEdCommand* command);
  // Tells the add-on applications a command's outcome: 5000, -5002, or -5001 for any other.
  static void NotifyOutcome(const OdResBufPtr& result);
  // Drops the rest of the input after a command while the document plays an action macro.
  void DropRestWhilePlaying();
  bool ReplaceViewCommand(CFxCommandToken& token, const OdResBufPtr& raw, OdResBufPtr& result);
};
