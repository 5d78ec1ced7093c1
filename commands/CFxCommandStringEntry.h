#pragma once
// CFxCommandStringEntry: the one entry of every command string run in a document. It makes
// the parser that suits the input (the command parser for command input, the menu-macro
// parser for macros), gives it the caller's option flags and either chains it behind the
// parser of a prompt that is taking input in the document or runs it token by token.
//
// Results: a single 5000 when the chain was empty or was handed to a waiting prompt;
// otherwise what the last token left (5000 done, -5002 cancelled, -5001 failed, or a LISP
// value); -5001 when a token left no result. No exception leaves the entry.
#include "CFxCommandItem.h"
#include "CFxSystemServices.h"

#include <functional>
#include <initializer_list>

class CFxDocument;
class CFxExpressionParser;

class CFxCommandStringEntry
{
public:
  using Options = CFxSystemServices::CFxExpressionParserData;
  using ParserFactory = std::function<CFxExpressionParser*(CFxDocument*, OdResBufPtr)>;

  // Builds the chain from typed items and runs it (StartCommandParser).
  static OdResBufPtr SendCommandString(bool commandInput, CFxDocument* document, const Options* options,
                                       std::initializer_list<CFxCommandItem> items);
  // The chain is taken by value: a caller that moves its only reference in lets the parser
  // free the input as it is read.
  static OdResBufPtr StartCommandParser(bool commandInput, CFxDocument* document, const Options* options,
                                        OdResBufPtr chain);
  // Runs the parser's input to its end (StartCommandParser's part once it has its parser).
  static OdResBufPtr RunParser(bool commandInput, CFxDocument* document, const Options* options,
                               CFxExpressionParser& parser);
  // A prompt asked outside any command (a client's pick) waits in the document and no command
  // reads input for it: the chain's first answer goes to that prompt, as typed at it; the rest
  // follows on a later pass of the event loop, to the next such prompt or run as typed.
  static OdResBufPtr AnswerLoosePrompt(bool commandInput, CFxDocument* document, const Options* options,
                                       OdResBufPtr chain, int tries);
  // A new parser of the input: a menu-macro parser unless commandInput is set (or no maker of
  // menu-macro parsers is installed), else a command parser.
  static CFxExpressionParser* MakeParser(bool commandInput, CFxDocument* document, OdResBufPtr chain);
  // Copies every set flag of the options into the parser (a false flag leaves the parser's own).
  static void ApplyOptions(CFxExpressionParser& parser, bool commandInput, const Options* options);
  // The maker of menu-macro parsers, installed by the menu-macro parser's owner. Until one is
  // installed, macros are run by the command parser with macro symbols left as text.
  static void SetMacroParserFactory(ParserFactory factory);
};
