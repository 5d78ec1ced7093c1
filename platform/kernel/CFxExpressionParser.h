#pragma once
// CFxExpressionParser: the base of the program's input parsers (command, menu-macro and
// DIESEL parsers). It owns the document pointer, the remaining input (a result-buffer chain),
// the option flags and the parsers chained behind it.
//
// Input and tokens. GetToken hands out the input item by item: a text item (type 1000) is
// first offered to PrepareStringToParse and then cut into tokens by NextToken, each returned
// as a type 5005 item; an item 5000 is skipped; every other item (a cancel -5002, a point, a
// number, a finished token 5005, ...) is a token as it is. The remaining input is read as it
// goes, so the cost of a token does not depend on how much input came before it.
//
// Chaining. Input sent while a prompt of the document takes input is put into a new parser
// chained behind the document's parameter parser (SetNextParser); GetChainToken gives this
// parser's tokens and then those of the parsers behind it, and ProcessToken implementations
// hand every token to the chained parser (ForwardToNextParser). A parser owns the parsers
// chained behind it.
//
// Prompts. A command's prompt takes its answer with CFxPromptInput (see there), which reads
// the document's parameter parser with GetPromptInput.
//
// Static registration: one program-wide parser (Get/SetStaticExpressionParser), set by a
// parser while it processes a token without a document. CFxStaticParserScope sets it for a
// scope and puts the previous one back on every exit; a parser that is destroyed while it is
// registered clears the registration, so it never names a deleted parser.
#include "CFxParameterParser.h"
#include "CFxString.h"
#include "OdResBuf.h"

#include <QStringView>

#include <functional>

class CFxDocument;

class CFxExpressionParser : public CFxParameterParser
{
public:
  // The parser holds the input chain and lets go of every item once it is read, so a caller
  // that hands its only reference over keeps no more of a long input than the part not read.
  CFxExpressionParser(CFxDocument* document, OdResBufPtr input);
  ~CFxExpressionParser() override;
  CFxExpressionParser(const CFxExpressionParser&) = delete;
  CFxExpressionParser& operator=(const CFxExpressionParser&) = delete;

  CFxDocument* GetFxDocument() const { return m_document; }

  // Offered every text item before it is cut; may change it. The result is the parser's own.
  virtual bool PrepareStringToParse(CFxString& text);
  // Cuts the first token off text: returns its text, may set token to the item to hand out
  // (a 5005 item with the text when left null) and sets consumed to the number of characters
  // of text used. This base cuts with ExtractToken and the parser's options.
  virtual CFxString NextToken(QStringView text, OdResBufPtr& token, int& consumed);
  // What the parser does with a token; this base makes the token the result.
  virtual void ProcessToken(const OdResBufPtr& token, OdResBufPtr& result);
  // No own input left.
  virtual bool IsEmpty() const;

  // The next token of this parser's own input; false when none is left.
  bool GetToken(OdResBufPtr& token);
  // The next token of this parser and then of the parsers chained behind it.
  bool GetChainToken(OdResBufPtr& token);
  // ProcessToken, counted as running (a running parser is never pruned from a chain).
  void Process(const OdResBufPtr& token, OdResBufPtr& result);
  // With a parser chained behind this one: the token goes to it (Process) and the result is
  // true; otherwise false.
  bool ForwardToNextParser(const OdResBufPtr& token, OdResBufPtr& result);
  // The answer of a waiting prompt: the next token of the chain, processed; false when no
  // input is queued. Used by CFxPromptInput.
  bool GetPromptInput(OdResBufPtr& answer);

  // The remaining own input (a chain, null when none), without changing it.
  OdResBufPtr GetBuffer() const;
  void SetBuffer(const OdResBufPtr& input);
  void ClearBuffer();

