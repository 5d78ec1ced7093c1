#include "CFxCommandParser.h"
#include "CFxCommand.h"
#include "CFxScriptEngineImpl.h"

#include "CFxAPI.h"
#include "CFxActionRecorder.h"
#include "CFxCachedCast.h"
#include "CFxApplicationsImpl.h"
#include "CFxCommandContext.h"
#include "CFxCommandStringEntry.h"
#include "CFxCommandToken.h"
#include "CFxCommandsHistoryImpl.h"
#include "CFxCurrentProfile.h"
#include "CFxHelpFiles.h"
#include "CFxProfile.h"
#include "CFxDocument.h"
#include "CFxDocumentInput.h"
#include "CFxLISPKernel.h"
#include "CFxScriptEngine.h"
#include "CommandInputHistory.h"
#include "OdEdCommandStack.h"
#include "OdEditorImpl.h"
#include "OdEdException.h"

#include <QCoreApplication>
#include <QKeySequence>

#include <algorithm>

namespace {
// Whether two names are equal without regard to case (QStringView::compare with
// Qt::CaseInsensitive): names of different lengths at once, ASCII names in place.
bool sameNameIgnoringCase(QStringView a, QStringView b)
{
  if (a.size() != b.size())
    return false;
  for (qsizetype i = 0; i < a.size(); ++i) {
    char16_t c = a[i].unicode();
    char16_t d = b[i].unicode();
    if (c >= 0x80 || d >= 0x80)
      return a.compare(b, Qt::CaseInsensitive) == 0;
    if (c >= u'a' && c <= u'z')
      c -= 32;
    if (d >= u'a' && d <= u'z')
      d -= 32;
    if (c != d)
      return false;
  }
  return true;
}
} // namespace

