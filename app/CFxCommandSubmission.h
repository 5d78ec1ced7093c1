#pragma once
// CFxCommandSubmission: command input sent to the active document, at once or through the
// application's posted-command queue. The input parser that runs the chains belongs to
// command processing; it is handed in as a function.
#include "CFxSystemServices.h"
#include "OdResBuf.h"

#include <cstdarg>
#include <functional>

class CFxPostedCommandQueue;
class QObject;

class CFxCommandSubmission
{
public:
  using Options = CFxSystemServices::CFxExpressionParserData;
  // Parser kinds: typed input (menu-macro symbols taken literally) and menu macro.
  enum ParserKind { kMenuMacro = 0, kTypedInput = 1 };
  // Runs a chain in a document's input parser and answers the result chain.
  using Parser = std::function<OdResBufPtr(int parserKind, CFxDocument* document,
                                           const Options& options, const OdResBufPtr& chain)>;

  CFxCommandSubmission(CFxSystemServices& services, Parser parser)
      : m_services(services), m_parser(std::move(parser)) {}
  // With command processing's entry (CFxCommandStringEntry) as the parser: typed input runs
  // in the command parser, menu macros in the menu-macro parser.
  explicit CFxCommandSubmission(CFxSystemServices& services);
  void SetParser(Parser parser) { m_parser = std::move(parser); }

  // The chain as typed input of the active document; without options a default record
  // whose fifth flag is set.
  OdResBufPtr Send(const Options* options, const OdResBufPtr& chain);
  // The text as the chain (1000, text)(5000) in the active document: with options as typed
  // input and the record unchanged, without as a menu macro with a default record.
  OdResBufPtr SendString(const CFxString& text, const Options* options);
  // The same with the parser kind given, so that a menu macro can carry options (a menu entry
  // quieting its output); without options a default record whose fifth flag is false.
  OdResBufPtr SendString(bool typedInput, const CFxString& text, const Options* options);
  // Appends the chain to the queue; the first chain of an empty queue announces itself to the
  // receiver with one event.
  static void Post(const OdResBufPtr& chain, CFxPostedCommandQueue* queue, QObject* receiver);

  // A chain from (type code, value) pairs closed by 5000; firstType is the first pair's code.
  // Values by the code's kind: text as const OdChar*, integers as int (64-bit ones as
  // OdInt64), reals as double, points as const double* (two or three coordinates); list
  // brackets, nil and T take no value. Other kinds raise OdError(eInvalidResBuf).
  static OdResBufPtr BuildChain(int firstType, va_list args);

private:
  CFxDocument* ActiveDocument();

  CFxSystemServices& m_services;
  Parser m_parser;
};
