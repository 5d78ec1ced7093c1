/*
 * Connects one document with its LISP engine in both directions. Attach makes the engine through
 * the module and hands it this object; Evaluate, LoadFile and the notifications then pass calls
 * inward, and do nothing or report false while there is no engine. Requests about commands come
 * back from the engine and act on the shared command stack, where the document's group name keeps
 * its LISP commands apart. Those requests answer 0 for success and -1 for failure.
 */
#include "CFxLISPKernelImpl.h"
#include "CFxCommand.h"

#include "CFxDatabase.h"
#include "CFxDocument.h"
#include "CFxLISPCommand.h"
#include "CFxLISPModule.h"
#include "CFxSystemServices.h"
#include "OdEdCommandStack.h"
#include "OdError.h"
#include "OdRxObjectImpl.h"

#include <QFile>

#include <dlfcn.h>

namespace {

// A name handed over by the engine, upper-cased; empty for none.
CFxString CommandName(const wchar_t* name)
{
  // Upper-casing makes "foo" and "FOO" one command for defining, finding and removing. Callers
  // take the empty string as a bad name and return -1.
  return name ? CFxString(name).toUpper() : CFxString();
}

constexpr int kLookupGlobalAndLocal = 3;

} // namespace

CFxLISPKernelImpl::CFxLISPKernelImpl(CFxDocument* document, CFxLISPModule* module)
  : m_document(document), m_module(module)
{
}

CFxLISPKernelImpl::~CFxLISPKernelImpl()
{
  if (m_engine) {
    // The engine goes back to the module for deletion while its commands are still registered; the
    // group is removed afterwards.
    if (CFxLISPModule* module = Module())
      module->DeleteEngine(m_engine);
    m_engine = nullptr;
  }
  // The commands of this document go with it: nothing may run them any more.
  try {
    // An OdError must not leave the destructor, because that would end the program.
    odedRegCmds()->removeGroup(GetLISPGroupName().toOdString());
  } catch (const OdError&) {
  }
}

CFxLISPModule* CFxLISPKernelImpl::Module() const
{
  if (m_module)
    return m_module;
  CFxSystemServices* services = GetFxSystemServices();
  return services ? services->GetLISPModule() : nullptr;
}

CFxString CFxLISPKernelImpl::GetLISPGroupName() const
{
  // A kernel without a document keeps a group of its own.
  return m_document ? CFxCommand::GetLISPGroupName(m_document)
                    : CFxString(QStringLiteral("LISP_%1").arg(quintptr(static_cast<const void*>(this)), 0, 16));
}

void CFxLISPKernelImpl::Attach(void* addOnApi)
{
  // Stored on every call, even when the engine already exists, and before the engine is made, so
  // GetAddOnApi already answers when SetKernel runs.
  m_addOnApi = addOnApi;
  if (m_engine)
    return;
  if (CFxLISPModule* module = Module())
    m_engine = module->CreateEngine();
  if (m_engine)
    m_engine->SetKernel(this);
}

void CFxLISPKernelImpl::Evaluate(const CFxString& expression, OdResBufPtr& result, bool nested)
{
  if (m_engine)
    m_engine->Evaluate(expression, result, nested);
}

bool CFxLISPKernelImpl::LoadFile(const CFxString& path)
{
  return m_engine && m_engine->LoadFile(path);
}

void CFxLISPKernelImpl::NotifyStartup()
{
  if (m_engine)
    m_engine->OnStartupFilesLoading();
}

void CFxLISPKernelImpl::NotifyDestroy()
{
  if (m_engine)
    m_engine->OnDocumentDestroyed();
}

OdEdCommandPtr CFxLISPKernelImpl::FindCommand(const CFxString& name) const
{
  try {
    return odedRegCmds()->lookupCmd(name.toOdString(), kLookupGlobalAndLocal, GetLISPGroupName().toOdString());
  } catch (const OdError&) {
    // A failed lookup counts as not found: DefineCommand then simply adds the command, and
    // UndefineCommand returns -1.
    return OdEdCommandPtr();
  }
}

int CFxLISPKernelImpl::DefineCommand(const wchar_t* name, int value)
{
  const CFxString upper = CommandName(name);
  if (upper.isEmpty())
    return -1;
  OdEdCommandStack* stack = odedRegCmds();
  try {
    if (OdEdCommandPtr existing = FindCommand(upper); !existing.isNull())
      stack->removeCmd(existing.get());
    OdSmartPtr<CFxLISPCommand> command = OdRxObjectImpl<CFxLISPCommand>::createObject();
    command->Init(upper, value, this);
    stack->addCommand(command.get());
  } catch (const OdError&) {
    return -1;
  }
  return 0;
}

int CFxLISPKernelImpl::UndefineCommand(const wchar_t* name)
{
  const CFxString upper = CommandName(name);
  if (upper.isEmpty())
    return -1;
  OdEdCommandPtr command = FindCommand(upper);
  if (command.isNull())
    return -1;
  try {
    odedRegCmds()->removeCmd(command.get());
  } catch (const OdError&) {
    return -1;
  }
  return 0;
}

int CFxLISPKernelImpl::UndefineBuiltInCommand(const wchar_t* name, short mode)
{
  const CFxString upper = CommandName(name);
  if (upper.isEmpty())
    return -1;
  OdEdCommandPtr command;
  try {
    command = odedRegCmds()->lookupCmd(upper.toOdString(), kLookupGlobalAndLocal);
  } catch (const OdError&) {
    return -1;
  }
  if (command.isNull())
    return -1;
  // Mode 0 undefines the command and mode 1 takes that back; another mode changes nothing but
  // still returns 0.
  if (mode == 0)
    command->undefine(true);
  else if (mode == 1)
    command->undefine(false);
  return 0;
}

int CFxLISPKernelImpl::SetCommandHelp(const wchar_t* name, const wchar_t* helpFile, const CFxString& topic)
{
  const CFxString upper = CommandName(name);
  if (upper.isEmpty())
    return -1;
  OdEdCommandPtr found = FindCommand(upper);
  // The cast gives null both for a missing command and for one of another class, so a single test
  // covers the two.
  auto* command = dynamic_cast<CFxLISPCommand*>(found.get());
  if (!command)
    return -1;
  command->SetHelp(helpFile ? CFxString(helpFile) : CFxString(), topic);
  return 0;
}

void* CFxLISPKernelImpl::LoadLibrary(const wchar_t* fileName)
{
  if (!fileName || !*fileName)
    return nullptr;
  // RTLD_NOW resolves all symbols during loading, so a missing one gives null here instead of
  // failing at a later call. RTLD_LOCAL keeps the library's symbols out of the lookups of
  // libraries loaded afterwards.
  return dlopen(QFile::encodeName(QString::fromWCharArray(fileName)).constData(), RTLD_NOW | RTLD_LOCAL);
}

short CFxLISPKernelImpl::GetErrno()
{
  CFxDatabase* db = m_document ? m_document->GetFxDatabase() : nullptr;
  // Without a drawing the answer is 74, and SetErrno drops its value.
  return db ? db->getERRNO() : short(74);
}

void CFxLISPKernelImpl::SetErrno(short value)
{
  if (CFxDatabase* db = m_document ? m_document->GetFxDatabase() : nullptr)
    db->setERRNO(value);
}