namespace {
const unsigned kTransparentFlag = 0x1;
const unsigned kNoHistoryFlag = 0x800000;
const unsigned kViewCommandFlag = 0x8000000;
const unsigned kSilentFlag = 0x10000000;
const unsigned kNotDuringRefEditFlag = 0x20000000;
const unsigned kNoDocumentFlag = 0x40000000;
const unsigned kStartupFilesFlag = 0x80000000;

// Add-on notifications: a command is about to run (its global name), a command ran (outcome).
constexpr int kAddOnCommandWillRun = 10;
constexpr int kAddOnCommandRan = 11;

CFxCommandParser::LISPEvaluator& lispEvaluator()
{
  static CFxCommandParser::LISPEvaluator evaluator;
  return evaluator;
}

QString tr(const char* text)
{
  return QCoreApplication::translate("CFxCommandParser", text);
}

// The most of a typed name an answer quotes: no command name comes near it, and a name of
// millions of characters (a program's runaway string) would only flood the command window.
constexpr qsizetype kMaxShownName = 256;

// A typed name as the answer shows it: control and format characters (which would show as
// boxes, or as nothing while reordering the line) are written as escapes; a name longer than
// kMaxShownName characters is cut there and marked with an ellipsis.
QString shownName(const QString& name)
{
  QString shown;
  shown.reserve(std::min(name.size(), kMaxShownName) + 1);
  for (const QChar c : name) {
    if (shown.size() >= kMaxShownName) {
      shown += QChar(0x2026);
      break;
    }
    const QChar::Category category = c.category();
    if (category == QChar::Other_Control || category == QChar::Other_Format) {
      const bool small = c.unicode() < 0x100;
      shown += small ? QLatin1String("\\x") : QLatin1String("\\u");
      shown += QString::number(c.unicode(), 16).toUpper().rightJustified(small ? 2 : 4, QLatin1Char('0'));
      continue;
    }
    shown += c;
  }
  return shown;
}

// The answer to a name that is no command. An alias whose command this build lacks names both,
// so that the drafter sees which command the alias wanted rather than the alias alone.
QString unrecognized(const QString& name)
{
  const QString help = QKeySequence(QKeySequence::HelpContents).toString(QKeySequence::NativeText);
  QString shown = shownName(name);
  if (CFxProfile* profile = CFxCurrentProfile::Profile()) {
    const QString target = profile->GetAliasCommand(CFxString(name)).toQString().trimmed();
    if (!target.isEmpty() && target.compare(name.trimmed(), Qt::CaseInsensitive) != 0)
      shown = tr("%1 (alias %2)").arg(shownName(target), shownName(name));
  }
  // F1 is offered only where it opens help.
  QString text = tr("Unrecognized command") + QLatin1Char(' ') + shown + QLatin1Char('.');
  if (!CFxHelpFiles::Installed().isEmpty())
    text += QLatin1Char(' ') + tr("Press %1 for help.").arg(help);
  return text;
}

// A message in the form the command line shows quoted messages.
CFxString quoted(const QString& text)
{
  return CFxString(QStringLiteral("\"") + text + QStringLiteral("\""));
}

CFxSystemServices* services()
{
  return GetFxSystemServices();
}

void printLine(const QString& text, CFxDocument* document)
{
  if (CFxSystemServices* s = services())
    s->PrintLine(CFxString(text), document);
}

void write(const QString& text, CFxDocument* document)
{
  if (CFxSystemServices* s = services())
    s->WriteToCommandWindow(CFxString(text), document);
}

void writeLine(const QString& text, CFxDocument* document)
{
  if (CFxSystemServices* s = services())
    s->WriteLineToCommandWindow(CFxString(text), document);
}

unsigned flagsOf(const OdEdCommand* command)
{
  return command ? unsigned(command->flags()) : 0u;
}

bool isGlobalName(const OdEdCommand* command, const char* name)
{
  // Asked of every command run: a name of another length is told apart without comparing.
  if (!command)
    return false;
  const QLatin1String wanted(name);
  // The name is returned by value: it is kept here, not a reference into the temporary.
  const OdString global = command->globalName();
  return global.qstr().size() == wanted.size() && global.qstr().compare(wanted, Qt::CaseInsensitive) == 0;
}

// Puts the document's parameter parser back however the run ends.
class ParameterParserScope
{
public:
  ParameterParserScope(CFxCommandContext* context, CFxExpressionParser* parser)
      : m_context(context), m_saved(context ? context->GetParameterParser() : nullptr)
  {
    if (m_context)
      m_context->SetParameterParser(parser);
  }
  ~ParameterParserScope()
  {
    if (m_context)
      m_context->SetParameterParser(m_saved);
  }

private:
  CFxCommandContext* m_context;
  CFxExpressionParser* m_saved;
};

// Sets the script engine's running flag for a scope and puts the previous value back.
class ScriptRunningScope
{
public:
  explicit ScriptRunningScope(CFxScriptEngine* script) : m_script(script), m_was(script && script->IsRunning())
  {
    if (m_script)
      m_script->SetRunning(true);
  }
  ~ScriptRunningScope()
  {
    if (m_script)
      m_script->SetRunning(m_was);
  }

private:
  CFxScriptEngine* m_script;
  bool m_was;
};
} // namespace

namespace {
// Whether a token may be a transparent command or LISP: its first character after blanks is a
// quote or an opening parenthesis.
bool mayInterruptPrompt(QStringView text)
{
  for (QChar c : text) {
    if (c == QLatin1Char(' ') || c == QLatin1Char('\t'))
      continue;
    return c == QLatin1Char('\'') || c == QLatin1Char('(');
  }
  return false;
}
} // namespace

CFxCommandParser::CFxCommandParser(CFxDocument* document, OdResBufPtr input)
    : CFxExpressionParser(document, std::move(input))
{
}

void CFxCommandParser::SetLISPEvaluator(LISPEvaluator evaluator)
{
  lispEvaluator() = std::move(evaluator);
}

OdResBufPtr CFxCommandParser::ResultOf(int code)
{
  return OdResBuf::newRb(code);
}

CFxString CFxCommandParser::NextToken(QStringView text, OdResBufPtr& token, int& consumed)
{
  const CFxString tokenText = ExtractToken(text, IsWhiteSpaceIgnored(), true, IsDoubleQuotesIgnored(), true, false,
                                           &consumed);
  token = OdResBuf::newRb(OdResBuf::kRtString, tokenText.toOdString());
  return tokenText;
}