  // Chains a parser (owned from now on) behind the last parser of the chain. A parser at the
  // end of the chain that has no input left and is not running is deleted first.
  void SetNextParser(CFxExpressionParser* parser);
  CFxExpressionParser* GetNextParser() const { return m_next; }
  // Lets go of the parsers chained behind this one: the caller owns them from now on.
  CFxExpressionParser* TakeNextParser()
  {
    CFxExpressionParser* next = m_next;
    m_next = nullptr;
    return next;
  }
  // Input another sender chained behind a waiting prompt (not the input of the run whose
  // command waits): once that run's own input and commands are over, it runs on its own.
  void SetSentByAnother(bool on) { m_sentByAnother = on; }
  bool IsSentByAnother() const { return m_sentByAnother; }
  // Input a program sends while it runs at a prompt that reads this chain (a LISP expression
  // read from the chain is being processed), as the parser given (owned from now on): it goes
  // right behind the token the parser of the chain that handed out the last token (the
  // expression) handed out, after what the same program sent before. So the program's input
  // answers the prompt first, in the order sent, and the lines that followed the program come
  // after it. Input that is cut and shown as that parser's (the same flags for blanks, quotes,
  // macro symbols, LISP, user input and system output) joins its input; other input
  // keeps its parser, chained behind that parser, and the rest of that parser's own input goes
  // into the parser that makeRest makes (a parser like the one given, with its input). False,
  // the parser not taken, when no parser of the chain has handed out a token.
  bool PutBehindLastTaken(CFxExpressionParser* parser,
                          const std::function<CFxExpressionParser*(const CFxExpressionParser& like, OdResBufPtr rest)>& makeRest);
  // The input engine suspends the parser of a waiting prompt; the command-string entry
  // resumes it when new input is chained. The handler, when set, is called on resuming.
  void SuspendProcessing() { m_suspended = true; }
  bool IsSuspended() const { return m_suspended; }
  void ResumeProcessing();
  void SetResumeHandler(std::function<void()> handler) { m_resumeHandler = std::move(handler); }

  // Option flags.
  void SuppressSystemOutput(bool on) { m_flags.suppressSystemOutput = on; }
  bool IsSystemOutputSuppressed() const { return m_flags.suppressSystemOutput; }
  void SuppressCommandOutput(bool on) { m_flags.suppressCommandOutput = on; }
  bool IsCommandOutputSuppressed() const override { return m_flags.suppressCommandOutput; }
  void SuppressCommandNames(bool on) { m_flags.suppressCommandNames = on; }
  bool IsCommandNamesSuppressed() const { return m_flags.suppressCommandNames; }
  void SetIgnoreLISP(bool on) { m_flags.ignoreLISP = on; }
  bool IsLISPIgnored() const { return m_flags.ignoreLISP; }
  void DisableHistory(bool on) { m_flags.historyDisabled = on; }
  bool IsHistoryDisabled() const { return m_flags.historyDisabled; }
  void ProhibitSelectionSetModifications(bool on) { m_flags.selectionSetFixed = on; }
  bool IsSelectionSetModificationProhibited() const { return m_flags.selectionSetFixed; }
  void SetIgnoreDoubleQuotes(bool on) { m_flags.ignoreDoubleQuotes = on; }
  bool IsDoubleQuotesIgnored() const { return m_flags.ignoreDoubleQuotes; }
  void SetUserInput(bool on) { m_flags.userInput = on; }
  bool IsUserInput() const { return m_flags.userInput; }
  void SetUCS(bool on) { m_flags.ucs = on; }
  bool IsUCS() const { return m_flags.ucs; }
  void SetLispResultWanted(bool on) { m_flags.lispResultWanted = on; }
  bool IsLispResultWanted() const { return m_flags.lispResultWanted; }
  // A cancelled LISP expression ends as done unless its result is wanted or this is on: a
  // command defined in LISP, which runs its expression without wanting the value, still has to
  // tell that it was cancelled.
  void SetLispCancelKept(bool on) { m_flags.lispCancelKept = on; }
  bool IsLispCancelKept() const { return m_flags.lispCancelKept; }
  void SetIgnoreWhiteSpace(bool on) { m_flags.ignoreWhiteSpace = on; }
  bool IsWhiteSpaceIgnored() const { return m_flags.ignoreWhiteSpace; }
  void SetSmartViewModification(bool on) { m_flags.smartViewModification = on; }
  bool IsSmartViewModification() const { return m_flags.smartViewModification; }
  void SetContinuousCommand(bool on) { m_flags.continuousCommand = on; }
  bool IsContinuousCommand() const { return m_flags.continuousCommand; }
  void SetIgnoreMacroSymbols(bool on) { m_flags.ignoreMacroSymbols = on; }
  bool IsMacroSymbolsIgnored() const { return m_flags.ignoreMacroSymbols; }

