#include "CFxLISPCommand.h"

#include "CFxCommandContext.h"
#include "CFxCommandParser.h"
#include "CFxCommandToken.h"
#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxDocumentManager.h"
#include "CFxLISPKernelImpl.h"
#include "CFxSystemServices.h"
#include "OdEdCommandContext.h"
#include "OdEdException.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include <QScopeGuard>

#include <memory>

namespace {
// Whether no command runs in the document but commands defined in LISP (the one about to run
// among them): it is then the outermost command, whose run is an undo step of its own. Any
// other command running holds the undo step the LISP command's changes belong to.
bool OnlyLispCommandsRunning(CFxDocument* document)
{
  const CFxCommandContext* context = CFxCommandContext::Of(document);
  for (unsigned i = context ? context->GetCommandCount() : 0; i-- > 0;) {
    const CFxCommandToken* token = context->GetCommandAt(i);
    const OdEdCommand* command = token ? token->GetCommand() : nullptr;
    if (command && !dynamic_cast<const CFxLISPCommand*>(command))
      return false;
  }
  return true;
}
} // namespace

void CFxLISPCommand::Init(const CFxString& name, int value, CFxLISPKernelImpl* kernel)
{
  m_name = name;
  m_value = value;
  m_kernel = kernel;
}

const OdString CFxLISPCommand::groupName() const
{
  return m_kernel ? m_kernel->GetLISPGroupName().toOdString() : OdString();
}

const OdString CFxLISPCommand::globalName() const { return m_name.toOdString(); }
const OdString CFxLISPCommand::localName() const { return m_name.toOdString(); }

OdInt32 CFxLISPCommand::flags() const
{
  return kFlags | (m_undefined ? kUndefined : 0);
}

int CFxLISPCommand::Run()
{
  CFxDocument* document = m_kernel ? m_kernel->GetDocument() : nullptr;
  if (!document)
    return -5001;
  // The expression is input of the document's command parser, as if typed: it runs on the
  // document's command context as a LISP expression inside this command, so CMDACTIVE shows
  // it. While the command runs, the parameter parser is the parser that started it; a command
  // run from elsewhere (no parser at work in the document) gets a parser of its own.
  auto* parser = dynamic_cast<CFxExpressionParser*>(CFxCommandContext::ActiveParserOf(document));
  std::unique_ptr<CFxCommandParser> own;
  if (!parser) {
    own = std::make_unique<CFxCommandParser>(document, OdResBufPtr());
    parser = own.get();
  }
  // The expression's value is not the caller's result: the LISP-result option is off for it.
  // Its cancellation is: the command ends cancelled, as any command the user cancels.
  struct ResultOption
  {
    CFxExpressionParser* parser;
    bool wanted;
    bool cancelKept;
    ~ResultOption()
    {
      parser->SetLispResultWanted(wanted);
      parser->SetLispCancelKept(cancelKept);
    }
  } option{parser, parser->IsLispResultWanted(), parser->IsLispCancelKept()};
  parser->SetLispResultWanted(false);
  parser->SetLispCancelKept(true);
  // The commands the function runs are one undo step under this command's name, so that U
  // takes back all of it: the step is opened and held while the function runs, unless a
  // command around it (or a macro being played, or an automation client's undo mark) already
  // holds one.
  CFxDatabase* db = document->GetFxDatabase();
  const bool ownStep = db && !db->isUndoRecordingBlocked() && OnlyLispCommandsRunning(document);
  if (ownStep) {
    db->BeginUndoGroup(m_name);
    db->blockUndoRecording(true);
  }
  const auto releaseStep = qScopeGuard([db, ownStep] {
    if (ownStep)
      db->blockUndoRecording(false);
  });
  const OdResBufPtr token = OdResBuf::newRb(OdResBuf::kRtString, (CFxString("(C:") + m_name + CFxString(") ")).toOdString());
  OdResBufPtr result;
  parser->Process(token, result);
  const int type = result.isNull() ? OdResBuf::kRtNone : result->restype();
  if (type == -5001)
    return -5001;
  if (type == -5002)
    return -5002;
  return 5100;
}

namespace {
// The open document whose drawing a command context works on; null when none is known.
CFxDocument* DocumentOf(OdEdCommandContext* context)
{
  OdRxObject* drawing = context ? context->baseDatabase() : nullptr;
  CFxSystemServices* services = GetFxSystemServices();
  CFxDocumentManager* documents = services ? services->GetDocumentManager() : nullptr;
  if (!drawing || !documents)
    return nullptr;
  for (unsigned short i = 0; i < documents->GetDocumentCount(); ++i)
    if (CFxDocument* document = documents->GetDocument(i); document && document->GetFxDatabase() == drawing)
      return document;
  CFxDocument* active = documents->GetActiveDocument();
  return active && active->GetFxDatabase() == drawing ? active : nullptr;
}
} // namespace

void CFxLISPCommand::execute(OdEdCommandContext* context)
{
  switch (Run(context)) {
  case -5002:
    throw OdEdCancel();
  case -5001:
    throw OdError(eInvalidInput, globalName());
  default:
    break;
  }
}

int CFxLISPCommand::Run(OdEdCommandContext* context)
{
  // The command stack is one for all drawings, so a name may be found in another drawing's
  // group: the drawing the command runs in uses its own command of that name, or none.
  CFxDocument* running = DocumentOf(context);
  if (running && m_kernel && running != m_kernel->GetDocument()) {
    auto* kernel = dynamic_cast<CFxLISPKernelImpl*>(running->GetLISPKernel());
    const OdEdCommandPtr own = kernel ? kernel->FindCommand(m_name) : OdEdCommandPtr();
    auto* command = dynamic_cast<CFxLISPCommand*>(own.get());
    if (!command)
      throw OdError(eInvalidInput,
                    OdString(QCoreApplication::translate("CFxLISPCommand", "Unrecognized command %1.").arg(m_name.toQString())));
    return command->Run();
  }
  return Run();
}

bool CFxLISPCommand::OpenHelp()
{
  const QFileInfo file(m_helpFile.toQString());
  if (m_helpFile.isEmpty() || !file.isFile())
    return false;
  QUrl url = QUrl::fromLocalFile(file.absoluteFilePath());
  if (!m_helpTopic.isEmpty())
    url.setFragment(m_helpTopic.toQString());
  return QDesktopServices::openUrl(url);
}

void CFxLISPCommand::SetHelp(const CFxString& file, const CFxString& topic)
{
  m_helpFile = file;
  m_helpTopic = topic;
}