void CFxCommandParser::ProcessToken(const OdResBufPtr& token, OdResBufPtr& result)
{
  if (ForwardToNextParser(token, result))
    return;
  if (token.isNull() || token->restype() != OdResBuf::kRtString) {
    result = token;
    return;
  }

  // The token without its end (trailing blanks, then trailing line feeds) and that end.
  const QString raw = token->getString().qstr();
  qsizetype n = raw.size();
  while (n > 0 && raw[n - 1] == QLatin1Char(' '))
    --n;
  while (n > 0 && raw[n - 1] == QLatin1Char('\n'))
    --n;
  const QStringView bare = QStringView(raw).left(n);

  if (bare.size() == 2 && bare.compare(QLatin1String("^C"), Qt::CaseInsensitive) == 0) {
    result = ResultOf(kCancelled);
    return;
  }
  CFxDocument* document = GetFxDocument();
  CFxCommandContext* context = CFxCommandContext::Of(document);
  const bool promptPending = context && context->IsPromptPending();
  // A pause: a waiting prompt takes it as its answer and waits for the user (the input engine
  // holds back what follows it); anywhere else it does nothing.
  if (bare == QLatin1String("\\")) {
    result = promptPending ? token : ResultOf(kDone);
    return;
  }
  // A waiting prompt takes every answer as it comes but a transparent command or LISP, which
  // begin with a quote or a parenthesis after blanks (as CFxCommandToken reads them).
  if (promptPending && !mayInterruptPrompt(bare)) {
    result = token;
    return;
  }
  auto* history = CFxCachedCast<CFxCommandsHistoryImpl>(document);
  QString text = bare.toString();
  // The end: nearly always a line feed or a blank, which are not copied each time.
  static const QString kLineFeed(QLatin1Char('\n'));
  static const QString kBlank(QLatin1Char(' '));
  const QStringView endView = QStringView(raw).mid(n);
  const QString end = endView == kLineFeed ? kLineFeed : endView == kBlank ? kBlank : endView.toString();

  if (text.isEmpty() && !IsContinuousCommand() && document && !promptPending) {
    text = history ? history->GetLastCommand().toQString() : QString();
    if (text.isEmpty())
      text = QStringLiteral("_HELP");
  }
  // Enter on an empty line with no drawing open: nothing to repeat and nothing to cancel.
  if (text.isEmpty() && !document && !IsContinuousCommand()) {
    result = ResultOf(kDone);
    return;
  }
  if (!document && GetStaticExpressionParser() == this) {
    result = token;
    return;
  }
  // Registered while the token is processed; the registration ends with the scope.
  CFxStaticParserScope registration(this);

  if (document && !document->GetFxDatabase() && text != QLatin1String("_.DOCINIT")) {
    result = token;
    return;
  }

  CFxCommandToken commandToken{CFxString(text), this};
  if (promptPending) {
    if (!commandToken.IsQuoted() && !commandToken.IsLISP()) {
      result = token;
      return;
    }
    if (!IsSmartViewModification() && ReplaceViewCommand(commandToken, token, result))
      return;
    if (commandToken.IsLISP() && IsLISPIgnored()) {
      result = OdResBuf::newRb(OdResBuf::kRtString, OdString(text));
      return;
    }
  }
  if (text.isEmpty()) {
    write(quoted(QCoreApplication::translate("CFxMainTracker", "Cancel")), document);
    result = ResultOf(kCancelled);
    return;
  }
  if (context && context->GetCommandCount() > unsigned(kMaxCommandDepth)) {
    printLine(tr("Exceeded maximum command stack depth '%1' was not executed.").arg(text), document);
    result = ResultOf(kFailed);
    return;
  }
  RunToken(commandToken, end, result);
}