  // The number of tokens all parsers have handed out so far (tells whether a run took input).
  static quint64 TokensTaken();

  static CFxExpressionParser* GetStaticExpressionParser();
  static void SetStaticExpressionParser(CFxExpressionParser* parser);

  // Cuts the first token off text and returns it; consumed (when given) gets the number of
  // characters used. Rules:
  // - A token ends at a line feed, and at a blank or tab unless ignoreWhiteSpace; with
  //   keepEnd the character that ended it (a carriage return before a line feed included)
  //   stays at the token's end, so "LINE 0,0\n" gives "LINE " and "0,0\n", and a text that
  //   begins with a blank or line feed gives that character alone (an Enter). The end of the
  //   text ends the last token.
  // - Unless ignoreDoubleQuotes, a double quote opens a part in which blanks do not end the
  //   token; the quotes themselves are dropped ("\"my file.dxf\" " gives "my file.dxf ").
  // - Unless ignoreLISP, a token that begins with "(" or "'(" runs to its matching ")"
  //   (parentheses inside double-quoted LISP strings, with their backslash escapes, and inside
  //   LISP comments, ";" to the end of the line or ";|" to "|;", do not count) and keeps its
  //   quotes, blanks and line ends. GetToken joins the text items that follow to an expression
  //   that its own item leaves open (a LISP program written over several lines of a script).
  // - Unless ignoreMacroSymbols, ";", "\" and "^" with the character after it are tokens of their
  //   own and end a token before them; a ";" right after a token is its end (Enter: "\n" kept).
  static CFxString ExtractToken(QStringView text, bool ignoreWhiteSpace, bool ignoreMacroSymbols,
                                bool ignoreDoubleQuotes, bool keepEnd, bool ignoreLISP, int* consumed = nullptr);

private:
  void Advance();
  // Joins the text items after the current one to it while the LISP expression that starts at
  // the current place is still open at its end.
  void JoinOpenLISP();

  CFxDocument* m_document = nullptr;
  OdResBufPtr m_current;      // the input item being read and the rest of the chain after it
  QString m_text;             // text of the current text item, once prepared
  qsizetype m_pos = 0;        // characters of m_text used
  bool m_inText = false;      // m_current is a text item being cut
  CFxExpressionParser* m_next = nullptr;
  bool m_sentByAnother = false;
  int m_running = 0;
  quint64 m_lastTaken = 0;    // the count of tokens taken when this parser last handed one out
  quint64 m_id;               // unique in the process
  // PutBehindLastTaken: the last item it put into this parser's input, while no token was taken
  // since (m_splicedAt), and the id of the parser behind whose token a chained parser was put.
  OdResBufPtr m_splicedTail;
  quint64 m_splicedAt = 0;
  quint64 m_sentBehind = 0;
  bool m_suspended = false;
  std::function<void()> m_resumeHandler;

  // The option flags.
  struct Flags
  {
    bool suppressSystemOutput = false;
    bool suppressCommandOutput = false;
    bool suppressCommandNames = false;
    bool ignoreLISP = false;
    bool historyDisabled = false;
    bool selectionSetFixed = false;
    bool ignoreDoubleQuotes = false;
    bool userInput = false;
    bool ucs = false;
    bool lispResultWanted = false;
    bool lispCancelKept = false;
    bool ignoreWhiteSpace = false;
    bool smartViewModification = false;
    bool continuousCommand = false;
    bool ignoreMacroSymbols = false;
  } m_flags;
};

// Registers a parser as the static expression parser for a scope; the previous registration
// comes back when the scope ends, however it ends.
class CFxStaticParserScope
{
public:
  explicit CFxStaticParserScope(CFxExpressionParser* parser);
  ~CFxStaticParserScope();
  CFxStaticParserScope(const CFxStaticParserScope&) = delete;
  CFxStaticParserScope& operator=(const CFxStaticParserScope&) = delete;

private:
  CFxExpressionParser* m_previous;
};
