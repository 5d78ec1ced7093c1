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

  // The input engine suspends the parser of a waiting prompt; the command-string entry
  // resumes it when new input is chained. The handler, when set, is called on resuming.
  void SuspendProcessing() { m_suspended = true; }
  bool IsSuspended() const { return m_suspended; }
  void ResumeProcessing();
  void SetResumeHandler(std::function<void()> handler) { m_resumeHandler = std::move(handler); }

  // Option flags.
  void SuppressSystemOutput(bool on) { m_suppressSystemOutput = on; }
  bool IsSystemOutputSuppressed() const { return m_suppressSystemOutput; }
  void SuppressCommandOutput(bool on) { m_suppressCommandOutput = on; }
  bool IsCommandOutputSuppressed() const override { return m_suppressCommandOutput; }
  void SuppressCommandNames(bool on) { m_suppressCommandNames = on; }
  bool IsCommandNamesSuppressed() const { return m_suppressCommandNames; }
  void SetIgnoreLISP(bool on) { m_ignoreLISP = on; }
  bool IsLISPIgnored() const { return m_ignoreLISP; }
  void DisableHistory(bool on) { m_historyDisabled = on; }
  bool IsHistoryDisabled() const { return m_historyDisabled; }
  void ProhibitSelectionSetModifications(bool on) { m_selectionSetFixed = on; }
  bool IsSelectionSetModificationProhibited() const { return m_selectionSetFixed; }
  void SetIgnoreDoubleQuotes(bool on) { m_ignoreDoubleQuotes = on; }
  bool IsDoubleQuotesIgnored() const { return m_ignoreDoubleQuotes; }
  void SetUserInput(bool on) { m_userInput = on; }
  bool IsUserInput() const { return m_userInput; }
  void SetUCS(bool on) { m_ucs = on; }
  bool IsUCS() const { return m_ucs; }
  void SetLispResultWanted(bool on) { m_lispResultWanted = on; }
  bool IsLispResultWanted() const { return m_lispResultWanted; }
  void SetIgnoreWhiteSpace(bool on) { m_ignoreWhiteSpace = on; }
  bool IsWhiteSpaceIgnored() const { return m_ignoreWhiteSpace; }
  void SetSmartViewModification(bool on) { m_smartViewModification = on; }
  bool IsSmartViewModification() const { return m_smartViewModification; }
  void SetContinuousCommand(bool on) { m_continuousCommand = on; }
  bool IsContinuousCommand() const { return m_continuousCommand; }
  void SetIgnoreMacroSymbols(bool on) { m_ignoreMacroSymbols = on; }
  bool IsMacroSymbolsIgnored() const { return m_ignoreMacroSymbols; }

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
  //   (parentheses inside double-quoted LISP strings, with their backslash escapes, do not
  //   count) and keeps its quotes and blanks.
  // - Unless ignoreMacroSymbols, ";", "\" and "^" with the character after it are tokens of their
  //   own and end a token before them; a ";" right after a token is its end (Enter: "\n" kept).
  static CFxString ExtractToken(QStringView text, bool ignoreWhiteSpace, bool ignoreMacroSymbols,
                                bool ignoreDoubleQuotes, bool keepEnd, bool ignoreLISP, int* consumed = nullptr);

private:
  void Advance();

  CFxDocument* m_document = nullptr;
  OdResBufPtr m_current;      // the input item being read and the rest of the chain after it
  QString m_text;             // text of the current text item, once prepared
  qsizetype m_pos = 0;        // characters of m_text used
  bool m_inText = false;      // m_current is a text item being cut
  CFxExpressionParser* m_next = nullptr;
  int m_running = 0;
  bool m_suspended = false;
  std::function<void()> m_resumeHandler;

  bool m_suppressSystemOutput = false;
  bool m_suppressCommandOutput = false;
  bool m_suppressCommandNames = false;
  bool m_ignoreLISP = false;
  bool m_historyDisabled = false;
  bool m_selectionSetFixed = false;
  bool m_ignoreDoubleQuotes = false;
  bool m_userInput = false;
  bool m_ucs = false;
  bool m_lispResultWanted = false;
  bool m_ignoreWhiteSpace = false;
  bool m_smartViewModification = false;
  bool m_continuousCommand = false;
  bool m_ignoreMacroSymbols = false;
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