bool CFxCommandParser::ReplaceViewCommand(CFxCommandToken& token, const OdResBufPtr& raw, OdResBufPtr& result)
{
  CFxCommandContext* context = CFxCommandContext::Of(GetFxDocument());
  OdEdCommand* command = token.IsLISP() ? nullptr : token.Resolve();
  const CFxCommandToken* top = context->GetTopCommand();
  OdEdCommand* running = top ? top->GetCommand() : nullptr;
  if (!(flagsOf(command) & kViewCommandFlag) || !(flagsOf(running) & kViewCommandFlag))
    return false;
  if (command == running) {
    result = ResultOf(kDone);
    return true;
  }
  // The waiting view command is cancelled; this one and the rest of the input run after it.
  result = ResultOf(kCancelled);
  OdResBufPtr chain = OdResBuf::newRb(raw->restype());
  chain->copyFrom(raw.get());
  const OdResBufPtr rest = GetBuffer();
  if (!rest.isNull())
    chain->setNext(rest->copyChain().get());
  ClearBuffer();
  CFxCommandStringEntry::StartCommandParser(false, GetFxDocument(), nullptr, chain);
  return true;
}

void CFxCommandParser::RunToken(CFxCommandToken& token, const CFxString& end, OdResBufPtr& result)
{
  CFxDocument* document = GetFxDocument();
  CFxCommandContext* context = CFxCommandContext::Of(document);
  auto* history = CFxCachedCast<CFxCommandsHistoryImpl>(document);
  OdEdCommand* command = nullptr;
  {
    ParameterParserScope parameterParser(context, this);
    // The document leaves its idle state for what starts now.
    if (context && context->IsIdle())
      if (CFxDocumentInput* input = document->GetDocumentInput())
        input->FireQuiescentState(false);
    if (token.IsLISP()) {
      if (context) {
        if (history)
          history->RecordToken(token);
        context->PushCommand(token);
      }
      if (!IsCommandNamesSuppressed() && !IsSystemOutputSuppressed())
        write(end, document);
      EvaluateLISP(token.GetCommandName(), result);
      if (context)
        context->PopCommand();
    } else {
      command = token.Resolve();
      if ((flagsOf(command) & kNotDuringRefEditFlag) && context && context->IsIdle() && document->IsRefEditActive()) {
        // Such a command does not start while a reference is edited in place; the rest of the
        // input goes with it.
        printLine(tr("%1 command not allowed during reference editing.").arg(command->localName().qstr()), document);
        ClearBuffer();
        AfterRun(command);
        return;
      }
      if (context) {
        if (history)
          history->RecordToken(token);
        context->PushCommand(token);
      }
      const QString text = token.GetToken().toQString();
      if (command) {
        const unsigned flags = flagsOf(command);
        if (flags & kSilentFlag) {
          SuppressCommandNames(true);
          SuppressSystemOutput(true);
        }
        if (flags & kNoHistoryFlag)
          SuppressCommandNames(true);
        // A transparent command in a running script starts a line of its own: the question
        // it interrupts has not been shown (a script's answer shows with its question), and is
        // shown after the command with the answer it is given. Elsewhere (a menu's macro at a
        // shown question) it follows the question.
        const bool ownLine = token.IsQuoted() && context && context->IsPromptPending() && document
                             && document->GetScriptEngine() && document->GetScriptEngine()->IsRunning();
        if (!IsCommandNamesSuppressed() && !IsUserInput())
          write(ownLine ? QLatin1Char('\n') + text : text, document);
        if (!token.IsSetVarCommand() && !IsCommandNamesSuppressed()) {
          // An alias or abbreviation shows the command it stands for.
          QString name = text.trimmed();
          while (name.startsWith(QLatin1Char('\'')))
            name.remove(0, 1);
          // Prefixes in any order, the command-line form's "-" kept ("-_LAYER" is "-LAYER").
          const auto isPrefix = [](QChar c) { return c == QLatin1Char('.') || c == QLatin1Char('_'); };
          qsizetype at = 0;
          while (at < name.size() && isPrefix(name.at(at)))
            ++at;
          const bool dash = at < name.size() && name.at(at) == QLatin1Char('-');
          if (dash)
            ++at;
          while (at < name.size() && isPrefix(name.at(at)))
            ++at;
          if (at > 0)
            name = (dash ? QStringLiteral("-") : QString()) + name.mid(at);
          auto bare = [](const QString& s) {
            return s.startsWith(QLatin1Char('_')) ? QStringView(s).mid(1) : QStringView(s);
          };
          const QString local = command->localName().qstr();
          const QString global = command->globalName().qstr();
          if (!sameNameIgnoringCase(name, bare(local)) && !sameNameIgnoringCase(name, bare(global)))
            writeLine(local, document);
        }
      } else if (!IsSystemOutputSuppressed() && !IsUserInput()) {
        // No command of that name: its echo is cut as its answer's quote is.
        write(text.size() > kMaxShownName ? text.left(kMaxShownName) + QChar(0x2026) : text, document);
      }

      OdResBufPtr pushedName;
      if (command && token.IsSetVarCommand()) {
        // The variable-setting command asks for the name first: it is the next input.
        pushedName = OdResBuf::newRb(OdResBuf::kRtString, token.GetCommandName().toOdString());
        pushedName->setNext(GetBuffer().get());
        SetBuffer(pushedName);
      }
      if (context) {
        const quint64 tokensBefore = TokensTaken();
        ExecuteCommand(token, result);
        context->PopCommand();
        if (command && context->GetRepeatFlag())
          RunRepeats(token, result, tokensBefore);
        else if (!command)
          context->SetRepeatFlag(0);
      } else if (flagsOf(command) & kNoDocumentFlag) {
        ExecuteCommand(token, result);
      } else if (!document) {
        // Without a drawing only the commands that need none run; the others are answered.
        if (!IsSystemOutputSuppressed())
          printLine(command ? tr("%1 needs an open drawing: NEW or OPEN gives one.").arg(command->localName().qstr())
                            : unrecognized(token.GetCommandName().toQString()),
                    nullptr);
        // The variable's name put back for a command that does not run is taken away again:
        // read once more, it would be answered without end.
        if (pushedName && GetBuffer().get() == pushedName.get())
          SetBuffer(pushedName->nextPtr());
        result = ResultOf(kFailed);
      }

      if (context && token.IsQuoted() && context->IsBusy())
        printLine(tr("Resuming %1 command.").arg(context->GetCurrentCommandName().toQString()), document);
      if (context && isGlobalName(command, "_REPEAT"))
        context->SetRepeatFlag(1);
      if (flagsOf(command) & kStartupFilesFlag)
        LoadDocumentStartupFiles(document);
    }
    AfterRun(command);
  }
  if (isGlobalName(command, "_REPEAT") && services())
    services()->Print(CFxString(QStringLiteral("<b>") + tr("Specify command name") + QStringLiteral("&raquo;</b> ")),
                      document);
}

