#include "CFxCommandStringEntry.h"

#include "CFxCommandContext.h"
#include "CFxCommandFiber.h"
#include "CFxCommandParser.h"
// The kernel's document event (the input folder has a class of the same name of its own).
#include "../platform/kernel/CFxCustomEvent.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxMainFrame.h"
#include "CFxScriptEngine.h"
#include "CFxUserIO.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QTimer>
#include <QWidget>

#include <memory>

namespace {
// Whether a parser or one chained behind it has input left.
bool holdsInput(const CFxExpressionParser* parser)
{
  for (; parser; parser = parser->GetNextParser())
    if (!parser->IsEmpty())
      return true;
  return false;
}

// Runs a parser's input (and what is chained behind it) later, as a run of its own.
void runOnItsOwn(bool commandInput, CFxDocument* document, CFxExpressionParser* rest)
{
  const std::shared_ptr<CFxExpressionParser> parser(rest);
  const OdSmartPtr<CFxDocument> hold(document);
  QTimer::singleShot(0, QCoreApplication::instance(), [commandInput, parser, hold] {
    if (!hold->IsAlive())
      return;
    CFxCommandFiber::Detach(
        [commandInput, parser, hold] {
          return CFxCommandStringEntry::RunParser(commandInput, hold.get(), nullptr, *parser);
        },
        {});
  });
}

CFxCommandStringEntry::ParserFactory& macroParserFactory()
{
  static CFxCommandStringEntry::ParserFactory factory;
  return factory;
}

CFxExpressionParser* makeParser(bool commandInput, CFxDocument* document, OdResBufPtr chain)
{
  if (!commandInput && macroParserFactory())
    if (CFxExpressionParser* parser = macroParserFactory()(document, chain))
      return parser;
  return new CFxCommandParser(document, std::move(chain));
}

CFxDocument* activeDocument()
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
  return documents ? documents->GetActiveDocument() : nullptr;
}

bool isEmptyChain(const OdResBufPtr& chain)
{
  for (const OdResBuf* rb = chain.get(); rb; rb = rb->next())
    if (rb->restype() != OdResBuf::kRtNone)
      return false;
  return true;
}

// Wakes the prompt that waits in the document: it takes its answer from the input now queued.
void wakePrompt(CFxDocument* document)
{
  CFxSystemServices* services = GetFxSystemServices();
  CFxMainFrame* frame = services ? services->GetMainFrame() : nullptr;
  if (QWidget* window = frame ? frame->GetMainWindow() : nullptr) {
    CFxCustomEvent wake(document, CFxCustomEvent::kResumeInput, 0);
    QCoreApplication::sendEvent(window, &wake);
  }
}

// The document's input engine waits for the user in a prompt that no command asked.
bool waitsLoose(CFxDocument* document)
{
  CFxUserIO* io = document ? document->GetFxUserIO() : nullptr;
  return io && io->IsPending();
}

// How often the rest of an input waits for the next prompt of a loose one to take its answer
// (once per pass of the event loop) before it runs as it stands.
constexpr int kLooseTries = 1000;
} // namespace

OdResBufPtr CFxCommandStringEntry::AnswerLoosePrompt(bool commandInput, CFxDocument* document, const Options* options,
                                                     OdResBufPtr chain, int tries)
{
  CFxCommandContext* context = CFxCommandContext::Of(document);
  std::unique_ptr<CFxExpressionParser> parser(makeParser(commandInput, document, std::move(chain)));
  ApplyOptions(*parser, commandInput, options);
  {
    // The prompt reads its answer from this input as from a command's.
    CFxExpressionParser* saved = context->GetParameterParser();
    context->SetParameterParser(parser.get());
    const auto restore = qScopeGuard([context, saved] { context->SetParameterParser(saved); });
    wakePrompt(document);
  }
  OdResBufPtr rest = parser->GetBuffer();
  if (isEmptyChain(rest))
    return CFxCommandParser::ResultOf(CFxCommandParser::kDone);
  // The rest answers the next prompt once the one answered has gone back, or runs as typed
  // (a cancel, then a command) when no prompt waits any more.
  const Options kept = options ? *options : Options();
  const unsigned short number = document->GetFxNumber();
  QTimer::singleShot(0, QCoreApplication::instance(), [commandInput, kept, rest, number, tries] {
    CFxSystemServices* services = GetFxSystemServices();
    CFxDocumentManager* manager = services ? services->GetDocumentManager() : nullptr;
    CFxDocument* target = manager ? manager->FindDocumentByNumber(number) : nullptr;
    if (!target)
      return;
    CFxCommandContext* targetContext = CFxCommandContext::Of(target);
    if (targetContext && !targetContext->GetParameterParser() && waitsLoose(target) && tries < kLooseTries)
      AnswerLoosePrompt(commandInput, target, &kept, rest, tries + 1);
    else
      StartCommandParser(commandInput, target, &kept, rest);
  });
  return CFxCommandParser::ResultOf(CFxCommandParser::kDone);
}

CFxExpressionParser* CFxCommandStringEntry::MakeParser(bool commandInput, CFxDocument* document, OdResBufPtr chain)
{
  return makeParser(commandInput, document, std::move(chain));
}

void CFxCommandStringEntry::SetMacroParserFactory(ParserFactory factory)
{
  macroParserFactory() = std::move(factory);
}

OdResBufPtr CFxCommandStringEntry::SendCommandString(bool commandInput, CFxDocument* document, const Options* options,
                                                     std::initializer_list<CFxCommandItem> items)
{
  return StartCommandParser(commandInput, document, options, CFxCommandItem::BuildChain(items));
}

