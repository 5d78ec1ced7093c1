/*
 * Registers handlers through which other parts of the program reach DIESEL, command history, menu
 * macros and LISP without calling those implementations directly. Install hands over two
 * file-level provider objects by address and three callables; Uninstall takes them back. A LISP
 * expression then travels from CFxCommandParser through EvaluateLISP here to the document's own
 * engine.
 */
#include "CFxCommandLanguages.h"

#include "CFxCommandFiber.h"
#include "CFxCommandParser.h"
#include "CFxCommandHistoryProvider.h"
#include "CFxCommandStringEntry.h"
#include "CFxCommandsHistoryImpl.h"
#include "CommandInputHistory.h"
#include "CFxDIESELProvider.h"
#include "CFxDatabase.h"
#include "CFxDIESELParser.h"
#include "CFxDocument.h"
#include "CFxLISPEngine.h"
#include "CFxLISPKernel.h"
#include "CFxMacroParser.h"
#include "CFxSystemServices.h"

#include <QCoreApplication>

namespace {
// DIESEL for the customisation's menu labels and state commands.
class DIESELForOthers : public CFxDIESELProvider
{
public:
  CFxString Evaluate(CFxDocument* document, const CFxString& text, bool echo) override
  {
    // The flag is inverted: echo true passes false to the parser. Each call builds a new parser,
    // so no parser state carries over.
    return CFxDIESELParser(document, !echo).Evaluate(text);
  }
};
DIESELForOthers g_diesel;

// The documents' command histories for the menus' repeat entry.
class HistoryForOthers : public CFxCommandHistoryProvider
{
public:
  CFxString GetLastCommand(CFxDocument* document) override
  {
    // A null document casts to null too, so the one test below covers both cases.
    auto* history = dynamic_cast<CFxCommandsHistoryImpl*>(document);
    if (!history)
      return CFxString();
    // Asking for the last command is not a pure read: it also resets history browsing.
    history->ResetBrowsing();
    return history->GetLastCommand();
  }
  CFxString GetCommandInputHistory(CFxDocument* document) override
  {
    auto* history = dynamic_cast<CFxCommandsHistoryImpl*>(document);
    // The history text needs the database's units formatter, so a document without a database
    // gives an empty result.
    CFxDatabase* database = document ? document->GetFxDatabase() : nullptr;
    if (!history || !database)
      return CFxString();
    return history->LogText(database->GetUnitsFormatter());
  }
  std::vector<CFxString> GetRecentInput(CFxDocument* document, int count) override
  {
    auto* history = dynamic_cast<CFxCommandsHistoryImpl*>(document);
    CFxDatabase* database = document ? document->GetFxDatabase() : nullptr;
    if (!history || !database)
      return {};
    return history->RecentInputTexts(count, database->GetUnitsFormatter());
  }
  // The leading :: is essential: without it this method would call itself without end.
  CFxHistoryCommand* GetCurrentHistoryCommand() override { return ::GetCurrentHistoryCommand(); }
  const std::deque<CFxHistoryCommand*>& GetApplicationHistory() override { return ::GetCommandInputHistory(); }
};
HistoryForOthers g_history;
} // namespace

void CFxCommandLanguages::Install()
{
  SetFxDIESELProvider(&g_diesel);
  SetFxCommandHistoryProvider(&g_history);
  CFxCommandStringEntry::SetMacroParserFactory(
      [](CFxDocument* document, OdResBufPtr input) { return new CFxMacroParser(document, std::move(input)); });
  CFxCommandParser::SetLISPEvaluator(&CFxCommandLanguages::EvaluateLISP);
  CFxCommandFiber::SetSender([](CFxDocument* document, const CFxSystemServices::CFxExpressionParserData& options,
                                OdResBufPtr chain) {
    return CFxCommandStringEntry::StartCommandParser(true, document, &options, std::move(chain));
  });
}

void CFxCommandLanguages::Uninstall()
{
  // A provider that someone else registered since Install stays in place; the three callables
  // below are cleared unconditionally.
  if (GetFxDIESELProvider() == &g_diesel)
    SetFxDIESELProvider(nullptr);
  if (GetFxCommandHistoryProvider() == &g_history)
    SetFxCommandHistoryProvider(nullptr);
  CFxCommandStringEntry::SetMacroParserFactory({});
  CFxCommandParser::SetLISPEvaluator({});
  CFxCommandFiber::SetSender({});
}

void CFxCommandLanguages::EvaluateLISP(CFxDocument* document, const CFxString& expression, OdResBufPtr& result,
                                       bool nested)
{
  CFxLISPKernel* kernel = document ? document->GetLISPKernel() : nullptr;
  CFxLISPEngine* engine = kernel ? kernel->GetEngine() : nullptr;
  if (!engine) {
    if (CFxSystemServices* services = GetFxSystemServices())
      services->PrintLine(CFxString(QCoreApplication::translate(
                              "CFxCommandLanguages", "LISP expressions cannot be evaluated in this drawing: no LISP engine is loaded.")),
                          document);
    // CFxCommandParser presets the result to done for an expression that is not nested, so
    // returning without this code would report success.
    result = OdResBuf::newRb(-5001);
    return;
  }
  // Exceptions pass through here; CFxCommandParser::EvaluateLISP catches them and reports failure.
  engine->Evaluate(expression, result, nested);
}