void CFxCommandParser::RunRepeats(CFxCommandToken& token, OdResBufPtr& result, quint64 taken)
{
  CFxDocument* document = GetFxDocument();
  CFxCommandContext* context = CFxCommandContext::Of(document);
  auto* history = CFxCachedCast<CFxCommandsHistoryImpl>(document);
  for (;;) {
    const int code = result.isNull() ? int(kFailed) : result->restype();
    CFxSystemServices* s = services();
    // A run that took no input would repeat for ever: nothing could cancel it.
    if (!context->GetRepeatFlag() || code == kCancelled || code == kFailed || TokensTaken() == taken
        || (s && s->UserBreak()))
      break;
    taken = TokensTaken();
    CFxCommandToken again{CFxString(token.GetCommand()->globalName()), this};
    again.Resolve();
    if (!again.GetCommand())
      break;
    if (history)
      history->RecordToken(again);
    context->PushCommand(again);
    ExecuteCommand(again, result);
    context->PopCommand();
  }
  context->SetRepeatFlag(0);
}

void CFxCommandParser::AfterRun(OdEdCommand* command)
{
  CFxDocument* document = GetFxDocument();
  CFxCommandContext* context = CFxCommandContext::Of(document);
  if (!context)
    return;
  CFxSystemServices::CFxExpressionParserData defaults;
  OdResBufPtr pending = context->TakePendingInput();
  if (!pending.isNull()) {
    // A script that runs a script runs it from here, one parser inside the other: a script
    // that runs itself would nest until the stack ran out.
    static int nesting = 0;
    if (nesting >= CFxScriptEngineImpl::kMaxNesting) {
      printLine(tr("Scripts nested more than %1 deep: the script stops.").arg(int(CFxScriptEngineImpl::kMaxNesting)),
                document);
    } else {
      struct Nested {
        Nested() { ++nesting; }
        ~Nested() { --nesting; }
      } nested;
      // The command that queued the script leaves its last answer (the script's name, typed) on
      // the line, or, queued without output (the start-up script), whatever came before (the
      // drawing's file name, answered): the script's first command starts a line of its own,
      // after the command prompt, as each of its later commands does.
      write(QStringLiteral("\n"), document);
      ScriptRunningScope running(document->GetScriptEngine());
      CFxCommandStringEntry::StartCommandParser(true, document, &defaults, std::move(pending));
    }
  }
  // A command run at the command line ends its line (also one run from the rest of a script
  // that a finished LISP expression handed on), and so does one a LISP expression ran: the
  // program's next command or result starts a line of its own.
  const CFxCommandToken* caller = context->GetTopCommand();
  const bool ranByLisp = command && caller && caller->IsLISP();
  if ((context->IsAtCommandLevel() || ranByLisp) && !IsCommandOutputSuppressed()
      && !(command && command->globalName().qstr() == QLatin1String("_SETACTIVEDOCUMENT")))
    write(QStringLiteral("\n"), document);
  if (context->IsIdle()) {
    // Idle again: the window's title and layout tabs follow what the command did.
    if (CFxDocumentInput* input = document->GetDocumentInput())
      input->FireQuiescentState(true);
    CFxSystemServices* s = services();
    OdResBufPtr posted = s ? s->TakePostedCommand() : OdResBufPtr();
    if (!posted.isNull())
      CFxCommandStringEntry::StartCommandParser(true, document, &defaults, std::move(posted));
  } else if (CFxDocumentInput* input = document->GetDocumentInput()) {
    input->DropFromWaitingSelection();
  }
}