void CFxCommandStringEntry::ApplyOptions(CFxExpressionParser& parser, bool commandInput, const Options* options)
{
  parser.SetIgnoreMacroSymbols(commandInput);
  if (!options)
    return;
  if (options->m_bSuppressSystemOutput)
    parser.SuppressSystemOutput(true);
  if (options->m_bSuppressCommandOutput)
    parser.SuppressCommandOutput(true);
  if (options->m_bSuppressCommandNames)
    parser.SuppressCommandNames(true);
  if (options->m_bIgnoreWhiteSpace)
    parser.SetIgnoreWhiteSpace(true);
  if (options->m_bIgnoreLISP)
    parser.SetIgnoreLISP(true);
  if (options->m_bIgnoreDoubleQuotes)
    parser.SetIgnoreDoubleQuotes(true);
  if (options->m_bUserInput)
    parser.SetUserInput(true);
  if (options->m_bProhibitSelectionSetModifications)
    parser.ProhibitSelectionSetModifications(true);
  if (options->m_bDisableHistory)
    parser.DisableHistory(true);
  if (options->m_bUCS)
    parser.SetUCS(true);
  if (options->m_bLispResultWanted)
    parser.SetLispResultWanted(true);
  if (options->m_bSmartViewModification)
    parser.SetSmartViewModification(true);
  if (options->m_bContinuousCommand)
    parser.SetContinuousCommand(true);
}

OdResBufPtr CFxCommandStringEntry::StartCommandParser(bool commandInput, CFxDocument* document, const Options* options,
                                                      OdResBufPtr chain)
{
  if (isEmptyChain(chain))
    return CFxCommandParser::ResultOf(CFxCommandParser::kDone);

  CFxCommandContext* context = CFxCommandContext::Of(document);
  CFxExpressionParser* active = context ? context->GetParameterParser() : nullptr;
  if (active && context->IsPromptPending()) {
    // A program that runs at the prompt (a LISP expression read as its answer, from a script
    // line or a typed line) answers it right after the program, ahead of the lines after it.
    CFxExpressionParser* parser = makeParser(commandInput, document, std::move(chain));
    ApplyOptions(*parser, commandInput, options);
    const auto makeRest = [document](const CFxExpressionParser& like, OdResBufPtr rest) {
      return makeParser(like.IsMacroSymbolsIgnored(), document, std::move(rest));
    };
    if (!CFxCommandFiber::SendsAtPrompt() || !active->PutBehindLastTaken(parser, makeRest)) {
      parser->SetSentByAnother(true);
      active->SetNextParser(parser);
    }
    if (active->IsSuspended())
      active->ResumeProcessing();
    else
      wakePrompt(document);
    return CFxCommandParser::ResultOf(CFxCommandParser::kDone);
  }
  if (!active && context && waitsLoose(document))
    return AnswerLoosePrompt(commandInput, document, options, std::move(chain), 0);

  std::unique_ptr<CFxExpressionParser> parser(makeParser(commandInput, document, std::move(chain)));
  ApplyOptions(*parser, commandInput, options);
  return RunParser(commandInput, document, options, *parser);
}

OdResBufPtr CFxCommandStringEntry::RunParser(bool commandInput, CFxDocument* document, const Options* options,
                                             CFxExpressionParser& parser)
{
  // The drawing may be closed while what runs here waits at a prompt (by a client of the
  // automation, an add-on, or the command itself): its prompts then end with a cancel, and the
  // document stays until the run has unwound.
  const OdSmartPtr<CFxDocument> hold(document);
  CFxCommandContext* context = CFxCommandContext::Of(document);
  OdResBufPtr result = CFxCommandParser::ResultOf(CFxCommandParser::kDone);
  CFxScriptEngine* script = document ? document->GetScriptEngine() : nullptr;
  const bool scriptRunning = script && script->IsRunning();
  OdResBufPtr token;
  try {
    for (;;) {
      // A run of its own (a client's SendCommand): input that others sent while a command of
      // the run waited at a prompt, left over once the run's own input is used up and its
      // commands have ended, is theirs: it runs on by itself, and this run (and whoever waits
      // for it) is over.
      CFxExpressionParser* next = parser.GetNextParser();
      if (next && next->IsSentByAnother() && holdsInput(next) && parser.IsEmpty() && context &&
          context->IsAtCommandLevel() && CFxCommandFiber::ParkableRun()) {
        runOnItsOwn(commandInput, document, parser.TakeNextParser());
        break;
      }
      if (!parser.GetChainToken(token))
        break;
      parser.Process(token, result);
      if (result.isNull()) {
        result = CFxCommandParser::ResultOf(CFxCommandParser::kFailed);
        break;
      }
      CFxDocument* active = activeDocument();
      if (scriptRunning && active && active != document) {
        // The rest of the script follows the user into the document it opened or activated.
        const OdResBufPtr rest = parser.GetBuffer();
        parser.ClearBuffer();
        CFxScriptEngine* activeScript = active->GetScriptEngine();
        const bool was = activeScript && activeScript->IsRunning();
        if (activeScript)
          activeScript->SetRunning(true);
        result = StartCommandParser(commandInput, active, options, rest);
        if (activeScript)
          activeScript->SetRunning(was);
        break;
      }
    }
  } catch (...) {
    result = CFxCommandParser::ResultOf(CFxCommandParser::kFailed);
  }
  return result;
}