void CFxCommandParser::ExecuteCommand(CFxCommandToken& token, OdResBufPtr& result)
{
  CFxDocument* document = GetFxDocument();
  CFxCommandContext* context = CFxCommandContext::Of(document);
  // The context commands run with: the document's, also when it keeps no command stack here.
  OdEdCommandContext* runContext = document ? document->GetCommandContext() : nullptr;
  CFxScriptEngine* script = document ? document->GetScriptEngine() : nullptr;
  const bool scriptRunning = script && script->IsRunning();
  OdEdCommandPtr command(token.GetCommand());
  // A command that another drawing's LISP code defined does not run in this one.
  if (CFxCommand::IsForeignLISPCommand(command.get(), document))
    command = OdEdCommandPtr();

  if (!command.isNull() && token.IsQuoted() && context && context->GetCommandCount() > 1
      && !(flagsOf(command.get()) & kTransparentFlag)) {
    printLine(quoted(tr("Command cannot be activated while another command is active")), document);
    result = ResultOf(kDone);
    return;
  }
  // The add-on applications hear of the command before it runs and of its outcome after.
  if (!command.isNull())
    if (CFxAPI* api = FXAPI()) {
      const CFxString name(command->globalName().qstr());
      api->NotifyApplications(kAddOnCommandWillRun, name.c_str());
    }
  if (command.isNull()) {
    command = odedFireUnknownCommand(token.GetCommandName().toOdString(), runContext);
    if (context && scriptRunning)
      ClearBuffer();
    if (command.isNull()) {
      RecordHistoryCommandName(token.GetCommandName());
      RecordHistoryCommandName(CFxString());
      printLine(unrecognized(token.GetCommandName().toQString()), document);
      result = ResultOf(kFailed);
      DropRestWhilePlaying();
      NotifyOutcome(result);
      if (context)
        context->SetStateValue(0);
      return;
    }
  }

  OdEdCommandStack* stack = odedRegCmds();
  RecordHistoryCommand(command.get());
  try {
    if (!stack)
      throw OdError(eNotInitializedYet);
    stack->executeCommand(command.get(), runContext);
    result = ResultOf(kDone);
  } catch (const OdEdCancel&) {
    result = ResultOf(kCancelled);
    if (context && (scriptRunning || context->HasLISPCommand()))
      ClearBuffer();
  } catch (const OdError& e) {
    result = ResultOf(kFailed);
    const QString message = e.description().qstr();
    if (!message.isEmpty())
      printLine(message, document);
    if (context && scriptRunning)
      ClearBuffer();
  } catch (...) {
    result = ResultOf(kFailed);
    printLine(tr("The command %1 failed.").arg(command->localName().qstr()), document);
    if (context && scriptRunning)
      ClearBuffer();
  }
  RecordHistoryCommand(nullptr);
  DropRestWhilePlaying();
  NotifyOutcome(result);
  if (context) {
    if (result->restype() != kDone)
      context->SetRepeatFlag(0);
    context->SetStateValue(0);
  }
}

void CFxCommandParser::DropRestWhilePlaying()
{
  // A macro being played gives each command its recorded answers: what the command left
  // unread must not run as commands of their own. A command run transparently inside a
  // waiting prompt leaves the rest to the command that asked: it holds that one's answers.
  CFxDocument* document = GetFxDocument();
  CFxCommandContext* context = CFxCommandContext::Of(document);
  CFxActionRecorder* recorder = document ? document->GetActionRecorder() : nullptr;
  if (recorder && recorder->IsPlaying() && !(context && context->IsPromptPending()))
    ClearBuffer();
}

void CFxCommandParser::NotifyOutcome(const OdResBufPtr& result)
{
  CFxAPI* api = FXAPI();
  if (!api)
    return;
  const int code = result.isNull() ? int(kFailed) : result->restype();
  const int outcome = code == kDone || code == kCancelled ? code : int(kFailed);
  api->NotifyApplicationsCode(kAddOnCommandRan, outcome);
}

void CFxCommandParser::EvaluateLISP(const CFxString& expression, OdResBufPtr& result)
{
  CFxDocument* document = GetFxDocument();
  if (!document) {
    // Each drawing has its own LISP engine: with none open the expression is answered, not
    // dropped in silence.
    if (!IsSystemOutputSuppressed())
      printLine(tr("LISP expressions need an open drawing: NEW or OPEN gives one."), nullptr);
    result = ResultOf(kFailed);
    return;
  }
  CFxCommandContext* context = CFxCommandContext::Of(document);
  const bool nested = IsLispResultWanted() && context && context->GetCommandCount() > 1;
  if (!nested)
    result = ResultOf(kDone);
  const LISPEvaluator& evaluate = lispEvaluator();
  if (!evaluate) {
    printLine(tr("LISP expressions cannot be evaluated: no LISP engine is loaded."), document);
    result = ResultOf(kFailed);
    return;
  }
  RecordHistoryCommandName(expression);
  // The editor's LISP reactors hear every evaluation start and end (the add-on interface
  // groups the changes made between two evaluations into one undo record).
  OdSmartPtr<OdEditorImpl> editor = OdEditorImpl::cast(odedEditor());
  OdEdCommandContext* editorContext = document->GetCommandContext();
  if (!editor.isNull())
    editor->fire_lispWillStart(editorContext, expression.toOdString());
  try {
    evaluate(document, expression, result, nested);
  } catch (...) {
    result = ResultOf(kFailed);
  }
  if (!editor.isNull()) {
    if (!result.isNull() && result->restype() == kCancelled)
      editor->fire_lispCancelled(editorContext);
    else
      editor->fire_lispEnded(editorContext);
  }
  RecordHistoryCommandName(CFxString());
  // A cancelled expression ends the run as done, but for those who asked for the evaluation's
  // result (an add-on's evaluation, LISP's command function) or for its cancellation (a command
  // defined in LISP): they are told it was cancelled.
  if (!result.isNull() && result->restype() == kCancelled && !IsLispResultWanted() && !IsLispCancelKept())
    result = ResultOf(kDone);
}

void CFxCommandParser::LoadDocumentStartupFiles(CFxDocument* document)
{
  CFxSystemServices* s = services();
  if (auto* applications = dynamic_cast<CFxApplicationsImpl*>(s ? s->GetApplications() : nullptr))
    applications->LoadDocumentStartupFiles(document);
}
